#!/usr/bin/env bash
# run-fuzzer.sh [SECONDS]: builds the PNG reader's libFuzzer target with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-fuzz, or in
# $KORVANE_FUZZ_BUILD), runs the reader's tests under the same sanitizers,
# writes the seed corpus from the tests' pictures, and fuzzes for SECONDS
# (default 60). Exits non-zero on any failed test, crash, leak, timeout or
# sanitizer report; a failing input is left in the build folder's fuzz/ as
# crash-*, leak-* or timeout-*.
set -euo pipefail

Seconds=${1:-60}
Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
Build=${KORVANE_FUZZ_BUILD:-$Root/build-fuzz}

cmake -S "$Root" -B "$Build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DKORVANE_GUI=OFF -DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF -DKORVANE_FUZZ=ON >/dev/null
ninja -C "$Build" png_reader_fuzzer png_fuzz_seeds korvane_picture_tests
"$Build/tests/picture/korvane_picture_tests" --gtest_brief=1

Seeds=$Build/fuzz/png-seeds
Corpus=$Build/fuzz/png-corpus
rm -rf "$Seeds"
mkdir -p "$Seeds" "$Corpus"
"$Build/fuzz/png_fuzz_seeds" "$Seeds"

cd "$Build/fuzz"
exec ./png_reader_fuzzer -max_total_time="$Seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$Corpus" "$Seeds"
