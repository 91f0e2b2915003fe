"""The people of the map, the clerk, the dragon and the player.

People come in two outlines, each shared through one mask: a figure in tunic and trousers
(man01..man04, mask man01m) and a figure in a long robe (man05..man07, mask man05m). A person
image is 0 wherever its mask is 255, and its mask is 0 on every pixel of the figure, outline
included. The player sheet is drawn for the transparent mode: 0 around the figure and never 0
on it (its outline is a near-black palette entry)."""
import terrain
import objects
from art import Canvas, c, shade, render_parts, parse_map, OUTLINE, WHITE_HI, EYE_RED, lighter

# Letters: h hair or headwear, s skin, e eye, B chin (beard or skin), c garment, C sleeve,
# b belt, a front panel (apron, or garment), k hand, p trousers, f boots.
TUNIC = parse_map("""
....................
........hhhh........
......hhhhhhhh......
......hhhhhhhh......
......hssssssh......
......sesssses......
......ssssssss......
.......BBssBB.......
........BBBB........
.....CccccccccC.....
....CCccccccccCC....
....CCccccccccCC....
....CCbbbbbbbbCC....
....CCaaaaaaaaCC....
....kkaaaaaaaakk....
......aaaaaaaa......
.......pp..pp.......
.......pp..pp.......
......fff..fff......
....................
""")

ROBE = parse_map("""
....................
........hhhh........
.......hhhhhh.......
......hhhhhhhh......
......hssssssh......
......hesssseh......
......hssssssh......
......hBBssBBh......
.....hhcBBBBchh.....
.....CccccccccC.....
....CCccccccccCC....
....CCccccccccCC....
....CCcbbbbbbcCC....
....kkccaaaacckk....
.....cccaaaaccc.....
.....cccaaaaccc.....
....ccccaaaacccc....
....ccccaaaacccc....
...cccccaaaaccccc...
....................
""")


def person(rows, colours):
    legend = {k: v for k, v in colours.items() if k != "helm"}
    legend.setdefault("C", (legend["c"][0], legend["c"][1] - 1))
    legend.setdefault("e", c("outline", 0))
    legend.setdefault("k", ("skin", 6))
    cv, figure = render_parts(rows, legend, outline=OUTLINE)
    if "helm" in colours:
        # A steel helm: a golden brow band and a nose guard over the face.
        for x in range(6, 14):
            if rows[3][x] == "h":
                cv.set(x, 3, c("gold", 8 if x < 10 else 6))
        cv.set(9, 4, c("water", 9))
        cv.set(10, 4, c("water", 6))
        cv.set(9, 5, c("water", 7))
        cv.set(10, 5, c("water", 5))
    mask = Canvas(cv.w, cv.h, 255)
    for (x, y) in figure:
        mask.set(x, y, 0)
        assert cv.get(x, y) != 0
    return cv, mask


SKIN = ("skin", 6)
PEOPLE = {
    # A hunter in green with a leather belt and brown hair.
    "man01": (TUNIC, {"h": ("hair", 2), "s": SKIN, "B": SKIN, "c": ("green", 4), "b": ("leather", 2),
                      "a": ("green", 4), "p": ("leather", 4), "f": ("leather", 1)}),
    # A baker: fair hair, blue shirt, white apron.
    "man02": (TUNIC, {"h": ("gold", 8), "s": SKIN, "B": SKIN, "c": ("blue", 4), "b": ("plaster", 7),
                      "a": ("plaster", 7), "p": ("stone", 4), "f": ("hair", 1)}),
    # An elder with a grey beard in a purple coat.
    "man03": (TUNIC, {"h": ("grey", 10), "s": ("skin", 5), "B": ("grey", 12), "c": ("purple", 4),
                      "b": ("gold", 7), "a": ("purple", 3), "p": ("stone", 3), "f": ("hair", 1)}),
    # A knight: steel helm, red surcoat over mail.
    "man04": (TUNIC, {"h": ("water", 8), "s": SKIN, "B": SKIN, "c": ("red", 4),
                      "C": ("grey", 9), "b": ("gold", 7), "a": ("red", 4), "k": ("grey", 10), "helm": True,
                      "p": ("grey", 6), "f": ("grey", 3)}),
    # A woman with red hair in a green dress with a white apron.
    "man05": (ROBE, {"h": ("roof", 7), "s": ("skin", 7), "B": ("skin", 7), "c": ("green", 4),
                     "b": ("leather", 3), "a": ("plaster", 7)}),
    # A wizard: white beard, blue robe, golden sash.
    "man06": (ROBE, {"h": ("blue", 3), "s": ("skin", 5), "B": ("grey", 14), "c": ("blue", 4),
                     "b": ("gold", 8), "a": ("blue", 5)}),
    # A hooded monk in a brown habit with a rope belt.
    "man07": (ROBE, {"h": ("leather", 3), "s": ("skin", 4), "B": ("skin", 4), "c": ("leather", 4),
                     "b": ("dirt", 8), "a": ("leather", 3)}),
}


