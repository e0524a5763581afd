#!/bin/sh
# The high-fidelity decoder's quality table: speech (a sentence spoken by
# espeak-ng) and music (the demo tune), drawn by korvane-encode at track
# widths 3, 5 and 7, clean, with grain of sigma 4, and with grain of 2.5
# over a blur of 0.6. For each picture it prints the SNR against the drawn
# sound and the processor time (user + system) and wall time of one whole
# korvane-decode run, exact and high side by side, and the largest peak
# memory of the high runs. Then the same two sounds drawn and damaged
# (resized, turned, moved on the canvas, recompressed through JPEG): exact
# and high side by side, the geometry the high decode measured against the
# true one, and the median processor and wall time of RUNS high runs (1 if
# not given). Needs espeak-ng and sox, and a build with the tests (their
# code damages the pictures).
# Usage: FidelityBench.sh BUILD-DIR [RUNS]
set -eu
Build=$(cd "$1" && pwd)
Runs=${2:-1}
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
cd "$Work"
espeak-ng -w spoken.wav "The north wind and the sun were disputing which was the stronger, when a traveller came along wrapped in a warm cloak. They agreed that the one who first succeeded in making the traveller take his cloak off should be considered stronger than the other. Then the north wind blew as hard as he could, but the more he blew the more closely did the traveller fold his cloak around him."
sox -D spoken.wav -r 22050 -b 8 -c 1 -e unsigned-integer speech.wav
"$Build/demo/korvane-demo-tune" music.wav

# Runs korvane-decode with the given options on $Picture (picture.png if
# not set), what it says going to said.txt; prints "SNR processor-seconds
# wall-seconds peak-KB", the SNR "failed" where the decode refused.
decode() {
  rm -f picture.wav
  Snr=failed
  /usr/bin/time -f "%U %S %e %M" -o time.txt "$Build/cli/korvane-decode" "$@" "${Picture:-picture.png}" \
    >said.txt 2>&1 && Snr=$("$Build/bench/fidelity/fidelity_snr" "$Sound.wav" picture.wav)
  # The last line: time puts the status of a failed run before it.
  tail -n 1 time.txt | awk -v s="$Snr" '{ printf "%s %.2f %.2f %d\n", s, $1 + $2, $3, $4 }'
}

printf "%-8s %5s  %-16s %8s %7s %7s  %8s %7s %7s\n" picture width damage \
  "exact dB" "cpu s" "wall s" "high dB" "cpu s" "wall s"
Peak=0
for Sound in speech music; do
  for Width in 3 5 7; do
    for Damage in clean grain4 grain2.5+blur0.6; do
      case $Damage in
        clean) Options="" ;;
        grain4) Options="--noise 4" ;;
        grain2.5+blur0.6) Options="--noise 2.5 --blur 0.6" ;;
      esac
      # shellcheck disable=SC2086
      "$Build/cli/korvane-encode" $Options --track-width "$Width" "$Sound.wav" picture.png 2>/dev/null
      set -- $(decode)
      Exact="$1 $2 $3"
      set -- $(decode --quality high --bits 16)
      High="$1 $2 $3"
      [ "$4" -gt "$Peak" ] && Peak=$4
      set -- $Exact $High
      printf "%-8s %5s  %-16s %8s %7s %7s  %8s %7s %7s\n" "$Sound" "$Width" "$Damage" "$@"
    done
  done
done
awk -v p="$Peak" 'BEGIN { printf "largest peak memory of the high runs: %.1f MB\n", p / 1024 }'

# The damaged pictures. Moved pictures keep both track ends (on the start
# ray, to the right of the centre) inside the canvas; their outer turns are
# cut at the top or bottom.
Median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo
printf "%-8s %-18s %8s %7s  %8s %7s %7s  %8s %8s %9s %9s  %s\n" picture damage "exact dB" "wall s" \
  "high dB" "cpu s" "wall s" "row err" "col err" "scale err" "start err" reading
for Sound in speech music; do
  while read -r Damage Scale Turn Rows Columns Jpeg Colour; do
    set -- $("$Build/bench/damaged/damaged_picture" "$Sound.wav" "$Scale" "$Turn" "$Rows" "$Columns" \
      "$Jpeg" "$Colour" picture)
    TrueRow=$1 TrueColumn=$2 TrueScale=$3 TrueStart=$4
    # The exact decode reads PNG only: it gets the pixels the JPEG file holds.
    Picture=picture.png
    set -- $(decode)
    Exact="$1 $3"
    [ "$Jpeg" -gt 0 ] && Picture=picture.jpg
    : >cpu.txt
    : >wall.txt
    Run=0
    while [ "$Run" -lt "$Runs" ]; do
      set -- $(decode --quality high --bits 16 --verbose)
      echo "$2" >>cpu.txt
      echo "$3" >>wall.txt
      Run=$((Run + 1))
    done
    High="$1 $(Median <cpu.txt) $(Median <wall.txt)"
    # What the high decode measured, against the truth; a picture it read on
    # the drawn grid has scale 1 and start 90.
    Errors=$(awk -v r="$TrueRow" -v c="$TrueColumn" -v s="$TrueScale" -v b="$TrueStart" '
      /centre at row/ { sub(/.*centre at row /, ""); split($0, f, /, column |;/); Row = f[1]; Column = f[2] }
      /geometry measured/ { sub(/.*scale /, ""); Scale = $1; sub(/.*start bearing /, ""); Start = $1 }
      /resampled picture/ { Reading = "across-bands" }
      /band pixels/ { Reading = "copies" }
      END {
        if (Row == "") { print "- - - - refused"; exit }
        if (Scale == "") { Scale = 1; Start = 90 }
        d = (Start - b) % 360; if (d > 180) d -= 360; if (d < -180) d += 360
        printf "%+.4f %+.4f %+.1e %+.4f %s\n", Row - r, Column - c, Scale - s, d, Reading }' said.txt)
    # shellcheck disable=SC2086
    set -- $Exact $High $Errors
    printf "%-8s %-18s %8s %7s  %8s %7s %7s  %8s %8s %9s %9s  %s\n" "$Sound" "$Damage" "$@"
  done <<EOF
drawn 1 0 0 0 0 grey
resized-0.90 0.9 0 0 0 0 grey
resized-0.95 0.95 0 0 0 0 grey
resized-1.05 1.05 0 0 0 0 grey
resized-1.10 1.1 0 0 0 0 grey
turned-1 1 1 0 0 0 grey
turned-2 1 2 0 0 0 grey
turned-5 1 5 0 0 0 grey
turned--3 1 -3 0 0 0 grey
moved+100,-100 1 0 100 -100 0 grey
moved-100,-100 1 0 -100 -100 0 grey
grey-JPEG-95 1 0 0 0 95 grey
grey-JPEG-85 1 0 0 0 85 grey
grey-JPEG-75 1 0 0 0 75 grey
0.95+3+JPEG-85 0.95 3 0 0 85 grey
colour-JPEG-90 1 0 0 0 90 colour
EOF
done
echo "SNR in dB against the drawn sound; errors of the measured centre (pixels), scale and"
echo "start bearing (degrees; half a sample is 0.0163) against the damage done."
