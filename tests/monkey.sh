#!/usr/bin/env bash
# Runs the game's monkey for a range of seeds, each in its own temporary data directory:
#   monkey.sh BINARY ADS_CONFIG EVENTS FIRST_SEED LAST_SEED [EXTRA OPTION...]
# Fails at the first seed whose run exits non-zero or does not end with "broken 0".
# With DAMAGE=EXT and CONTENT=DIR in the environment it plays on a copy of the content in which
# every *.EXT file holds random bytes (links to the rest; the built files are never written).
set -euo pipefail
bin=$1 ads=$2 events=$3 first=$4 last=$5
shift 5
dir=$(mktemp -d "${TMPDIR:-/tmp}/frostella-monkey.XXXXXX")
trap 'rm -rf "$dir"' EXIT
if [ -n "${DAMAGE:-}" ]; then
  mkdir "$dir/content"
  for f in "$CONTENT"/*; do ln -s "$(realpath "$f")" "$dir/content/"; done
  for f in "$dir/content"/*."$DAMAGE"; do
    rm "$f"
    head -c 200 /dev/urandom >"$f"
  done
  set -- --content "$dir/content" "$@"
fi
for ((seed = first; seed <= last; seed++)); do
  status=0
  "$bin" --headless --no-render --monkey "$events" --seed "$seed" --data-dir "$dir/$seed" \
         --ads "$ads" "$@" >"$dir/out" || status=$?
  cat "$dir/out"
  if [ "$status" -ne 0 ] || ! tail -n 1 "$dir/out" | grep -q ', broken 0$'; then
    echo "monkey.sh: seed $seed failed (exit $status); replay it with --journal FILE for the log:"
    echo "  $bin --headless --no-render --monkey $events --seed $seed --ads $ads $*"
    exit 1
  fi
  rm -rf "${dir:?}/$seed"
done
