#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree and checks what a
# user would get from it: control fields, file list, the unpacked files, and
# what lintian, Debian's own package checker, finds in it.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION HARDENED [CONFIG]
# HARDENED is ON when the build uses Debian's hardening flags.
set -euo pipefail

cpack=$1
build_dir=$2
version=$3
hardened=$4
config=${5:-}
app_id=de.klingenmass.Klingenmass

for tool in dpkg-deb dpkg file desktop-file-validate appstreamcli readelf lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "check_deb: $tool fehlt (scripts/setup.sh test installiert es)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FEHLER: $*" >&2
    failures=$((failures + 1))
}

# Package into the scratch directory so a developer's own cpack output in the
# build tree is neither used nor overwritten.
cpack_args=(--config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out")
[ -n "$config" ] && cpack_args+=(-C "$config")
if ! "$cpack" "${cpack_args[@]}" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FEHLER: cpack ist gescheitert" >&2
    exit 1
fi

debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FEHLER: genau ein .deb erwartet, gefunden: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
workbook_module=usr/lib/$multiarch/klingenmass/klingenmass-workbook.so
[ "$(basename "$deb")" = "klingenmass_${version}_${arch}.deb" ] ||
    fail "Dateiname $(basename "$deb"), erwartet klingenmass_${version}_${arch}.deb"

# --- control fields -----------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = klingenmass ] || fail "Package ist '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version ist '$(field Version)', erwartet $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture ist '$(field Architecture)'"
# utils: the program is a tool beside the game and lives in /usr/bin, which
# lintian only accepts for a package outside the games section.
[ "$(field Section)" = utils ] || fail "Section ist '$(field Section)'"
[ "$(field Maintainer)" = "Klingenmass-Entwickler <entwickler@klingenmass.invalid>" ] ||
    fail "Maintainer ist '$(field Maintainer)'"
# Checks read captured text, never a pipe into grep -q: with pipefail, grep
# quitting early would turn a match into a failure.
description=$(field Description)
synopsis=${description%%$'\n'*}
[[ $synopsis == *"weapon comparison"*Waffenvergleich* ]] ||
    fail "Kurzbeschreibung nicht englisch und deutsch: $synopsis"
[[ $description == *Modifikatoren* ]] || fail "lange Beschreibung ohne deutschen Text"
[[ $description == *modifiers* ]] || fail "lange Beschreibung ohne englischen Text"

# Names of the packages in a relation field, one a line, versions dropped;
# alternatives ("a | b") count for each name.
relation_names() {
    field "$1" | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/\[.*\]//' -e 's/:any//' -e 's/[[:space:]]//g' |
        grep -v '^$' || true
}
depends=$(relation_names Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -qx "$package" <<<"$depends" || fail "Depends ohne $package: $(field Depends)"
done
# The X11 platform comes with libqt6gui6; the plugin collection, the fonts
# and the translations are not needed to run.
for package in qt6-qpa-plugins fonts-klaudia-berenika fonts-liberation qt6-translations-l10n; do
    grep -qx "$package" <<<"$depends" && fail "Depends nennt $package, das nicht nötig ist"
done
# A dependency that cannot be installed makes the whole package uninstallable.
while read -r package; do
    dpkg-query -W "$package" >/dev/null 2>&1 ||
        fail "Depends nennt $package, das hier nicht installiert ist (Tippfehler?)"
done <<<"$depends"
recommends=$(relation_names Recommends)
for package in qt6-wayland fonts-klaudia-berenika fonts-liberation qt6-translations-l10n; do
    grep -qx "$package" <<<"$recommends" || fail "Recommends ohne $package: $(field Recommends)"
done

# --- file list ----------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
paths=$(awk '{ print $6 }' "$work/contents")
expected=(
    ./usr/bin/Klingenmass
    "./usr/lib/$multiarch/klingenmass/klingenmass-workbook.so"
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "./usr/share/icons/hicolor/32x32/apps/$app_id.png"
    ./usr/share/man/man1/Klingenmass.1.gz
    ./usr/share/man/de/man1/Klingenmass.1.gz
    ./usr/share/doc/klingenmass/copyright
    ./usr/share/doc/klingenmass/changelog.gz
)
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$paths" || fail "$path fehlt im Paket"
done
# Everything belongs to root and lives under /usr (not /usr/local, not the
# build machine's prefix).
awk '$2 != "root/root" { print }' "$work/contents" | grep . && fail "Dateien nicht root/root"
awk '$6 != "./" && $6 !~ /^\.\/usr\// { print }' "$work/contents" | grep . && fail "Dateien außerhalb von /usr"
grep -q ' ./usr/local/' "$work/contents" && fail "Dateien unter /usr/local"
grep -qE '^-rwxr-xr-x .* \./usr/bin/Klingenmass$' "$work/contents" ||
    fail "usr/bin/Klingenmass fehlt oder ist nicht 0755"

# --- unpacked files -----------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate lehnt die installierte .desktop-Datei ab"
grep -qx 'Exec=Klingenmass' "$root/usr/share/applications/$app_id.desktop" ||
    fail "Exec= startet nicht das installierte Programm"
grep -qx "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" ||
    fail "Icon= nennt nicht $app_id"
# Metainfo and desktop file together, as a software centre sees them.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 || {
    cat "$work/tree.log" >&2
    fail "appstreamcli validate-tree lehnt den installierten Baum ab"
}

binary_type=$(file -b "$root/usr/bin/Klingenmass")
case $binary_type in
ELF*executable*) ;;
*) fail "usr/bin/Klingenmass ist kein ELF-Programm: $binary_type" ;;
esac
# A program in /usr/bin finds its libraries through the system's paths; any
# run path (into the build tree, or the $ORIGIN one Qt's project setup adds)
# changes where the loader looks first.
for binary in usr/bin/Klingenmass "$workbook_module"; do
    if readelf -d "$root/$binary" | grep -E '\((RPATH|RUNPATH)\)'; then
        fail "$binary hat einen RPATH/RUNPATH"
    fi
