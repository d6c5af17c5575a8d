# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads Klingenmass the way a screen reader does: through AT-SPI.

Starts the program, answers its messages through the accessibility
interface alone (as a blind user would with Orca), and checks what a screen
reader gets to say: the window, every control's role, name and label, the
log's column headers and the three message windows with their texts.

Usage: atspi_check.py PROGRAM
Run inside its own D-Bus session on an X server (run_atspi_check.sh).
"""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM_TITLE = "Klingenmass"

# The controls by their place in the window (left and top edge in the
# window's client area, as laid out): role, the name a screen reader reads,
# the text field's name for an editable list, and the label tied to it.
CONTROLS = [
    # left, top, role, name, text field, label
    (112, 128, "text", "Attackewert Waffe 1", None, "Attackewert:"),
    (112, 160, "text", "Paradewert Waffe 1", None, "Paradewert:"),
    (496, 128, "text", "Attackewert Waffe 2", None, "Attackewert:"),
    (496, 160, "text", "Paradewert Waffe 2", None, "Paradewert:"),
    (112, 96, "combo box", "Wählen sie eine Waffe", "Waffe 1", "Waffe 1:"),
    (496, 96, "combo box", "Wählen sie eine Waffe", "Waffe 2", "Waffe 2:"),
    (112, 64, "combo box", "Spieler", "Name Seite 1", "Name Seite 1:"),
    (488, 64, "combo box", "NPC", "Name Seite 2", "Name Seite 2:"),
    (8, 192, "push button", "Berechne", None, None),
    (8, 272, "push button", "Neuer Vergleich", None, None),
    (8, 664, "push button", "Schließen", None, None),
    (40, 304, "table", "Vergleichsliste", None, None),
]

# Which weapon each value column belongs to must be heard, not only seen.
LOG_COLUMN_HEADERS = ["Waffe 1", "AT-Mod. Waffe 1", "PA-Mod. Waffe 1",
                      "Waffe 2", "AT-Mod. Waffe 2", "PA-Mod. Waffe 2"]

REMINDER = 'Drücken Sie die Taste "Neuer Vergleich"'
# The typed text stands between the Unicode isolates U+2068 and U+2069.
CONVERSION_ERROR = "'\u2068x7\u2069' ist kein gültiger Integerwert."

# Names the program's source gives its controls; a screen reader must never
# read one of them.
PROGRAMMER_NAMES = {"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button2",
                    "BitBtn1", "SG1", "C1", "C2", "ComboBox1", "ComboBox2",
                    "TKlingenmass"}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def wait_for(find, what, attempts=300):
    """Polls the accessible tree until find() answers; the program takes its
    time to start and to show a message."""
    for _ in range(attempts):
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit("FAIL: gave up waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.childCount and app.description.endswith("/" + os.path.basename(PROGRAM)):
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def top_level(role):
    app = application()
    if app is None:
        return None
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        if window is not None and window.getRoleName() == role and showing(window):
            return window
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        if child.getRoleName() not in ("table", "list"):
            yield from descendants(child)


def labels_of(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def place(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return extents.x, extents.y


def press(window, name):
    for accessible in descendants(window):
        if accessible.getRoleName() == "push button" and accessible.name == name:
            action = accessible.queryAction()
            for index in range(action.nActions):
                if action.getName(index) == "Press":
                    action.doAction(index)
                    return
    raise SystemExit("FAIL: no button '%s' to press" % name)


def read_message(expected_text, what, alone=False, answer="OK"):
    """A message window is announced as an alert with the program's title,
    and its text is there to be read; the answer's button dismisses it."""
    alert = wait_for(lambda: top_level("alert"), what)
    if alone and top_level("frame") is not None:
        fail("%s: the main window is already shown behind it" % what)
    texts = [child.name for child in descendants(alert) if child.getRoleName() == "label" and child.name]
    print("%-18s alert %r: %r" % (what, alert.name, texts))
    if alert.name != PROGRAM_TITLE:
        fail("%s: caption %r, expected %r" % (what, alert.name, PROGRAM_TITLE))
    if not any(expected_text(text) for text in texts):
        fail("%s: no text a screen reader reads matches; texts: %r" % (what, texts))
    press(alert, answer)
    wait_for(lambda: top_level("alert") is None, what + " closed")


