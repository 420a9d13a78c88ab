#!/usr/bin/env bash
# Prints the node_modules directory that holds this folder's package.json dependencies, installing
# them first when missing: in the web build's cache outside the build tree ($FROSTELLA_WEB_CACHE,
# default ~/.cache/frostella-web), one directory per set of versions, so a second run installs
# nothing.
# npm writes no lock file (it would name the registry's host); package.json pins exact versions.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${FROSTELLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/frostella-web}
key=$(sed -n 's/^ *"\([^"]*\)": *"\([0-9][^"]*\)",\{0,1\}$/\1-\2/p' "$here/package.json" | tr '/@' '__' | sort | tr '\n' '+')
dir="$cache/node-${key%+}"
if [ ! -f "$dir/.complete" ]; then
  command -v npm >/dev/null || { echo "web tests: npm is missing (tools/install-deps.sh --test)" >&2; exit 1; }
  rm -rf "$dir.tmp" && mkdir -p "$dir.tmp"
  cp "$here/package.json" "$dir.tmp/"
  # The browser is Debian's chromium: nothing downloads one.
  (cd "$dir.tmp" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-package-lock --no-audit --no-fund \
     --loglevel=error >&2)
  touch "$dir.tmp/.complete"
  rm -rf "$dir" && mv "$dir.tmp" "$dir"
fi
echo "$dir/node_modules"
