#!/bin/bash
# The installed completion, loaded as bash-completion loads it, offers each
# program's options as its --help lists them, and folders after
# --output-dir.
# Usage: Completion.sh COMPLETION_FILE PROGRAM... (full paths of the programs)
set -u
Completion=$1
shift
source /usr/share/bash-completion/bash_completion
source "$Completion"
Failed=0

# The words bash would complete after typing Line, with the cursor at its end.
complete_line() {
  local Program=$1
  shift
  COMP_WORDS=("$Program" "$@")
  COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local Function
  Function=$(complete -p "$(basename "$Program")" | sed -n 's/.*-F \([^ ]*\).*/\1/p')
  "$Function" "$Program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

for Program in "$@"; do
  Offered=$(complete_line "$Program" --)
  Listed=$("$Program" --help | grep -o -- '--[a-z][-a-z]*' | sort -u)
  for Option in $Listed; do
    grep -qx -- "$Option" <<<"$Offered" || { echo "$Program: $Option not offered"; Failed=1; }
  done
done

# A folder is offered after --output-dir, not a file.
Scratch=$(mktemp -d)
trap 'rm -rf "$Scratch"' EXIT
mkdir "$Scratch/waves"
touch "$Scratch/wavefile"
cd "$Scratch"
for Program in "$@"; do
  case $(basename "$Program") in korvane-decode) ;; *) continue ;; esac
  Offered=$(complete_line "$Program" --output-dir wave)
  [ "$Offered" = waves ] || { echo "after --output-dir: '$Offered'"; Failed=1; }
done
exit $Failed
