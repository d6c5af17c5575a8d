#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line as a user meets it in a terminal. Every case runs with no
# display at all: a program that tried to open a window there would end with
# the no-display line and exit code 1, so an answer with exit code 0 or 2
# shows that no window was attempted.
# Usage: command_line_test.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
failures=0
err_file=$(mktemp)
trap 'rm -f "$err_file"' EXIT

# One row a case: arguments | exit code | what stdout must hold | what stderr must hold.
# Patterns are bash globs over the whole text, \n a line break; "" means the
# stream stays empty.
cases=(
    "|1||Klingenmass: Keine grafische Anzeige*"
    "-h|0|Aufruf: Klingenmass*Optionen:*-h, --help*-v, --version*Qt-Optionen*-style STIL*-platform NAME*-reverse*|"
    "--help|0|Aufruf: Klingenmass*Optionen:*-h, --help*-v, --version*Qt-Optionen*-style STIL*-platform NAME*-reverse*|"
    "-v|0|Klingenmass $version|"
    "--version|0|Klingenmass $version|"
    "--farbe=rot|2||Klingenmass: unbekannte Option „--farbe“\n„Klingenmass --help“*"
    "-x|2||Klingenmass: unbekannte Option „-x“\n„Klingenmass --help“*"
    "--help=1|2||Klingenmass: *„--help“*\n„Klingenmass --help“*"
    "Spieler|2||Klingenmass: *„Spieler“*\n„Klingenmass --help“*"
    # Qt's own options get as far as Qt: without a display the window cannot
    # open, and a platform that does not exist is Qt's to name.
    "-style Fusion|1||Klingenmass: Keine grafische Anzeige*"
    "-reverse -style=Fusion --stylesheet leer.qss|1||Klingenmass: Keine grafische Anzeige*"
    # A session manager restores the program with the session it kept.
    "-session 1a2b3c4d|1||Klingenmass: Keine grafische Anzeige*"
    "-session|2||Klingenmass: die Option „-session“ braucht einen Wert\n„Klingenmass --help“*"
    "-platform nichtda|1||Klingenmass: Die grafische Oberfläche konnte nicht starten.*platform plugin \"nichtda\"*"
    "--platform nichtda|1||Klingenmass: Die grafische Oberfläche konnte nicht starten.*platform plugin \"nichtda\"*"
    "-style|2||Klingenmass: die Option „-style“ braucht einen Wert\n„Klingenmass --help“*"
    "-platform=xcb|2||Klingenmass: die Option „-platform“ erwartet ihren Wert als nächstes Argument\n„Klingenmass --help“*"
    "-reverse=ja|2||Klingenmass: die Option „-reverse“ nimmt keinen Wert an\n„Klingenmass --help“*"
    "-style Fusion Spieler|2||Klingenmass: unerwartetes Argument „Spieler“\n„Klingenmass --help“*"
)

for row in "${cases[@]}"; do
    IFS='|' read -r arguments want_status want_out want_err <<<"$row"
    want_err=${want_err//\\n/$'\n'}
    read -ra argv <<<"$arguments"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "${argv[@]}" 2>"$err_file")
    status=$?
    err=$(<"$err_file")
    problems=()
    [ "$status" = "$want_status" ] || problems+=("exit code $status, expected $want_status")
    # shellcheck disable=SC2053 # the expectation is a glob on purpose
    if [ -z "$want_out" ]; then [ -z "$out" ] || problems+=("unexpected stdout"); elif [[ $out != $want_out ]]; then problems+=("stdout does not match '$want_out'"); fi
    # shellcheck disable=SC2053
    if [ -z "$want_err" ]; then [ -z "$err" ] || problems+=("unexpected stderr"); elif [[ $err != $want_err ]]; then problems+=("stderr does not match '$want_err'"); fi
    # The usage error is one line and the hint, nothing more.
    if [ "$want_status" = 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -ne 2 ]; then problems+=("stderr is not exactly two lines"); fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   Klingenmass $arguments"
    else
        echo "FAIL Klingenmass $arguments: ${problems[*]}"
        echo "  stdout: $out"
        echo "  stderr: $err"
        failures=$((failures + 1))
    fi
done
exit $((failures != 0))
