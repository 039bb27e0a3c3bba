#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz (the libraries instrumented for
# coverage and the sanitizers) and runs each for a bounded time: the accounts reader from the
# test fixtures for FUZZ_SECONDS (60), the hex text reader for a third of that.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLONA_FUZZ=ON -DQUILLONA_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$build" -j2 --target accounts_reader_fuzz hex_text_fuzz

corpus="$build/corpus/accounts_reader"
mkdir -p "$corpus"
cp "$root/tests/data/Accounts.dat" "$corpus/"
"$build/fuzz/accounts_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"

corpus="$build/corpus/hex_text"
mkdir -p "$corpus"
"$build/fuzz/hex_text_fuzz" -max_total_time="$((seconds / 3))" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
