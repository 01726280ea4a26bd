#!/usr/bin/env bash
# Runs the named tests of the test program under a virtual X server; fails when any was skipped
# (a display test that skips here has not really run).
set -euo pipefail
exe="$1"; filter="$2"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
mkdir -p "${SANDBOX_LOOK_DIR:-/tmp}"
log=$(mktemp)
status=0
xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --gtest_filter="$filter" 2>&1 | tee "$log" || status=$?
if grep -q '\[  SKIPPED \]' "$log"; then echo "display tests were skipped"; status=1; fi
rm -f "$log"
exit $status
