#!/usr/bin/env python3
"""worldgen.py - builds the ASCII-art maps of the realm (assets/maps/*.txt) from the layout below.

Every map is 50 columns by 30 rows, written with the characters of assets/maps/legend.txt.
The outdoor areas are grown from a seeded scatter of trees, bushes, rocks and water, then the roads,
villages and people are laid on top; the interiors are built room by room on the grid of their
outdoor area, each room under the building whose door leads into it.

Run it from anywhere; it rewrites assets/maps/map01.txt .. map19.txt and mapin*.txt and checks that
every edge, door, person and sign can be reached. `make assets` then turns the text into data/*.map.
"""

import os
import random
import sys
from collections import deque

W, H = 50, 30
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# Which outdoor area lies beyond each edge (direction: 'up', 'down', 'left', 'right').
NEIGHBOURS = {
    1: {'down': 4, 'left': 2}, 2: {'down': 5, 'left': 3, 'right': 1}, 3: {'down': 6, 'right': 2},
    4: {'up': 1, 'down': 7, 'left': 5}, 5: {'up': 2, 'down': 8, 'left': 6, 'right': 4},
    6: {'up': 3, 'down': 9, 'right': 5}, 7: {'up': 4, 'left': 8}, 8: {'up': 5, 'left': 9, 'right': 7},
    9: {'up': 6, 'left': 10, 'right': 8}, 10: {'left': 11, 'right': 9},
    11: {'up': 15, 'down': 14, 'left': 12, 'right': 10}, 12: {'left': 13, 'right': 11},
    13: {'right': 12}, 14: {'up': 11}, 15: {'up': 16, 'down': 11}, 16: {'up': 17, 'down': 15},
    17: {'up': 18, 'down': 16}, 18: {'down': 17},
}

# Where each shared edge opens: rows for left-right neighbours, columns for up-down neighbours.
# Keyed by (the area on the left or above, the area on the right or below).
OPENINGS = {
    (2, 1): 16, (3, 2): 16, (5, 4): 14, (6, 5): 13, (8, 7): 18, (9, 8): 13, (10, 9): 15,
    (11, 10): 15, (12, 11): 11, (13, 12): 20,
    (1, 4): 30, (2, 5): 24, (3, 6): 14, (4, 7): 36, (5, 8): 30, (6, 9): 10, (11, 14): 24,
    (15, 11): 30, (16, 15): 20, (17, 16): 28, (18, 17): 24,
}


def opening(area, direction):
    """The first row or column (of three) where an area's edge opens, or None."""
    other = NEIGHBOURS[area].get(direction)
    if other is None:
        return None
    key = (other, area) if direction in ('left', 'up') else (area, other)
    return OPENINGS[key]


class Map:
    def __init__(self, fill):
        self.g = [[fill] * W for _ in range(H)]
        self.fixed = set()  # cells the scatter must leave alone

    def get(self, x, y):
        return self.g[y - 1][x - 1]

    def set(self, x, y, ch, fix=True):
        if 1 <= x <= W and 1 <= y <= H:
            self.g[y - 1][x - 1] = ch
            if fix:
                self.fixed.add((x, y))

    def rect(self, x0, y0, x1, y1, ch, fix=True):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.set(x, y, ch, fix)

    def text(self):
        return '\n'.join(''.join(row) for row in self.g) + '\n'


# Walkable characters (the catalogue's rule, through the legend).
WALKABLE = set(',."`=r&Dd:\'^xX')
PEOPLE = set('1234567' '89aefgi' 'jlmpquv' 'GIJLPZ')
SIGNS = set('Ss')
COUNTERS = set('cC')
TREES = 'TtyY'


# ----------------------------------------------------------------------------------------------
# Outdoor pieces


def trees_of(area):
    """The heartland grows broadleaf trees, the wilds dark firs."""
    return 'TTt' if area <= 9 else 'yYY'


def edge_pattern(first, second, length):
    """Which cells along the edge shared by two areas are wooded. Both areas draw the same
    pattern, so wherever one side of the edge is open the other is too, and the player who
    crosses there arrives on open ground; copses of one to four trees break the line."""
    rnd = random.Random(first * 1000 + second)
    wooded = [False] * (length + 1)
    i = 1
    while i <= length:
        if rnd.random() < 0.3:
            run = rnd.randint(1, 4)
            for k in range(i, min(length, i + run - 1) + 1):
                wooded[k] = True
            i += run + 1
        else:
            i += 1
    return wooded


