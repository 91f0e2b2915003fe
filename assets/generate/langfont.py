#!/usr/bin/env python3
"""Draws the letters of the language packs (assets/lang/font.txt) from the game font.

The accented letters are the game's own letters with a mark above (the small ones keep their
height; the capitals give up two rows to the mark) or a cedilla below; ß, œ, Œ and the
guillemets are drawn whole. Codes are the game's: Latin-1, with œ/Œ at 0x9C/0x8C.
Usage: langfont.py FONT.txt OUT.txt
"""
import sys

import font

MARKS = {
    "grave": [".#....", "..#..."],
    "acute": ["...#..", "..#..."],
    "circumflex": ["..#...", ".#.#.."],
    "diaeresis": [".#.#..", "......"],
}

# Rows of a capital kept under a mark: five of its seven.
CAPITAL_ROWS = {"A": [0, 1, 3, 4, 6], "E": [0, 1, 3, 4, 6], "I": [0, 1, 3, 5, 6],
                "O": [0, 1, 3, 5, 6], "U": [0, 1, 3, 5, 6], "Y": [0, 1, 2, 4, 6]}

LETTERS = [
    (0xC0, "A", "grave"), (0xC2, "A", "circumflex"), (0xC4, "A", "diaeresis"),
    (0xC8, "E", "grave"), (0xC9, "E", "acute"), (0xCA, "E", "circumflex"), (0xCB, "E", "diaeresis"),
    (0xCE, "I", "circumflex"), (0xCF, "I", "diaeresis"),
    (0xD4, "O", "circumflex"), (0xD6, "O", "diaeresis"),
    (0xD9, "U", "grave"), (0xDB, "U", "circumflex"), (0xDC, "U", "diaeresis"),
    (0xE0, "a", "grave"), (0xE2, "a", "circumflex"), (0xE4, "a", "diaeresis"),
    (0xE8, "e", "grave"), (0xE9, "e", "acute"), (0xEA, "e", "circumflex"), (0xEB, "e", "diaeresis"),
    (0xEE, "i", "circumflex"), (0xEF, "i", "diaeresis"),
    (0xF4, "o", "circumflex"), (0xF6, "o", "diaeresis"),
    (0xF9, "u", "grave"), (0xFB, "u", "circumflex"), (0xFC, "u", "diaeresis"),
    (0xFF, "y", "diaeresis"),
]

WHOLE = {
    0xDF: [".##...", "#..#..", "#..#..", "#.#...", "#..#..", "#...#.", "#.##..", "......"],  # ß
    0x9C: ["......", "......", ".#.#..", "#.#.#.", "#.###.", "#.#...", ".#.##.", "......"],  # œ
    0x8C: [".####.", "#.#...", "#.#...", "#.###.", "#.#...", "#.#...", ".####.", "......"],  # Œ
    0xAB: ["......", "......", "..#.#.", ".#.#..", "#.#...", ".#.#..", "..#.#.", "......"],  # «
    0xBB: ["......", "......", "#.#...", ".#.#..", "..#.#.", ".#.#..", "#.#...", "......"],  # »
}


def rows_of(glyph):
    return ["".join("#" if c else "." for c in row) for row in glyph]


def marked(base, letter, mark):
    rows = rows_of(base[ord(letter)])
    if letter.isupper():
        body = [rows[i] for i in CAPITAL_ROWS[letter]]
        return MARKS[mark] + body + ["......"]
    if letter == "i":  # the dot gives way to the mark
        rows = ["......", "......", ".##..."] + rows[3:]
    return MARKS[mark] + rows[2:]


def cedilla(base, letter):
    rows = rows_of(base[ord(letter)])
    return rows[:7] + ["..##.."]


def main():
    base = font.parse(sys.argv[1])
    glyphs = {code: marked(base, letter, mark) for code, letter, mark in LETTERS}
    glyphs[0xE7] = cedilla(base, "c")
    glyphs[0xC7] = cedilla(base, "C")
    glyphs.update(WHOLE)
    with open(sys.argv[2], "w", newline="\n") as out:
        out.write("; The letters of the language packs: 6x8 cells in the game font's style, '#' set.\n")
        out.write("; Made by assets/generate/langfont.py; codes are the game's (Latin-1, OE at 140/156).\n")
        for code in sorted(glyphs):
            name = "oe" if code == 0x9C else "OE" if code == 0x8C else bytes([code]).decode("latin-1")
            out.write("\n; %s\ncode %d\n" % (name, code))
            for row in glyphs[code]:
                assert len(row) == 6, (code, row)
                out.write(row + "\n")


if __name__ == "__main__":
    main()
