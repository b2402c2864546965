# Sourced by scripts/build-windows: Qt 6.4.2 for MinGW-w64, built once from
# Debian's own qt6-base source package and kept in a cache folder.
#
# The cache: ${YANCHUAN_CACHE:-~/.cache/yanchuan}/qt-6.4.2-mingw is the
# installed Qt; src/ beside it holds the unpacked source and qt-6.4.2-mingw-build/
# the build tree, so that a build cut short goes on where it stopped.

qt_version=6.4.2
cache_dir=${YANCHUAN_CACHE:-$HOME/.cache/yanchuan}
qt_prefix=$cache_dir/qt-$qt_version-mingw
qt_build_dir=$cache_dir/qt-$qt_version-mingw-build
qt_src_parent=$cache_dir/src

qt_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
             dpkg-dev qt6-base-dev qt6-base-dev-tools)

qt_is_cached() {
    [ -f "$qt_prefix/.complete" ]
}

# The host Qt that the cross build's tools (moc, rcc, uic) come from must be
# the same version.
check_host_qt() {
    local host
    host=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
    case "$host" in
        $qt_version+*) ;;
        *) die "The host's qt6-base-dev is '$host', but the Windows Qt is $qt_version: they must match." ;;
    esac
}

# Debian's source package, fetched with apt-get source (a deb-src entry for
# bookworm is added when there is none).
fetch_qt_source() {
    local src
    src=$(find "$qt_src_parent" -maxdepth 1 -type d -name "qt6-base-$qt_version*" 2>/dev/null | head -n 1)
    if [ -n "$src" ] && [ -f "$src/CMakeLists.txt" ]; then
        echo "$src"
        return 0
    fi
    if ! apt-get source --print-uris qt6-base="$qt_version*" >/dev/null 2>&1; then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        echo "Adding Debian's bookworm source packages to apt's sources" >&2
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            | "${sudo[@]}" tee /etc/apt/sources.list.d/yanchuan-deb-src.sources >/dev/null
        "${sudo[@]}" apt-get update -q >/dev/null || die "apt-get update failed after adding the deb-src entry."
    fi
    mkdir -p "$qt_src_parent"
    (cd "$qt_src_parent" && apt-get source -q qt6-base >&2) || die "apt-get source qt6-base failed."
    src=$(find "$qt_src_parent" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n 1)
    [ -n "$src" ] || die "apt-get source did not give qt6-base $qt_version (is the host's Debian bookworm?)."
    echo "$src"
}

# build_qt [TIMEOUT_SECONDS]: configures (once) and builds Qt into the cache.
# With a time limit, a build that does not finish in time returns 124 and is
# taken up again by the next call.
build_qt() {
    local limit=${1:-0}
    qt_is_cached && return 0
    check_host_qt
    local src
    src=$(fetch_qt_source)
    if [ ! -f "$qt_build_dir/build.ninja" ]; then
        echo "Configuring Qt $qt_version for MinGW-w64 in $qt_build_dir"
        local started=$SECONDS
        cmake -S "$src" -B "$qt_build_dir" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root_dir/cmake/mingw-w64.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
            -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
            -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
            -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
            -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
            -DFEATURE_jpeg=ON -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
            -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
            -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF \
            >"$cache_dir/qt-configure.log" 2>&1 \
            || { tail -n 40 "$cache_dir/qt-configure.log" >&2; die "Configuring Qt failed (see $cache_dir/qt-configure.log)."; }
        echo "Configured in $((SECONDS - started)) s"
    fi
    echo "Building Qt $qt_version for MinGW-w64 (the first time only; about 40 minutes on two cores)"
    local started=$SECONDS status=0
    if [ "$limit" -gt 0 ]; then
        timeout --foreground "$limit" cmake --build "$qt_build_dir" -j"$(nproc)" >"$cache_dir/qt-build.log" 2>&1 || status=$?
    else
        cmake --build "$qt_build_dir" -j"$(nproc)" >"$cache_dir/qt-build.log" 2>&1 || status=$?
    fi
    if [ "$status" -eq 124 ]; then
        echo "The Qt build did not finish within $limit s; it goes on from there next time."
        return 124
    fi
    [ "$status" -eq 0 ] || { tail -n 40 "$cache_dir/qt-build.log" >&2; die "Building Qt failed (see $cache_dir/qt-build.log)."; }
    cmake --install "$qt_build_dir" >"$cache_dir/qt-install.log" 2>&1 || die "Installing Qt into $qt_prefix failed."
    echo "Built in $((SECONDS - started)) s"
    date -u +%FT%TZ >"$qt_prefix/.complete"
}