def border(m, area, ground):
    """The rim of an area two cells deep: thick forest (or rock in the mountains) where the realm
    ends, and where a neighbour lies, open country broken by the copses both areas share, with the
    road's three cells always clear."""
    rnd = random.Random(area * 7919)
    trees = trees_of(area) if area < 15 else 'yYRR'
    patterns = {}
    for direction in ('up', 'down', 'left', 'right'):
        other = NEIGHBOURS[area].get(direction)
        if other is not None:
            key = (other, area) if direction in ('left', 'up') else (area, other)
            patterns[direction] = edge_pattern(key[0], key[1], W if direction in ('up', 'down') else H)
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            sides = [d for d, hit in (('left', x <= 2), ('right', x >= W - 1), ('up', y <= 2),
                                      ('down', y >= H - 1)) if hit]
            if not sides:
                continue
            wooded = True
            if len(sides) == 1 and sides[0] in patterns:
                along = y if sides[0] in ('left', 'right') else x
                wooded = patterns[sides[0]][along]
            m.set(x, y, rnd.choice(trees) if wooded else ground, fix=False)
    for direction in ('up', 'down', 'left', 'right'):
        at = opening(area, direction)
        if at is None:
            continue
        for i in range(3):
            if direction == 'up':
                m.rect(at + i, 1, at + i, 3, ground)
            elif direction == 'down':
                m.rect(at + i, H - 2, at + i, H, ground)
            elif direction == 'left':
                m.rect(1, at + i, 3, at + i, ground)
            else:
                m.rect(W - 2, at + i, W, at + i, ground)


def road(m, points, ch='=', width=1):
    """A road through the points, each leg straight across then straight down."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for w in range(width):
                m.set(x, y0 + w, ch)
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for w in range(width):
                m.set(x1 + w, y, ch)


def roads_to_hub(m, area, hub, ch='='):
    """Roads from every opening of the area to its hub cell."""
    hx, hy = hub
    for direction in ('up', 'down', 'left', 'right'):
        at = opening(area, direction)
        if at is None:
            continue
        mid = at + 1
        if direction == 'up':
            road(m, [(mid, 1), (mid, hy), (hx, hy)], ch)
        elif direction == 'down':
            road(m, [(mid, H), (mid, hy), (hx, hy)], ch)
        elif direction == 'left':
            road(m, [(1, mid), (hx, mid), (hx, hy)], ch)
        else:
            road(m, [(W, mid), (hx, mid), (hx, hy)], ch)


def scatter(m, seed, counts, ground, keep_clear=(), trees=TREES):
    """Clumps of trees, bushes, rocks and pools on cells nothing else has claimed."""
    rnd = random.Random(seed)
    clear = set()
    for (x0, y0, x1, y1) in keep_clear:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                clear.add((x, y))

    def free(x, y):
        return 3 <= x <= W - 2 and 3 <= y <= H - 2 and (x, y) not in m.fixed and (x, y) not in clear

    for kind, n in counts.items():
        for _ in range(n):
            cx, cy = rnd.randint(3, W - 2), rnd.randint(3, H - 2)
            if kind == 'forest':
                for _ in range(rnd.randint(6, 18)):
                    x, y = cx + rnd.randint(-3, 3), cy + rnd.randint(-2, 2)
                    if free(x, y):
                        m.set(x, y, rnd.choice(trees), fix=False)
            elif kind == 'pool':
                rw, rh = rnd.randint(1, 3), rnd.randint(1, 2)
                for y in range(cy - rh, cy + rh + 1):
                    for x in range(cx - rw, cx + rw + 1):
                        if free(x, y) and abs(x - cx) / (rw + 0.5) + abs(y - cy) / (rh + 0.5) <= 1.2:
                            m.set(x, y, '~', fix=False)
            elif kind == 'rocks':
                for _ in range(rnd.randint(2, 6)):
                    x, y = cx + rnd.randint(-2, 2), cy + rnd.randint(-1, 1)
                    if free(x, y):
                        m.set(x, y, 'R', fix=False)
            elif kind == 'bush':
                # The bush is drawn on wild grass; the meadows get a small tree in its place.
                if free(cx, cy):
                    m.set(cx, cy, '*' if ground == '.' else 't', fix=False)
            elif kind == 'tree':
                if free(cx, cy):
                    m.set(cx, cy, rnd.choice(trees), fix=False)
            elif kind == 'meadow':
                for _ in range(rnd.randint(6, 14)):
                    x, y = cx + rnd.randint(-3, 3), cy + rnd.randint(-2, 2)
                    if free(x, y) and m.get(x, y) == ground:
                        m.set(x, y, rnd.choice('"`'), fix=False)


def building(m, x0, width, roof_top, door_y, door_x, door='D', windows=True):
    """A house: roof rows from roof_top to door_y - 2, a wall with windows, and the front wall
    with its door at (door_x, door_y). The player walks under the roof's eaves."""
    x1 = x0 + width - 1
    m.rect(x0, roof_top, x1, door_y - 2, '^')
    for x in range(x0, x1 + 1):
        m.set(x, door_y - 1, 'O' if windows and (x - x0) % 2 == 1 and x != door_x else 'H')
        m.set(x, door_y, 'M')
    m.set(door_x, door_y, door)
    m.set(door_x, door_y + 1, '=')


