#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Klingenmass needs, and nothing when all are
# present. Usage: scripts/setup.sh run|test|bench|coverage
set -euo pipefail

run_packages=(cmake g++ make pkgconf qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libxlsxwriter-dev
    libxcb1-dev fonts-klaudia-berenika fonts-liberation zlib1g-dev)
test_packages=("${run_packages[@]}" libgtest-dev xvfb xauth desktop-file-utils appstream
    dpkg-dev file clang libclang-rt-14-dev ninja-build clang-format
    lintian help2man locales man-db groff-base dbus-daemon at-spi2-core python3-pyatspi
    openbox x11-utils xdotool libreoffice-calc-nogui python3-openpyxl strace adwaita-qt6)
bench_packages=("${test_packages[@]}" libbenchmark-dev valgrind)
coverage_packages=("${test_packages[@]}" lcov)
# The browser edition: Emscripten, Chromium and Firefox ESR for its tests,
# fontTools to cut the typeface, rsvg-convert for the installed app's icons.
web_packages=(cmake ninja-build emscripten node-acorn chromium firefox-esr python3 python3-fonttools python3-brotli
    fonts-klaudia-berenika libgtest-dev librsvg2-bin)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
bench) wanted=("${bench_packages[@]}") ;;
coverage) wanted=("${coverage_packages[@]}") ;;
web)
    wanted=("${web_packages[@]}")
    # Any Node with npm will do; Debian's npm only where none is there.
    command -v npm >/dev/null || wanted+=(npm)
    ;;
*)
    echo "Aufruf: $0 run|test|bench|coverage|web" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Es fehlen Pakete. Bitte als root ausführen:" >&2
    echo "apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installiere: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
