#!/usr/bin/env bash
# Installs, by name, the Debian packages the build and the tests need, and
# the tests' checker of the CI workflow and action from the npm registry.
# Quick when everything is already there; needs root (or sudo) otherwise.
#   scripts/install-deps.sh [--build-only]
# --build-only installs what the build and the release need, and no test
# tool: scripts/release.sh uses it, so that a release needs no npm registry.
set -euo pipefail
build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *) echo "install-deps.sh: unknown argument: $1 (--build-only or nothing)" >&2; exit 2 ;;
esac

packages=(
  cmake make ninja-build g++ libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb xauth
  googletest osslsigncode openssl zip unzip git python3 locales
  nlohmann-json3-dev python3-jsonschema python3-vdf python3-yaml pre-commit
)
# Node.js and npm, for the offline check of the CI workflow, unless the
# machine has them already.
[ "$build_only" -eq 1 ] || command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
# Fonts of every script the language dialog names, which Wine finds through
# fontconfig: its tests ask that each name has its glyphs.
[ "$build_only" -eq 1 ] || packages+=(fonts-noto-core fonts-noto-cjk)

# Wine maps names beyond ASCII to Unix file names only under a Unix locale
# that exists: the UTF-8 locales the end-to-end tests run Wine under.
# (Wine reads zh_MO from LC_ALL alone; Debian has no such locale.) th_TH and
# ar_EG for the language dialog's fonts.
test_locales=(ar_EG de_DE en_US es_MX fr_FR ja_JP ko_KR nb_NO pt_PT th_TH zh_HK zh_SG)

missing_locales() {
  local have
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
  for l in "${test_locales[@]}"; do
    grep -qx "$(echo "$l.utf8" | tr 'A-Z' 'a-z')" <<<"$have" || echo "$l"
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
absent_locales=$(missing_locales)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
absent_locales=$(missing_locales)
if [ -n "$absent_locales" ]; then
  for l in $absent_locales; do
    grep -qx "$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null ||
      echo "$l.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
fi

[ "$build_only" -eq 0 ] || exit 0

# The checker of the CI workflow and the action (GitHub's schemas, built
# in), a test tool only, from the npm registry by its pinned version, into
# the build folder once.
tools="$(cd "$(dirname "$0")/.." && pwd)/build/tools"
if [ ! -x "$tools/node_modules/.bin/action-validator" ]; then
  mkdir -p "$tools"
  if ! log=$(npm install --prefix "$tools" --no-audit --no-fund \
    @action-validator/cli@0.6.0 @action-validator/core@0.6.0 2>&1); then
    echo "install-deps.sh: could not install the workflow validator (@action-validator/cli) with npm:" >&2
    tail -n 5 <<<"$log" | sed 's/^/  npm: /' >&2
    echo "install-deps.sh: the workflow and action tests need it; the build and scripts/release.sh do not" >&2
    exit 1
  fi
fi