def person(m, x, y, ch, ground=None):
    # People outdoors are drawn on grass: a person on a road would stand in a square of grass.
    assert m.get(x, y) not in '=~', (x, y, ch)
    m.set(x, y, ch)


def fence(m, x0, y0, x1, y1, ch='%'):
    for x in range(x0, x1 + 1):
        m.set(x, y0, ch)
        m.set(x, y1, ch)
    for y in range(y0, y1 + 1):
        m.set(x0, y, ch)
        m.set(x1, y, ch)


# ----------------------------------------------------------------------------------------------
# Interior pieces


def room(m, x0, x1, top, door_x, door_y, wall='W', floor=':', furniture=()):
    """A room laid over the building whose door is at (door_x, door_y) outdoors: entering puts the
    player at (door_x, door_y - 2), and the way out is the cell just below, in the bottom wall."""
    bottom = door_y - 1
    assert top < door_y - 2, (x0, top, door_y)
    m.rect(x0, top, x1, bottom, wall)
    m.rect(x0 + 1, top + 1, x1 - 1, bottom - 1, floor)
    for x in range(x0, x1 + 1):
        m.set(x, bottom, 'w')
    m.set(door_x, bottom, 'x')
    for (x, y, ch) in furniture:
        # Each picture is drawn over one floor; keep it on the floor it was drawn for.
        on_boards = ch in '1234567G' or ch in 'UkKCcn'
        on_flags = ch in '89aefgiP' or ch in 'NZ'
        assert not (on_boards and floor != ':') and not (on_flags and floor != "'"), (x, y, ch, floor)
        m.set(x, y, ch)


# ----------------------------------------------------------------------------------------------
# The areas. Each builder returns (outdoor map, interior map or None).

GROUND = {a: (',' if a <= 9 else '.') for a in range(1, 19)}


def fade_roads(m, area):
    """In the wilds the roads are old trails: trodden earth near the edges, then patches of it
    through the wild grass, so a traveller meets the beasts of the fen on the way."""
    rnd = random.Random(area * 313)
    for y in range(5, H - 3):
        for x in range(5, W - 3):
            if m.get(x, y) == '=' and rnd.random() < 0.7:
                m.set(x, y, '.')


def outdoor(area, hub, scatter_counts, keep_clear=(), seed=None):
    g = GROUND[area]
    m = Map(g)
    border(m, area, g)
    roads_to_hub(m, area, hub)

    def grow():
        scatter(m, seed or area * 101, scatter_counts, g, keep_clear, trees_of(area))
        if 11 <= area <= 17:
            fade_roads(m, area)
    return m, grow


