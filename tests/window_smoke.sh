#!/usr/bin/env bash
# Opens the real window under a virtual X server, runs a few frames and checks the screenshot.
set -euo pipefail
exe="$1"; out="$2"
mkdir -p "$out"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"
rm -f "$out/shot.png"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$exe" --frames 30 --data-dir "$out/data" --screenshot "$out/shot.png"
test -s "$out/shot.png"
python3 - "$out/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
assert w >= 640 and h >= 360, (w, h)
print('window screenshot', w, 'x', h)
PY
