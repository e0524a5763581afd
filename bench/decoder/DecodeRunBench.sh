#!/usr/bin/env bash
# Times whole korvane-decode runs (process start to WAV written) and
# --dump-raster runs (process start to source raster saved) on 2048 x 2048
# truecolour pictures drawn by korvane-encode, flat and with photo-like grain
# (a file of about 4.4 MB), against zlib alone inflating the same picture's
# image data (png_load_bench, the median of three inflates), measured just
# before each run, so that the ratio of each pair holds while the machine's
# speed drifts. Prints per picture the median wall time (to the microsecond,
# from the start of the process to its end, by run_timer), the median
# processor time (user + system, which a busy machine inflates less), the
# largest peak resident memory of RUNS runs, and the median of the pairs'
# ratios of wall time to zlib's inflate.
# The first line says on how many processors it ran and which instruction
# sets were chosen; run it under taskset -c 0,1 for two processors.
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

# The median wall milliseconds of three zlib inflates of PICTURE's image data.
inflate_ms() {
  "$Build/bench/picture/png_load_bench" 3 "$1" | awk '$1 == "wall" { print $3; exit }'
}

# Times RUNS runs of the command after the label and the picture into
# LABEL.txt, each just after zlib's inflate of the picture: wall seconds,
# peak KiB, user and system seconds, and the inflate's milliseconds a line.
time_runs() {
  local Label=$1 Source=$2 i=0 Inflate
  shift 2
  while [ "$i" -lt "$Runs" ]; do
    Inflate=$(inflate_ms "$Source")
    echo "$("$Build/bench/decoder/run_timer" "$@") $Inflate" >> "$Label.txt"
    i=$((i + 1))
  done
}

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Prints one line for LABEL.txt.
summarise() {
  local Wall Processor Peak Ratio
  Wall=$(cut -d' ' -f1 "$1.txt" | median)
  Processor=$(awk '{ print $3 + $4 }' "$1.txt" | median)
  Peak=$(awk '$2 > p { p = $2 } END { print p }' "$1.txt")
  Ratio=$(awk '{ print $1 * 1000 / $5 }' "$1.txt" | median)
  awk -v l="$2" -v w="$Wall" -v c="$Processor" -v p="$Peak" -v r="$Ratio" 'BEGIN {
    printf "  %-28s median %4.0f ms wall, %4.0f ms processor; peak memory %5.1f MB; %.2f x inflate\n",
           l, w * 1000, c * 1000, p / 1024, r }'
}

echo "korvane-decode, 2048 x 2048, $Runs runs each"
"$Build/bench/decoder/decode_bench" --where
for Picture in flat grain; do
  time_runs "$Picture-dump" "$Picture.png" "$Build/cli/korvane-decode" --dump-raster raster.bmp "$Picture.png"
  time_runs "$Picture-run" "$Picture.png" "$Build/cli/korvane-decode" "$Picture.png"
  Inflate=$(cut -d' ' -f5 "$Picture-dump.txt" "$Picture-run.txt" | median)
  echo "$Picture.png: $(wc -c < "$Picture.png") bytes, zlib inflate of its IDAT $Inflate ms (wall median)"
  summarise "$Picture-dump" "--dump-raster"
  summarise "$Picture-run" "whole run (WAV written)"
done
