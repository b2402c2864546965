#!/usr/bin/python3
"""Makes assets/fonts/ui-sans.otf, the interface face compiled into the tool.

It is the Simplified Chinese regular face of Debian's fonts-noto-cjk, cut down
to the characters the tool's own texts use (every non-ASCII character written
in the sources under app/, dede/, ui/ and windows/: the windows, the tag
reference and the checker's messages), all printable ASCII and the
common CJK punctuation, with the outlines, hints and layout tables of those
glyphs left as they are. It is renamed "Yanchuan UI Sans", as the font's
licence (assets/fonts/OFL.txt) asks of a modified version, so that it never
stands in for the installed face of the same design, which remains the
fallback for any character it lacks.

Run it from anywhere after changing any text of the tool; the font test fails
until then. Needs python3-fonttools and fonts-noto-cjk (Debian).

usage: tools/make_ui_font.py [SOURCE_TTC]
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
TARGET = ROOT / "assets" / "fonts" / "ui-sans.otf"
FAMILY = "Yanchuan UI Sans"
POSTSCRIPT = "YanchuanUISans-Regular"
EXTRA = "，。、：；！？（）《》【】「」『』“”‘’—…·￥"


def interface_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(EXTRA)
    for folder in ("app", "dede", "ui", "windows"):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E}
    return "".join(sorted(chars))


def simplified_chinese_face(collection):
    for font in collection.fonts:
        if font["name"].getDebugName(1) == "Noto Sans CJK SC":
            return font
    sys.exit(f"make_ui_font: no 'Noto Sans CJK SC' face in {SOURCE}")


def main():
    font = simplified_chinese_face(TTCollection(str(SOURCE)))
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=interface_characters())
    subsetter.subset(font)

    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 4, 16):
            record.string = FAMILY
        elif record.nameID in (3, 6):
            record.string = POSTSCRIPT
    cff = font["CFF "].cff
    cff.fontNames = [POSTSCRIPT]
    top = cff.topDictIndex[0]
    for key in ("FullName", "FamilyName"):
        if hasattr(top, key):
            setattr(top, key, FAMILY)

    TARGET.parent.mkdir(parents=True, exist_ok=True)
    font.recalcTimestamp = False
    font.save(str(TARGET))
    print(f"{TARGET}: {TARGET.stat().st_size} bytes, {len(font.getGlyphOrder())} glyphs")


if __name__ == "__main__":
    main()
