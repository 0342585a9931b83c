#!/usr/bin/env bash
# Runs scripts/release.sh twice into two folders and checks the bundle: the
# same zip bytes, exactly the files it should hold, SHA256SUMS, and the
# bundled launcher-preview finding nothing wrong with the bundled example.
#   release_test.sh SOURCE WORK
set -euo pipefail
source=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
failures=0
passes=0
check() {
  if eval "$2"; then passes=$((passes + 1)); else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}

version=$(sed -n 's/^project(launcher VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
name="launcher-$version"
"$source/scripts/release.sh" --out "$work/one" >"$work/one.log" 2>&1 || { cat "$work/one.log" >&2; exit 1; }
"$source/scripts/release.sh" --out "$work/two/deeper" >"$work/two.log" 2>&1 || { cat "$work/two.log" >&2; exit 1; }

check "two runs give the same zip" "cmp '$work/one/$name.zip' '$work/two/deeper/$name.zip'"
check "the folder and the zip, and nothing else" \
  "[ \"\$(ls -A '$work/one')\" = \"\$(printf '%s\n' '$name' '$name.zip')\" ]"

expected=$(
  {
    printf '%s\n' LICENSE README.md SHA256SUMS THIRD_PARTY_NOTICES.md launcher.exe \
      launcher-preview.exe launcher-selftest.exe launcher-preview example/Demo.exe \
      example/launcher.exe \
      launcher-preview-report.schema.json
    (cd "$source/example/game" && git ls-files) | sed 's|^|example/|'
    (cd "$source/docs" && git ls-files '*.md') | sed 's|^|docs/|'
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

status=0
"$source/scripts/release.sh" --bogus >"$work/bad.log" 2>&1 || status=$?
check "an unknown option: exit code 2 and a message" \
  "[ $status -eq 2 ] && grep -q 'unknown argument: --bogus' '$work/bad.log'"
check "no temporary folder is left behind" "[ -z \"\$(find '$work/one' '$work/two' -name '.release.*')\" ]"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] && rm -rf "$work"
[ "$failures" -eq 0 ]
