#!/usr/bin/env bash
# Builds a release from the tracked files in fresh build folders and writes
#   DIR/launcher-VERSION/      launcher.exe, launcher-preview.exe, launcher-selftest.exe,
#                              launcher-preview
#                              (Linux x86-64), example/, README.md, docs/, LICENSE,
#                              THIRD_PARTY_NOTICES.md, the JSON Schema of the
#                              preview's report, SHA256SUMS
#   DIR/launcher-VERSION.zip   the same folder; the same bytes from every run
#   scripts/release.sh [--out DIR]    (DIR is dist by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: scripts/release.sh [--out DIR]" >&2; }
out=dist
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "release.sh: --out needs a folder" >&2; usage; exit 2; }
      out=$2
      shift 2
      ;;
    -h | --help) usage; exit 0 ;;
    *) echo "release.sh: unknown argument: $1" >&2; usage; exit 2 ;;
  esac
done
command -v git >/dev/null && git -C "$root" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "release.sh: $root is not a git checkout: the release is built from its tracked files" >&2; exit 2; }

"$root/scripts/install-deps.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Everything is made in a folder beside the result and moved into place at
# the end, so a failed run leaves nothing half-written.
work=$(mktemp -d "$out/.release.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every time stamp is the last commit's, as reproducible builds do.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C

# The tracked files as they stand in the work tree, nothing untracked.
mkdir "$work/src"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$work/src"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: note: the work tree has uncommitted changes; they are in this build" >&2
fi

echo "Building for Windows..."
cmake -S "$work/src" -B "$work/windows" --toolchain "$work/src/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DLAUNCHER_TARGET_TESTS=OFF >/dev/null
cmake --build "$work/windows" --target launcher launcher-preview launcher-selftest demo -j 8 >/dev/null
echo "Building launcher-preview for Linux..."
cmake -S "$work/src" -B "$work/linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DLAUNCHER_PORTABLE_PREVIEW=ON >/dev/null
cmake --build "$work/linux" --target launcher-preview -j 8 >/dev/null

version=$(sed -n 's/^LAUNCHER_VERSION:STRING=//p' "$work/windows/CMakeCache.txt")
name="launcher-$version"
stage="$work/stage/$name"
mkdir -p "$stage/example" "$stage/docs"
cp "$work/windows/launcher.exe" "$work/windows/launcher-preview.exe" \
  "$work/windows/launcher-selftest.exe" "$work/linux/launcher-preview" "$stage/"
cp -R "$work/src/example/game/." "$stage/example/"
cp "$work/windows/demo.exe" "$stage/example/Demo.exe"
cp "$work/windows/launcher.exe" "$stage/example/launcher.exe"
cp "$work/src/README.md" "$work/src/LICENSE" "$work/src/THIRD_PARTY_NOTICES.md" \
  "$work/src/schemas/launcher-preview-report.schema.json" "$stage/"
cp "$work/src/docs/"*.md "$stage/docs/"
(cd "$stage" && find . -type f | sed 's|^\./||' | sort | xargs -d '\n' sha256sum) >"$work/SHA256SUMS"
mv "$work/SHA256SUMS" "$stage/SHA256SUMS"

# Fixed modes and times, entries in sorted order: the zip depends on the
# files' bytes alone.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/launcher-preview"
find "$work/stage" -exec touch -h -d "@$epoch" {} +
(cd "$work/stage" && find "$name" -print | sort | zip -X -D -q "$work/$name.zip" -@)

rm -rf "${out:?}/$name" "$out/$name.zip"
mv "$stage" "$out/$name"
mv "$work/$name.zip" "$out/$name.zip"
echo "$out/$name"
echo "$out/$name.zip"
