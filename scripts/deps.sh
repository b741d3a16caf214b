#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Kelvora needs.
# Idempotent: packages already installed are skipped, and nothing runs when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build ccache
  clang lld libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  libepoxy-dev libegl-dev libgl1-mesa-dri xvfb xauth
  libglm-dev
  libbullet-dev
  libsqlite3-dev sqlite3
  libfluidsynth-dev libglib2.0-dev timgm6mb-soundfont
  libstb-dev fonts-dejavu-core libfontconfig-dev
  nlohmann-json3-dev
  libcli11-dev
  libtweeny-dev
  libnotify-dev
  libvorbis-dev
  desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "deps.sh: these packages are missing and this user cannot install them (not root, no sudo): ${missing[*]}" >&2
    exit 1
  fi
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
  echo "deps.sh: could not install the packages Kelvora needs: ${missing[*]} (is the Debian package archive reachable?)" >&2
  exit 1
fi