def area1():
    m, grow = outdoor(1, (31, 13), {'forest': 4, 'bush': 10, 'tree': 10, 'meadow': 4},
                      keep_clear=[(20, 4, 50, 22)])
    # The warrior's house and the herbalist's shop share the big house in the top right corner.
    building(m, 42, 9, 3, 7, 49)
    road(m, [(49, 8), (49, 10), (31, 10), (31, 13)])
    # The village square.
    m.rect(26, 15, 36, 19, '=')
    building(m, 22, 6, 9, 13, 24)
    road(m, [(24, 14), (24, 15), (26, 15)])
    building(m, 36, 6, 16, 21, 38, door='d')
    road(m, [(38, 22), (38, 23), (33, 23), (33, 19)])
    m.set(37, 13, 's')                       # sign1: the square
    m.set(7, 16, 'S')                        # sign6: the west road (faced from column 7)
    m.set(8, 16, 'T'); m.set(6, 16, 'T')
    m.set(47, 9, 'S')                        # sign5: the east end, by the house
    m.set(46, 9, 'T'); m.set(48, 9, 'T')
    person(m, 29, 20, 'j')                   # 83 npc30
    person(m, 25, 16, 'l')                   # 84 npc33
    person(m, 19, 13, 'q')                   # 87 npc45
    fence(m, 8, 20, 18, 26)
    m.rect(9, 21, 17, 25, '"')
    m.set(13, 20, ',')
    grow()
    i = Map('+')
    # The first room: home and the potion shop. A new game starts at (49, 5).
    room(i, 38, 50, 1, 49, 7, wall='M', furniture=[
        (41, 2, 'C'), (42, 2, 'k'), (43, 2, 'k'), (40, 3, 'c'), (41, 3, 'c'), (42, 3, 'c'), (43, 3, 'c'),
        (39, 1, '|'), (44, 1, '!'), (47, 1, 'O'), (48, 2, 'B'), (48, 3, 'b'), (39, 5, 'U'),
        (45, 4, '7'),                        # 74 npc16
        (46, 2, 'n'),
    ])
    room(i, 20, 29, 6, 24, 13, furniture=[   # the elder's house
        (21, 7, '|'), (23, 6, '!'), (27, 7, 'F'), (26, 9, '5'), (21, 9, 'K'), (28, 10, 'B'), (28, 11, 'b'),
        (22, 11, '6'),                       # 73 npc14
    ])
    room(i, 34, 43, 14, 38, 21, floor="'", furniture=[  # the weaver's house
        (35, 15, '|'), (37, 14, '!'), (41, 15, 'F'), (36, 17, '8'), (40, 18, '9'), (42, 16, 'N'),
        (35, 18, '|'),
    ])                                       # 72 npc12 at (26, 9); 75 npc18; 76 npc05
    return m, i


def area2():
    m, grow = outdoor(2, (25, 16), {'forest': 5, 'bush': 8, 'tree': 12, 'meadow': 3},
                      keep_clear=[(10, 5, 42, 24)])
    m.rect(20, 13, 32, 18, '=')
    building(m, 12, 8, 6, 11, 16)            # the smithy
    road(m, [(16, 12), (16, 13), (20, 13)])
    building(m, 33, 7, 6, 11, 36, door='d')
    road(m, [(36, 12), (36, 13), (32, 13)])
    m.set(19, 12, 's')                       # sign2: by the smithy
    m.set(28, 20, 'S')                       # sign7: the road south
    person(m, 21, 19, 'm')                   # 85 npc36
    person(m, 33, 15, 'p')                   # 86 npc41
    person(m, 34, 19, 'u')                   # 88 npc50
    person(m, 8, 14, 'v')                    # 89 npc55
    fence(m, 36, 21, 45, 26, '$')
    m.rect(37, 22, 44, 25, '`')
    m.set(40, 21, ',')
    grow()
    i = Map('+')
    room(i, 10, 21, 4, 16, 11, furniture=[   # the smithy: weapons over the counter
        (13, 5, 'C'), (12, 5, 'k'), (12, 6, 'c'), (13, 6, 'c'), (14, 6, 'c'), (11, 4, '!'),
        (15, 4, '|'), (19, 5, 'F'), (20, 8, 'U'), (19, 8, 'U'),
        (17, 7, '1'),                        # 68 npc04
        (11, 9, '4'),                        # 71 npc10
        (15, 8, '5'),                        # 72 npc13
    ])
    room(i, 31, 41, 3, 36, 11, floor="'", furniture=[
        (32, 4, '|'), (35, 3, '!'), (40, 4, 'B'), (40, 5, 'b'), (33, 7, 'N'),
        (38, 6, 'a'),                        # 77 npc21
        (34, 9, 'f'),                        # 79 npc24
    ])
    return m, i


