#!/usr/bin/env python3
"""Draws every picture of the game into assets/images/*.png (indexed, in the game palette).

Usage: images.py [--mdt DIR] [--sheet DIR]
  --mdt DIR    also writes the .mdt files into DIR (the tool's `mdt` does the same from the PNGs)
  --sheet DIR  writes contact sheets into DIR: every image at 4x with its name, a 10x6 field of
               each ground tile, and every person on both grasses and both floors

The ground each picture is drawn on, for whoever lays out the maps:
  path01 (earth):  sign1 (waymarkers stand by the roads in every area)
  grass1 (meadow): tree1, tree2, sign2; grass3 and grass4 are grass1 with flowers/pebbles
  grass2 (wild):   tree3, tree4, rock1, rock2 (cave mouth), bush1 (its dark corners read as shadow
                   on the meadow)
  floor1 (boards): desk1, desk2, clerk1, barrel1, table1
  floor2 (flags):  table2
  black (the den): dragon, its head looking out of the dark over its gold
  whole cell:      bed1 (head, above) + bed2 (foot, below), shelf1, firepc, hedge1, hedge2, roof1,
                   wind01, door1, door2 (timber frames that sit in any wall), walls
  wall1 behind:    torch1; wind02 has wall01 behind it
Walls: wall1 and wall01 are wall faces (wall01 timber, wall1 stone, dark enough for the credits'
text, its joints kept quiet); wall2 and wall02 are the ways out of buildings (an open doorway with
daylight beyond, in a stone and in a timber wall), and nothing else uses them.
"""
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ASSETS = os.path.dirname(HERE)

from PIL import Image  # noqa: E402

from palette import load_gpl  # noqa: E402
from art import Canvas  # noqa: E402
import terrain  # noqa: E402
import objects  # noqa: E402
import people  # noqa: E402

# The files in the order the game loads them.
ORDER = [
    "black", "grass1", "grass2", "water1", "tree1", "tree2", "tree3", "tree4", "wall01", "wall02",
    "floor1", "path01", "floor2", "roof1", "wall1", "wall2", "door1", "door2", "firepc", "bush1",
    "wind01", "wind02", "bed1", "bed2", "desk1", "barrel1", "table1", "sign1", "torch1", "shelf1",
    "gold", "poti", "poti2", "poti3", "poison1", "clerk1", "desk2", "table2", "sign2", "rock1",
    "rock2", "grass3", "grass4", "hedge1", "hedge2", "man01", "man01m", "man02", "man03", "man04",
    "man05", "man05m", "man06", "man07", "dragon",
    "guyd1", "guyd2", "guyd1m", "guyd2m", "guyl1", "guyl2", "guyl1m", "guyl2m",
    "guyr1", "guyr2", "guyr1m", "guyr2m", "guyu1", "guyu2", "guyu1m", "guyu2m", "guy",
]


def build_all():
    img = {"black": Canvas(20, 20, 0)}
    for name in ["grass1", "grass2", "grass3", "grass4", "water1", "path01", "floor1", "floor2",
                 "roof1", "wall1", "wall2", "wall01", "wall02", "wind01", "wind02"]:
        img[name] = getattr(terrain, name)()
    img.update(objects.build())
    img.update(people.build())
    missing = [n for n in ORDER if n not in img]
    assert not missing, "not drawn: %s" % missing
    return img


MAP_PICTURES = set(ORDER[:31]) | set(ORDER[35:55])
MASKED = {"man01": "man01m", "man02": "man01m", "man03": "man01m", "man04": "man01m",
          "man05": "man05m", "man06": "man05m", "man07": "man05m"}


def check(img):
    """The rules the game's drawing puts on the pictures; a broken rule stops the build."""
    problems = []
    for n in MAP_PICTURES - {"gold"}:
        if (img[n].w, img[n].h) != (20, 20):
            problems.append("%s is %dx%d, not 20x20" % (n, img[n].w, img[n].h))
    if img["gold"].w > 20 or img["gold"].h > 20:
        problems.append("gold is larger than 20x20")
    for n in ("poti", "poti2", "poti3", "poison1"):
        if img[n].w > 18 or img[n].h > 10:
            problems.append("%s is larger than 18x10" % n)
    if any(v != 0 for v in img["black"].pixels()):
        problems.append("black has a colour other than 0")
    for n, m in MASKED.items():
        for y in range(20):
            for x in range(20):
                mv, pv = img[m].get(x, y), img[n].get(x, y)
                if mv not in (0, 255):
                    problems.append("%s (%d,%d) is %d, neither 0 nor 255" % (m, x, y, mv))
                elif mv == 255 and pv != 0:
                    problems.append("%s (%d,%d) shows outside its mask" % (n, x, y))
                elif mv == 0 and pv == 0:
                    problems.append("%s (%d,%d) is 0 on the figure" % (n, x, y))
    for d in "dlru":
        for k in "12":
            im, mask = img["guy%s%s" % (d, k)], img["guy%s%sm" % (d, k)]
            for y in range(16):
                for x in range(16):
                    if (mask.get(x, y) == 0) != (im.get(x, y) != 0):
                        problems.append("guy%s%s (%d,%d) disagrees with its mask" % (d, k, x, y))
    if (img["guy"].w, img["guy"].h) != (64, 64):
        problems.append("guy is not 64x64")
    if problems:
        sys.exit("images.py: " + "\n".join(problems))


def save_png(cv, path, pal):
    im = Image.new("P", (cv.w, cv.h))
    flat = []
    for rgb in pal:
        flat += list(rgb)
    im.putpalette(flat)
    im.putdata(cv.pixels())
    im.save(path, optimize=False)


def image_buffer(cv):
    return struct.pack("<HH", cv.w * 8, cv.h) + bytes(cv.pixels())


def mdt_bytes(name, cv):
    if name == "guy":
        data = b""
        for k in range(16):
            frame = Canvas(16, 16)
            ox, oy = (k % 4) * 16, (k // 4) * 16
            for y in range(16):
                for x in range(16):
                    frame.px[y][x] = cv.px[oy + y][ox + x]
            data += image_buffer(frame)
    else:
        data = image_buffer(cv)
    return bytes([0xFD, 0, 0, 0, 0]) + struct.pack("<H", len(data)) + data


def main(argv):
    pal = load_gpl(os.path.join(ASSETS, "palette.gpl"))
    img = build_all()
    check(img)
    outdir = os.path.join(ASSETS, "images")
    os.makedirs(outdir, exist_ok=True)
    for name in ORDER:
        save_png(img[name], os.path.join(outdir, name + ".png"), pal)
    if "--mdt" in argv:
        d = argv[argv.index("--mdt") + 1]
        for name in ORDER:
            with open(os.path.join(d, name + ".mdt"), "wb") as f:
                f.write(mdt_bytes(name, img[name]))
    if "--sheet" in argv:
        import sheet
        sheet.write_sheets(img, ORDER, pal, argv[argv.index("--sheet") + 1])


if __name__ == "__main__":
    main(sys.argv[1:])
