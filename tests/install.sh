#!/usr/bin/env bash
# Installation on a Linux desktop: `cmake --install` puts the program, its
# desktop entry, AppStream metadata, icon and manual page in place, the
# desktop's validators accept them, the program starts from the desktop
# entry, and the Debian package declares what it needs, passes lintian
# without errors and installs.
#
#   bash tests/install.sh BUILD_DIR APP_ID
# Prints "N passed, N failed"; exits non-zero on any failure.
set -u
build=${1:?usage: install.sh BUILD_DIR APP_ID}
app_id=${2:?usage: install.sh BUILD_DIR APP_ID}
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"
for tool in xdotool desktop-file-validate appstreamcli lintian dpkg-deb cpack; do
    command -v "$tool" >/dev/null 2>&1 || skip_test "install: $tool is not installed (scripts/test installs it)"
done
work=$(mktemp -d)
app_pid=
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icon_sizes=(16 32 48 64 128 256)
check "the program is installed" test -x "$prefix/bin/yanchuan-toolbox"
check "the desktop entry is installed, named by the application id" test -f "$desktop"
check "the AppStream metadata is installed, named by the application id" test -f "$metainfo"
check "the manual page is installed" test -f "$prefix/share/man/man1/yanchuan-toolbox.1.gz"

# The icon at each size of the icon theme: a PNG of that size with an alpha
# channel (colour type 6).
icon_ok() {  # icon_ok FILE SIZE
    python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
w, h, depth, colour = struct.unpack('>IIBB', data[16:26])
side = int(sys.argv[2])
sys.exit(0 if (w, h, depth, colour) == (side, side, 8, 6) else 1)
PY
}
for size in "${icon_sizes[@]}"; do
    check "the icon is installed at $size x $size with alpha" \
        icon_ok "$prefix/share/icons/hicolor/${size}x${size}/apps/yanchuan-toolbox.png" "$size"
done

entry() { grep -m1 "^$1=" "$desktop" | cut -d= -f2-; }
check "the entry's name" test "$(entry Name)" = "砚川建站工具箱"
categories=$(entry Categories)
check "the entry is in Development and WebDevelopment" \
    bash -c "[[ ';$categories' == *';Development;'* && ';$categories' == *';WebDevelopment;'* ]]"
check "the entry's icon names the installed icon" test "$(entry Icon)" = yanchuan-toolbox
# desktop-file-validate exits 0 on hints too; clean is no message at all.
quiet() {  # quiet COMMAND...: succeeds when the command succeeds and prints nothing
    local out
    out=$("$@" 2>&1)
    local code=$?
    [[ -n $out ]] && sed 's/^/  /' <<<"$out"
    [[ $code -eq 0 && -z $out ]]
}
check "desktop-file-validate accepts the entry" quiet desktop-file-validate "$desktop"
metainfo_field() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$metainfo" | head -1; }
check "the metadata's id is the application id" test "$(metainfo_field id)" = "$app_id"
# --no-net: the screenshot's address is where the deployer publishes it.
check "appstreamcli validate accepts the metadata" appstreamcli validate --no-net "$metainfo"
# The tree: the metadata's launchable names the installed desktop entry.
check "appstreamcli validate-tree accepts the installed tree" appstreamcli validate-tree --no-net "$prefix"
man_ok() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/yanchuan-toolbox.1.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || { echo "  $warnings"; return 1; }
}
check "the manual page formats without warnings" man_ok

# Start the program as a desktop would: the entry's Exec line, the installed
# bin folder on PATH, on a private X server; the main window appears, and Esc
# ends the run with exit code 0.
starts_from_entry() {
    local exec_line
    exec_line=$(entry Exec)
    read -r -a argv <<<"${exec_line//%[fFuUick]/}"
    mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
    HOME=$work/home XDG_RUNTIME_DIR=$work/runtime PATH="$prefix/bin:$PATH" "${argv[@]}" &
    app_pid=$!
    local win
    win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^砚川建站工具箱' | head -1) || return 1
    [[ -n $win ]] || return 1
    xdotool windowfocus --sync "$win" key Escape || return 1
    local code=0
    wait "$app_pid" || code=$?
    app_pid=
    [[ $code -eq 0 ]]
}
# Files named like the libraries the program links, beside the installed
# program and in the prefix's lib folder: the installed program loads its
# libraries from the system only, so it still starts.
for dir in "$prefix/bin" "$prefix/lib"; do
    mkdir -p "$dir"
    for lib in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libxcb.so.1; do
        echo "not a library" >"$dir/$lib"
    done
done
if [[ -n ${DISPLAY:-} ]]; then
    check "the program starts from its desktop entry, with files named like its libraries beside it" starts_from_entry
else
    fail "the program starts from its desktop entry (no X display)"
fi

# The Debian package: its files, its declared dependencies, and that apt
# would install it here with them.
if (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
    deb=$(ls "$work"/package/yanchuan-toolbox_*.deb 2>/dev/null | head -1)
    check "cpack builds the package" test -f "$deb"
    files=$(dpkg-deb -c "$deb")
    packaged=(./usr/bin/yanchuan-toolbox ./usr/share/applications/$app_id.desktop
              ./usr/share/metainfo/$app_id.metainfo.xml)
    for size in "${icon_sizes[@]}"; do
        packaged+=("./usr/share/icons/hicolor/${size}x${size}/apps/yanchuan-toolbox.png")
    done
    for f in "${packaged[@]}"; do
        check "the package holds $f" grep -qF " $f" <<<"$files"
    done
    # Errors fail the check; warnings and notes are shown.
    lintian_clean() {
        lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1
        local code=$?
        grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/  /'
        return $code
    }
    check "lintian finds no error in the package" lintian_clean
    check "the metadata's release is the package's version" \
        grep -qF "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$metainfo"
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-noto-cjk; do
        check "the package depends on $d" grep -q "$d" <<<"$depends"
    done
    if [[ $(id -u) -eq 0 ]]; then
        check "apt would install the package with its dependencies" \
            bash -c "apt-get install --simulate -q '$deb' >'$work/apt.log' 2>&1 || { cat '$work/apt.log'; false; }"
    fi
else
    cat "$work/cpack.log"
    fail "cpack builds the package"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
