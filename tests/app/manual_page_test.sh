#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page as man shows it: it renders without a single groff warning,
# carries the German sections, and lists every option the program's own --help
# names, each with the same description.
# Usage: manual_page_test.sh PAGE PROGRAM
set -uo pipefail

page=$1
program=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -ww: every groff warning category.
LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings=w -l "$page" >"$work/page.txt" 2>"$work/man.err" ||
    fail "man -l exit code $?"
[ -s "$work/man.err" ] && fail "man -l warns: $(<"$work/man.err")"
LC_ALL=C.UTF-8 groff -ww -k -z -man "$page" 2>"$work/groff.err" || fail "groff exit code $?"
[ -s "$work/groff.err" ] && fail "groff -ww warns: $(<"$work/groff.err")"

rendered=$(tr -s '[:space:]' ' ' <"$work/page.txt")
for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN; do
    grep -qx "$heading" "$work/page.txt" || fail "section $heading missing"
done
[[ $rendered == *"Klingenmass - "* ]] || fail "no 'Klingenmass - summary' line for whatis"
# The keys of the two command buttons, as the buttons' tooltips name them.
for key in "Strg+Return wie Berechne" "Strg+Umschalt+Return wie Neuer Vergleich"; do
    [[ $rendered == *"$key"* ]] || fail "the page does not say: $key"
done

# Option lines of --help: two blanks, the option names, then the description.
options=0
while IFS= read -r line; do
    [[ $line =~ ^\ +(-[^ ].*[^ ])\ \ +([^ ].*)$ ]] || continue
    options=$((options + 1))
    names=${BASH_REMATCH[1]}
    description=${BASH_REMATCH[2]}
    [[ $rendered == *" $names $description"* ]] ||
        fail "option '$names' with '$description' is not in the page"
done < <(LC_ALL=C.UTF-8 "$program" --help)
[ "$options" -gt 0 ] || fail "--help names no options"

[ "$failures" -eq 0 ] && echo "manual page renders cleanly and lists all $options options of --help"
exit $((failures != 0))
