"""Contact sheets for looking at the art: every picture at 4x with its name, fields of the
ground tiles to show their seams, the people on both grasses and both floors, and a small
village scene drawn the way the map view draws (people through their masks, the player
transparent)."""
import os

from PIL import Image

from art import Canvas
from font import parse

GROUND = ["grass1", "grass2", "grass3", "grass4", "water1", "path01", "floor1", "floor2",
          "roof1", "wall1", "wall2", "wall01", "wall02", "hedge1", "hedge2", "desk2"]
PEOPLE = [("man01", "man01m"), ("man02", "man01m"), ("man03", "man01m"), ("man04", "man01m"),
          ("man05", "man05m"), ("man06", "man05m"), ("man07", "man05m")]

_FONT = None


def text(cv, s, x, y, col, scale=1):
    global _FONT
    if _FONT is None:
        _FONT = parse(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                   "font.txt"))
    top = y // scale
    for i, ch in enumerate(s):
        rows = _FONT.get(ord(ch))
        if not rows:
            continue
        for r in range(8):
            for k in range(6):
                if rows[r][k]:
                    for dy in range(scale):
                        for dx in range(scale):
                            cv.set(x + 6 * scale * i + k * scale + dx, (top + r + 1) * scale + dy, col)


def blit(dst, src, x, y, scale=1, mode="opaque"):
    for sy in range(src.h):
        for sx in range(src.w):
            p = src.px[sy][sx]
            for dy in range(scale):
                for dx in range(scale):
                    X, Y = x + sx * scale + dx, y + sy * scale + dy
                    if not (0 <= X < dst.w and 0 <= Y < dst.h):
                        continue
                    s = dst.px[Y][X]
                    if mode == "opaque":
                        dst.px[Y][X] = p
                    elif mode == "and":
                        dst.px[Y][X] = s & p
                    elif mode == "or":
                        dst.px[Y][X] = s | p
                    elif mode == "transparent" and p != 0:
                        dst.px[Y][X] = p


def person(dst, img, name, mask, background, x, y, scale=1):
    blit(dst, img[background], x, y, scale)
    blit(dst, img[mask], x, y, scale, "and")
    blit(dst, img[name], x, y, scale, "or")


