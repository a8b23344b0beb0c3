#!/usr/bin/env python3
"""Cuts the game's font down to the characters the browser build can show.

The game and its page only ever show their own texts, so every character they
can draw is written somewhere in their sources: the text catalogue, the money
names, the dialogs and the page. Taking every character of those files (and
all of printable ASCII, for digits, punctuation and Latin words) gives a font a
thirtieth the size of the whole one, which is most of what a phone downloads.

A name a player types is not one of those texts: for it a second cut holds
every Hangul syllable and the compatibility jamo an input method shows while a
letter is being composed. The page declares it as a second face of the same
family for those characters only, so a browser fetches it only when a name
has a letter the first cut lacks.

Both cuts are renamed: the font's licence lets a changed copy travel with the
game, but not under the original's reserved name.

Usage: font_subset.py FONT OUT SOURCE...
       font_subset.py --hangul FONT OUT
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "BoramnipUI"
# Family, unique id, full name, PostScript name, typographic family/subfamily.
RENAMED = {1: FAMILY, 3: FAMILY + "-Bold-subset", 4: FAMILY + " Bold", 6: FAMILY + "-Bold"}
DROPPED = (16, 17, 18, 21, 22)
# Every precomposed syllable and the compatibility jamo; the page's second
# face declares the same ranges (web/page/loading.js).
HANGUL_RANGES = ((0xAC00, 0xD7A3), (0x3131, 0x318E))


def characters(sources):
    chars = {chr(cp) for cp in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    return {c for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0}


def hangul():
    return {chr(cp) for first, last in HANGUL_RANGES for cp in range(first, last + 1)}


def rename(font, renamed):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in DROPPED:
            names.removeNames(nameID=record.nameID)
        elif record.nameID in renamed:
            record.string = renamed[record.nameID]


def main(argv):
    if len(argv) == 4 and argv[1] == "--hangul":
        src, out = argv[2], argv[3]
        wanted = hangul()
        # Its own unique id, so that a system never takes one cut for the other.
        renamed = {**RENAMED, 3: FAMILY + "-Bold-hangul"}
    elif len(argv) >= 4 and not argv[1].startswith("--"):
        src, out = argv[1], argv[2]
        wanted = characters(argv[3:])
        renamed = RENAMED
    else:
        sys.exit(__doc__)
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
    # Characters only in comments (dashes, arrows) that the font lacks are
    # never shown; the font-coverage test checks every shown text.
    unicodes = sorted(ord(c) for c in wanted if ord(c) in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    rename(font, renamed)
    subset.save_font(font, out, options)
    print(f"{out}: {len(unicodes)} characters")


if __name__ == "__main__":
    main(sys.argv)
