#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running Qorvanel, and with
# --test also those the tests use, with --fuzz those the fuzz targets use. Runs apt-get as root,
# or through sudo otherwise.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libarchive-dev
          libssl-dev openssl libbenchmark-dev libx11-dev libxcb1-dev libfontconfig-dev fonts-arphic-uming fonts-dejavu-core
          qt6-translations-l10n)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(xvfb xauth openbox wmctrl xdotool imagemagick 7zip dpkg-dev lintian desktop-file-utils appstream sqlite3
               dbus-daemon qt6-wayland weston poppler-utils)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libfuzzer-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
