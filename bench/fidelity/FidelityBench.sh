#!/bin/sh
# The fidelity benchmark over the picture family (tests/support): each sound
# (the demo tune, a sentence spoken by espeak-ng, a recorded human voice)
# drawn by each drawing (korvane-encode's rays, nearest and strokes on whole
# or continuous turns, and an SVG rasterised by librsvg), decoded exact and
# high. Three tables:
#   clean: track widths 4 to 7, and grain of sigma 3 over a blur of 0.5 at
#     width 5;
#   damaged: width 5, resized by ImageMagick (Lanczos 0.92, Mitchell 1.06,
#     Triangle 0.90) and by our own warp (1.10), turned by ImageMagick 2.5 and
#     5 degrees, recompressed as JPEG 85, shrunk to 75 % as a screenshot is
#     (Triangle), moved 100 rows down and 100 columns left (the outer turns
#     cut at the bottom and the left, both track ends kept);
#   photo: width 5, keystoned 3 % by ImageMagick and by our own warp, seen
#     through a barrel lens of 3 % (ImageMagick), photographed (keystone
#     2.5 %, the light falling to 0.70 towards the bottom right corner, grain
#     of sigma 2.5, JPEG 88), scanned (blurred 0.8 after a resize of 1.4 and a
#     turn of 0.6 degrees, black and white at 8 and 240, JPEG 90), turned 37,
#     90 and 180 degrees (ImageMagick);
# beside the exact decode of each damaged picture, that of the same picture
# undamaged.
# For each picture: the SNR of the exact and the high decode against the
# drawn sound, the high decode's best lag (-3..3; -1 is a sample late), the
# recogniser's word error rate on speech (the drawn sound, the exact and the
# high decode), and the processor time (user + system), wall time and peak
# memory of the whole korvane-decode process (the median of RUNS high runs).
# The decodes run on processors 0 and 1 where the machine has more than 2;
# the recogniser, pocketsphinx, runs once the decodes are done, on the other
# processors.
#
# Usage: FidelityBench.sh BUILD-DIR [RUNS] [--drawing NAME] [--sound NAME]
#                         [--clean | --damaged | --photo] [--no-words]
#   --drawing NAME  only drawings whose name starts so: rays, nearest-whole, svg, ...
#   --sound NAME    only tune, espeak or recorded
#   --clean         only the clean table; --damaged only the damaged one;
#                   --photo only the photo one (run only when asked for)
#   --no-words      no recogniser (the slowest part)
# A slice for a minute: FidelityBench.sh build --drawing nearest-continuous --sound recorded --clean
# Needs a build with the tests (their code draws the family), ImageMagick,
# librsvg, sox and pocketsphinx with its US English model.
set -eu
Build=$(cd "$1" && pwd)
shift
Runs=1
Only=""
OnlySound=""
Tables="clean damaged"
Words=yes
while [ $# -gt 0 ]; do
  case $1 in
    --drawing) Only=$2; shift ;;
    --sound) OnlySound=$2; shift ;;
    --clean) Tables=clean ;;
    --damaged) Tables=damaged ;;
    --photo) Tables=photo ;;
    --no-words) Words=no ;;
    [0-9]*) Runs=$1 ;;
    *) echo "FidelityBench.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done
Processors=$(nproc)
Pin=""
[ "$Processors" -gt 2 ] && Pin="taskset -c 0,1"
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
trap 'exit 1' INT TERM
cd "$Work"
mkdir heard