def frame(img, k):
    sheet = img["guy"]
    f = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            f.px[y][x] = sheet.px[(k // 4) * 16 + y][(k % 4) * 16 + x]
    return f


def save(cv, path, pal, scale=1):
    im = Image.new("P", (cv.w, cv.h))
    flat = []
    for rgb in pal:
        flat += list(rgb)
    im.putpalette(flat)
    im.putdata(cv.pixels())
    im = im.convert("RGB")
    if scale != 1:
        im = im.resize((cv.w * scale, cv.h * scale), Image.NEAREST)
    im.save(path)


def write_sheets(img, order, pal, outdir):
    os.makedirs(outdir, exist_ok=True)
    # 1: every picture at 4x with its name, on a mid grey so black pictures show.
    cols = 8
    cell_w, cell_h = 4 * 20 + 16, 4 * 20 + 16
    singles = [n for n in order if n != "guy"]
    rows = (len(singles) + cols - 1) // cols
    cv = Canvas(cols * cell_w, rows * cell_h + 4 * 64 + 24, 245)
    for i, n in enumerate(singles):
        x, y = (i % cols) * cell_w + 4, (i // cols) * cell_h + 2
        text(cv, n, x, y - 1, 15)
        blit(cv, img[n], x, y + 10, 4)
    y0 = rows * cell_h + 4
    text(cv, "guy", 4, y0 - 1, 15)
    blit(cv, img["guy"], 4, y0 + 12, 4)
    save(cv, os.path.join(outdir, "images.png"), pal)

    # 2: a 10x6 field of each ground tile.
    fw, fh = 200, 120
    cols = 4
    rows = (len(GROUND) + cols - 1) // cols
    cv = Canvas(cols * (fw + 8), rows * (fh + 14), 245)
    for i, n in enumerate(GROUND):
        x, y = (i % cols) * (fw + 8), (i // cols) * (fh + 14)
        text(cv, n, x + 2, y, 15)
        for r in range(6):
            for k in range(10):
                blit(cv, img[n], x + k * 20, y + 12 + r * 20)
    save(cv, os.path.join(outdir, "fields.png"), pal, 2)

    # 3: every person on both grasses and both floors, then the player sheet on each ground.
    grounds = ["grass1", "grass2", "floor1", "floor2"]
    cv = Canvas(10 * 20 + 30, 5 * 20 + 10, 245)
    for gi, g in enumerate(grounds):
        for k in range(10):
            blit(cv, img[g], 30 + k * 20, 5 + gi * 25)
        for pi, (n, m) in enumerate(PEOPLE):
            person(cv, img, n, m, g, 30 + pi * 20, 5 + gi * 25)
        blit(cv, img["clerk1"], 30 + 7 * 20, 5 + gi * 25)
        blit(cv, img["dragon"], 30 + 8 * 20, 5 + gi * 25)
        blit(cv, frame(img, 0), 30 + 9 * 20, 5 + gi * 25, 1, "transparent")
    save(cv, os.path.join(outdir, "people.png"), pal, 4)

    cv = Canvas(16 * 20 + 8, 4 * 20 + 8, 245)
    for gi, g in enumerate(grounds):
        for k in range(16):
            blit(cv, img[g], 4 + k * 20, 4 + gi * 20)
            blit(cv, frame(img, k), 4 + k * 20, 4 + gi * 20, 1, "transparent")
    save(cv, os.path.join(outdir, "player.png"), pal, 4)

    # 4: a village view of 16x10 tiles as the map view would show it.
    scene = [
        "ttgRRRRRRgggg3TT",
        "tggRRRRRRggbg4gT",
        "gggVWVWVVgggsggg",
        "gg3[[D[[dpppppgg",
        "ggppAgggg1ggBpgw",
        "hhppgggggggCgpww",
        "HHpp2222b22222ww",
        "22-22.2E222rr22w",
        "2.2G22-2222F22ww",
        "22-.2b22222r2www",
    ]
    legend = {"g": "grass1", "2": "grass2", "3": "grass3", "4": "grass4", "t": "tree1",
              "T": "tree2", "-": "tree3", ".": "tree4", "b": "bush1", "R": "roof1",
              "[": "wall01", "V": "wall02", "W": "wind01", "D": "door1", "d": "door2", "p": "path01",
              "w": "water1", "r": "rock1", "s": "sign1", "h": "hedge1", "H": "hedge2"}
    folk = {"A": ("man01", "man01m"), "B": ("man02", "man01m"), "C": ("man05", "man05m"),
            "1": ("man03", "man01m"), "E": ("man04", "man01m"), "F": ("man06", "man05m"),
            "G": ("man07", "man05m")}
    cv = Canvas(320, 200, 0)
    for r, line in enumerate(scene):
        for k, ch in enumerate(line):
            if ch in folk:
                g = "grass2" if r >= 6 else "grass1"
                person(cv, img, folk[ch][0], folk[ch][1], g, k * 20, r * 20)
            else:
                blit(cv, img[legend[ch]], k * 20, r * 20)
    blit(cv, frame(img, 4), 160, 100, 1, "transparent")
    save(cv, os.path.join(outdir, "village.png"), pal, 3)

    # 5: a room: stone walls, floors and furniture, the clerk at his counter.
    room = [
        "2222222222222222",
        "1111x11111111x11",
        "aFB...S.C...t..d",
        "a.b.........t..d",
        "....ooooKoo.....",
        "................",
        "ffTTff.....ffff.",
        "fMfffN..G..fPfff",
        "ffTTff.....ffff.",
        "2222222ee2222222",
    ]
    legend = {"2": "wall2", "1": "wall1", "F": "firepc", "S": "shelf1", "W": "wind01",
              "a": "barrel1", "B": "bed1", "b": "bed2", "C": "desk1", "t": "table1",
              "d": "barrel1", "T": "table2", "o": "desk2", "K": "clerk1", ".": "floor1",
              "f": "floor2", "e": "floor2", "x": "torch1"}
    folk = {"M": ("man05", "man05m", "floor2"), "N": ("man02", "man01m", "floor2"),
            "G": ("man03", "man01m", "floor1"), "P": ("man07", "man05m", "floor2")}
    cv = Canvas(320, 200, 0)
    for r, line in enumerate(room):
        for k, ch in enumerate(line):
            if ch in folk:
                person(cv, img, folk[ch][0], folk[ch][1], folk[ch][2], k * 20, r * 20)
            else:
                blit(cv, img[legend[ch]], k * 20, r * 20)
    blit(cv, frame(img, 8), 100, 120, 1, "transparent")
    save(cv, os.path.join(outdir, "room.png"), pal, 3)
