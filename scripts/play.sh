#!/usr/bin/env bash
# The play command: installs what is missing, builds the game (Release), writes the demo assets and a
# default settings.ini into run/ (a settings.ini already there is the player's and is kept), and
# starts herder there.
# With --headless, for a machine without a display: plays a short scripted session under a virtual X
# server instead, writes its screenshots into run/screenshots/ and ends it with Escape.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-release"
run="$root/run"

headless=false
case "${1:-}" in
  --headless) headless=true ;;
  "") ;;
  *) echo "usage: scripts/play.sh [--headless]" >&2; exit 2 ;;
esac

if ! $headless && [[ -z "${DISPLAY:-}" ]]; then
  echo "herder needs an X display: DISPLAY is not set (start it from a desktop session, or use --headless)" >&2
  exit 1
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHERDER_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target herder assets

mkdir -p "$run"
cp "$build"/assets/* "$run"/
# The game reads the keys in one forward pass, in this order. The mouse factors are whole numbers:
# turning follows horizontal motion, the camera height vertical motion.
if [[ ! -f "$run/settings.ini" ]]; then
  cat >"$run/settings.ini" <<'INI'
G_GAMEMODESTRING=1024x768:32
I_MOUSE_SENSPITCH=8
I_MOUSE_SENSYAW=3
GAME_SPEED=1
INI
fi

cd "$run"
if $headless; then
  exec "$root/scripts/headless-x.sh" "$root/scripts/play-session.sh" "$build/src/herder"
fi
exec "$build/src/herder"
