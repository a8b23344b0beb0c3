#!/usr/bin/env python3
"""Cuts the game's font down to the characters the browser build can show.

The game and its page only ever show their own texts, so every character they
can draw is written somewhere in their sources: the text catalogue, the money
names, the dialogs and the page. Taking every character of those files (and
all of printable ASCII, for digits, punctuation and Latin words) gives a font a
thirtieth the size of the whole one, which is most of what a phone downloads.

The subset is renamed: the font's licence lets a changed copy travel with the
game, but not under the original's reserved name.

Usage: font_subset.py FONT OUT SOURCE...
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "BoramnipUI"
# Family, unique id, full name, PostScript name, typographic family/subfamily.
RENAMED = {1: FAMILY, 3: FAMILY + "-Bold-subset", 4: FAMILY + " Bold", 6: FAMILY + "-Bold"}
DROPPED = (16, 17, 18, 21, 22)


def characters(sources):
    chars = {chr(cp) for cp in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    return {c for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0}


def rename(font):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in DROPPED:
            names.removeNames(nameID=record.nameID)
        elif record.nameID in RENAMED:
            record.string = RENAMED[record.nameID]


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    src, out, sources = argv[1], argv[2], argv[3:]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    # The same sources give the same bytes, so the site's version only
    # changes when a text does.
    options.recalc_timestamp = False

    font = subset.load_font(src, options)
    cmap = font.getBestCmap()
    wanted = characters(sources)
    # Characters only in comments (dashes, arrows) that the font lacks are
    # never shown; the font-coverage test checks every shown text.
    unicodes = sorted(ord(c) for c in wanted if ord(c) in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    rename(font)
    subset.save_font(font, out, options)
    print(f"{out}: {len(unicodes)} characters")


if __name__ == "__main__":
    main(sys.argv)
