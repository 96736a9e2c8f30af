#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need,
# skipping those already present.
set -euo pipefail

packages=(
  cmake g++ ninja-build ccache pkg-config
  libboost-dev libboost-system-dev libboost-thread-dev
  liblog4cxx-dev libsqlite3-dev rapidjson-dev
  libcurl4-openssl-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