def area3():
    m, grow = outdoor(3, (22, 17), {'forest': 6, 'bush': 10, 'tree': 14, 'meadow': 6},
                      keep_clear=[(12, 8, 40, 24)])
    building(m, 14, 7, 8, 12, 17)            # the farmhouse
    road(m, [(17, 13), (17, 17)])
    fence(m, 25, 8, 40, 14)                  # fields
    m.rect(26, 9, 39, 13, '`')
    m.set(32, 14, ',')
    fence(m, 26, 20, 38, 25, '$')
    m.rect(27, 21, 37, 24, '"')
    m.set(30, 20, ',')
    person(m, 30, 16, 'l')                   # 84 npc34
    person(m, 24, 19, 'm')                   # 85 npc37
    person(m, 33, 11, 'q')                   # 87 npc46
    person(m, 12, 19, 'v')                   # 89 npc56
    grow()
    i = Map('+')
    room(i, 11, 23, 5, 17, 12, floor="'", furniture=[
        (12, 6, '|'), (14, 5, '!'), (22, 6, 'F'), (21, 9, 'B'), (21, 10, 'b'), (13, 9, 'N'),
        (15, 7, 'a'),                        # 77 npc22
        (19, 7, 'e'),                        # 78 npc23
        (13, 10, 'i'),                       # 81 npc28
    ])
    return m, i


def area4():
    m, grow = outdoor(4, (28, 15), {'forest': 5, 'bush': 8, 'tree': 10, 'meadow': 4},
                      keep_clear=[(14, 5, 44, 24)])
    m.rect(24, 13, 33, 17, '=')
    building(m, 17, 9, 6, 11, 21)            # the armourer's hall
    road(m, [(21, 12), (21, 13), (24, 13)])
    building(m, 40, 6, 20, 24, 42, door='d')
    road(m, [(42, 25), (42, 26), (38, 26)])
    m.set(27, 12, 's')                       # sign3
    person(m, 25, 18, 'j')                   # 83 npc31
    person(m, 34, 12, 'm')                   # 85 npc38
    person(m, 40, 12, 'p')                   # 86 npc42
    grow()
    i = Map('+')
    room(i, 15, 27, 4, 21, 11, furniture=[
        (24, 5, 'C'), (23, 5, 'k'), (23, 6, 'c'), (24, 6, 'c'), (25, 6, 'c'), (16, 4, '!'),
        (18, 4, '|'), (26, 4, '|'), (16, 8, 'U'), (17, 8, 'U'),
        (19, 6, '2'),                        # 69 npc07
    ])
    room(i, 38, 47, 17, 42, 24, floor="'", furniture=[
        (39, 18, '|'), (41, 17, '!'), (46, 18, 'B'), (46, 19, 'b'), (40, 21, 'N'),
        (43, 19, 'g'),                       # 80 npc26
        (45, 21, 'i'),                       # 81 npc29
    ])
    return m, i


def area5():
    m, grow = outdoor(5, (24, 15), {'forest': 7, 'bush': 10, 'tree': 14, 'meadow': 6, 'pool': 2},
                      keep_clear=[(18, 10, 32, 20)])
    m.rect(21, 12, 28, 18, '=')
    m.rect(23, 14, 26, 16, '~')              # the well-pond at the crossroads
    person(m, 29, 12, 'u')                   # 88 npc51
    grow()
    return m, None


def area6():
    m, grow = outdoor(6, (24, 14), {'forest': 5, 'bush': 8, 'tree': 10, 'meadow': 3},
                      keep_clear=[(8, 4, 42, 26)])
    # Greywater: the lake and the mage's tower on its shore.
    for y in range(17, 27):
        for x in range(26, 46):
            if ((x - 36) / 10.0) ** 2 + ((y - 22) / 4.5) ** 2 <= 1.0:
                m.set(x, y, '~')
    building(m, 31, 3, 3, 11, 32, door='d')  # the tower: narrow, its roof rising high
    road(m, [(32, 12), (32, 14), (24, 14)])
    building(m, 17, 7, 7, 11, 20)
    road(m, [(20, 12), (20, 14)])
    m.rect(17, 14, 24, 15, '=')
    person(m, 20, 17, 'm')                   # 85 npc39
    person(m, 26, 12, 'p')                   # 86 npc43
    person(m, 12, 15, 'q')                   # 87 npc47
    grow()
    i = Map('+')
    room(i, 27, 37, 2, 32, 11, wall='M', furniture=[
        (28, 3, '|'), (29, 3, '|'), (32, 2, '!'), (36, 3, 'F'), (30, 6, 'K'),
        (32, 5, 'G'),                        # 94: the fire-mage, the Ring of Fire
        (35, 8, '3'),                        # 70 npc09
    ])
    room(i, 14, 24, 2, 20, 11, floor="'", furniture=[
        (15, 3, '|'), (17, 2, '!'), (23, 3, 'B'), (23, 4, 'b'), (16, 7, 'N'),
        (18, 5, '8'),                        # 75 npc19
        (21, 8, '9'),                        # 76 npc20
    ])
    return m, i


