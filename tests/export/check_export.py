#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens what the log exports in LibreOffice Calc, as a user would.

Runs a session of the real window that logs one comparison per hostile name
below (both sides get the name), with value texts pasted into the four value
boxes from a table of its own, and copies and saves the log, then lets
LibreOffice Calc (headless) load the copied text, the CSV file and the
workbook, with the settings that make a spreadsheet most eager: German
language, formulas evaluated, special numbers detected, and tab and semicolon
both taken as separators for the CSV. What Calc made of every cell is read
from its own flat OpenDocument file and compared with what the log shows.
The workbook is read a second time with openpyxl, as a script would.

Usage: check_export.py SESSION_PROGRAM
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

import openpyxl

# (name, whether a spreadsheet may guess a number, date or truth value from it
# in a plain text file)
HOSTILE_NAMES = [
    ("=1+1", False),
    ('=HYPERLINK("http://x";"y")', False),
    ("=cmd|' /C calc'!A0", False),
    ("+1", False),
    ("-1+1", False),
    ("-Ork", False),
    ("@SUMME(A1)", False),
    ("\t=1+1", False),
    ("\r=1+1", False),
    ("-3", True),
    ("007", True),
    ("1,5", True),
    ("12.3.2024", True),
    ("WAHR", True),
    ("Knüppel des Großvaters", False),
    ('der "Große"', False),
    ("Ork;Goblin", False),
    ("Al\trik", False),
    ("Zeile\nzwei", False),
    ("Dolch   ", False),
    (" =1+1", False),
    ("ß" * 32767, False),
    ("=" + "x" * 32766, False),
    ("vor\0nach", False),
    ("\x1b[31m\a\x7f\v\f", False),
    ("\x01=1+1", False),
    ("Zeile\x85zwei", False),
    ("_x0041_", False),
    ("_x0041_x0042_", False),
    ("a_x00e4_b", False),
    ("_x005F_", False),
]
FORMULA_STARTS = "=+-@\t\r"
# The grid's seven columns, then the four values each row was computed from.
HEADER = ["", "Waffe 1", "AT-Mod.", "PA-Mod.", "Waffe 2", "AT-Mod.", "PA-Mod.",
          "Attackewert 1", "Paradewert 1", "Attackewert 2", "Paradewert 2"]
COLUMNS = len(HEADER)
# What the boxes hold at each "Berechne", taken in turn: Arbach against Dolch
# as the lists fill them in, values typed by hand, and the other ways to write
# a valid value: blanks before it, leading zeros, "$" and hexadecimal digits,
# a sign, the largest value.
VALUE_TEXTS = [
    ["7", "7", "2", "1"],
    ["12", "10", "9", "11"],
    ["  12", "007", "$C", "-3"],
    ["+5", "2147483647", "$FFFFFFFF", "0"],
]
# Calc's filter options: separators, quote, UTF-8, first line, no column
# formats, German, quoted fields not forced to text, special numbers
# detected, three export-only options, formulas evaluated.
CSV_OPTIONS = "59/9,34,76,1,,1031,false,true,false,false,false,-1,true"
CLIPBOARD_OPTIONS = "9,34,76,1,,1031,false,true,false,false,false,-1,true"
# A column must show at least this many centimetres for each character of its
# longest line, up to the widest column a spreadsheet allows.
CM_PER_CHARACTER = 0.15
WIDEST_COLUMN_CHARACTERS = 255

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def run_session(program, folder):
    comparisons_file = os.path.join(folder, "comparisons.json")
    with open(comparisons_file, "w", encoding="utf-8") as comparisons:
        json.dump([{"name": name, "values": values_of(number)}
                   for number, (name, _) in enumerate(HOSTILE_NAMES, start=1)], comparisons)
    env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    session = subprocess.run([program, comparisons_file, folder], env=env, capture_output=True, timeout=600)
    output = session.stdout.decode("utf-8", "replace")
    if session.returncode != 0 or "box\t" in output:
        sys.exit("the session failed (%d):\n%s%s" % (session.returncode, output, session.stderr.decode()))


