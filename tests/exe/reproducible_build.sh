#!/usr/bin/env bash
# Builds launcher.exe twice from copies of the same source in two different
# folders and checks that the two files are byte for byte the same.
#   reproducible_build.sh SOURCE WORK
set -euo pipefail
source=$1
# shellcheck source=scripts/build_jobs.sh
. "$source/scripts/build_jobs.sh"
jobs=$(build_jobs) || exit 2
work=$2
rm -rf "$work"
for copy in "$work/first/src" "$work/second/a/longer/path/src"; do
  mkdir -p "$copy"
  (cd "$source" && tar --exclude=./build --exclude=./.git -cf - .) | (cd "$copy" && tar -xf -)
  cmake -S "$copy" -B "$copy/build" --toolchain "$copy/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
  cmake --build "$copy/build" --target launcher -j "$jobs" >/dev/null
done
if cmp "$work/first/src/build/launcher.exe" "$work/second/a/longer/path/src/build/launcher.exe"; then
  echo "the two builds are identical"
  rm -rf "$work"
else
  echo "the two builds differ" >&2
  exit 1
fi
