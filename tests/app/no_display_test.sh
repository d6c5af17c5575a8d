#!/bin/sh
# Started where no display can be reached, the program must say so in one
# line and exit with a plain error code: no abort, no core dump, no Qt
# plugin diagnostics.
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" 2>&1)
status=$?
echo "exit code $status, output:"
echo "$output"
[ "$status" -eq 1 ] || exit 1
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || exit 1
case "$output" in
*"Keine grafische Anzeige"*) exit 0 ;;
*) exit 1 ;;
esac
