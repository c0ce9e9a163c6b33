#!/usr/bin/env bash
# Runs a command under a headless Xorg server with the dummy video driver, started and stopped here.
# Xorg (not Xvfb) because GLUT game mode needs the XF86VidMode extension; the virtual screen is
# 1024x768 so that the game-mode string "1024x768:32" names the screen's own size.
# Usage: scripts/headless-x.sh COMMAND [ARGS...]   (DISPLAY is set for the command)
set -euo pipefail

work=$(mktemp -d)
cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "640x480"
    Virtual 1024 768
  EndSubSection
EndSection
CONF

display=
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n "$display" ]] || { echo "headless-x: no free display number" >&2; exit 1; }

Xorg ":$display" -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/Xorg.log" \
  >"$work/stdout" 2>&1 &
xpid=$!
cleanup() {
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  kill -0 "$xpid" 2>/dev/null || { echo "headless-x: Xorg failed to start" >&2; cat "$work/Xorg.log" >&2; exit 1; }
  sleep 0.1
done

export DISPLAY=":$display"
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
"$@"
