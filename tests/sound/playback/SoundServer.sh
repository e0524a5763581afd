#!/bin/sh
# A private PulseAudio server for the playback tests, with one null sink in
# the decoded sound's own format (8-bit unsigned, mono, 22,050 Hz), so that
# what reaches the sink's monitor is the played bytes unchanged.
#   SoundServer.sh start FOLDER   starts it, its socket FOLDER/pulse/native
#   SoundServer.sh stop FOLDER    stops the server that start left there
set -eu
Action=$1
Folder=$2
# Everything the server keeps lives in FOLDER, apart from the user's own
# sound settings; as root the server warns but runs.
export HOME="$Folder" XDG_RUNTIME_DIR="$Folder" PULSE_RUNTIME_PATH="$Folder/pulse" \
       PULSE_STATE_PATH="$Folder/state" PULSE_SERVER="unix:$Folder/pulse/native"

case "$Action" in
start)
  # A server left by an interrupted run is stopped first.
  if [ -f "$Folder/pulse/pid" ]; then pulseaudio --kill 2>/dev/null || true; fi
  rm -rf "$Folder"
  mkdir -p "$Folder/pulse" "$Folder/state"
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=yes \
    --log-target="file:$Folder/server.log" \
    "--load=module-null-sink sink_name=korvane_test rate=22050 channels=1 format=u8" \
    --load=module-native-protocol-unix
  Tries=0
  until pactl info >/dev/null 2>&1; do
    Tries=$((Tries + 1))
    if [ "$Tries" -gt 50 ]; then
      echo "the sound server did not answer" >&2
      cat "$Folder/server.log" >&2 || true
      exit 1
    fi
    sleep 0.1
  done
  ;;
stop)
  if [ -f "$Folder/pulse/pid" ]; then pulseaudio --kill; fi
  ;;
*)
  echo "usage: SoundServer.sh start|stop FOLDER" >&2
  exit 2
  ;;
esac