def load_in_calc(folder, path, options):
    """Calc's reading of a file, as its flat OpenDocument file."""
    out = os.path.join(folder, "calc")
    command = ["soffice", "--headless", "--norestore",
               "-env:UserInstallation=file://" + os.path.join(folder, "profile")]
    if options:
        command.append("--infilter=Text - txt - csv (StarCalc):" + options)
    command += ["--convert-to", "fods", "--outdir", out, path]
    subprocess.run(command, check=True, capture_output=True, timeout=300)
    stem = os.path.splitext(os.path.basename(path))[0]
    return ElementTree.parse(os.path.join(out, stem + ".fods")).getroot()


def paragraph_text(element):
    text = element.text or ""
    for child in element:
        if child.tag == q("text:s"):
            text += " " * int(child.get(q("text:c"), "1"))
        elif child.tag == q("text:tab"):
            text += "\t"
        elif child.tag == q("text:line-break"):
            text += "\n"
        else:
            text += paragraph_text(child)
        text += child.tail or ""
    return text


class Cell:
    def __init__(self, element):
        self.formula = element.get(q("table:formula"))
        self.type = element.get(q("office:value-type"), "empty")
        self.value = element.get(q("office:value"))
        self.style = element.get(q("table:style-name"))
        self.link = element.find(".//" + q("text:a")) is not None
        self.text = "\n".join(paragraph_text(p) for p in element.findall(q("text:p")))

    def __repr__(self):
        shown = self.text if len(self.text) <= 40 else self.text[:20] + "…(%d)" % len(self.text)
        formula = " formula " + self.formula[:40] if self.formula else ""
        return "%s %r%s" % (self.type, shown, formula)


def rows_of(document):
    table = document.find(".//" + q("table:table"))
    rows = []
    for row in table.findall(q("table:table-row")):
        repeat = int(row.get(q("table:number-rows-repeated"), "1"))
        cells = []
        for cell in row.findall(q("table:table-cell")):
            cells += [Cell(cell)] * int(cell.get(q("table:number-columns-repeated"), "1"))
        while cells and cells[-1].type == "empty":
            cells.pop()
        if cells:
            rows += [cells] * repeat
    return rows


def values_of(row):
    return VALUE_TEXTS[(row - 1) % len(VALUE_TEXTS)]


def value(text):
    """A value text as the program reads it: blanks before it passed over,
    then an optional sign and decimal digits, or "$" and hexadecimal digits
    read as a 32-bit two's complement number."""
    text = text.lstrip(" ")
    if text.startswith("$"):
        number = int(text[1:], 16)
        return number - (1 << 32) if number >= 1 << 31 else number
    return int(text)


def modifiers(row):
    """AT-Mod. and PA-Mod. of weapon 1, then of weapon 2: each attack meets
    the other weapon's parry, and whichever of the two is lower earns its own
    weapon the whole gap (an attack short of the parry an attack modifier, a
    parry short of the attack a parry modifier)."""
    attack1, parry1, attack2, parry2 = (value(text) for text in values_of(row))
    return [max(parry2 - attack1, 0), max(attack2 - parry1, 0),
            max(parry1 - attack2, 0), max(attack1 - parry2, 0)]


def shown(name):
    """The name as the log shows it: every control character other than the
    tab and the line breaks, U+0000 to U+001F, U+007F and U+0080 to U+009F,
    as the replacement character U+FFFD."""
    return re.sub("[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]", "\ufffd", name)


def csv_reading(name):
    """The name as a plain text file gives it: a field that would start a
    formula carries an apostrophe in front, unless it is a whole number; a
    carriage return comes back as the line break it is."""
    if name[:1] in FORMULA_STARTS and not re.fullmatch(r"-[0-9]+", name):
        name = "'" + name
    return name.replace("\r\n", "\n").replace("\r", "\n")


