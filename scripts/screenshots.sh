#!/usr/bin/env bash
# Retakes the README's screenshots in docs/: the main menu, a level in play and the
# level-complete screen. The game renders each one offscreen itself (--screenshot, no display
# needed) after a short driver script, with a fresh store and a fixed seed, so a retake shows
# the same moment of the same run. Takes a few seconds with the release build.
#   scripts/screenshots.sh [GAME]    GAME defaults to build/release/kelvora
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/release/kelvora}"
[ -x "$game" ] || { echo "screenshots.sh: no game at $game (build it: make build-release)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# shot NAME SCRIPT: runs SCRIPT (driver steps) from the first launch and writes docs/NAME.png.
shot() {
  printf '%s\n' "$2" >"$work/$1.json"
  "$game" --headless --autoplay --seed 1 --prefs "$work/$1.sqlite3" --script "$work/$1.json" \
    --screenshot "$root/docs/$1.png" >/dev/null
  echo "docs/$1.png"
}

# The loading screen takes about 3.5 s (210 frames); song 0 is open on a first launch and
# lasts 148 s, its level 161 s with the clock's 3 s and the 10 s dance.
play='{"frames": 210}, {"click": "Canvas/Main/SongList/Content/Song0/Play"}'
shot menu '[{"frames": 240}]'
shot level "[$play, {\"seconds\": 14}]"
shot results "[$play, {\"seconds\": 163}, {\"click\": \"Canvas/LevelComplete/NoThanks\"}, {\"seconds\": 3}]"
