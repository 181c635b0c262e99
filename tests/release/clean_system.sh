#!/usr/bin/env bash
# Tries the Linux release as a customer gets it: on a clean Debian 12 desktop
# system without Qt (made by mmdebstrap from Debian's registry) the zip is
# unpacked into /Applications, every library of the program and its plug-ins
# resolves, each one the release bundled from the bundle itself (the system's
# own copy of a library, ICU say, would hide one missing from the zip or a run
# path gone), the zip's 7za packs and tests an archive, and the program starts
# under a virtual display and shows its first-run box with the bundle's
# libraries and the plug-ins its qt.conf points to mapped. Then the update, end to
# end: the installed release asks a korvo-update-server on 127.0.0.1 that
# announces a newer version, downloads that version's zip byte for byte,
# and, unpacked over the base directory, the newer version starts with the
# customer's settings and archives still there.
#
# Usage: tests/release/clean_system.sh
# Builds both releases with scripts/release.sh (this version and 9.9); needs
# root (the clean system is a chroot) and Debian's registry. Everything it
# starts, it ends; it leaves dist/KORVObinder_Linux.zip of this version.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
    echo "clean_system.sh: skipped, it needs root to build and enter the clean system" >&2
    exit 0
fi

newer_version=9.9
current_version=$(sed -n 's/^ *set(korvo_version \([0-9.]*\))$/\1/p' CMakeLists.txt)
base=/Applications/KORVObinder

# The libraries every desktop has, and nothing of Qt.
desktop_packages=libx11-6,libx11-xcb1,libxcb1,libsm6,libice6,libgl1,libegl1,libopengl0,libfontconfig1
desktop_packages+=,fonts-dejavu-core,libfreetype6,libglib2.0-0,libdbus-1-3

work=$(mktemp -d /tmp/korvo-clean-system.XXXXXX)
root=$work/root
server_log=$work/server.log
pids=()
program=

fail() {
    echo "clean_system.sh: FAILED: $*" >&2
    exit 1
}

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for mount in "$root/tmp/.X11-unix" "$root/proc"; do
        if mountpoint -q "$mount" 2>/dev/null; then
            umount -l "$mount"
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

step() {
    echo "== $* ($(date +%T))"
}

# Waits up to 60 s for a window whose whole title is $1 while the program runs; prints its id.
await_window() {
    local id
    for _ in $(seq 300); do
        if id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
            echo "$id"
            return
        fi
        kill -0 "$program" 2>/dev/null || fail "the program ended before showing \"$1\": $(cat "$work/program.log")"
        sleep 0.2
    done
    fail "no window \"$1\" within 60 s"
}

await_no_window() {
    for _ in $(seq 300); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window \"$1\" is still shown after 60 s"
}

# Answers the box $1 with its default button (Yes, OK).
answer_box() {
    local id
    id=$(await_window "$1")
    xdotool windowfocus --sync "$id" key Return
    await_no_window "$1"
}

# Waits up to 60 s for the process $1 to end.
await_exit() {
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    fail "the program did not end within 60 s of its last box"
}

start_program() {
    chroot "$root" env -i DISPLAY="$DISPLAY" HOME=/root LANG=C.UTF-8 PATH=/usr/bin:/bin \
        "$base/KORVObinder" >>"$work/program.log" 2>&1 &
    program=$!
    pids+=("$program")
}

step "the newer release ($newer_version)"
KORVO_VERSION_OVERRIDE=$newer_version bash scripts/release.sh
cp dist/KORVObinder_Linux.zip "$work/newer.zip"
step "this release ($current_version)"
bash scripts/release.sh
server=build/release-dist/tools/update_server/korvo-update-server
public_host=$(sed -n 's/^KORVO_PUBLIC_UPDATE_HOST:STRING=//p' build/release-dist/CMakeCache.txt)

step "the zip holds the program's files and nothing of a customer's"
listing=$(unzip -Z1 dist/KORVObinder_Linux.zip)
for name in KORVObinder 7za qt.conf plugins/platforms/libqxcb.so lib/libQt6Widgets.so.6; do
    grep -qx "KORVObinder/$name" <<<"$listing" || fail "the zip lacks KORVObinder/$name"
done
# What the release meant to bundle, as its build wrote it down beside the staged program.
mapfile -t bundled <dist/KORVObinder/lib/bundled.txt
[ "${#bundled[@]}" -gt 0 ] || fail "the release bundled no library"
for name in "${bundled[@]}"; do
    grep -qx "KORVObinder/lib/$name" <<<"$listing" || fail "the zip lacks the bundled library lib/$name"
done
[ "$(unzip -p dist/KORVObinder_Linux.zip KORVObinder/qt.conf)" = $'[Paths]\nPlugins = plugins' ] ||
    fail "the zip's qt.conf does not point Qt to its plug-ins: $(unzip -p dist/KORVObinder_Linux.zip KORVObinder/qt.conf)"
if grep -E '^KORVObinder/(KORVObinder\.ini|KORVObinder\.log|ERROR_KORVObinder\.log|KorvoLocalbox\.txt|archive/|temp/)' \
    <<<"$listing"; then
    fail "the zip carries a customer's file"
fi

step "a clean Debian 12 desktop system without Qt"
mmdebstrap --quiet --variant=minbase --include="$desktop_packages" bookworm "$root"
if chroot "$root" sh -c 'ls /usr/lib/*/libQt6* 2>/dev/null' | grep -q .; then
    fail "the clean system has Qt"
