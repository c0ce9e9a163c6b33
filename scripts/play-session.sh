#!/usr/bin/env bash
# A short scripted session of the game in the current directory, for a display nobody watches: walks,
# turns, drops a marker, calls the sheep, fires, shows the frame rate, the wireframe and the physics
# shapes, keeps a screenshot of each in screenshots/, and ends with Escape.
# Usage (from scripts/play.sh --headless): scripts/headless-x.sh scripts/play-session.sh HERDER
set -euo pipefail
herder=$1
mkdir -p screenshots

"$herder" &
game=$!
trap 'kill "$game" 2>/dev/null || true' EXIT

# The level is built and frames run once a marker's position is in the log.
for _ in $(seq 1 120); do
  grep -q '^vector/' log.txt 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || { wait "$game" || exit $?; }
  xdotool key m
  sleep 0.25
done
grep -q '^vector/' log.txt || { echo "play-session: the game shows no frames" >&2; exit 1; }

shot() {
  sleep "${2:-0.5}"
  import -window root "screenshots/$1.png"
  echo "screenshots/$1.png"
}
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

shot start 1.5
hold d 1.5
hold q 0.6
xdotool mousemove 512 384 mousemove 600 420 click 3
shot walked 1
xdotool click 1
shot rocket 0.4
xdotool key F2
shot frame-rate
xdotool key F3
shot wireframe
xdotool key F3 F9
shot physics-shapes
xdotool key F9 F2 Escape
wait "$game"
trap - EXIT
