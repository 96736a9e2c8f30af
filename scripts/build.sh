#!/usr/bin/env bash
# Configures and builds one flavour: release (default), asan or tsan.
# Usage: scripts/build.sh [release|asan|tsan] [extra cmake args...]
# BUILD_JOBS caps the parallel jobs (default: every core); BUILD_TARGETS
# (space-separated) builds only those targets and what they need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}; shift || true

case "$flavour" in
  release) sanitize="";        type=RelWithDebInfo ;;
  asan)    sanitize="address"; type=Debug ;;
  tsan)    sanitize="thread";  type=RelWithDebInfo ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

build="$root/build/$flavour"
bench=ON; [[ "$flavour" == release ]] || bench=OFF
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=$type \
  -DINVENTORY_SANITIZE="$sanitize" -DINVENTORY_BUILD_BENCH=$bench -DINVENTORY_WERROR=ON "$@" >/dev/null
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
