#!/usr/bin/env bash
# Times whole korvane-decode runs (process start to WAV written) and
# --dump-raster runs (process start to source raster saved) on 2048 x 2048
# truecolour pictures drawn by korvane-encode, flat and with photo-like grain
# (a file of about 4.4 MB), against zlib alone inflating the same picture's
# image data in the same run (png_load_bench). Prints per picture the median
# wall time (to the microsecond, from the start of the process to its end, by
# run_timer), the median processor time (user + system, which a busy machine
# inflates less), the largest peak resident memory of RUNS runs, and the
# median wall time as a ratio to zlib's inflate.
# Usage: DecodeRunBench.sh BUILD-DIR [RUNS]
set -eu
Build=$(cd "$1" && pwd)
Runs=${2:-9}
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
cd "$Work"
"$Build/demo/korvane-demo-tune" tune.wav
"$Build/cli/korvane-encode" tune.wav flat.png
"$Build/cli/korvane-encode" tune.wav grain.png --grain 3 --seed 1

# Times RUNS runs of the command after the label into LABEL.txt: wall
# seconds, peak KiB, user and system seconds a line.
time_runs() {
  Label=$1
  shift
  i=0
  while [ "$i" -lt "$Runs" ]; do
    "$Build/bench/decoder/run_timer" "$@" >> "$Label.txt"
    i=$((i + 1))
  done
}

# Prints one line for LABEL.txt, the ratio taken against INFLATE-MS.
summarise() {
  Middle=$(( (Runs + 1) / 2 ))
  Wall=$(sort -n "$1.txt" | sed -n "${Middle}p" | cut -d' ' -f1)
  Processor=$(awk '{ print $3 + $4 }' "$1.txt" | sort -n | sed -n "${Middle}p")
  Peak=$(awk '$2 > p { p = $2 } END { print p }' "$1.txt")
  awk -v l="$2" -v w="$Wall" -v c="$Processor" -v p="$Peak" -v i="$3" 'BEGIN {
    printf "  %-28s median %4.0f ms wall, %4.0f ms processor; peak memory %5.1f MB; %.2f x inflate\n",
           l, w * 1000, c * 1000, p / 1024, w * 1000 / i }'
}

echo "korvane-decode, 2048 x 2048, $Runs runs each"
for Picture in flat grain; do
  Inflate=$("$Build/bench/picture/png_load_bench" "$Runs" "$Picture.png" | awk '$1 == "wall" { print $3; exit }')
  time_runs "$Picture-dump" "$Build/cli/korvane-decode" --dump-raster raster.bmp "$Picture.png"
  time_runs "$Picture-run" "$Build/cli/korvane-decode" "$Picture.png"
  echo "$Picture.png: $(wc -c < "$Picture.png") bytes, zlib inflate of its IDAT $Inflate ms (wall median)"
  summarise "$Picture-dump" "--dump-raster" "$Inflate"
  summarise "$Picture-run" "whole run (WAV written)" "$Inflate"
done
