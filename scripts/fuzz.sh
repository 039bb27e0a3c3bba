#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build-fuzz (the libraries instrumented for
# coverage and the sanitizers) and runs each for a bounded time, out of FUZZ_SECONDS (24):
#   accounts_text    the accounts file's line reader, from the fixture's plain text   1 x
#   wine_registry    the Wine prefix's system.reg reader, from a sample file          3/4
#   accounts_reader  the whole file (cipher, code page, lines), from the fixture      1/2
#   hex_text         the hex text reader                                              1/4
#   cookie_jar       the cookie jar (cookies.txt), from the test fixture              1/2
#   account_import   the import's .rdp, .remmina and CSV readers, from small samples  1/4
# Everything generated (seeds, corpora, crash inputs) stays in build-fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-24}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLONA_FUZZ=ON -DQUILLONA_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$build" -j2 --target accounts_text_fuzz wine_registry_fuzz accounts_reader_fuzz \
  hex_text_fuzz cookie_jar_fuzz account_import_fuzz fuzz_seeds

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$root/tests/data/Accounts.dat" "$seeds"
mkdir -p "$seeds/accounts_reader" "$seeds/hex_text" "$seeds/cookie_jar" "$build/artifacts"
cp "$root/tests/data/Accounts.dat" "$seeds/accounts_reader/"
{ printf 'https://www.example.com/app/page?x=1\nv; path=/app; max-age=60\n'
  cat "$root/tests/data/cookies.txt"; } >"$seeds/cookie_jar/jar"

# run NAME SECONDS [libFuzzer options...]: new inputs go to build-fuzz/corpus/NAME, which is
# kept between runs; the seeds are read each time.
run() {
  local name="$1" time="$2"
  shift 2
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  printf '\n--- %s, %s s\n' "$name" "$time"
  "$build/fuzz/${name}_fuzz" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$@" \
    "$corpus" "$seeds/$name"
}

run accounts_text "$seconds" -dict="$root/fuzz/accounts_text.dict"
run wine_registry "$((seconds * 3 / 4))" -dict="$root/fuzz/wine_registry.dict"
run accounts_reader "$((seconds / 2))"
run hex_text "$((seconds / 4))"
run cookie_jar "$((seconds / 2))" -dict="$root/fuzz/cookie_jar.dict"
run account_import "$((seconds / 4))" -dict="$root/fuzz/account_import.dict"