def openpyxl_reading(name):
    """openpyxl decodes none of a workbook's character codes ("_x0041_") and
    drops every "x005F_" instead, the tail of the code for "_"; a name with
    that run of its own reads shorter there, in any workbook. A carriage
    return, which XML would read as a line feed, is written as its code and
    so read as "_x000D_"."""
    return name.replace("x005F_", "").replace("\r", "_x000D_")


class Check:
    def __init__(self):
        self.faults = []

    def expect(self, condition, what):
        if not condition:
            self.faults.append(what)

    def rows(self, label, rows, text_file):
        self.expect(len(rows) == len(HOSTILE_NAMES) + 1,
                    "%s: %d rows, expected %d" % (label, len(rows), len(HOSTILE_NAMES) + 1))
        for number, row in enumerate(rows):
            for column, cell in enumerate(row):
                where = "%s row %d column %d (%r)" % (label, number, column, cell)
                self.expect(cell.formula is None and not cell.link, where + ": a formula")
            self.expect(len(row) == COLUMNS,
                        "%s row %d: %d cells, expected %d" % (label, number, len(row), COLUMNS))
        if not rows:
            return
        self.expect([c.text for c in rows[0]] == HEADER, "%s header: %r" % (label, rows[0]))
        for number, ((name, guessable), row) in enumerate(zip(HOSTILE_NAMES, rows[1:]), start=1):
            if len(row) != COLUMNS:
                continue
            where = "%s row %d" % (label, number)
            self.expect(row[0].type == "string" and row[0].text == "%d. Vergleich" % number,
                        "%s label: %r" % (where, row[0]))
            for column in (1, 4):
                expected = csv_reading(shown(name)) if text_file else shown(name)
                cell = row[column]
                guessed = text_file and guessable and cell.type != "string"
                self.expect(guessed or (cell.type == "string" and cell.text == expected),
                            "%s column %d: %r, expected the text %r" % (where, column, cell, expected[:40]))
            for column, modifier in zip((2, 3, 5, 6), modifiers(number)):
                cell = row[column]
                self.expect(cell.type == "float" and float(cell.value) == modifier,
                            "%s column %d: %r, expected the number %d" % (where, column, cell, modifier))
            # A plain text file lets the spreadsheet guess: a value is the
            # number it stands for or the text as typed, protected like a name.
            for column, text in enumerate(values_of(number), start=7):
                cell = row[column]
                number_cell = cell.type == "float" and float(cell.value) == value(text)
                text_cell = text_file and cell.type == "string" and cell.text == csv_reading(text)
                self.expect(number_cell or text_cell, "%s column %d: %r, expected the number %d%s" % (
                    where, column, cell, value(text), " or the text %r" % csv_reading(text) if text_file else ""))

    def workbook_look(self, document, rows, path):
        styles = {}
        for style in document.iter(q("style:style")):
            styles[style.get(q("style:name"))] = style
        for cell in rows[0][1:]:
            text = styles.get(cell.style) and styles[cell.style].find(q("style:text-properties"))
            self.expect(text is not None and text.get(q("fo:font-weight")) == "bold",
                        "workbook header %r is not bold" % cell.text)
        table = document.find(".//" + q("table:table"))
        widths = []
        for column in table.findall(q("table:table-column")):
            properties = styles[column.get(q("table:style-name"))].find(q("style:table-column-properties"))
            width = properties.get(q("style:column-width"))
            centimetres = float(width[:-2]) * (2.54 if width.endswith("in") else 1)
            widths += [centimetres] * int(column.get(q("table:number-columns-repeated"), "1"))
        for column in range(COLUMNS):
            longest = max(max(len(line) for line in row[column].text.split("\n")) for row in rows)
            needed = min(longest, WIDEST_COLUMN_CHARACTERS) * CM_PER_CHARACTER
            self.expect(widths[column] >= needed, "workbook column %d is %.2f cm wide, its longest line "
                        "of %d characters needs %.2f cm" % (column, widths[column], longest, needed))
        # Calc keeps no view settings when it runs headless; the frozen pane
        # is read from the workbook itself, where Excel and Calc find it.
        if not zipfile.is_zipfile(path):
            self.faults.append("%s is no workbook" % path)
            return
        with zipfile.ZipFile(path) as workbook:
            sheet = workbook.read("xl/worksheets/sheet1.xml").decode()
        pane = re.search(r"<pane [^>]*>", sheet)
        self.expect(pane is not None and 'state="frozen"' in pane.group(0) and 'ySplit="1"' in pane.group(0),
                    "workbook header row is not frozen: %s" % (pane.group(0) if pane else "no pane"))


