#!/usr/bin/env bash
# Starts the game in a window; on a machine without a display, says so and plays a short
# scripted demo headless instead, printing what the driver saw.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "${@:2}"
fi
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless demo instead."
demo_prefs="$(mktemp -d)/prefs.sqlite3"
"$bin" --headless --autoplay --prefs "$demo_prefs" --script "$here/demo_script.json" | python3 "$here/summarise_dump.py"
