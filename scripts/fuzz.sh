#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehavior-
# Sanitizer) in build/fuzz, fuzzes each for a few seconds from its seed
# corpus, then replays every seed and every input found under the same
# sanitizers. Fails when any target crashed, leaked or timed out.
# Usage: scripts/fuzz.sh [target...]      (default: every target)
#   FUZZ_SECONDS   fuzzing time per target (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

seconds=${FUZZ_SECONDS:-5}
build="$root/build/fuzz"
found="$build/fuzz-found"        # inputs the runs add, kept out of the committed corpus
artifacts="$build/fuzz-artifacts"
mkdir -p "$found" "$artifacts"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINVENTORY_FUZZ=ON -DINVENTORY_SANITIZE=address -DINVENTORY_BUILD_TESTS=OFF -DINVENTORY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in "$build"/bin/fuzz_*; do
    name=$(basename "$binary")
    [[ "$name" == fuzz_seeds ]] || targets+=("${name#fuzz_}")
  done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export WREN_LOG_CONSOLE=OFF

failed=()
for target in "${targets[@]}"; do
  binary="$build/bin/fuzz_$target"
  seeds="$root/fuzz/corpus/$target"
  mkdir -p "$found/$target"
  echo "== fuzz_$target: ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$found/$target" "$seeds" >"$build/fuzz_$target.log" 2>&1; then
    tail -n 40 "$build/fuzz_$target.log"
    failed+=("$target")
    continue
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz_$target.log" | tr '\n' ' '; echo
  echo "== fuzz_$target: replay"
  mapfile -t inputs < <(find "$seeds" "$found/$target" -type f | sort)
  if ((${#inputs[@]})) && ! "$binary" -timeout=20 "${inputs[@]}" >"$build/fuzz_$target.replay.log" 2>&1; then
    tail -n 40 "$build/fuzz_$target.replay.log"
    failed+=("$target (replay)")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets clean"