fi
mkdir -p "$root/Applications"
unzip -q dist/KORVObinder_Linux.zip -d "$root/Applications"
mount -t proc proc "$root/proc"

# Whether $1 is a library the release bundled.
is_bundled() {
    local name
    for name in "${bundled[@]}"; do
        [ "$name" = "$1" ] && return 0
    done
    return 1
}

step "every library resolves, the bundled ones from the bundle"
checked=0
while IFS= read -r file; do
    resolved=$(chroot "$root" ldd "$file")
    if grep -q "not found" <<<"$resolved"; then
        fail "$file: $(grep "not found" <<<"$resolved")"
    fi
    # "libicudata.so.72 => /usr/lib/x86_64-linux-gnu/libicudata.so.72 (0x...)"
    while read -r name arrow path _; do
        [ "$arrow" = "=>" ] || continue
        # The plug-ins reach the bundle by "$ORIGIN/../../lib": compared as written out plainly.
        if is_bundled "$name" && [ "$(realpath -m -s "$path")" != "$base/lib/$name" ]; then
            fail "$file: the bundled $name comes from $path"
        fi
    done <<<"$resolved"
    checked=$((checked + 1))
done < <(cd "$root" && find ".$base" -type f \( -name KORVObinder -o -name 7za -o -name '*.so*' \) | sed 's/^\.//')
echo "$checked files, each library found, ${#bundled[@]} from the bundle"

step "the zip's 7za packs and tests an archive"
chroot "$root" "$base/7za" a -bd /tmp/check.7z /etc/os-release >/dev/null
chroot "$root" "$base/7za" t -bd /tmp/check.7z >/dev/null

step "the program shows its first-run box"
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 150); do
    [ -s "$work/display" ] && break
    sleep 0.2
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(<"$work/display")
export DISPLAY
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
start_program
await_window "Welcome to KORVObinder - First run" >/dev/null
# What the running program mapped, as this system names the files: each bundled
# library it loaded from the bundle, and the xcb plug-in from where qt.conf says.
maps=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$program/maps" | sort -u)
grep -qx "$root$base/plugins/platforms/libqxcb.so" <<<"$maps" ||
    fail "the program did not load the bundle's xcb plug-in: $(grep -F libqxcb <<<"$maps")"
# A system's copy is mapped under its file's full name (libicudata.so.72.1), the bundle's under its soname.
loaded=0
while IFS= read -r mapped; do
    for name in "${bundled[@]}"; do
        case "${mapped##*/}" in
        "$name" | "$name".*)
            [ "$mapped" = "$root$base/lib/$name" ] || fail "the program mapped the bundled $name from $mapped"
            loaded=$((loaded + 1))
            ;;
        esac
    done
done <<<"$maps"
[ "$loaded" -gt 0 ] || fail "the program mapped none of the bundled libraries: $maps"
echo "$loaded bundled libraries mapped from the bundle"
kill "$program"
wait "$program" 2>/dev/null || true
[ ! -e "$root$base/KORVObinder.ini" ] || fail "the first run left a settings file without being answered"

step "the update, end to end"
# A customer of this release: settings (login "customer", password "secret"),
# the update check on, and an archive of an earlier preparation.
# The program's form: 40 bytes of UTF-16LE, zeros after the text, in Base64.
credential() {
    {
        printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE
        head -c 40 /dev/zero
    } | head -c 40 | base64 -w 0
    echo
}
printf '%s\n' ";KORVO login (crypted - do not modify)" "$(credential customer)" \
    ";KORVO password (crypted - do not modify)" "$(credential secret)" \
    ";Last directory from previous session" "" ";Check for updates?" "Yes" ";Update server" "$public_host" \
    >"$root$base/KORVObinder.ini"
chmod 600 "$root$base/KORVObinder.ini"
cp "$root$base/KORVObinder.ini" "$work/settings.ini"
mkdir -p "$root$base/archive"
head -c 4096 /dev/urandom >"$root$base/archive/earlier_project.vul"
cp "$root$base/archive/earlier_project.vul" "$work/earlier_project.vul"
# The farm's update server, on this machine.
echo "127.0.0.1 $public_host" >>"$root/etc/hosts"
"$server" --reply "$newer_version" --zero-terminated --file "$work/newer.zip" --listen 127.0.0.1 \
    2>"$server_log" >/dev/null &
pids+=("$!")
for _ in $(seq 50); do
    grep -q "listening" "$server_log" 2>/dev/null && break
    sleep 0.1
done

start_program
answer_box "KORVObinder update" # "New KORVObinder version detected: v9.9 ..." Yes
answer_box "KORVObinder update" # "The new version has been downloaded in ..." OK
await_exit "$program"
grep -qF "\"KORVObinder v$current_version / Mac \"" "$server_log" ||
    fail "the release did not greet the server as v$current_version: $(cat "$server_log")"
cmp "$work/newer.zip" "$root$base/KORVObinder_Mac.zip" || fail "the download differs from the zip served"

step "unpacked over the base directory, the newer version starts"
unzip -q -o "$root$base/KORVObinder_Mac.zip" -d "$root/Applications"
start_program
await_window "Choose your application" >/dev/null
grep -qF "\"KORVObinder v$newer_version / Mac \"" "$server_log" ||
    fail "the unpacked release did not greet the server as v$newer_version: $(cat "$server_log")"
cmp "$work/settings.ini" "$root$base/KORVObinder.ini" || fail "the settings file changed"
cmp "$work/earlier_project.vul" "$root$base/archive/earlier_project.vul" || fail "the archive folder changed"
kill "$program"
wait "$program" 2>/dev/null || true

step "passed"