done
# The workbook library comes with the module, loaded on the first save, and
# not with the program's start.
readelf -d "$root/usr/bin/Klingenmass" | grep -q 'NEEDED.*libxlsxwriter' &&
    fail "usr/bin/Klingenmass lädt libxlsxwriter schon beim Start"
readelf -d "$root/$workbook_module" | grep -q 'NEEDED.*libxlsxwriter' ||
    fail "$workbook_module braucht libxlsxwriter nicht"

for size in 48 32; do
    icon_type=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [[ $icon_type == "PNG image data, $size x $size,"* ]] || fail "Symbol ${size}x${size} hat nicht die Größe $size x $size"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "das skalierbare Symbol ist kein SVG"

# The changelog's newest entry names this very version, and the licence is
# stated in the machine-readable copyright format.
changelog_head=$(gzip -dc "$root/usr/share/doc/klingenmass/changelog.gz" | head -n 1)
[[ $changelog_head == "klingenmass ($version) "* ]] ||
    fail "changelog beginnt nicht mit Version $version: $changelog_head"
copyright=$root/usr/share/doc/klingenmass/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright ist nicht im maschinenlesbaren Format"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright nennt nicht GPL-3+"

# Bind-now and read-only relocations are what the hardening flags leave in the
# program file itself.
if [ "$hardened" = ON ]; then
    for binary in usr/bin/Klingenmass "$workbook_module"; do
        readelf -d "$root/$binary" | grep -qE '\(FLAGS\).*BIND_NOW' || fail "$binary ohne BIND_NOW"
        readelf -lW "$root/$binary" | grep -q GNU_RELRO || fail "$binary ohne RELRO"
    done
fi

# --- lintian ------------------------------------------------------------------
# Errors and warnings fail; informational tags are fixed or overridden in the
# package's override file with a reason, so they are shown but do not fail.
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian meldet Fehler oder Warnungen (Status $lintian_status)"
grep -qE '^[EW]: ' "$work/lintian.log" && fail "lintian meldet Fehler oder Warnungen"

if [ "$failures" -ne 0 ]; then
    echo "$failures Fehler in $(basename "$deb")" >&2
    exit 1
fi
echo "$(basename "$deb") in Ordnung"
