# shellcheck shell=sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run something on an X server of their own.
#
# xvfb_start SCREEN starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH)
# and returns once it accepts clients, with its display in xvfb_display and a
# private folder in xvfb_work (the caller may keep its own files there).
# Xvfb picks a free display number itself (-displayfd), so runs beside other X
# servers cannot collide; it writes the number only once it is ready, so
# reading it through a pipe waits exactly as long as needed. A server that
# gives up closes the pipe unwritten: its messages are shown and the script
# exits with 1.
#
# xvfb_stop ends the server and removes the folder. Put it in the caller's
# EXIT trap before xvfb_start, so that a failing or interrupted run leaves no
# server behind; it does nothing before the start. Under set -e a failing
# command ends a trap early with its own status, so nothing in it may fail: a
# server that is already gone must neither leave the folder behind nor replace
# the status the script exits with.
xvfb_pid=
xvfb_work=
xvfb_display=

xvfb_start() {
    xvfb_work=$(mktemp -d)
    mkfifo "$xvfb_work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$xvfb_work/display" 2>"$xvfb_work/xvfb.log" &
    xvfb_pid=$!
    if ! read -r xvfb_display <"$xvfb_work/display"; then
        cat "$xvfb_work/xvfb.log" >&2
        exit 1
    fi
    xvfb_display=":$xvfb_display"
}

xvfb_stop() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_work" ]; then
        rm -rf "$xvfb_work"
    fi
}
