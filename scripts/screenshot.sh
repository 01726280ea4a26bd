#!/usr/bin/env bash
# Runs the game in a real window under a virtual X server and writes a screenshot.
# usage: scripts/screenshot.sh OUT.png [SCRIPT] [extra sandbox arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "$1")"; shift
script="${1:-}"; [ $# -gt 0 ] && shift
[ -n "$script" ] && script="$(realpath -m "$script")"
exe="$(realpath -m "${SANDBOX_EXE:-$root/build/debug/sandbox}")"
cd "$root"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
args=(--frames 2 --screenshot "$out" --data-dir "${TMPDIR:-/tmp}/sandbox-shot-data")
[ -n "$script" ] && args+=(--exec "$script")
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$exe" "${args[@]}" "$@"
