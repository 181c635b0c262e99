#!/usr/bin/env bash
# The release script's dry runs, for macOS on any system: every command in the
# order a Mac needs it (deployed before signed, 7za signed before the bundle,
# notarised before stapled, zipped again after stapling), nothing signed
# without an identity and the last line saying so; and the Linux one.
set -euo pipefail

# Run from a copy of the script alone, so that anything a dry run wrote would show.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir "$copy/scripts"
cp "$(dirname "$0")/../../scripts/release.sh" "$copy/scripts/"
release() {
    bash "$copy/scripts/release.sh" "$@"
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The number of the first line matching $2 in the text $1, or 0.
line_of() {
    grep -n -m 1 -E -- "$2" <<<"$1" | cut -d: -f1 || true
}

# Fails unless a line matching $2 comes before one matching $3, both present.
before() {
    local first second
    first=$(line_of "$1" "$2")
    second=$(line_of "$1" "$3")
    if [ -z "$first" ] || [ -z "$second" ] || [ "$first" -ge "$second" ]; then
        fail "$4: \"$2\" (line ${first:-none}) must come before \"$3\" (line ${second:-none})"
    fi
}

expect_last_line() {
    local last
    last=$(tail -n 1 <<<"$1")
    # shellcheck disable=SC2053 # $2 is a pattern
    [[ $last == $2 ]] || fail "$3: the last line is \"$last\", not \"$2\""
}

# Signed and notarised.
out=$(KORVO_SIGN_IDENTITY="Developer ID Application: KORVO (TEAM123)" KORVO_NOTARY_PROFILE=korvo-notary \
    release --dry-run macos)
before "$out" '^cmake -S \. -B build/release-dist .*-DCMAKE_BUILD_TYPE=Release' '^cmake --build ' "signed"
before "$out" '^cmake --build ' '^cmake --install build/release-dist --prefix dist/KORVObinder$' "signed"
before "$out" '^cmake --install ' '/macdeployqt dist/KORVObinder/KORVObinder\.app$' "signed"
before "$out" '/macdeployqt ' '^codesign ' "signed"
seven_zip='^codesign --force --options runtime --timestamp --sign .*KORVO \(TEAM123\).* dist/KORVObinder/7za$'
bundle='^codesign --force --deep --options runtime --timestamp --sign .*KORVO \(TEAM123\).* dist/KORVObinder/KORVObinder\.app$'
before "$out" "$seven_zip" "$bundle" "signed"
before "$out" "$bundle" '^ditto -c -k --keepParent dist/KORVObinder dist/KORVObinder_Mac\.zip$' "signed"
before "$out" '^ditto ' '^xcrun notarytool submit dist/KORVObinder_Mac\.zip --keychain-profile korvo-notary --wait$' "signed"
before "$out" '^xcrun notarytool submit ' '^xcrun stapler staple dist/KORVObinder/KORVObinder\.app$' "signed"
stapled=$(line_of "$out" '^xcrun stapler staple ')
rezipped=$(tail -n +"${stapled:-1}" <<<"$out" | grep -c '^ditto -c -k --keepParent dist/KORVObinder dist/KORVObinder_Mac\.zip$' || true)
[ "$rezipped" = 1 ] || fail "signed: the zip is not made again after stapling"
expect_last_line "$out" "Would make dist/KORVObinder_Mac.zip, signed as *, notarised and stapled." "signed"

# Signed, not notarised: nothing submitted or stapled.
out=$(KORVO_SIGN_IDENTITY="Developer ID Application: KORVO (TEAM123)" release --dry-run macos)
[ -z "$(line_of "$out" '^xcrun ')" ] || fail "signed only: it notarises or staples"
before "$out" "$bundle" '^ditto ' "signed only"
expect_last_line "$out" "Would make dist/KORVObinder_Mac.zip, signed as *, not notarised: *" "signed only"

# No identity: nothing signed, submitted or stapled, and the last line says so.
out=$(
    unset KORVO_SIGN_IDENTITY
    KORVO_NOTARY_PROFILE=korvo-notary release --dry-run macos
)
[ -z "$(line_of "$out" '^(codesign|xcrun) ')" ] || fail "unsigned: it signs or notarises"
before "$out" '/macdeployqt ' '^ditto -c -k --keepParent dist/KORVObinder dist/KORVObinder_Mac\.zip$' "unsigned"
expect_last_line "$out" "Would make dist/KORVObinder_Mac.zip UNSIGNED: *" "unsigned"

# Linux: installed, plug-ins copied, libraries bundled, run paths set, then zipped.
out=$(release --dry-run linux)
before "$out" '^cmake --install build/release-dist --prefix dist/KORVObinder$' '/platforms/libqxcb\.so' "linux"
before "$out" '/libqxcb\.so' '-P cmake/KorvoBundleRuntime\.cmake$' "linux"
before "$out" '-P cmake/KorvoBundleRuntime\.cmake$' "^patchelf --set-rpath '\\\$ORIGIN/lib' dist/KORVObinder/KORVObinder$" "linux"
before "$out" '^patchelf ' 'zip -q -r -y KORVObinder_Linux\.zip KORVObinder' "linux"
expect_last_line "$out" "Would make dist/KORVObinder_Linux.zip" "linux"

if release --dry-run windows >/dev/null 2>&1; then
    fail "an unknown system is accepted"
fi

# A dry run changes nothing: no build folder, no dist.
written=$(find "$copy" -mindepth 1 -not -path "$copy/scripts" -not -path "$copy/scripts/release.sh")
[ -z "$written" ] || fail "a dry run wrote $written"

[ "$failures" -eq 0 ] || exit 1
echo "release dry runs: passed"