def area7():
    m, grow = outdoor(7, (30, 16), {'forest': 4, 'bush': 8, 'tree': 8, 'pool': 3, 'meadow': 3},
                      keep_clear=[(14, 3, 44, 28)])
    road(m, [(30, 16), (30, 22)])
    m.set(35, 3, 'S')                        # sign8: the north road (faced from row 3)
    m.set(34, 3, 'T')
    m.set(35, 4, 'T')
    building(m, 20, 7, 8, 13, 23)
    road(m, [(23, 14), (23, 16), (30, 16)])
    building(m, 40, 7, 8, 13, 43, door='d')
    road(m, [(43, 14), (43, 16), (37, 16)])
    m.rect(16, 24, 44, 28, '~')              # the salt shore
    m.rect(18, 23, 42, 23, '`')
    m.set(31, 22, 'S')                       # sign9: the shore (faced from row 22)
    m.set(31, 21, 'T')
    person(m, 26, 21, 'j')                   # 83: a generic remark here
    person(m, 35, 20, 'q')
    grow()
    i = Map('+')
    room(i, 18, 28, 6, 23, 13, furniture=[
        (19, 7, '|'), (21, 6, '!'), (27, 7, 'F'), (26, 10, 'B'), (26, 11, 'b'), (20, 10, 'n'),
        (24, 8, '4'),                        # a fisher (generic)
    ])
    room(i, 38, 48, 6, 43, 13, floor="'", furniture=[
        (39, 7, '|'), (41, 6, '!'), (47, 7, '|'), (47, 8, '|'), (40, 10, 'N'),
        (45, 9, 'g'),
    ])
    return m, i


def area8():
    m, grow = outdoor(8, (25, 16), {'forest': 5, 'bush': 8, 'tree': 10, 'meadow': 3},
                      keep_clear=[(10, 5, 42, 26)])
    m.rect(20, 14, 32, 19, '=')
    building(m, 16, 11, 5, 12, 22)           # The Lonely Souls Inn
    road(m, [(22, 13), (22, 14)])
    building(m, 34, 7, 7, 12, 37, door='d')
    road(m, [(37, 13), (37, 14), (32, 14)])
    m.set(28, 13, 's')                       # sign4
    person(m, 31, 21, 'v')                   # 89: the scalp buyer
    m.rect(29, 20, 33, 20, '=')
    person(m, 19, 18, 'l')                   # 84 npc35
    person(m, 14, 16, 'u')                   # 88 npc52
    grow()
    i = Map('+')
    room(i, 14, 28, 4, 22, 12, furniture=[   # the inn
        (17, 5, 'C'), (16, 5, 'k'), (16, 6, 'c'), (17, 6, 'c'), (18, 6, 'c'),
        (15, 4, '!'), (20, 4, '|'), (26, 4, '!'), (27, 5, 'F'), (24, 7, 'n'), (25, 7, 'n'),
        (26, 9, 'B'), (26, 10, 'b'), (15, 9, 'U'),
        (21, 8, '7'),                        # 74 npc17
    ])
    room(i, 32, 42, 5, 37, 12, floor="'", furniture=[
        (33, 6, '|'), (35, 5, '!'), (41, 6, 'B'), (41, 7, 'b'), (34, 9, 'N'),
        (39, 8, 'g'),                        # 80 npc27
        (36, 10, 'f'),                       # 79 npc25
    ])
    return m, i


def area9():
    m, grow = outdoor(9, (26, 15), {'forest': 5, 'bush': 6, 'tree': 10, 'meadow': 2},
                      keep_clear=[(4, 4, 44, 26)])
    # Westgate: the keep and the wall with its gate.
    m.rect(8, 3, 9, 28, 'W')                 # the stone wall of the border
    m.rect(8, 15, 9, 17, '=')
    m.set(13, 12, 'S')                       # sign10: the west gate
    building(m, 20, 12, 4, 11, 26, door='d')  # the keep
    road(m, [(26, 12), (26, 15)])
    building(m, 34, 7, 17, 22, 37)
    road(m, [(37, 23), (37, 24), (30, 24), (30, 15)])
    person(m, 18, 17, 'j')                   # 83 npc32
    person(m, 29, 18, 'p')                   # 86 npc44
    person(m, 33, 13, 'q')                   # 87 npc48
    person(m, 14, 14, 'u')                   # 88 npc53
    grow()
    i = Map('+')
    room(i, 18, 33, 3, 26, 11, floor="'", wall='M', furniture=[  # the keep's hall
        (19, 4, '|'), (22, 3, '!'), (30, 3, '!'), (32, 4, '|'), (25, 5, 'N'), (26, 5, 'N'),
        (26, 4, 'P'),                        # 98: the old knight, the Dragon Spear
        (20, 8, '|'), (31, 8, '|'),
        (23, 7, 'e'),                        # 78: a guard (generic)
    ])
    room(i, 32, 42, 14, 37, 22, furniture=[
        (33, 15, '|'), (35, 14, '!'), (41, 15, 'B'), (41, 16, 'b'), (34, 18, 'n'),
        (36, 16, '1'),                       # 68 npc06
        (39, 17, '2'),                       # 69 npc08
        (34, 20, '4'),                       # 71 npc11
        (40, 20, '6'),                       # 73 npc15
    ])
    return m, i