# Runs korvane-decode with the given options on $1, the sound going to
# decoded.wav; prints "SNR processor-seconds wall-seconds peak-KB", the SNR
# "failed" where the decode refused.
decode() {
  Picture=$1
  shift
  rm -f decoded/*.wav decoded.wav
  Snr=failed
  # shellcheck disable=SC2086
  /usr/bin/time -f "%U %S %e %M" -o time.txt $Pin "$Build/cli/korvane-decode" --output-dir decoded "$@" \
    "$Picture" >said.txt 2>&1 && mv decoded/*.wav decoded.wav &&
    Snr=$("$Build/bench/fidelity/fidelity_snr" "$SoundFile" decoded.wav)
  # The last line: time puts the status of a failed run before it.
  tail -n 1 time.txt | awk -v s="$Snr" '{ printf "%s %.2f %.2f %d\n", s, $1 + $2, $3, $4 }'
}
mkdir decoded

Median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Queues decoded.wav (or $2) for the recogniser as heard/$1.wav, 16 kHz 16-bit.
queue_words() {
  [ "$Words" = yes ] && grep -q '[a-z]' words.txt && [ -f "${2:-decoded.wav}" ] &&
    sox -V1 -D "${2:-decoded.wav}" -r 16000 -b 16 -e signed-integer -c 1 "heard/$1.wav" trim 0 20
  return 0
}

# One picture: family_picture's settings; appends its row to rows.txt as
# "KIND DRAWING SOUND WIDTH DAMAGE exact cpu wall high cpu wall peak lag", KIND the
# table, or undamaged-TABLE for the undamaged picture its rows stand beside.
Row=0
picture_row() {
  Kind=$1 Drawing=$2 Turns=$3 Sound=$4 Width=$5 Damage=$6
  shift 6
  Row=$((Row + 1))
  rm -rf picture && mkdir picture
  Made=$("$Build/bench/fidelity/family_picture" sound="$Sound" drawing="$Drawing" turns="$Turns" \
    width="$Width" folder=picture "$@")
  set -- $Made
  File=$1 Png=$2 SoundFile=$3
  cp picture/words.txt words.txt
  if [ "$Words" = yes ] && grep -q '[a-z]' words.txt && [ ! -f "heard/drawn-$Sound.wav" ]; then
    cp words.txt "words-$Sound.txt"
    queue_words "drawn-$Sound" "$SoundFile"
  fi
  Exact=$(decode "$Png")
  queue_words "$Row-exact"
  : >cpu.txt
  : >wall.txt
  Run=0
  while [ "$Run" -lt "$Runs" ]; do
    set -- $(decode "$File" --quality high --bits 16)
    High=$1 Peak=$4
    echo "$2" >>cpu.txt
    echo "$3" >>wall.txt
    Run=$((Run + 1))
  done
  Lag=-
  [ "$High" != failed ] && Lag=$("$Build/bench/fidelity/fidelity_lag" "$SoundFile" decoded.wav)
  queue_words "$Row-high"
  echo "$Row $Kind $Drawing-$Turns $Sound $Width $Damage $Exact $High $(Median <cpu.txt)" \
    "$(Median <wall.txt) $Peak $Lag" >>rows.txt
}

# Each damage of the damaged or the photo table: a name and family_picture's
# settings.
damages() {
  if [ "$1" = damaged ]; then
    cat <<EOF
Lanczos-0.92 tool=magick filter=Lanczos scale=0.92
Mitchell-1.06 tool=magick filter=Mitchell scale=1.06
Triangle-0.90 tool=magick filter=Triangle scale=0.90
ours-1.10 tool=ours scale=1.10
turned-2.5 tool=magick turn=2.5
turned-5 tool=magick turn=5
JPEG-85 tool=magick jpeg=85
shrunk-0.75 tool=magick filter=Triangle scale=0.75
moved+100,-100 tool=magick rows=100 columns=-100
EOF
  else
    cat <<EOF
keystone-3% tool=magick keystone=0.03
ours-keystone3 tool=ours keystone=0.03
barrel-3% tool=magick barrel=0.03
photograph tool=magick keystone=0.025 light=0.70 grain=2.5 jpeg=88
scan tool=magick soft=0.8 scale=1.4 turn=0.6 levels=8,240 jpeg=90
turned-37 tool=magick turn=37
turned-90 tool=magick turn=90
turned-180 tool=magick turn=180
EOF
  fi
}

wanted() {
  case $1 in "$Only"*) ;; *) return 1 ;; esac
  [ -z "$OnlySound" ] || [ "$2" = "$OnlySound" ]
}

Sounds="tune espeak recorded"
: >rows.txt
for Table in $Tables; do
  if [ "$Table" = clean ]; then
    Drawings="rays-whole rays-continuous nearest-whole nearest-continuous strokes-whole strokes-continuous svg-whole svg-continuous"
  else
    Drawings="rays-whole nearest-continuous strokes-continuous svg-continuous"
  fi
  for Named in $Drawings; do
    Drawing=${Named%-*} Turns=${Named#*-}
    for Sound in $Sounds; do
      wanted "$Named" "$Sound" || continue
      if [ "$Table" = clean ]; then
        for Width in 4 5 6 7; do
          picture_row clean "$Drawing" "$Turns" "$Sound" "$Width" clean
        done
        picture_row clean "$Drawing" "$Turns" "$Sound" 5 grain3+blur0.5 noise=3 blur=0.5
      else
        picture_row "undamaged-$Table" "$Drawing" "$Turns" "$Sound" 5 clean
        while read -r Damage Settings; do
          # shellcheck disable=SC2086
          picture_row "$Table" "$Drawing" "$Turns" "$Sound" 5 "$Damage" $Settings
        done <<EOF
$(damages "$Table")
EOF
      fi
    done
  done
done

# The recogniser over everything queued, on the processors the decodes left;
# a recognition that does not end well leaves no words (and a "-" in the
# table), as what it printed before it stopped would count as deletions.
if [ "$Words" = yes ] && ls heard/*.wav >/dev/null 2>&1; then
  Others=""
  [ "$Processors" -gt 2 ] && Others="taskset -c 2-$((Processors - 1))"
  Jobs=$(( Processors > 2 ? Processors - 2 : Processors ))
  # shellcheck disable=SC2086
  ls heard/*.wav | xargs -P "$Jobs" -I{} sh -c \
    "$Others pocketsphinx_continuous -infile {} -logfn /dev/null >{}.part 2>/dev/null && mv {}.part {}.txt || :"
fi
# Word error rate of heard/$1.wav against the sound's words, or "-".
wer() {
  [ -f "heard/$1.wav.txt" ] && [ -f "words-$2.txt" ] &&
    "$Build/bench/fidelity/word_error_rate" "words-$2.txt" "heard/$1.wav.txt" || echo -
}

echo "processors: $Processors; decodes on ${Pin:-all of them}; median of $Runs high run(s)"
for Table in $Tables; do
  echo
  if [ "$Table" = clean ]; then
    printf "%-19s %-8s %5s %-15s %8s %8s %4s  %6s %6s %6s  %6s %6s %6s %6s %7s\n" drawing sound width damage \
      "exact dB" "high dB" lag "WER in" exact high "ex cpu" "ex s" "hi cpu" "hi s" "peak MB"
  else
    printf "%-19s %-8s %-14s %8s %8s %8s %4s  %6s %6s %6s  %6s %6s %6s %6s %7s\n" drawing sound damage \
      "undamagd" "exact dB" "high dB" lag "WER in" exact high "ex cpu" "ex s" "hi cpu" "hi s" "peak MB"
  fi
  while read -r Id Kind Named Sound Width Damage ExSnr ExCpu ExWall ExPeak HiSnr HiCpu HiWall HiPeak Lag; do
    case $Kind in
      "undamaged-$Table") Undamaged=$ExSnr ;;
      "$Table") ;;
      *) continue ;;
    esac
    Heard="$(wer "drawn-$Sound" "$Sound") $(wer "$Id-exact" "$Sound") $(wer "$Id-high" "$Sound")"
    Peak=$(awk -v p="$HiPeak" 'BEGIN { printf "%.0f", p / 1024 }')
    # shellcheck disable=SC2086
    if [ "$Table" = clean ]; then
      printf "%-19s %-8s %5s %-15s %8s %8s %4s  %6s %6s %6s  %6s %6s %6s %6s %7s\n" "$Named" "$Sound" \
        "$Width" "$Damage" "$ExSnr" "$HiSnr" "$Lag" $Heard "$ExCpu" "$ExWall" "$HiCpu" "$HiWall" "$Peak"
    else
      printf "%-19s %-8s %-14s %8s %8s %8s %4s  %6s %6s %6s  %6s %6s %6s %6s %7s\n" "$Named" "$Sound" \
        "$Damage" "$Undamaged" "$ExSnr" "$HiSnr" "$Lag" $Heard "$ExCpu" "$ExWall" "$HiCpu" "$HiWall" "$Peak"
    fi
  done <rows.txt
done
echo
echo "SNR in dB against the drawn sound; undamagd: the exact decode of the same picture undamaged;"
echo "lag of the high decode (-1: a sample late); WER in % of the recogniser on the drawn sound, the"
echo "exact and the high decode; processor and wall seconds and peak memory of one korvane-decode run."
