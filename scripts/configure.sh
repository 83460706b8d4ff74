#!/usr/bin/env bash
# Configures a build folder with exactly the options given, as the other
# scripts need it. A cached option outlives the command line that set it, so
# a folder last configured with other options or another compiler (a
# sanitized build, the fuzz build's clang, a hand-made one) is configured
# afresh: its cache is dropped, its build products are rebuilt as needed.
#
#   scripts/configure.sh <build folder> [cmake options...]
#
# CC and CXX count as options. The options a folder was configured with are
# kept in <build folder>/configured-with.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: scripts/configure.sh <build folder> [cmake options...]" >&2; exit 2; }
build=$1
shift
wanted=$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "$@")
stamp="$build/configured-with"
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  echo "$build was configured with other options: configuring it afresh"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
rm -f "$stamp"
cmake -S . -B "$build" "$@"
printf '%s\n' "$wanted" >"$stamp"
