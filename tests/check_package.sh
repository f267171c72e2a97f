#!/usr/bin/env bash
# The Debian package: its fields, dependencies and files, and lintian without errors.
# Usage: check_package.sh <build folder>
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >cpack.log) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/qorvanel_*.deb)

info=$(dpkg-deb --info "$deb")
echo "$info"
fail() { echo "$1"; exit 1; }
grep -q '^ Package: qorvanel$' <<<"$info" || fail "no package name"
grep -q '^ Version: 1.02.20160122$' <<<"$info" || fail "wrong version"
grep -q '^ Section: science$' <<<"$info" || fail "no section"
grep -q '^ Maintainer: .*<.*@.*>$' <<<"$info" || fail "no maintainer"
depends=$(grep '^ Depends:' <<<"$info")
for package in libqt6widgets6 libqt6sql6 libarchive13 libqt6sql6-sqlite fonts-arphic-uming qt6-translations-l10n; do
    grep -q "[ ,]$package[ ,(]\|[ ,]$package\$" <<<"$depends" || fail "Depends lacks $package"
done

grep -q '^ Recommends: .*qt6-wayland' <<<"$info" || fail "qt6-wayland is not recommended"
grep -q '^ Depends: .*libqt6dbus6' <<<"$info" || fail "Depends lacks libqt6dbus6"
! grep -q 'libqt6network6' <<<"$info" || fail "the program still pulls in Qt Network"
[[ "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/dbus-1/services/example.mendrava.Qorvanel.service)" == \
   *"Exec=/usr/bin/qorvanel"* ]] || fail "the D-Bus service does not start /usr/bin/qorvanel"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/qorvanel ./usr/share/applications/example.mendrava.Qorvanel.desktop \
            ./usr/share/metainfo/example.mendrava.Qorvanel.metainfo.xml ./usr/share/man/man1/qorvanel.1.gz \
            ./usr/share/icons/hicolor/256x256/apps/example.mendrava.Qorvanel.png ./usr/share/doc/qorvanel/copyright; do
    grep -qx -- "$file" <<<"$contents" || fail "the package lacks $file"
done

lintian --fail-on error --allow-root --tag-display-limit 0 "$deb"