def area10():
    m, grow = outdoor(10, (25, 16), {'pool': 10, 'forest': 8, 'bush': 10, 'tree': 10, 'meadow': 8},
                      keep_clear=[(18, 12, 34, 20)])
    m.set(28, 14, 'S')                       # sign10: the border
    person(m, 22, 17, 'm')                   # 85 npc40
    person(m, 31, 17, 'L')                   # 97: the elf, the Elf Ring for five scalps
    grow()
    return m, None


def area11():
    m, grow = outdoor(11, (25, 16), {'pool': 6, 'forest': 12, 'bush': 10, 'tree': 14, 'meadow': 6},
                      keep_clear=[(20, 12, 30, 20)])
    m.set(27, 14, 'S')                       # sign11: the crossroads
    person(m, 23, 18, 'u')                   # 88 npc54
    grow()
    return m, None


def area12():
    m, grow = outdoor(12, (22, 16), {'pool': 12, 'forest': 10, 'bush': 14, 'tree': 14, 'meadow': 8})
    grow()
    return m, None


def area13():
    m, grow = outdoor(13, (30, 20), {'pool': 10, 'forest': 12, 'rocks': 6, 'tree': 12, 'meadow': 4},
                      keep_clear=[(20, 8, 40, 18)])
    # The Drowned Barrows: mounds of stone around the herald.
    road(m, [(30, 20), (30, 13)])
    for (x, y) in [(24, 10), (25, 10), (35, 10), (36, 10), (22, 14), (38, 14), (24, 16), (36, 16)]:
        m.set(x, y, 'R')
    person(m, 30, 12, 'I')                   # 95: the Golden Diadem
    grow()
    return m, None


def area14():
    m, grow = outdoor(14, (25, 12), {'pool': 6, 'forest': 14, 'bush': 8, 'tree': 14, 'meadow': 4},
                      keep_clear=[(16, 12, 36, 24)])
    road(m, [(25, 12), (25, 17)])
    for y in range(19, 25):
        for x in range(18, 34):
            if ((x - 25.5) / 7.5) ** 2 + ((y - 22) / 3) ** 2 <= 1.0:
                m.set(x, y, '~')
    person(m, 25, 18, 'J')                   # 96: the witch of the hollow, the Black Amulet
    m.set(24, 17, '=')
    grow()
    return m, None


def area15():
    m, grow = outdoor(15, (31, 15), {'rocks': 12, 'forest': 12, 'bush': 6, 'tree': 10, 'meadow': 6})
    grow()
    return m, None


def area16():
    m, grow = outdoor(16, (25, 15), {'rocks': 14, 'forest': 9, 'bush': 4, 'tree': 8, 'meadow': 6},
                      keep_clear=[(22, 12, 30, 18)])
    person(m, 27, 13, 'q')                   # 87 npc49: the pilgrim
    grow()
    return m, None


def area17():
    m, grow = outdoor(17, (26, 14), {'rocks': 16, 'forest': 8, 'pool': 3, 'tree': 8, 'meadow': 8})
    grow()
    return m, None


