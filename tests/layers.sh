#!/usr/bin/env bash
# The layers' includes point down only: the engine (src/platform but its backend) includes only
# the engine, and the game folders include neither the backend nor the app. The link checks of the
# build catch calls; this catches what a header alone would bring in.
set -uo pipefail
src="$1/src"
bad=0
report() { echo "upward include: $1"; bad=1; }
while IFS= read -r line; do report "$line"; done < <(
  grep -rnE '#include "' "$src/platform" --include='*.h' --include='*.cpp' | grep -v "^$src/platform/backend/" |
    grep -vE '#include "platform/' ; true)
while IFS= read -r line; do report "$line"; done < <(
  grep -rnE '#include "platform/backend/' "$src/platform" --include='*.h' --include='*.cpp' | grep -v "^$src/platform/backend/"; true)
for d in "$src"/*/; do
  name=$(basename "$d")
  [[ "$name" == platform || "$name" == app ]] && continue
  while IFS= read -r line; do report "$line"; done < <(
    grep -rnE '#include "(app|platform/backend)/' "$d" --include='*.h' --include='*.cpp'; true)
done
[[ $bad == 0 ]] && echo "layers: every include points down"
exit $bad
