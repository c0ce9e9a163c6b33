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

# The server picks a free display number itself and writes it to fd 3 once it accepts connections.
# Lock files in /tmp cannot tell: a server whose /tmp is another (a chroot, a container, systemd's
# PrivateTmp) shares the abstract socket names, and two runs started at once would pick the same number.
: >"$work/display"
Xorg -displayfd 3 -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/Xorg.log" \
  3>"$work/display" >"$work/stdout" 2>&1 &
xpid=$!
cleanup() {
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failed() {
  echo "headless-x: $1" >&2
  cat "$work/Xorg.log" >&2
  exit 1
}
started=false
for _ in $(seq 1 300); do
  if read -r display <"$work/display"; then
    started=true
    break
  fi
  kill -0 "$xpid" 2>/dev/null || failed "Xorg failed to start"
  sleep 0.1
done
$started || failed "Xorg did not start within 30 s"

export DISPLAY=":$display"
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
"$@"
