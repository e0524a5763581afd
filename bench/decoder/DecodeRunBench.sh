#!/bin/sh
# Times whole korvane-decode runs (process start to WAV written) on a
# 2048 x 2048 truecolour picture drawn by korvane-encode, and prints the
# median wall time, the median processor time (user + system, which a busy
# machine inflates less) and the largest peak resident memory of RUNS runs.
# Usage: DecodeRunBench.sh BUILD-DIR [RUNS]
set -eu
Build=$(cd "$1" && pwd)
Runs=${2:-9}
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
cd "$Work"
"$Build/demo/korvane-demo-tune" tune.wav
"$Build/cli/korvane-encode" tune.wav bench.png
i=0
while [ "$i" -lt "$Runs" ]; do
  /usr/bin/time -f "%e %M %U %S" -a -o times.txt "$Build/cli/korvane-decode" bench.png
  i=$((i + 1))
done
Middle=$(( (Runs + 1) / 2 ))
Wall=$(sort -n times.txt | sed -n "${Middle}p" | cut -d' ' -f1)
Processor=$(awk '{ print $3 + $4 }' times.txt | sort -n | sed -n "${Middle}p")
Peak=$(awk '$2 > p { p = $2 } END { print p }' times.txt)
awk -v w="$Wall" -v c="$Processor" -v p="$Peak" -v n="$Runs" 'BEGIN {
  printf "korvane-decode run, 2048 x 2048, %d runs: median %.0f ms wall, %.0f ms processor; peak memory %.1f MB\n",
         n, w * 1000, c * 1000, p / 1024 }'