def clerk1():
    # The shopkeeper behind his counter, hands resting on the top.
    cv = terrain.floor1()
    rows = parse_map("""
....................
........hhhh........
......hhhhhhhh......
......hhhhhhhh......
......hssssssh......
......sesssses......
......ssssssss......
.......BssssB.......
.....CcccaacccC.....
....CCcccaacccCC....
....CCcccaacccCC....
""")
    legend = {"h": ("hair", 1), "s": ("skin", 6), "e": c("outline", 0), "B": ("skin", 5),
              "c": ("red", 4), "C": ("red", 3), "a": ("plaster", 7)}
    fig, shape = render_parts(rows, legend, w=20, h=20, outline=OUTLINE)
    for (x, y) in shape:
        if y < 10:
            cv.set(x, y, fig.get(x, y))
    objects.counter(cv)
    for (x, y) in [(4, 10), (5, 10), (14, 10), (15, 10)]:
        cv.set(x, y, c("skin", 7 if x in (4, 14) else 5))
    for (x, y) in [(4, 11), (5, 11), (14, 11), (15, 11)]:
        cv.set(x, y, c("outline", 1))
    # A few coins on the counter.
    cv.set(9, 10, c("gold", 11))
    cv.set(10, 10, c("gold", 8))
    cv.set(10, 11, c("gold", 5))
    return cv


DRAGON = parse_map("""
....................
.h................h.
.hh..............hh.
..hh............hh..
...hgg........ggh...
....gggggggggggg....
...gggggggggggggg...
..ggWeeggggggeeWgg..
..gggggggggggggggg..
..gwggggggggggggwg..
...gggbbbbbbbbggg...
...ggbbbbbbbbbbgg...
....gbwbbbbbbwbg....
....gbbbbbbbbbbg....
....gtgtgttgtgtg....
.....gbbbbbbbbg.....
......gggggggg......
.......gggggg.......
....................
....................
""")


def dragon():
    # The dragon's head, as it looks out of the darkness of its den at the far end of the lair: a
    # head that fills a whole cell, horns, burning eyes, nostrils and teeth, resting on its gold,
    # the rest of the beast lying back in the dark. Drawn opaque on the den's black, which the blocking darkness round
    # it in the lair continues.
    cv = Canvas(20, 20, 0)
    # Under its chin the hoard it lies on: a heap of gold coins, and a bone or two.
    for y in range(14, 20):
        for x in range(20):
            d = ((x - 9.5) / 10.5) ** 2 + ((y - 21.5) / 5.0) ** 2
            if d <= 1.0:
                lit = 1.0 - d + (0.25 if (x * 3 + y * 5) % 7 == 0 else 0) - (0.3 if (x + 2 * y) % 5 == 0 else 0)
                cv.set(x, y, shade("gold", lit, x, y, 3, 11))
    for (x, y) in [(3, 18), (16, 18), (12, 19), (6, 19)]:
        cv.set(x, y, c("gold", 12))
    for (x, y) in [(1, 19), (2, 19), (17, 19), (18, 18)]:
        cv.set(x, y, c("grey", 13))
    legend = {"h": ("plaster", 8), "g": ("dragon", 8), "e": EYE_RED, "t": ("grey", 15, "flat"),
              "b": ("dragon", 12), "w": ("dragon", 3), "W": ("dragon", 5)}
    fig, shape = render_parts(DRAGON, legend, outline=c("dragon", 0))
    for (x, y) in shape:
        cv.set(x, y, fig.get(x, y))
    # Scales on the brow and cheeks, and the glow of the eyes.
    for (x, y) in shape:
        if DRAGON[y][x] == "g" and (x + 2 * y) % 5 == 0:
            cv.set(x, y, c("dragon", 5))
    for (x, y) in [(5, 7), (14, 7)]:
        cv.set(x, y, c("fire", 9))
    return cv

# The player, 16x16. Letters as for the people, plus r the red cape and w the sword.
P_DOWN = """
................
.....hhhhhh.....
....hhhhhhhh....
....hhhhhhhh....
....hssssssh....
....sesssses....
.....ssssss.....
...CCccccccCC...
...CCccccccCC...
...CCbbbbbbCC...
...kkccccccwk...
.....ccccccw....
"""

P_UP = """
................
.....hhhhhh.....
....hhhhhhhh....
....hhhhhhhh....
....hhhhhhhh....
....hhhhhhhh....
.....hhhhhh.....
...CCrrrrrrCC...
...CCrrrrrrCC...
...CCrrrrrrCC...
...kkrrrrrrkk...
.....rrrrrr.....
"""

