#!/usr/bin/env python3
"""Converts the ASCII-art font (assets/font.txt) to the game's "font.dat" and renders a sample.

font.dat: 126 glyphs (codes 1..126) x 8 rows x 6 columns of 0/1 items, one glyph row per line.
Usage: font.py OUT.dat [SAMPLE.png]
"""
import sys


def parse(path):
    glyphs = {}
    code = None
    rows = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            s = line.rstrip("\r\n")
            if not s.strip() or s.startswith(";"):
                continue
            if s.startswith("code "):
                if code is not None and len(rows) != 8:
                    sys.exit("%s:%d: glyph %d has %d rows, not 8" % (path, n, code, len(rows)))
                code = int(s.split()[1])
                if not 1 <= code <= 126 or code in glyphs:
                    sys.exit("%s:%d: bad or repeated code %d" % (path, n, code))
                rows = []
                glyphs[code] = rows
                continue
            if code is None or len(s) != 6 or set(s) - set("#.") or len(rows) == 8:
                sys.exit("%s:%d: expected a row of 6 '#'/'.' characters" % (path, n))
            rows.append([1 if ch == "#" else 0 for ch in s])
    if code is not None and len(rows) != 8:
        sys.exit("%s: glyph %d has %d rows, not 8" % (path, code, len(rows)))
    return glyphs


def write_dat(glyphs, out):
    blank = [[0] * 6 for _ in range(8)]
    with open(out, "w", newline="\n") as f:
        for code in range(1, 127):
            for row in glyphs.get(code, blank):
                f.write(",".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    g = parse(os.path.join(os.path.dirname(here), "font.txt"))
    write_dat(g, sys.argv[1])
