#!/usr/bin/env python3
"""Builds the game palette (assets/palette.gpl) from named colour ramps.

Every component is a multiple of 4 so that the 6-bit palette file holds it exactly.
Indices the screens draw with directly are fixed; the ramps fill the gaps around them.
Run from anywhere: python3 assets/generate/palette.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)


def q(v):
    """Rounds an 8-bit component to the nearest multiple of 4 the palette file can hold."""
    v = int(round(v / 4.0)) * 4
    return max(0, min(252, v))


def ramp(keys, n):
    """n shades through the key colours (dark first), linear in RGB between keys."""
    out = []
    segs = len(keys) - 1
    for i in range(n):
        t = i / (n - 1) * segs
        s = min(int(t), segs - 1)
        f = t - s
        a, b = keys[s], keys[s + 1]
        out.append(tuple(q(a[c] + (b[c] - a[c]) * f) for c in range(3)))
    return out


# The sixteen PC text colours.
PC = [(0, 0, 0), (0, 0, 168), (0, 168, 0), (0, 168, 168), (168, 0, 0), (168, 0, 168),
      (168, 84, 0), (168, 168, 168), (84, 84, 84), (84, 84, 252), (84, 252, 84),
      (84, 252, 252), (252, 84, 84), (252, 84, 252), (252, 252, 84), (252, 252, 252)]

# Colours the screens name by index; each reads on the black window panel.
FIXED = {
    77: ((252, 88, 60), "hit-point bar, bright red"),
    79: ((196, 44, 32), "hit-point bar, dark red; also the equipment lines of the status sheet"),
    108: ((124, 212, 252), "total attack skill"),
    109: ((252, 184, 96), "total defence skill"),
    110: ((252, 148, 60), "credit headings"),
    140: ((116, 84, 44), "window bevel, dark ring"),
    170: ((176, 184, 200), "menu entry"),
    172: ((216, 208, 184), "hit-point bar outline"),
    175: ((136, 232, 148), "player's name in the game menu"),
    189: ((236, 236, 220), "credit names"),
    200: ((228, 196, 128), "window bevel, light rings"),
    239: ((252, 236, 92), "highlighted menu entry"),
}

# Ramps, darkest first: (first index, count, name, key colours).
RAMPS = [
    (16, 16, "grass", [(8, 28, 8), (20, 60, 16), (44, 100, 24), (88, 144, 40), (168, 200, 88)]),
    (32, 14, "foliage", [(4, 20, 12), (12, 48, 24), (28, 88, 32), (64, 128, 40), (140, 184, 72)]),
    (46, 12, "water", [(4, 12, 40), (12, 36, 92), (28, 80, 148), (72, 140, 196), (196, 232, 252)]),
    (58, 14, "stone", [(20, 20, 28), (52, 52, 60), (96, 92, 96), (148, 140, 136), (220, 212, 196)]),
    (72, 5, "outline (near-black, never 0)", [(12, 8, 16), (40, 28, 36)]),
    (80, 14, "wood", [(24, 12, 8), (60, 32, 16), (108, 64, 28), (160, 108, 52), (220, 172, 104)]),
    (94, 14, "thatch/roof", [(36, 16, 12), (92, 40, 24), (148, 72, 36), (196, 124, 60), (240, 196, 120)]),
    (111, 10, "skin", [(64, 28, 20), (132, 72, 44), (196, 124, 88), (248, 204, 164)]),
    (121, 8, "cloth red", [(40, 8, 12), (108, 20, 24), (184, 48, 40), (240, 120, 96)]),
    (129, 8, "cloth blue", [(8, 12, 44), (24, 40, 112), (56, 88, 180), (136, 168, 240)]),
    (141, 8, "cloth green", [(8, 28, 16), (24, 72, 36), (60, 128, 64), (148, 204, 132)]),
    (149, 8, "cloth purple", [(28, 8, 36), (72, 24, 92), (128, 60, 148), (204, 144, 220)]),
    (157, 8, "leather", [(32, 16, 8), (80, 44, 20), (136, 84, 40), (204, 152, 92)]),
    (165, 5, "hair dark", [(20, 12, 8), (56, 36, 20), (104, 72, 40)]),
    (176, 13, "gold", [(56, 28, 0), (128, 76, 8), (204, 144, 16), (248, 212, 64), (252, 252, 200)]),
    (190, 10, "fire", [(72, 8, 0), (168, 28, 0), (232, 96, 8), (252, 180, 40), (252, 248, 180)]),
    (201, 16, "dragon", [(12, 20, 8), (36, 56, 20), (68, 100, 28), (120, 148, 36), (200, 196, 80)]),
    (217, 12, "dirt/path", [(36, 24, 12), (84, 60, 32), (136, 104, 64), (188, 160, 112), (228, 212, 168)]),
    (229, 10, "plaster", [(56, 48, 44), (112, 100, 88), (176, 164, 144), (232, 224, 204)]),
    (240, 16, "grey", [(12, 12, 12), (132, 132, 132), (248, 248, 248)]),
]

# Spare single entries between the fixed ones.
SPARE = {
    78: ((228, 64, 44), "bar middle red"),
    171: ((160, 24, 24), "dragon eye / blood red"),
    137: ((252, 244, 200), "candle / window light"),
    138: ((152, 200, 232), "glass light"),
    139: ((64, 96, 128), "glass dark"),
    173: ((252, 252, 224), "highlight white"),
    174: ((24, 32, 52), "shadow blue"),
}


def build():
    entries = [None] * 256
    names = [None] * 256
    for i, c in enumerate(PC):
        entries[i], names[i] = c, "PC colour %d" % i
    for i, (c, n) in list(FIXED.items()) + list(SPARE.items()):
        entries[i], names[i] = tuple(q(v) for v in c), n
    for first, count, name, keys in RAMPS:
        for k, c in enumerate(ramp(keys, count)):
            i = first + k
            assert entries[i] is None, "index %d taken twice" % i
            entries[i], names[i] = c, "%s %d" % (name, k)
    missing = [i for i in range(256) if entries[i] is None]
    assert not missing, "unassigned indices %s" % missing
    return entries, names


def write_gpl(path, entries, names):
    lines = ["GIMP Palette", "Name: nmedia", "Columns: 16", "#",
             "# The game palette. Written by assets/generate/palette.py; edit the ramps there.",
             "#",
             "# 0-15 the sixteen PC text colours (0 black ... 15 white).",
             "# Fixed screen colours (all readable on the black window panel):"]
    for i in sorted(FIXED):
        lines.append("#   %3d %s" % (i, FIXED[i][1]))
    lines.append("# Ramps, darkest first:")
    for first, count, name, _ in RAMPS:
        lines.append("#   %3d-%3d %s (%d shades)" % (first, first + count - 1, name, count))
    lines.append("# Single spare entries:")
    for i in sorted(SPARE):
        lines.append("#   %3d %s" % (i, SPARE[i][1]))
    lines.append("#")
    for i, (c, n) in enumerate(zip(entries, names)):
        lines.append("%3d %3d %3d\t%s" % (c[0], c[1], c[2], n))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_pal(path, entries):
    data = bytearray([0xFD, 0, 0, 0, 0, 0x00, 0x04])
    for r, g, b in entries:
        data += bytes([r // 4, g // 4, b // 4, 0])
    with open(path, "wb") as f:
        f.write(data)


def load_gpl(path):
    """Reads the 256 colours back from a GIMP palette (for the image generator)."""
    out = []
    with open(path) as f:
        for n, line in enumerate(f):
            s = line.strip()
            if n == 0 or not s or s.startswith("#") or s.startswith("Name:") or s.startswith("Columns:"):
                continue
            out.append(tuple(int(x) for x in s.split()[:3]))
    assert len(out) == 256
    return out


if __name__ == "__main__":
    e, n = build()
    write_gpl(os.path.join(ASSETS, "palette.gpl"), e, n)
    import sys
    if len(sys.argv) > 1:
        write_pal(sys.argv[1], e)
