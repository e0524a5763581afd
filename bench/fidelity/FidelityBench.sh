#!/bin/sh
# The high-fidelity decoder's quality table: speech (a sentence spoken by
# espeak-ng) and music (the demo tune), drawn by korvane-encode at track
# widths 3, 5 and 7, clean, with grain of sigma 4, and with grain of 2.5
# over a blur of 0.6. For each picture it prints the SNR against the drawn
# sound and the processor time (user + system) and wall time of one whole
# korvane-decode run, exact and high side by side, and the largest peak
# memory of the high runs. Needs espeak-ng and sox.
# Usage: FidelityBench.sh BUILD-DIR
set -eu
Build=$(cd "$1" && pwd)
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
cd "$Work"
espeak-ng -w spoken.wav "The north wind and the sun were disputing which was the stronger, when a traveller came along wrapped in a warm cloak. They agreed that the one who first succeeded in making the traveller take his cloak off should be considered stronger than the other. Then the north wind blew as hard as he could, but the more he blew the more closely did the traveller fold his cloak around him."
sox -D spoken.wav -r 22050 -b 8 -c 1 -e unsigned-integer speech.wav
"$Build/demo/korvane-demo-tune" music.wav

# Runs korvane-decode with the given options on picture.png; prints
# "SNR processor-seconds wall-seconds peak-KB".
decode() {
  rm -f picture.wav
  /usr/bin/time -f "%U %S %e %M" -o time.txt "$Build/cli/korvane-decode" "$@" picture.png
  Snr=$("$Build/bench/fidelity/fidelity_snr" "$Sound.wav" picture.wav)
  awk -v s="$Snr" '{ printf "%s %.2f %.2f %d\n", s, $1 + $2, $3, $4 }' time.txt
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
