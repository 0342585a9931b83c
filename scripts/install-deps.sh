#!/usr/bin/env bash
# Installs, by name, the Debian packages the build and the tests need.
# Quick when everything is already there; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  cmake make g++ libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb xauth
  googletest osslsigncode openssl zip unzip git python3 locales
  nlohmann-json3-dev python3-jsonschema python3-vdf python3-yaml
)
# Node.js and npm, for the offline check of the CI workflow, unless the
# machine has them already.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

# Wine maps names beyond ASCII to Unix file names only under a Unix locale
# that exists: the UTF-8 locales the end-to-end tests run Wine under.
# (Wine reads zh_MO from LC_ALL alone; Debian has no such locale.)
test_locales=(de_DE en_US es_MX fr_FR ja_JP ko_KR nb_NO pt_PT zh_HK zh_SG)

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

# The checker of the CI workflow (GitHub's schema, built in), from the npm
# registry by its pinned version, into the build folder once.
tools="$(cd "$(dirname "$0")/.." && pwd)/build/tools"
if [ ! -x "$tools/node_modules/.bin/action-validator" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --silent \
    @action-validator/cli@0.6.0 @action-validator/core@0.6.0 >/dev/null
fi
