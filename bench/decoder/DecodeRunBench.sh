#!/bin/sh
# Times whole korvane-decode runs (process start to WAV written) on a
# 2048 x 2048 truecolour picture drawn by korvane-encode, and prints the
# median wall time and the largest peak resident memory of RUNS runs.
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
  /usr/bin/time -f "%e %M" -a -o times.txt "$Build/cli/korvane-decode" bench.png
  i=$((i + 1))
done
sort -n times.txt | awk -v n="$Runs" '
  { wall[NR] = $1; if ($2 > peak) peak = $2 }
  END { printf "korvane-decode run, 2048 x 2048: median %.0f ms over %d runs, peak memory %.1f MB\n",
        wall[int((n + 1) / 2)] * 1000, n, peak / 1024 }'
