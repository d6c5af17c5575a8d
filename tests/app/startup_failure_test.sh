#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts that cannot work, early (no display, no such platform, a warning
# made fatal) or late (no screen once the platform is up). Each time the user
# reads one German line first, then Qt's own reason, and the program exits
# with code 1: no abort, no core dump.
program=$1

private_runtime=${XDG_RUNTIME_DIR:?the test needs a private runtime folder}
unreadable_runtime=$(mktemp -d) || exit 1
chmod 500 "$unreadable_runtime"
trap 'rmdir "$unreadable_runtime"' EXIT

no_display='Klingenmass: Keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen).'
no_start='Klingenmass: Die grafische Oberfläche konnte nicht starten.'

# case | environment | first line | Qt's reason | what must not appear
cases=$(cat <<TABLE
no display|QT_QPA_PLATFORM=xcb|$no_display|could not connect to display|Available platform plugins
bogus platform|QT_QPA_PLATFORM=bogus|$no_start|Could not find the Qt platform plugin "bogus"|
fatal warnings|QT_QPA_PLATFORM=xcb QT_FATAL_WARNINGS=1|$no_display|could not connect to display|Available platform plugins
linuxfb without a framebuffer|QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0|$no_start|no screens available|
read-only runtime folder|QT_QPA_PLATFORM=offscreen QT_FATAL_WARNINGS=1 XDG_RUNTIME_DIR=$unreadable_runtime|$no_start|wrong permissions on runtime directory $unreadable_runtime|
TABLE
)

failed=0
while IFS='|' read -r name environment first reason absent; do
    # shellcheck disable=SC2086 # the environment column is a list of assignments
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$private_runtime" $environment "$program" 2>&1)
    status=$?
    verdict=ok
    [ "$status" -eq 1 ] || verdict="exit code $status instead of 1"
    [ "$(printf '%s\n' "$output" | head -n 1)" = "$first" ] || verdict="first line is not the German one"
    printf '%s\n' "$output" | grep -qF -- "$reason" || verdict="Qt's reason missing"
    if [ -n "$absent" ] && printf '%s\n' "$output" | grep -qF -- "$absent"; then
        verdict="shows \"$absent\""
    fi
    printf '== %s: exit code %s, %s\n%s\n' "$name" "$status" "$verdict" "$output"
    [ "$verdict" = ok ] || failed=1
done <<EOF_CASES
$cases
EOF_CASES
exit $failed
