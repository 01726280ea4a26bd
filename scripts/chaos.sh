#!/usr/bin/env bash
# The chaos scenario (tests/scenarios/chaos.txt: spawn, shoot, wire, burn, destroy, time scale,
# map and scene changes) repeated for MINUTES minutes in one headless program, by default the
# debug build with its sanitizers. The program's resident memory is sampled every 20 seconds; the
# run fails when the program stops early, a check fails, or memory in the last quarter of the run
# is more than 15% (and 40 MB) above its level after the first quarter.
#   scripts/chaos.sh 30                     the long run (build/debug/sandbox)
#   SANDBOX_BIN=build/release/sandbox scripts/chaos.sh 5
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
bin="${SANDBOX_BIN:-$root/build/debug/sandbox}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Rounds enough for the time asked and more: the program is stopped at the deadline.
round="$(grep -v '^quit' "$root/tests/scenarios/chaos.txt")"
for i in $(seq 1 $(( minutes * 60 + 20 ))); do echo "$round"; done > "$work/chaos.txt"
echo "quit" >> "$work/chaos.txt"
# A small quarantine: the sanitizer otherwise keeps up to 256 MB of freed memory, which reads as growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16}"
export SANDBOX_ASSETS="$root/assets"
"$bin" --headless --scene Empty --data-dir "$work/data" --templates "$root/tests/data/templates" \
  --exec "$work/chaos.txt" > "$work/out.log" 2>&1 &
pid=$!
deadline=$(( $(date +%s) + minutes * 60 ))
samples=()
while kill -0 "$pid" 2> /dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 20
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2> /dev/null)
  [ -n "$rss" ] && samples+=("$rss") && echo "chaos: $(( ($(date +%s) - deadline + minutes * 60) / 60 )) min, resident $(( rss / 1024 )) MB"
done
if ! kill -0 "$pid" 2> /dev/null; then
  wait "$pid"
  rc=$?
  echo "chaos: the program ended before the deadline (exit code $rc)"
  grep -E "ERROR|failed|runtime error|Sanitizer" "$work/out.log" | head -20
  exit 1
fi
kill "$pid"
wait "$pid" 2> /dev/null
if grep -qE "runtime error|ERROR: AddressSanitizer|failed:" "$work/out.log"; then
  echo "chaos: faults or failed checks during the run:"
  grep -E "runtime error|ERROR: AddressSanitizer|failed:" "$work/out.log" | head -20
  exit 1
fi
rounds=$(grep -c "Map loaded: Water" "$work/out.log")
echo "chaos: $rounds rounds in $minutes minutes"
if [ "$rounds" -lt 1 ]; then
  echo "chaos: no round finished"
  exit 1
fi
n=${#samples[@]}
if [ "$n" -lt 4 ]; then
  echo "chaos: too short to judge memory ($n samples)"
  exit 0
fi
early=${samples[$(( n / 4 ))]}
late=0
for (( i = n * 3 / 4; i < n; i++ )); do [ "${samples[$i]}" -gt "$late" ] && late=${samples[$i]}; done
echo "chaos: resident memory after the first quarter $(( early / 1024 )) MB, highest in the last quarter $(( late / 1024 )) MB"
if [ "$late" -gt $(( early * 115 / 100 )) ] && [ "$late" -gt $(( early + 40 * 1024 )) ]; then
  echo "chaos: memory grew"
  exit 1
fi
echo "chaos: memory flat"
