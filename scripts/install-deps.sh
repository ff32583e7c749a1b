#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Does nothing when they are all present. Works as root or through sudo.
set -euo pipefail

# Real package names only: dpkg-query does not see a virtual name as installed,
# which would send every run to apt-get.
PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libcrypto++-dev zlib1g-dev libbz2-dev libpugixml-dev libmuparser-dev libmpg123-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # only the storage benchmark compares with it
  libsqlite3-dev
  # fonts the screens are laid out for (metric twins of Arial, Times New Roman, Courier New)
  fonts-liberation fonts-dejavu-core
  # maths font of the equation typesetter, for symbols the text fonts lack
  fonts-lmodern
  # spoken prompts of the demo installation
  espeak-ng lame
)

installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qxF "$p install ok installed" <<<"$installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: cannot install ${missing[*]}: not root and sudo is not available" >&2
  exit 1
fi
if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq || ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get could not install ${missing[*]}" >&2
  exit 1
fi

# The typesetter falls back to another maths font, or to the text font, when
# this one is missing; say so rather than leave it unnoticed.
if command -v fc-list >/dev/null 2>&1 && ! fc-list | grep -q "Latin Modern Math"; then
  echo "install-deps: the font \"Latin Modern Math\" is not known to fontconfig; formulas use a fallback font" >&2
fi
