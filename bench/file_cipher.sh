#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole files through quillona-cli beside openssl enc on the same file, both timed as whole
# processes: the block cipher (aes encrypt-file against -aes-256-ecb -nopad) and the stream
# cipher (rc4 encrypt-file against -rc4, when OpenSSL's legacy provider is there).
#
#   bench/file_cipher.sh [BUILD_DIR] [MIB] [ROUNDS]     (defaults: build 1024 5)
#
# The two programs take turns, and the page cache's dirty pages are written out before each
# run, so that neither pays for the other's writes. Two times are given per run: to the
# process's end, and to its data being on the disk (the process, then `sync`). quillona-cli
# flushes its output before it renames it into place; openssl leaves that to the system.
set -euo pipefail
build=${1:-build}
mib=${2:-1024}
rounds=${3:-5}
cli="$build/src/cli/quillona-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/file-cipher.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c $((mib << 20)) /dev/urandom >"$work/in"
key=000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f

now() { date +%s%N; }
# Runs the command once; prints "to-exit to-disk" in seconds.
timed() {
  rm -f "$work/out"
  sync
  local start exit
  start=$(now)
  "$@" >/dev/null 2>&1
  exit=$(now)
  sync
  awk -v s="$start" -v e="$exit" -v d="$(now)" 'BEGIN { printf "%.3f %.3f\n", (e-s)/1e9, (d-s)/1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2 }'; }

compare() {
  local name=$1 ours=$2 peer=$3
  : >"$work/ours.t"
  : >"$work/peer.t"
  for _ in $(seq "$rounds"); do
    timed bash -c "$ours" >>"$work/ours.t"
    timed bash -c "$peer" >>"$work/peer.t"
  done
  local oe od pe pd
  oe=$(cut -d' ' -f1 "$work/ours.t" | median)
  od=$(cut -d' ' -f2 "$work/ours.t" | median)
  pe=$(cut -d' ' -f1 "$work/peer.t" | median)
  pd=$(cut -d' ' -f2 "$work/peer.t" | median)
  awk -v n="$name" -v oe="$oe" -v od="$od" -v pe="$pe" -v pd="$pd" -v r="$rounds" 'BEGIN {
    printf "%-5s medians of %d: quillona-cli %.2f s (on disk %.2f s), openssl %.2f s (on disk %.2f s); ratio %.2f (on disk %.2f)\n",
      n, r, oe, od, pe, pd, oe / pe, od / pd }'
}

echo "$mib MiB, $(nproc) cores; AES path: ${QUILLONA_AES_PATH:-widest offered}"
compare aes "'$cli' aes encrypt-file --key k '$work/in' '$work/out'" \
  "openssl enc -aes-256-ecb -nopad -K $key -in '$work/in' -out '$work/out'"
if openssl enc -rc4 -provider legacy -provider default -K 6b -in /dev/null -out /dev/null 2>/dev/null; then
  compare rc4 "'$cli' rc4 encrypt-file --key k '$work/in' '$work/out'" \
    "openssl enc -rc4 -provider legacy -provider default -K $key -in '$work/in' -out '$work/out'"
fi
