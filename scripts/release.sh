#!/usr/bin/env bash
# Builds a release from the tracked files in fresh build folders and writes
#   DIR/launcher-VERSION/      launcher.exe, launcher-preview.exe, launcher-selftest.exe,
#                              launcher-preview (Linux x86-64, fully static),
#                              example/, README.md, docs/, LICENSE, action.yml,
#                              THIRD_PARTY_NOTICES.md, the JSON Schema of the
#                              preview's report, BUILDINFO, SHA256SUMS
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
# shellcheck source=scripts/build_jobs.sh
. "$root/scripts/build_jobs.sh"
jobs=$(build_jobs) || exit 2
command -v git >/dev/null && git -C "$root" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "release.sh: $root is not a git checkout: the release is built from its tracked files" >&2; exit 2; }

# The build's packages only: no test tool, nothing from the npm registry.
"$root/scripts/install-deps.sh" --build-only ||
  { echo "release.sh: scripts/install-deps.sh --build-only could not install the build's packages" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Everything is made in a folder beside the result and moved into place at
# the end, so a failed run leaves nothing half-written.
work=$(mktemp -d "$out/.release.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every time stamp is the last commit's, as reproducible builds do.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C

# The tracked files as they stand in the work tree, nothing untracked, and
# the commit they are, taken at the same moment.
commit=$(git -C "$root" rev-parse HEAD)
changes=$(git -C "$root" status --porcelain --untracked-files=no)
[ -z "$changes" ] || commit="$commit (with uncommitted changes)"
mkdir "$work/src"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$work/src"
if [ -n "$changes" ]; then
  echo "release.sh: note: the work tree has uncommitted changes; they are in this build" >&2
fi

echo "Building for Windows ($jobs jobs)..."
# A step's output is shown only when it fails.
quietly() {
  local log
  log=$("$@" 2>&1) || { printf '%s\n' "$log" >&2; echo "release.sh: failed: $*" >&2; exit 1; }
}
quietly cmake -G Ninja -S "$work/src" -B "$work/windows" --toolchain "$work/src/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DLAUNCHER_TARGET_TESTS=OFF
quietly cmake --build "$work/windows" --target launcher launcher-preview launcher-selftest demo -j "$jobs"
echo "Building launcher-preview for Linux (static, $jobs jobs)..."
quietly cmake -G Ninja -S "$work/src" -B "$work/linux" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF \
  -DLAUNCHER_STATIC_PREVIEW=ON
quietly cmake --build "$work/linux" --target launcher-preview -j "$jobs"

version=$(sed -n 's/^LAUNCHER_VERSION:STRING=//p' "$work/windows/CMakeCache.txt")
name="launcher-$version"
stage="$work/stage/$name"
mkdir -p "$stage/example" "$stage/docs"
cp "$work/windows/launcher.exe" "$work/windows/launcher-preview.exe" \
  "$work/windows/launcher-selftest.exe" "$work/linux/launcher-preview" "$stage/"
cp -R "$work/src/example/game/." "$stage/example/"
cp "$work/windows/demo.exe" "$stage/example/Demo.exe"
cp "$work/windows/launcher.exe" "$stage/example/launcher.exe"
# action.yml too: the bundle's folder is the action, with its checker beside it.
cp "$work/src/README.md" "$work/src/LICENSE" "$work/src/THIRD_PARTY_NOTICES.md" \
  "$work/src/schemas/launcher-preview-report.schema.json" "$work/src/action.yml" "$stage/"
# The manual's pages and their pictures.
cp "$work/src/docs/"*.md "$work/src/docs/"*.png "$stage/docs/"
# What it was built from and with, for a rebuild that gives the same bytes.
first() { "$@" 2>/dev/null | head -n 1 || true; }
{
  echo "commit: $commit"
  echo "SOURCE_DATE_EPOCH: $epoch"
  echo "windows compiler: $(first i686-w64-mingw32-g++-posix --version)"
  echo "windows binutils: $(first i686-w64-mingw32-ld --version)"
  echo "linux compiler: $(first g++ --version)"
  echo "linux binutils: $(first ld --version)"
  echo "linux C library: $(first ldd --version)"
  echo "cmake: $(first cmake --version)"
  echo "ninja: $(first ninja --version)"
  echo "system: $(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-unknown}")"
} >"$stage/BUILDINFO"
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