def check_controls(frame):
    by_place = {}
    for accessible in descendants(frame):
        if showing(accessible) and accessible.getRoleName() != "label":
            by_place.setdefault(place(accessible), accessible)
    print("%-12s %-24s %-14s %s" % ("role", "name", "text field", "label"))
    for left, top, role, name, field, label in CONTROLS:
        control = by_place.get((left, top))
        if control is None:
            fail("nothing a screen reader can reach at %d,%d (%s)" % (left, top, name))
            continue
        field_name = None
        if control.getRoleName() == "combo box":
            fields = [child for child in descendants(control) if child.getRoleName() == "text"]
            field_name = fields[0].name if fields else ""
        labels = labels_of(control)
        print("%-12s %-24s %-14s %s" % (control.getRoleName(), control.name, field_name or "-", ", ".join(labels) or "-"))
        if control.getRoleName() != role:
            fail("%s: role %r, expected %r" % (name, control.getRoleName(), role))
        if control.name != name:
            fail("at %d,%d: name %r, expected %r" % (left, top, control.name, name))
        if field_name != field:
            fail("%s: text field named %r, expected %r" % (name, field_name, field))
        if label is not None and label not in labels:
            fail("%s: labelled by %r, expected %r" % (name, labels, label))

    # Whatever the window holds, nothing is silent and nothing reads like source code.
    for accessible in descendants(frame):
        if not showing(accessible) or accessible.getRoleName() in ("panel", "filler", "list", "scroll bar"):
            continue
        name = accessible.name
        if accessible.getRoleName() != "label" and not name:
            fail("a %s without a name" % accessible.getRoleName())
        if name in PROGRAMMER_NAMES:
            fail("a %s named %r" % (accessible.getRoleName(), name))


def check_log_headers(frame):
    tables = [child for child in descendants(frame) if child.getRoleName() == "table"]
    if len(tables) != 1:
        fail("expected one table, found %d" % len(tables))
        return
    table = tables[0].queryTable()
    headers = []
    for column in range(table.nColumns):
        header = table.getColumnHeader(column)
        headers.append(header.name if header is not None else None)
    print("log column headers: %r" % headers)
    if headers != LOG_COLUMN_HEADERS:
        fail("log column headers read %r, expected %r" % (headers, LOG_COLUMN_HEADERS))
    row_headers = [table.getRowHeader(row).name for row in (0, 98)]
    print("log row headers: %r" % row_headers)
    if row_headers != ["1. Vergleich", "99. Vergleich"]:
        fail("log rows are read as %r, expected the comparison numbers" % row_headers)


def log_cell(frame, row, column):
    """The text of a log cell as a screen reader reads it. The table counts
    the comparison cells only: row 0 is the first comparison, column 0 the
    name of side 1; headers and row labels are read as headers."""
    table = next(child for child in descendants(frame) if child.getRoleName() == "table").queryTable()
    return table.getAccessibleAt(row, column).name


def set_text(frame, name, text):
    for accessible in descendants(frame):
        if accessible.getRoleName() == "text" and accessible.name == name:
            accessible.queryEditableText().setTextContents(text)
            return
    raise SystemExit("FAIL: no text box '%s'" % name)


def main():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([PROGRAM], env=environment)
    try:
        # The notice comes first, alone: the window is not shown behind it.
        read_message(lambda text: PROGRAM_TITLE in text, "start-up notice", alone=True)
        frame = wait_for(lambda: top_level("frame"), "the main window as a frame")
        print("window: role %r, name %r" % (frame.getRoleName(), frame.name))
        if frame.name != PROGRAM_TITLE:
            fail("window named %r, expected %r" % (frame.name, PROGRAM_TITLE))
        wait_for(lambda: place(frame) == (0, 0) and any(place(c) != (0, 0) for c in descendants(frame)),
                 "the controls' places")
        check_controls(frame)
        check_log_headers(frame)

        press(frame, "Berechne")
        wait_for(lambda: log_cell(frame, 0, 0), "the first comparison in the log")
        press(frame, "Berechne")
        read_message(lambda text: text == REMINDER, "reminder")

        press(frame, "Neuer Vergleich")
        set_text(frame, "Attackewert Waffe 1", "x7")
        press(frame, "Berechne")
        read_message(lambda text: text == CONVERSION_ERROR, "conversion error")

        # The log holds a comparison that was never saved: closing asks first.
        press(frame, "Schließen")
        read_message(lambda text: "nicht gespeichert" in text, "close question", answer="Ohne Speichern schließen")
        if process.wait(timeout=30) != 0:
            fail("program ended with exit code %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()

    if failures:
        print("%d accessibility check(s) failed" % len(failures))
        return 1
    print("all accessibility checks passed")
    return 0


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    sys.exit(main())
