# shellcheck shell=bash
# Sourced by the set-up scripts: installs what building and testing need when
# it is missing. Debian 12 (as root, with apt-get) and macOS (with Homebrew).

# clang and its runtimes build the sanitizer pass of the tests and the fuzz
# targets; clang-tidy checks src/; flock (util-linux) holds a lock from another
# program in the lock's test. patchelf and zip make the Linux release; mmdebstrap
# builds the clean system it is tried on, where xdotool and xwininfo (x11-utils)
# find and answer its boxes; shellcheck checks the scripts.
korvo_debian_packages=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
    p7zip-full 7zip xvfb xauth poppler-utils fonts-dejavu-core clang-format clang-tidy git clang
    libclang-rt-14-dev util-linux patchelf zip unzip mmdebstrap xdotool x11-utils shellcheck)

korvo_ensure_dependencies() {
    case "$(uname -s)" in
    Darwin)
        if ! command -v brew >/dev/null; then
            echo "KORVObinder builds with Homebrew's Qt on macOS; install Homebrew first (https://brew.sh)." >&2
            exit 1
        fi
        brew list qt >/dev/null 2>&1 || brew install qt
        # 7za from p7zip, or 7zz where Homebrew no longer offers p7zip. The two differ on
        # symbolic links (p7zip needs -l to pack what a link points to, 7zz does it by
        # itself and refuses -l); the program reads the banner of its 7za at every
        # preparation and gives -l to p7zip's only.
        brew list p7zip >/dev/null 2>&1 || brew list sevenzip >/dev/null 2>&1 ||
            brew install p7zip || brew install sevenzip
        command -v cmake >/dev/null || brew install cmake
        command -v ninja >/dev/null || brew install ninja
        command -v clang-format >/dev/null || brew install clang-format
        command -v clang-tidy >/dev/null || brew install llvm
        local qt
        qt=$(brew --prefix qt)
        export CMAKE_PREFIX_PATH="$qt${CMAKE_PREFIX_PATH:+:$CMAKE_PREFIX_PATH}"
        ;;
    *)
        local missing=()
        for package in "${korvo_debian_packages[@]}"; do
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
        done
        if [ ${#missing[@]} -gt 0 ]; then
            if [ "$(id -u)" -ne 0 ]; then
                echo "Missing Debian packages: ${missing[*]}" >&2
                echo "Install them with: sudo apt-get install ${missing[*]}" >&2
                exit 1
            fi
            echo "Installing ${missing[*]} ..."
            apt-get update -qq
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
        fi
        ;;
    esac
}

korvo_jobs() {
    getconf _NPROCESSORS_ONLN 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2
}
