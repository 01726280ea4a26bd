#!/usr/bin/env bash
# Writes the pictures the GL drawing tests check (look.png, night.png, cpu.png, diff.png,
# balls.png) into a folder, to be looked at:  tests/platform/render/look.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build="${1:?build dir with sandbox_tests}"
out="${2:-$build/look}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
export LSAN_OPTIONS="suppressions=$here/../../lsan.supp:print_suppressions=0"
SANDBOX_ASSETS="${SANDBOX_ASSETS:-$here/../../../assets}" SANDBOX_LOOK_DIR="$out" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/sandbox_tests" --gtest_filter='GLRenderTest.*'
echo "pictures in $out"
