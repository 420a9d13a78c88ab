#!/usr/bin/env bash
# Counts, for each layer folder of the game, its #include lines that name another layer's
# headers (grep over the sources; a folder's own headers are not counted). The order is the
# build's (game/CMakeLists.txt): a folder may only name folders listed before it.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(engine content state plugins plugins/desktop bridge bridge/desktop screens
        activities/spa activities/makeup activities/dressup activities/gift app)
owner() {  # the layer a header path belongs to: the longest layer folder that prefixes it
  local best=""
  for l in "${layers[@]}"; do
    [[ "$1" == "$l/"* && ${#l} -gt ${#best} ]] && best=$l
  done
  echo "$best"
}
for f in "${layers[@]:1}"; do
  declare -A n=()
  files=$(find "$f" -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp')
  while read -r inc; do
    o=$(owner "$inc")
    [[ -n "$o" && "$o" != "$f" ]] && n[$o]=$(( ${n[$o]:-0} + 1 ))
  done < <(grep -ho '#include "[^"]*"' $files | sed 's/#include "\(.*\)"/\1/')
  line=""
  for l in "${layers[@]}"; do [[ -n "${n[$l]:-}" ]] && line+=" $l ${n[$l]},"; done
  printf '%-20s%s\n' "$f:" "${line%,}"
  unset n
done
