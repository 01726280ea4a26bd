#!/usr/bin/env bash
# Regenerates every asset into a temporary copy of the tree and fails when a committed output
# differs from what the generators make now (a generator changed without its output, or an
# output edited by hand).
set -uo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/tools" "$src/assets" "$tmp/"
if ! "$tmp/tools/make_assets" --quiet; then
  echo "assets: a generator failed"
  exit 1
fi
# The contact sheet of the pictures is generated too.
if ! diff -r -q -x __pycache__ "$src/assets" "$tmp/assets" || ! cmp -s "$src/tools/art/preview.png" "$tmp/tools/art/preview.png"; then
  echo "assets: committed outputs differ from what tools/make_assets makes; run it and commit the result"
  diff -r -x __pycache__ "$src/assets" "$tmp/assets" | head -40
  exit 1
fi
echo "assets: every committed output is what the generators make"
