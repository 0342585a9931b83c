#!/usr/bin/env bash
# Builds a branded launcher with the build's options alone (name, product,
# description, version, icon; texts beyond ASCII, as a studio's may be) and
# checks the file with the exe tests.
#   branded_build.sh SOURCE WORK EXE_TESTS
set -euo pipefail
source=$1
# shellcheck source=scripts/build_jobs.sh
. "$source/scripts/build_jobs.sh"
jobs=$(build_jobs) || exit 2
work=$2
tests=$3
rm -rf "$work"
mkdir -p "$work"
# A 1x1 icon: the ICONDIR, one entry, and a 32-bit DIB with its AND mask.
printf '\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\x30\0\0\0\x16\0\0\0' >"$work/game.ico"
printf '\x28\0\0\0\1\0\0\0\2\0\0\0\1\0\x20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >>"$work/game.ico"
printf '\x20\x40\xe0\xff\0\0\0\0' >>"$work/game.ico"
cmake -S "$source" -B "$work/build" --toolchain "$source/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DLAUNCHER_OUTPUT_NAME=PlayMyGame \
  -DLAUNCHER_PRODUCT_NAME="My Gäme 游戏" -DLAUNCHER_DESCRIPTION="My Gäme launcher" \
  -DLAUNCHER_COMPANY_NAME="Example Studio" -DLAUNCHER_VERSION=2.5.1 \
  -DLAUNCHER_ICON="$work/game.ico" >/dev/null
cmake --build "$work/build" --target launcher -j "$jobs" >/dev/null
LAUNCHER_EXE_CHECKED="$work/build/PlayMyGame.exe" LAUNCHER_EXPECTED_VERSION=2.5.1.0 \
  LAUNCHER_EXPECTED_PRODUCT="My Gäme 游戏" LAUNCHER_EXPECTED_DESCRIPTION="My Gäme launcher" \
  LAUNCHER_EXPECTED_FILE=PlayMyGame.exe LAUNCHER_EXPECTED_ICON=1 "$tests"
rm -rf "$work"
