#!/usr/bin/env bash
# run-fuzzer.sh TARGET [SECONDS]: builds TARGET's libFuzzer program with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-fuzz, or in
# $KORVANE_FUZZ_BUILD), runs the target's tests under the same sanitizers,
# writes its seed inputs, and fuzzes for SECONDS (default 60).
# run-fuzzer.sh list: prints the target names, one a line.
#
# Each target keeps its corpus in fuzz-corpus/TARGET (or $KORVANE_FUZZ_CORPUS/
# TARGET), outside the build, so that each run starts from what the runs
# before it found. Inputs that once failed are kept in fuzz/regressions/TARGET
# and read on every run. Exits non-zero on any failed test, crash, leak,
# timeout or sanitizer report; the failing input is left in the build
# folder's fuzz/ as TARGET-crash-*, TARGET-leak-* or TARGET-timeout-*.
set -euo pipefail

# name, fuzzer, seed tool, tests run under the sanitizers first (- for none),
# longest input, seconds an input may take before it counts as a hang. A
# high-fidelity decode that gets past the geometry solves for the whole
# sound, which takes 15 to 20 s under the sanitizers on two processors, and
# over a minute for some pictures (1.3 s without them), more on a machine
# that other work shares.
Targets=(
  "png-reader png_reader_fuzzer png_fuzz_seeds korvane_picture_tests 65536 30"
  "fast-inflate fast_inflate_fuzzer inflate_fuzz_seeds - 65536 30"
  "wave-reader wave_reader_fuzzer wave_fuzz_seeds - 65536 30"
  "decode-pass decode_pass_fuzzer decode_fuzz_seeds - 4096 30"
  "fidelity fidelity_fuzzer fidelity_fuzz_seeds - 600000 300"
  "jpeg-reader jpeg_reader_fuzzer jpeg_fuzz_seeds - 65536 30"
)

usage() {
  echo "usage: fuzz/run-fuzzer.sh TARGET [SECONDS] | list" >&2
  echo "targets: $(list_targets | tr '\n' ' ')" >&2
  exit 2
}

list_targets() {
  for Entry in "${Targets[@]}"; do echo "${Entry%% *}"; done
}

Name=${1:-}
[ "$Name" = list ] && { list_targets; exit 0; }
Seconds=${2:-60}
[[ "$Seconds" =~ ^[0-9]+$ ]] || usage
Fields=
for Entry in "${Targets[@]}"; do
  [ "${Entry%% *}" = "$Name" ] && Fields=$Entry
done
[ -n "$Fields" ] || usage
read -r _ Fuzzer SeedTool Tests MaxLen Timeout <<<"$Fields"

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
Build=${KORVANE_FUZZ_BUILD:-$Root/build-fuzz}
Corpus=${KORVANE_FUZZ_CORPUS:-$Root/fuzz-corpus}/$Name
Regressions=$Root/fuzz/regressions/$Name
BuildTargets=("$Fuzzer" "$SeedTool")
[ "$Tests" = - ] || BuildTargets+=("$Tests")

# Runs of several targets at once share the build folder, one build at a time.
mkdir -p "$Build"
(
  flock 9
  cmake -S "$Root" -B "$Build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DKORVANE_GUI=OFF -DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF -DKORVANE_FUZZ=ON >/dev/null
  ninja -C "$Build" "${BuildTargets[@]}"
) 9>"$Build/.build-lock"
if [ "$Tests" != - ]; then
  "$(find "$Build/tests" -name "$Tests" -type f -perm -u+x | head -n 1)" --gtest_brief=1
fi

Seeds=$Build/fuzz/$Name-seeds
rm -rf "$Seeds"
mkdir -p "$Seeds" "$Corpus"
"$Build/fuzz/$SeedTool" "$Seeds"
Inputs=("$Corpus" "$Seeds")
[ -d "$Regressions" ] && Inputs+=("$Regressions")

cd "$Build/fuzz"
exec "./$Fuzzer" -max_total_time="$Seconds" -max_len="$MaxLen" -timeout="$Timeout" -rss_limit_mb=2048 \
  -artifact_prefix="$Build/fuzz/$Name-" -print_final_stats=1 "${Inputs[@]}"
