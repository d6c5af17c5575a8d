# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a Berenika face down to the characters the page's labels need and
renames it, as the font's licence requires of a modified font with reserved
names, then writes it as WOFF2 for embedding.

Usage: prepare_font.py SOURCE.ttf STYLE OUTPUT.woff2   (STYLE: Regular or Bold)
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Klingenmass Zier"
# Printable ASCII and the German letters: enough for any label text.
CHARACTERS = [*range(0x20, 0x7F), 0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC]


def rename(font, style):
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    postscript = full.replace(" ", "") if style == "Regular" else f"{FAMILY.replace(' ', '')}-{style}"
    names = {1: FAMILY, 2: style, 3: f"{full} (Berenika)", 4: full, 6: postscript, 16: FAMILY, 17: style}
    table = font["name"]
    table.names = [record for record in table.names if record.nameID not in names]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)


def main(source, style, output):
    # The source's own date stays in the face, so the same source always
    # gives the same bytes and the page's version changes only with its contents.
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.layout_features = ["*"]
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    rename(font, style)
    font.flavor = "woff2"
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