def area18():
    m, grow = outdoor(18, (25, 18), {'rocks': 12, 'tree': 6, 'meadow': 6}, keep_clear=[(15, 3, 35, 22)])
    # The Dragon's Tooth: a ragged mountain wall across the north, the cave mouth in its face.
    foot = {}
    for x in range(6, 45):
        foot[x] = 9 + round(1.6 * __import__('math').sin(x / 2.7) + 0.8 * __import__('math').sin(x / 1.3))
        m.rect(x, 3, x, foot[x], 'R')
    cave_y = foot[25]
    m.rect(24, cave_y, 26, cave_y, 'R')
    road(m, [(25, 18), (25, cave_y + 1)])
    m.set(25, cave_y, 'r')                   # the cave entrance
    m.set(23, cave_y + 2, 'S')               # sign12: the warning
    for (x, y) in [(21, cave_y + 1), (29, cave_y + 1), (18, cave_y + 3), (31, cave_y + 2)]:
        if m.get(x, y) != 'R':
            m.set(x, y, 'Y')
    grow()
    i = Map('+')
    # The Lair: a cave hall behind the entrance, the dragon at its far end.
    room(i, 18, 32, cave_y - 8, 25, cave_y, wall='w', floor="'", furniture=[
        (25, cave_y - 7, 'Z'),               # 99: the dragon
        (19, cave_y - 7, '+'), (31, cave_y - 7, '+'), (20, cave_y - 4, '+'), (30, cave_y - 4, '+'),
        (24, cave_y - 7, '!'), (26, cave_y - 7, '!'),
    ])
    return m, i


AREAS = [area1, area2, area3, area4, area5, area6, area7, area8, area9, area10, area11, area12,
         area13, area14, area15, area16, area17, area18]


# ----------------------------------------------------------------------------------------------
# Checks: every edge opening, door, person, sign and counter can be reached and faced.


def reachable(m, starts):
    seen = set(s for s in starts if m.get(*s) in WALKABLE)
    todo = deque(seen)
    while todo:
        x, y = todo.popleft()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if 1 <= nx <= W and 1 <= ny <= H and (nx, ny) not in seen and m.get(nx, ny) in WALKABLE:
                seen.add((nx, ny))
                todo.append((nx, ny))
    return seen


def faceable(m, seen, x, y):
    return any((x + dx, y + dy) in seen for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def check(area, m, interior, problems):
    starts = []
    for direction in ('up', 'down', 'left', 'right'):
        at = opening(area, direction)
        if at is None:
            continue
        for i in range(3):
            cell = {'up': (at + i, 1), 'down': (at + i, H), 'left': (1, at + i), 'right': (W, at + i)}[direction]
            starts.append(cell)
            if m.get(*cell) not in WALKABLE:
                problems.append(f'map{area:02d}: edge {direction} cell {cell} blocked')
    if area == 1:
        starts.append((49, 8))
    seen = reachable(m, starts)
    for (x, y) in starts:
        if (x, y) not in seen:
            problems.append(f'map{area:02d}: edge cell {(x, y)} not reachable')
    doors = []
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            ch = m.get(x, y)
            if ch in PEOPLE or ch in SIGNS:
                if not faceable(m, seen, x, y):
                    problems.append(f'map{area:02d}: {ch!r} at {(x, y)} cannot be reached')
            if ch in 'Ddr':
                doors.append((x, y))
                if (x, y) not in seen:
                    problems.append(f'map{area:02d}: door at {(x, y)} not reachable')
    if doors and interior is None:
        problems.append(f'map{area:02d}: doors but no interior')
    if interior is None:
        return
    starts = [(x, y - 2) for (x, y) in doors]
    for s in starts:
        if interior.get(*s) not in WALKABLE:
            problems.append(f'interior of {area}: entry {s} not walkable')
    iseen = reachable(interior, starts)
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            ch = interior.get(x, y)
            if ch in PEOPLE or ch in SIGNS or ch in COUNTERS:
                if not faceable(interior, iseen, x, y):
                    problems.append(f'interior of {area}: {ch!r} at {(x, y)} cannot be reached')
            if ch in 'xX' and (x, y) in iseen or ch in 'xX' and faceable(interior, iseen, x, y):
                if m.get(x, y + 2) not in WALKABLE:
                    problems.append(f'interior of {area}: way out {(x, y)} leads onto a blocked cell')


INTERIOR_NAMES = {1: 'mapin01', 2: 'mapin02', 3: 'mapin03', 4: 'mapin04', 6: 'mapin06', 7: 'mapin07',
                  8: 'mapin08', 9: 'mapin09', 18: 'map19'}


def main():
    problems = []
    for n, build in enumerate(AREAS, start=1):
        outside, inside = build()
        check(n, outside, inside, problems)
        with open(os.path.join(OUT, f'map{n:02d}.txt'), 'w') as f:
            f.write(outside.text())
        if inside is not None:
            with open(os.path.join(OUT, INTERIOR_NAMES[n] + '.txt'), 'w') as f:
                f.write(inside.text())
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
