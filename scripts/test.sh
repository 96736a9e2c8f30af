#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and a ThreadSanitizer build.
# Then, with every flavour, a short run of each fuzz target and a replay of
# its corpus (scripts/fuzz.sh).
# Usage: scripts/test.sh [release] [asan] [tsan] [fuzz]   (default: all four)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

flavours=("$@")
((${#flavours[@]})) || flavours=(release asan tsan fuzz)
jobs=$(nproc)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"

for flavour in "${flavours[@]}"; do
  if [[ "$flavour" == fuzz ]]; then
    echo "== fuzz"
    FUZZ_SECONDS=${FUZZ_SECONDS:-3} "$root/scripts/fuzz.sh"
    continue
  fi
  echo "== $flavour: build"
  "$root/scripts/build.sh" "$flavour"
  echo "== $flavour: test"
  ctest --test-dir "$root/build/$flavour" -j"$jobs" --output-on-failure --timeout 600
done
