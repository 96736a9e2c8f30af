#!/usr/bin/env bash
# Sets up, builds, and runs the host: it loads libInventory.so, starts an
# embedded simulated central server with a generated inventory, logs in,
# downloads, and prints what the model holds. Extra arguments go to the host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release >/dev/null
host="$root/build/release/bin/inventory-host"
if [[ -x "$host" ]]; then
  exec "$host" "$@"
fi
# Until the host exists, a smoke run of the built tests stands in.
ctest --test-dir "$root/build/release" -j"$(nproc)"
