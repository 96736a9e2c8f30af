#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and a ThreadSanitizer build.
# Usage: scripts/test.sh [release] [asan] [tsan]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

flavours=("$@")
((${#flavours[@]})) || flavours=(release asan tsan)
jobs=$(nproc)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"

for flavour in "${flavours[@]}"; do
  echo "== $flavour: build"
  "$root/scripts/build.sh" "$flavour"
  echo "== $flavour: test"
  ctest --test-dir "$root/build/$flavour" -j"$jobs" --output-on-failure --timeout 600
done
