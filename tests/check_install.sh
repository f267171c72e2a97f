#!/usr/bin/env bash
# The install tree: exactly the expected files, a valid desktop entry and metainfo, icons of the
# sizes their folders name, and the installed program, run by a user who cannot write its folder
# (as for an installation to /usr), unpacks its pictures into that user's data folder.
# Usage: check_install.sh <build folder>
set -euo pipefail
build="$1"
work=$(mktemp -d)
pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=example.mendrava.Qorvanel
expected=(bin/qorvanel "share/applications/$id.desktop" share/doc/qorvanel/changelog.gz share/doc/qorvanel/copyright
          share/man/man1/qorvanel.1.gz share/man/zh_CN/man1/qorvanel.1.gz "share/metainfo/$id.metainfo.xml"
          "share/dbus-1/services/$id.service")
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)

desktop-file-validate "$prefix/share/applications/$id.desktop"
# The bus starts the installed executable under the name the desktop entry is activated by.
grep -qx 'DBusActivatable=true' "$prefix/share/applications/$id.desktop"
diff -u <(printf '[D-BUS Service]\nName=%s\nExec=%s\n' "$id" "$prefix/bin/qorvanel") "$prefix/share/dbus-1/services/$id.service"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [[ "$actual" == "${size}x${size}" ]] || { echo "icon ${size}x${size} is $actual"; exit 1; }
done
zcat "$prefix/share/man/man1/qorvanel.1.gz" | grep -q '^\.SH FILES'
zcat "$prefix/share/man/zh_CN/man1/qorvanel.1.gz" | grep -q "^\.SH 文件"

# A clean home and runtime folder; root runs the program as nobody, for whom bin/ is read-only too.
chmod -R a+rX "$prefix"
chmod a-w "$prefix/bin"
home="$work/home"
runtime="$work/runtime"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
runner=()
if [[ $(id -u) -eq 0 ]]; then
    chown nobody: "$home" "$runtime"
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "${runner[@]}" "$prefix/bin/qorvanel" &
pid=$!

pictures="$home/.local/share/Qorvanel/Images"
rows=0
for _ in $(seq 1 120); do
    if [[ -d "$pictures" && -f "$runtime/_yj.dll" ]]; then
        rows=$(sqlite3 "$runtime/_yj.dll" "SELECT count(*) FROM db" 2>/dev/null || echo 0)
        [[ "$rows" == 574 ]] && break
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the installed program ended early"; exit 1; }
    sleep 0.5
done
[[ "$rows" == 574 ]] || { echo "the installed program's catalogue holds $rows herbs"; exit 1; }
count=$(find "$pictures" -name 'pic*.jpg' | wc -l)
[[ "$count" == 1148 ]] || { echo "$count pictures in $pictures (574 plates and 574 drawn at twice the size wanted)"; exit 1; }
[[ ! -e "$prefix/bin/Images" ]] || { echo "pictures were written beside the installed executable"; exit 1; }
kill -0 "$pid" # still running: the start-up went through
echo "install tree: ${#expected[@]} files; the installed program unpacked $count pictures into the user's data folder"
