#!/usr/bin/env bash
# Builds a Release of KORVObinder and leaves the zip a customer unpacks into
# /Applications (it holds the folder KORVObinder, the base directory's program
# files and nothing of a customer's): dist/KORVObinder_Linux.zip on Linux,
# self-contained but for what every desktop has; dist/KORVObinder_Mac.zip on
# macOS, the app bundle deployed, signed, notarised and stapled.
#
# Usage: scripts/release.sh [--dry-run [linux|macos]]
#   --dry-run  prints every command it would run, for this system or the one
#              named, and runs none of them.
# Environment:
#   KORVO_SIGN_IDENTITY    macOS: the Developer ID to sign 7za and the bundle with;
#                          without it the zip is unsigned, and the last line says so.
#   KORVO_NOTARY_PROFILE   macOS: the keychain profile of `xcrun notarytool`; with
#                          it the zip is notarised and the ticket stapled.
#   KORVO_VERSION_OVERRIDE another version number than this release's (the update test's newer release).
set -euo pipefail
cd "$(dirname "$0")/.."

dry_run=false
case "$(uname -s)" in
Darwin) system=macos ;;
*) system=linux ;;
esac
if [ "${1:-}" = --dry-run ]; then
    dry_run=true
    system=${2:-$system}
fi
case "$system" in
linux | macos) ;;
*)
    echo "usage: scripts/release.sh [--dry-run [linux|macos]]" >&2
    exit 64
    ;;
esac

# shellcheck disable=SC2016 # shown as the command a Mac would run
brew_qt='$(brew --prefix qt)'

# Runs a command, or prints it in a dry run, a word with blanks or quotes in single quotes.
run() {
    if ! $dry_run; then
        "$@"
        return
    fi
    local word line="" plain
    for word in "$@"; do
        # Homebrew's Qt folder stays a command substitution the reader can paste.
        plain=${word//"$brew_qt"/}
        if [[ $plain =~ ^[][A-Za-z0-9_./=:,+@%-]*$ ]]; then
            line+="${word//"$brew_qt"/\"$brew_qt\"} "
        else
            line+="'${word//\'/\'\\\'\'}' "
        fi
    done
    echo "${line% }"
}

made=Made
if $dry_run; then
    made="Would make"
fi

build=build/release-dist
stage=dist/KORVObinder
# Always given, empty for this release's own version: the build folder's cache
# would otherwise keep the version of an earlier, overridden release.
configure=(-S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCHMARKS=OFF
    "-DKORVO_VERSION_OVERRIDE=${KORVO_VERSION_OVERRIDE:-}")

if ! $dry_run; then
    source scripts/dependencies.sh
    korvo_ensure_dependencies
fi

# Whatever is found of a customer's in the staged base directory stops the release.
refuse_customer_files() {
    $dry_run && return
    local name
    for name in KORVObinder.ini KORVObinder.log ERROR_KORVObinder.log KorvoLocalbox.txt KORVObinder_Mac.zip \
        KORVObinder.lock archive temp; do
        if [ -e "$stage/$name" ]; then
            echo "The release would carry $name, which is a customer's: stopped." >&2
            exit 1
        fi
    done
}

release_linux() {
    local plugins zip=dist/KORVObinder_Linux.zip
    plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    run cmake "${configure[@]}"
    run cmake --build "$build"
    run rm -rf "$stage" "$zip"
    run cmake --install "$build" --prefix "$stage"
    # The xcb platform draws the window and takes keys through xkbcommon; the
    # compose input context gives dead keys and compose sequences.
    run mkdir -p "$stage/plugins/platforms" "$stage/plugins/platforminputcontexts"
    run cp "$plugins/platforms/libqxcb.so" "$stage/plugins/platforms/"
    run cp "$plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.so" \
        "$stage/plugins/platforminputcontexts/"
    run cmake -DPROGRAM="$stage/KORVObinder" \
        "-DPLUGINS=$stage/plugins/platforms/libqxcb.so;$stage/plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.so" \
        -DLIBRARIES="$stage/lib" -P cmake/KorvoBundleRuntime.cmake
    # Found beside the program wherever the folder lies: run paths from $ORIGIN, plug-ins by qt.conf.
    # shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
    run patchelf --set-rpath '$ORIGIN/lib' "$stage/KORVObinder"
    # shellcheck disable=SC2016
    if $dry_run; then
        run patchelf --set-rpath '$ORIGIN' "$stage/lib/<each bundled library>"
    else
        local library
        for library in "$stage"/lib/*.so*; do
            patchelf --set-rpath '$ORIGIN' "$library"
        done
    fi
    # shellcheck disable=SC2016
    run patchelf --set-rpath '$ORIGIN/../../lib' "$stage/plugins/platforms/libqxcb.so" \
        "$stage/plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.so"
    if $dry_run; then
        echo "write $stage/qt.conf: [Paths] Plugins = plugins"
    else
        printf '[Paths]\nPlugins = plugins\n' >"$stage/qt.conf"
    fi
    refuse_customer_files
    run sh -c "cd dist && zip -q -r -y KORVObinder_Linux.zip KORVObinder"
    if $dry_run; then
        echo "$made $zip"
    else
        echo "$made $zip ($(du -h "$zip" | cut -f1)), carrying $(wc -l <"$stage/lib/bundled.txt") libraries."
    fi
}

release_macos() {
    local app="$stage/KORVObinder.app" zip=dist/KORVObinder_Mac.zip qt
    if $dry_run; then
        qt=$brew_qt
    else
        qt=$(brew --prefix qt)
    fi
    run cmake "${configure[@]}" "-DCMAKE_PREFIX_PATH=$qt"
    run cmake --build "$build"
    run rm -rf "$stage" "$zip"
    run cmake --install "$build" --prefix "$stage"
    # Deploying changes the bundle: it comes before any signature.
    run "$qt/bin/macdeployqt" "$app"
    refuse_customer_files
    local identity=${KORVO_SIGN_IDENTITY:-}
    if [ -n "$identity" ]; then
        # 7za lies outside the bundle and is signed on its own, before the bundle.
        run codesign --force --options runtime --timestamp --sign "$identity" "$stage/7za"
        run codesign --force --deep --options runtime --timestamp --sign "$identity" "$app"
    fi
    run ditto -c -k --keepParent "$stage" "$zip"
    if [ -n "$identity" ] && [ -n "${KORVO_NOTARY_PROFILE:-}" ]; then
        run xcrun notarytool submit "$zip" --keychain-profile "$KORVO_NOTARY_PROFILE" --wait
        run xcrun stapler staple "$app"
        # Zipped again, now with the stapled ticket inside.
        run rm -f "$zip"
        run ditto -c -k --keepParent "$stage" "$zip"
    fi
    if [ -z "$identity" ]; then
        echo "$made $zip UNSIGNED: set KORVO_SIGN_IDENTITY to sign it (and KORVO_NOTARY_PROFILE to notarise it)."
    elif [ -z "${KORVO_NOTARY_PROFILE:-}" ]; then
        echo "$made $zip, signed as $identity, not notarised: set KORVO_NOTARY_PROFILE to notarise it."
    else
        echo "$made $zip, signed as $identity, notarised and stapled."
    fi
}

"release_$system"
