#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: the Linux build, the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, and
# the Windows build under Wine, once as it is and once with the ANSI code page 936.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh

step() { printf '\n=== %s (%s)\n' "$*" "$(date +%T)"; }

# CTest itself tells the tests what this machine offers (its processor's AES paths, and on Linux
# the Chinese mapping), so that a missing one fails instead of skipping: see tests/CMakeLists.txt.
step "Linux build and tests"
cmake -S . -B build -G Ninja -DQUILLONA_BENCH=ON >/dev/null
cmake --build build -j2
ctest --test-dir build --timeout 600 --output-on-failure

step "Linux tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DQUILLONA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --test-dir build-asan --timeout 900 --output-on-failure

if [ -x scripts/fuzz.sh ]; then
  step "Fuzzing"
  scripts/fuzz.sh
fi

step "Windows build"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake >/dev/null
cmake --build build-win -j2

# One X display for every Wine process of the run: the prefix's desktop process starts with the
# first of them and keeps the display it found, so the windows of the Windows face (their tests
# run on it) can only be made when it had one.
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then break; fi
done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"

export WINEPREFIX="$root/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
# Wine's own services start with the prefix; started here, they do not hold CTest's output open.
wineboot -i >/dev/null 2>&1 || true

step "Windows tests under Wine"
# The windows' own tests always run in the Chinese locale (their fonts need it): once is enough,
# in the next run.
ctest --test-dir build-win --timeout 600 --output-on-failure -E '^win32ui_tests$'

# Each Wine process takes its ANSI code page from the locale it starts in, and its environment
# from the Unix one, through CTest. QUILLONA_EXPECT_GBK turns the skip of a test that needs the
# code page 936 into a failure, so that a locale that did not take cannot pass unseen.
step "Windows tests under Wine with the ANSI code page 936"
LC_ALL=zh_CN.UTF-8 QUILLONA_EXPECT_GBK=1 ctest --test-dir build-win --timeout 600 --output-on-failure

step "Packages: the Debian package installed, used and removed; the Windows zip"
scripts/package-test.sh
step "Done"
