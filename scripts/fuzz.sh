#!/usr/bin/env bash
# Runs the fuzz targets of build/fuzz (cmake --preset fuzz && cmake --build --preset fuzz) over
# their seed corpora: tests/fuzz/corpus/NAME for NAME_fuzz, or the corpus named by the part of
# NAME before its first "_" (save_reader_fuzz takes corpus/save). New inputs found go to a
# temporary folder, never into the committed corpus; a crash leaves its input in
# build/fuzz/artifacts/.
#   scripts/fuzz.sh RUNS [TARGET...]     e.g. scripts/fuzz.sh 2000, scripts/fuzz.sh 1000000 png_fuzz
# FUZZ_BUILD names another build folder with the targets (./test uses build/check).
# FUZZ_SEED (default 1) picks libFuzzer's seed: runs side by side with different seeds try
# different inputs (FUZZ_SEED=2 scripts/fuzz.sh 300000 template_fuzz beside FUZZ_SEED=3 ...).
# FUZZ_TIMEOUT (seconds one input may take, default 30) and FUZZ_RSS_MB (the memory one fuzzing
# process may reach, default 2048) catch hangs and growth.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-2000}"
shift || true
bin="${FUZZ_BUILD:-$root/build/fuzz}"  # ./test points it at build/check, which has them too
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
mkdir -p "$bin/artifacts"
# A refused allocation returns null as it does without the sanitizer (the code must cope).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
export SANDBOX_ASSETS="${SANDBOX_ASSETS:-$root/assets}"
failed=()
for t in "${targets[@]}"; do
  name="${t%_fuzz}"
  corpus="$root/tests/fuzz/corpus/$name"
  [ -d "$corpus" ] || corpus="$root/tests/fuzz/corpus/${name%%_*}"
  if [ ! -x "$bin/$t" ]; then
    echo "fuzz: $t is not built"
    failed+=("$t")
    continue
  fi
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  # Targets that hold the game (tests/fuzz/FuzzApp.h) keep its state from one input to the next
  # on purpose. For them libFuzzer's check for leaks after each input (a scan of the whole heap
  # whenever an input's allocations outlive it) and its entropic schedule (which walks every
  # feature of the whole game's coverage on every run) cost many times the input itself: both
  # are off. Leaks are still checked when the program ends.
  game=()
  grep -q 'fuzz/FuzzApp.h' "$root/tests/fuzz/$t.cpp" 2> /dev/null && game=(-detect_leaks=0 -entropic=0)
  work="$(mktemp -d)"
  start=$(date +%s)
  echo "fuzz: $t: $runs runs (log: $work.log)"
  if "$bin/$t" "${game[@]}" -runs="$runs" -seed="${FUZZ_SEED:-1}" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -max_len=65536 -print_final_stats=1 \
       -artifact_prefix="$bin/artifacts/$t-" "$work" "${seeds[@]}" > "$work.log" 2>&1; then
    peak="$(sed -n 's/^stat::peak_rss_mb: *//p' "$work.log" | tail -1)"
    echo "fuzz: $t passed $runs runs ($(( $(date +%s) - start )) s, peak ${peak:-?} MB, seeds from ${seeds[*]:-none})"
  else
    echo "fuzz: $t FAILED (log: $work.log, inputs: $bin/artifacts/)"
    tail -40 "$work.log"
    failed+=("$t")
  fi
  rm -rf "$work"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
