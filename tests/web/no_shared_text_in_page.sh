#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The page shows the texts and follows the rules it shares with the desktop
# window as the core gives them; none of them is written into the page's own
# files. Usage: no_shared_text_in_page.sh PAGE_FOLDER
set -u
page=$1
found=0
check() {
    hits=$(grep -rnF -- "$1" "$page")
    if [ -n "$hits" ]; then
        printf '%s (%s):\n%s\n' "$2" "$1" "$hits"
        found=1
    fi
}
check "Geschrieben von den Klingenmass-Entwicklern" "start-up notice"
check "läuft ganz im Browser" "start-up notice"
check "Wählen sie eine Waffe" "list placeholder"
check "leerer Eintrag" "name of list 2's empty entry"
check "toLocaleLowerCase" "case-blind search"
check '"Vergleich"' "name of the label column"
check "Attackewert Waffe" "name of a value box"
check "Paradewert Waffe" "name of a value box"
check '"Waffe 1"' "name of a weapon list"
check '"Waffe 2"' "name of a weapon list"
check "Name Seite" "name of a name box"
check '"Vergleichsliste"' "name of the log"
check "115px" "width of the first name column"
check "110px" "width of the second name column"
check "width: 64px" "width of the label and modifier columns"
exit $found