def check_openpyxl(check, path):
    """The workbook as a script reads it: text cells for the header, the
    labels and the names, whole numbers for the modifiers."""
    rows = list(openpyxl.load_workbook(path, read_only=True).active.iter_rows(values_only=True))
    check.expect(len(rows) == len(HOSTILE_NAMES) + 1,
                 "openpyxl: %d rows, expected %d" % (len(rows), len(HOSTILE_NAMES) + 1))
    if not rows:
        return
    check.expect(list(rows[0]) == [None] + HEADER[1:], "openpyxl header: %r" % (rows[0],))
    for number, ((name, _), row) in enumerate(zip(HOSTILE_NAMES, rows[1:]), start=1):
        expected_name = openpyxl_reading(shown(name))
        numbers = modifiers(number)
        expected = (["%d. Vergleich" % number, expected_name] + numbers[:2] + [expected_name] + numbers[2:]
                    + [value(text) for text in values_of(number)])
        kinds = [str, str, int, int, str, int, int, int, int, int, int]
        check.expect(list(row) == expected and [type(cell) for cell in row] == kinds,
                     "openpyxl row %d: %r, expected %r" % (number, [str(c)[:40] for c in row],
                                                           [str(c)[:40] for c in expected]))


def check_character_codes(check, path):
    """The workbook's names as a reader that decodes every character code
    ("_x" four hexadecimal digits "_", as the file format has it and Excel
    reads it) shows them, read from the file's own XML."""
    main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    with zipfile.ZipFile(path) as workbook:
        strings = ElementTree.fromstring(workbook.read("xl/sharedStrings.xml"))
        sheet = ElementTree.fromstring(workbook.read("xl/worksheets/sheet1.xml"))
    texts = ["".join(t.text or "" for t in si.iter(main + "t")) for si in strings.findall(main + "si")]
    decoded = [re.sub("_x([0-9A-Fa-f]{4})_", lambda code: chr(int(code.group(1), 16)), text) for text in texts]
    names = {}
    for cell in sheet.iter(main + "c"):
        column, row = re.fullmatch("([A-Z]+)([0-9]+)", cell.get("r")).groups()
        if column in ("B", "E") and int(row) > 1 and cell.get("t") == "s":
            names[(int(row) - 1, column)] = decoded[int(cell.find(main + "v").text)]
    for number, (name, _) in enumerate(HOSTILE_NAMES, start=1):
        for column in ("B", "E"):
            found = names.get((number, column))
            check.expect(found == shown(name), "workbook decoded row %d column %s: %r, expected %r"
                         % (number, column, (found or "")[:40], shown(name)[:40]))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        run_session(sys.argv[1], folder)
        check = Check()
        readings = {}
        for label, name, options in (("clipboard", "clipboard.txt", CLIPBOARD_OPTIONS),
                                     ("CSV", "log.csv", CSV_OPTIONS), ("workbook", "log.xlsx", None)):
            document = load_in_calc(folder, os.path.join(folder, name), options)
            readings[label] = rows_of(document)
            check.rows(label, readings[label], options is not None)
            if options is None and readings[label]:
                check.workbook_look(document, readings[label], os.path.join(folder, name))
        check_openpyxl(check, os.path.join(folder, "log.xlsx"))
        check_character_codes(check, os.path.join(folder, "log.xlsx"))
        for label, rows in readings.items():
            print("== %s as Calc reads it" % label)
            for row in rows:
                print("  " + " | ".join(repr(cell) for cell in row))
        if check.faults:
            sys.exit("\n".join(check.faults))


if __name__ == "__main__":
    main()
