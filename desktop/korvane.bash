# Completion of the Korvane programs' options. The options are read from each
# program's own --help, so a new option completes without a change here.
complete -F _longopt korvane korvane-decode korvane-encode