P_RIGHT = """
................
.....hhhhh......
....hhhhhhh.....
....hhhhhhhh....
....hhhhssss....
....hhhsssess...
.....hhssss.....
.....rrCcccc....
....rrrCcccc....
....rrrCbbbb....
....rrrkcccc....
.....rrccccw....
"""

# Legs by frame (rows 12-14): standing, left foot forward, passing, right foot forward.
LEGS_FRONT = [
    [".....pp..pp.....", ".....pp..pp.....", "....fff..fff...."],
    [".....pp..pp.....", ".....pp..fff....", "....fff........."],
    [".....pp..pp.....", ".....pp..pp.....", "....fff..fff...."],
    [".....pp..pp.....", "....fff..pp.....", ".........fff...."],
]
LEGS_SIDE = [
    ["......qppp......", "......qppp......", "......gfff......"],
    [".....qq..pp.....", "....qq....pp....", "...gg......ff..."],
    ["......qppp......", "......qpp.......", ".....gff........"],
    [".....pp..qq.....", "....pp....qq....", "...ff......gg..."],
]

PLAYER = {"h": ("roof", 5), "s": ("skin", 6), "e": c("outline", 0), "c": ("blue", 4),
          "C": ("blue", 3), "b": ("leather", 3), "k": ("skin", 6), "p": ("leather", 5),
          "f": ("leather", 1), "r": ("red", 4), "w": ("grey", 12), "q": ("leather", 3),
          "g": ("hair", 0)}


def swing_arms(rows, forward_left):
    """Arm swing of a step seen from the front or back: one hand a pixel higher, the other lower."""
    rows = [list(r) for r in rows]
    hand = [(x, y) for y, r in enumerate(rows) for x, ch in enumerate(r) if ch == "k"]
    for (x, y) in hand:
        up = (x < 8) != forward_left
        # The hand swung back is foreshortened: the arm ends a pixel higher.
        rows[y][x] = "." if up else "C"
    for (x, y) in hand:
        up = (x < 8) != forward_left
        ny = y - 1 if up else y + 1
        rows[ny][x] = "k"
    return ["".join(r) for r in rows]


def player_frame(top, legs, mirror=False, bob=0, swing=None):
    rows = [r.replace(" ", ".").ljust(16, ".")[:16] for r in top.strip("\n").split("\n")]
    if swing is not None:
        rows = swing_arms(rows + ["................"], swing)[:len(rows) + 1]
        extra = rows.pop()
        legs = [_merge(extra, legs[0])] + legs[1:]
    rows = rows + legs + ["................"]
    if bob:
        rows = rows[bob:] + ["................"] * bob
    if mirror:
        rows = [r[::-1] for r in rows]
    cv, figure = render_parts(rows, PLAYER, outline=c("outline", 0))
    for (x, y) in figure:
        assert cv.get(x, y) != 0
    return cv, figure


def _merge(a, b):
    return "".join(x if x != "." else y for x, y in zip(a, b))


def player_sheet():
    sheet = Canvas(64, 64, 0)
    frames = {}
    for facing in range(4):
        for k in range(4):
            bob = 1 if k in (1, 3) and facing in (0, 2) else 0
            swing = None if k % 2 == 0 else (k == 1)
            if facing == 0:
                cv, fig = player_frame(P_DOWN, LEGS_FRONT[k], swing=swing)
            elif facing == 2:
                cv, fig = player_frame(P_UP, LEGS_FRONT[k], swing=swing)
            else:
                cv, fig = player_frame(P_RIGHT, LEGS_SIDE[k], mirror=(facing == 3))
            frames[(facing, k)] = (cv, fig)
            sheet.paste(cv, k * 16, facing * 16)
    return sheet, frames


def build():
    out = {}
    for name, (rows, colours) in PEOPLE.items():
        img, mask = person(rows, colours)
        out[name] = img
        if name == "man01":
            out["man01m"] = mask
        if name == "man05":
            out["man05m"] = mask
    out["clerk1"] = clerk1()
    out["dragon"] = dragon()
    sheet, frames = player_sheet()
    out["guy"] = sheet
    # The single images: frame 1 standing, frame 2 mid-step, each with its mask.
    for letter, facing in (("d", 0), ("r", 1), ("u", 2), ("l", 3)):
        for n, k in ((1, 0), (2, 1)):
            cv, fig = frames[(facing, k)]
            mask = Canvas(16, 16, 255)
            for (x, y) in fig:
                mask.set(x, y, 0)
            out["guy%s%d" % (letter, n)] = cv
            out["guy%s%dm" % (letter, n)] = mask
    return out
