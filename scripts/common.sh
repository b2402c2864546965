# Shared by scripts/run and scripts/test: installs the Debian packages the
# build needs (apt-get; sudo when not root) and builds with CMake.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

die() {
    echo "$*" >&2
    exit 1
}

# install_packages PKG...: installs those that are missing.
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    command -v apt-get >/dev/null 2>&1 \
        || die "These Debian packages are missing and apt-get is not available to install them: ${missing[*]}."
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 \
            || die "These Debian packages are missing and installing them needs root or sudo: ${missing[*]}."
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null; then
        "${sudo[@]}" apt-get update -q >/dev/null \
            || die "apt-get update failed, so these missing packages cannot be installed: ${missing[*]}."
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
            || die "apt-get could not install these packages: ${missing[*]}."
    fi
}

build_packages=(g++ make cmake pkg-config qt6-base-dev libxcb1-dev libglib2.0-dev libgl-dev libicu-dev fonts-noto-cjk
                qt6-wayland qt6-qpa-plugins qt6-translations-l10n)

# build DIR BUILD_TYPE [CMAKE ARGS...]
build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$root_dir" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null \
        || die "CMake could not configure the build in $dir."
    cmake --build "$dir" -j"$(nproc)" || die "The build in $dir failed."
}

# build_preset NAME: configures and builds one of the presets of CMakePresets.json.
build_preset() {
    (cd "$root_dir" && cmake --preset "$1" >/dev/null) || die "CMake could not configure the $1 build."
    (cd "$root_dir" && cmake --build --preset "$1" -j"$(nproc)") || die "The $1 build failed."
}

# The benchmark (bench/run): the X server it starts and the DAMAGE client library.
bench_packages=(libxcb-damage0-dev xvfb)
