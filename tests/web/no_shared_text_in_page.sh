#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The page shows the texts and follows the rules it shares with the desktop
# window as the core gives them; none of them is written into the page's own
# files. The texts are the ones SHARED_TEXTS prints, one a line: one of three
# words or more, or a number, is looked for as it is; a shorter one, which
# might stand inside a longer text of the page's own, as a script's string or
# an element's whole content.
# Usage: no_shared_text_in_page.sh SHARED_TEXTS PAGE_FOLDER
set -u
shared_texts=$1
page=$2
found=0
check() {
    hits=$(grep -rnF -- "$1" "$page")
    if [ -n "$hits" ]; then
        printf '%s (%s):\n%s\n' "$2" "$1" "$hits"
        found=1
    fi
}
texts=$("$shared_texts" | awk '!seen[$0]++') || exit 1
[ -n "$texts" ] || exit 1
while IFS= read -r text; do
    # The notice begins with the program's name and what it is for, which
    # the page gives as its caption and in its licence as well.
    case $text in
    Klingenmass | "Waffenvergleich für den Kampf am Spieltisch.") continue ;;
    esac
    if [ "$(printf '%s' "$text" | wc -w)" -ge 3 ] || printf '%s' "$text" | grep -qx '[0-9]*'; then
        check "$text" "text of the core"
    else
        check "\"$text\"" "text of the core as a string"
        check ">$text<" "text of the core as an element's content"
    fi
done <<EOF_TEXTS
$texts
EOF_TEXTS
check "toLocaleLowerCase" "case-blind search"
check "115px" "width of the first name column"
check "110px" "width of the second name column"
check "width: 64px" "width of the label and modifier columns"
exit $found
