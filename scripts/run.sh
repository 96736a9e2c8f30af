#!/usr/bin/env bash
# Sets up, builds what the host needs, and runs it: it loads libInventory.so,
# starts an embedded simulated central server with a generated inventory,
# logs in, downloads, and prints what the model holds. Extra arguments go to
# the host. The tests and benchmarks are built by scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
echo "run: building the libraries, inventory-host and central-sim"
BUILD_TARGETS="inventory-host central-sim" "$root/scripts/build.sh" release
exec "$root/build/release/bin/inventory-host" "$@"
