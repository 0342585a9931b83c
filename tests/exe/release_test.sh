#!/usr/bin/env bash
# Runs scripts/release.sh twice into two folders, the second with the npm
# registry unreachable and an npm that fails, and checks the bundle: the same
# zip bytes, exactly the files it should hold, SHA256SUMS, BUILDINFO, the
# bundled launcher-preview finding nothing wrong with the bundled example, and
# the Linux one fully static, running without any environment and printing
# what the host build prints.
#   release_test.sh SOURCE WORK HOST_LAUNCHER_PREVIEW
set -euo pipefail
source=$(realpath "$1")
work=$(realpath -m "$2")
host_preview=$(realpath "$3")
rm -rf "$work"
mkdir -p "$work"
failures=0
passes=0
check() {
  if eval "$2"; then passes=$((passes + 1)); else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}

version=$(sed -n 's/^project(launcher VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
name="launcher-$version"
# A number of jobs that is none: named, exit code 2, nothing made.
code=0
CMAKE_BUILD_PARALLEL_LEVEL=many "$source/scripts/release.sh" --out "$work/bad" >"$work/bad.log" 2>&1 || code=$?
check "a bad CMAKE_BUILD_PARALLEL_LEVEL ends release.sh with 2, named, nothing made" \
  "[ $code -eq 2 ] && grep -q \"CMAKE_BUILD_PARALLEL_LEVEL must be a number of jobs from 1 to 999999999, not 'many'\" '$work/bad.log' && [ ! -e '$work/bad' ]"
(unset CMAKE_BUILD_PARALLEL_LEVEL; "$source/scripts/release.sh" --out "$work/one") >"$work/one.log" 2>&1 ||
  { cat "$work/one.log" >&2; exit 1; }
check "release.sh builds with 8 jobs by default" "grep -q '^Building for Windows (8 jobs)' '$work/one.log'"
# No network for npm, and an npm that fails if it is called at all.
mkdir -p "$work/no-npm"
printf '#!/bin/sh\necho "npm was called: $*" >&2\nexit 1\n' >"$work/no-npm/npm"
chmod +x "$work/no-npm/npm"
# From a committed work tree, the second run follows docs/releases.md's
# rebuild: a fresh clone, the commit that BUILDINFO names checked out.
rebuild_from="$source"
if [ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  built_from=$(sed -n 's/^commit: \([0-9a-f]*\)$/\1/p' "$work/one/$name/BUILDINFO")
  check "BUILDINFO of a committed work tree names the commit alone" "[ -n '$built_from' ]"
  git clone -q "$source" "$work/clone" && git -C "$work/clone" checkout -q "${built_from:-HEAD}"
  rebuild_from="$work/clone"
else
  echo "note: the work tree has uncommitted changes: the rebuild from a clone is not tried" >&2
fi
PATH="$work/no-npm:$PATH" npm_config_registry=http://127.0.0.1:9 CMAKE_BUILD_PARALLEL_LEVEL=3 \
  "$rebuild_from/scripts/release.sh" --out "$work/two/deeper" >"$work/two.log" 2>&1 || { cat "$work/two.log" >&2; exit 1; }
check "release.sh takes CMAKE_BUILD_PARALLEL_LEVEL's number of jobs" \
  "grep -q '^Building for Windows (3 jobs)' '$work/two.log' && grep -q 'static, 3 jobs' '$work/two.log'"
check "the release calls no npm" "! grep -q 'npm was called' '$work/two.log'"

check "two runs give the same zip" "cmp '$work/one/$name.zip' '$work/two/deeper/$name.zip'"
check "the folder and the zip, and nothing else" \
  "[ \"\$(ls -A '$work/one')\" = \"\$(printf '%s\n' '$name' '$name.zip')\" ]"

expected=$(
  {
    printf '%s\n' BUILDINFO LICENSE README.md SHA256SUMS THIRD_PARTY_NOTICES.md action.yml launcher.exe \
      launcher-preview.exe launcher-selftest.exe launcher-preview example/Demo.exe \
      example/launcher.exe \
      launcher-preview-report.schema.json
    (cd "$source/example/game" && git ls-files) | sed 's|^|example/|'
    (cd "$source/docs" && git ls-files '*.md' '*.png') | sed 's|^|docs/|'
  } | sed "s|^|$name/|" | LC_ALL=C sort
)
listed=$(unzip -Z1 "$work/one/$name.zip" | LC_ALL=C sort)
check "the zip holds exactly the bundle's files" "[ \"\$listed\" = \"\$expected\" ]"
check "the zip unpacks to the folder written beside it" \
  "mkdir '$work/unpacked' && (cd '$work/unpacked' && unzip -q '$work/one/$name.zip') && diff -r '$work/unpacked/$name' '$work/one/$name' >/dev/null"

bundle="$work/one/$name"
check "SHA256SUMS matches every other file" "(cd '$bundle' && sha256sum --quiet -c SHA256SUMS)"
check "SHA256SUMS names every other file" \
  "[ \"\$(cut -c 67- '$bundle/SHA256SUMS')\" = \"\$(cd '$bundle' && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)\" ]"
check "the bundled launcher.exe is the one the build gives" \
  "cmp '$bundle/launcher.exe' '$bundle/example/launcher.exe'"
check "the Windows programs are 32-bit PE files" \
  "i686-w64-mingw32-objdump -f '$bundle/launcher.exe' '$bundle/launcher-preview.exe' '$bundle/launcher-selftest.exe' '$bundle/example/Demo.exe' | grep -c 'file format pei-i386' | grep -qx 4"
preview_log="$work/preview.log"
check "the bundled preview finds nothing wrong with the bundled example" \
  "'$bundle/launcher-preview' '$bundle/example' --all-locales --strict >'$preview_log' && grep -qx 'Check: no findings' '$preview_log'"
check "the preview's own version is the release's" \
  "'$bundle/launcher-preview' --version | grep -q ' $version'"

# BUILDINFO: what a rebuild needs.
buildinfo="$bundle/BUILDINFO"
commit=$(git -C "$source" rev-parse HEAD)
check "BUILDINFO names the commit" "grep -q '^commit: $commit' '$buildinfo'"
check "BUILDINFO holds the time stamp of the build" \
  "grep -qx \"SOURCE_DATE_EPOCH: \$(git -C '$source' log -1 --format=%ct)\" '$buildinfo'"
for tool in 'windows compiler: i686-w64-mingw32-g++' 'windows binutils: GNU ld' 'linux compiler: g++' \
  'linux binutils: GNU ld' 'cmake: cmake version' 'ninja: [0-9]'; do
  check "BUILDINFO records the $tool version" "grep -q '^$tool' '$buildinfo'"
done

# The Linux checker: no dynamic loader, no shared library, small.
linux="$bundle/launcher-preview"
check "file says the Linux checker is statically linked" "file '$linux' | grep -q 'statically linked'"
check "it asks for no program interpreter" "! readelf -l '$linux' | grep -q INTERP"
check "it needs no shared library" "[ -z \"\$(readelf -d '$linux' 2>/dev/null | grep NEEDED)\" ]"
check "it is stripped" "file '$linux' | grep -q ', stripped'"
check "it is smaller than 4 MB" "[ \$(stat -c %s '$linux') -lt 4000000 ]"
check "it runs with no environment at all" "env -i '$linux' --version | grep -q ' $version'"
# The same output as the host's build, on the repository's example and on
# folders that give other findings, in every form.
fixtures="$work/fixtures"
mkdir -p "$fixtures/no-settings" "$fixtures/broken" "$fixtures/accepted"
cp -R "$source/example/game" "$fixtures/game"
printf 'binarypath=Game.exe\nlanguages =English\nlocalepath=V\r\nvolume=3\n' >"$fixtures/broken/launcher_settings.cfg"
printf '# launcher-preview: ignore unknown-key\nbinarypath=Game.exe\nvolume=3\n' >"$fixtures/accepted/launcher_settings.cfg"
for folder in game no-settings broken accepted; do
  for options in "--all-locales" "--locale fr-FR --windows-path C:\\Games" "--locale de-DE --format json" \
    "--all-locales --format sarif --path-base $fixtures" "--locale en-US --format github"; do
    # shellcheck disable=SC2086
    check "the static checker prints what the host build prints: $folder $options" \
      "(cd '$fixtures' && env -i '$linux' $folder $options >'$work/static.out'; echo \$? >>'$work/static.out';
        env -i '$host_preview' $folder $options >'$work/host.out'; echo \$? >>'$work/host.out') &&
       cmp '$work/static.out' '$work/host.out'"
  done
done

status=0
"$source/scripts/release.sh" --bogus >"$work/bad.log" 2>&1 || status=$?
check "an unknown option: exit code 2 and a message" \
  "[ $status -eq 2 ] && grep -q 'unknown argument: --bogus' '$work/bad.log'"
check "no temporary folder is left behind" "[ -z \"\$(find '$work/one' '$work/two' -name '.release.*')\" ]"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] && rm -rf "$work"
[ "$failures" -eq 0 ]
