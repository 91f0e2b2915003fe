#!/usr/bin/env python3
"""worldgen.py - builds the ASCII-art maps of the realm (assets/maps/*.txt) from the layouts below.

Every map is 50 columns by 30 rows, written with the characters of assets/maps/legend.txt.
Each outdoor area is laid out by hand below: its landmarks, lakes, woods and ridges are placed
where the area's builder says, drawn with a little noise along their edges so shores and wood
edges are ragged rather than ruled; then the roads, houses and people go on top. Some of the
wild areas are drawn cell by cell instead, their whole map held below as a picture (drawn()), so
their meres, outcrops and trails keep exactly the shapes they were drawn with. The interiors are
built room by room on the grid of their outdoor area, each room under the building whose door
leads into it.

Run it from anywhere; it rewrites assets/maps/map01.txt .. map19.txt and mapin*.txt and checks that
every edge, door, person and sign can be reached. `make assets` then turns the text into data/*.map.
With --routes it also prints how long the quest's walks through the wilds are, and how many of
their steps land on wild grass, where the beasts are met.
"""

import math
import os
import random
import re
import sys
from collections import deque

W, H = 50, 30
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


def read_neighbours():
    """Which outdoor area lies beyond each edge (direction: 'up', 'down', 'left', 'right'), read
    from the game's own table in src/world/exits.h so the two can never disagree."""
    header = os.path.join(HERE, '..', '..', '..', 'src', 'world', 'exits.h')
    with open(header, encoding='utf-8') as f:
        text = f.read()
    table = re.search(r'kNeighbourTable\[[^]]*\] = \{(.*?)\n\};', text, re.S)
    if table is None:
        sys.exit(f'worldgen: no kNeighbourTable in {header}')
    neighbours = {}
    for row in re.finditer(r'\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}', table.group(1)):
        area, *beyond = (int(n) for n in row.groups())
        neighbours[area] = {d: n for d, n in zip(('up', 'down', 'left', 'right'), beyond) if n}
    return neighbours


NEIGHBOURS = read_neighbours()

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


def gate(area, direction):
    """The middle cell of an edge's opening, on the edge itself."""
    mid = opening(area, direction) + 1
    return {'up': (mid, 1), 'down': (mid, H), 'left': (1, mid), 'right': (W, mid)}[direction]


class Map:
    def __init__(self, fill):
        self.g = [[fill] * W for _ in range(H)]
        self.fixed = set()  # cells later layers must leave alone
        self.ground = fill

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
GRASS = set(',."`')


# ----------------------------------------------------------------------------------------------
# Drawing kit for the outdoors


def noise(seed, scale):
    """Smooth value noise over map cells, 0..1, with features about `scale` cells across."""
    def lattice(i, j):
        return random.Random((seed * 73856093) ^ (i * 19349663) ^ (j * 83492791)).random()

    def f(x, y):
        fx, fy = x / scale, y / scale
        i, j = math.floor(fx), math.floor(fy)
        tx, ty = fx - i, fy - j
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = lattice(i, j) * (1 - tx) + lattice(i + 1, j) * tx
        b = lattice(i, j + 1) * (1 - tx) + lattice(i + 1, j + 1) * tx
        return a * (1 - ty) + b * ty
    return f


def inner(x, y, rim=False):
    """Cells inside the two-cell rim of trees (or, with rim, anywhere on the map)."""
    if rim:
        return 1 <= x <= W and 1 <= y <= H
    return 3 <= x <= W - 2 and 3 <= y <= H - 2


def paint(m, x, y, ch, rnd):
    m.set(x, y, rnd.choice(ch) if len(ch) > 1 else ch, fix=False)


def blob(m, cx, cy, rx, ry, ch, seed, rough=0.45, rim=False, only=None):
    """An irregular round patch: an ellipse whose edge wanders with the noise."""
    n, rnd = noise(seed, 2.2), random.Random(seed)
    for y in range(int(cy - ry) - 2, int(cy + ry) + 3):
        for x in range(int(cx - rx) - 2, int(cx + rx) + 3):
            if not inner(x, y, rim) or (x, y) in m.fixed:
                continue
            if only is not None and m.get(x, y) not in only:
                continue
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d <= 1 + rough * (n(x, y) - 0.5) * 2:
                paint(m, x, y, ch, rnd)


def seg_dist(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def band(m, pts, r, ch, seed, rough=0.5, rim=False, fringe=None, only=None):
    """A ragged strip along a line of points: a wood, a ridge, a mere. Its core is solid, so a band
    across the map is a barrier; `fringe` is what thins out along its edge (bushes, trees)."""
    n, rnd = noise(seed, 2.5), random.Random(seed)
    segs = list(zip(pts, pts[1:])) or [(pts[0], pts[0])]
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            if not inner(x, y, rim) or (x, y) in m.fixed:
                continue
            if only is not None and m.get(x, y) not in only:
                continue
            d = min(seg_dist((x, y), a, b) for a, b in segs)
            limit = r * (1 + rough * (n(x, y) - 0.5) * 2)
            if d <= limit:
                paint(m, x, y, ch, rnd)
            elif fringe and d <= limit + 1.2 and rnd.random() < 0.55:
                paint(m, x, y, fringe, rnd)


def sprinkle(m, x0, y0, x1, y1, ch, count, seed, on=None):
    """A few single things (a tree, a stone, a bush) on free ground in a box."""
    rnd = random.Random(seed)
    on = on or {m.ground}
    for _ in range(count * 4):
        if count <= 0:
            break
        x, y = rnd.randint(x0, x1), rnd.randint(y0, y1)
        if inner(x, y) and (x, y) not in m.fixed and m.get(x, y) in on:
            paint(m, x, y, ch, rnd)
            count -= 1


def line4(a, b):
    """The cells of a line from a to b, each sharing a side with the next."""
    (x0, y0), (x1, y1) = a, b
    dx, dy = abs(x1 - x0), abs(y1 - y0)
    sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
    cells, x, y, ix, iy = [(x0, y0)], x0, y0, 0, 0
    while ix < dx or iy < dy:
        if iy >= dy or (ix < dx and (0.5 + ix) * dy < (0.5 + iy) * dx):
            x += sx
            ix += 1
        else:
            y += sy
            iy += 1
        cells.append((x, y))
    return cells


def trail(m, pts, ch='=', gaps=()):
    """A road through the points, every cell touching the next. In the wilds a trail is worn only
    in places: `gaps` are stretches (as fractions of its length) where it fades into the grass."""
    cells = []
    for a, b in zip(pts, pts[1:]):
        for c in line4(a, b):
            if not cells or cells[-1] != c:
                cells.append(c)
    n = len(cells)
    worn = [not any(g0 * n <= i < g1 * n for g0, g1 in gaps) for i in range(n)]
    # A worn stretch shorter than this would read as a stray square of road: it fades too.
    shortest = 5
    i = 0
    while i < n:
        j = i
        while j < n and worn[j] == worn[i]:
            j += 1
        if worn[i] and j - i < shortest and gaps:
            worn[i:j] = [False] * (j - i)
        i = j
    for (x, y), w in zip(cells, worn):
        m.set(x, y, ch if w else m.ground)
    return cells


def clear(m, pts, r=1.0):
    """Keeps a way open along a line: later woods and waters leave these cells alone."""
    for a, b in zip(pts, pts[1:]):
        for (x, y) in line4(a, b):
            for dy in range(-int(r), int(r) + 1):
                for dx in range(-int(r), int(r) + 1):
                    if inner(x + dx, y + dy, True) and (x + dx, y + dy) not in m.fixed:
                        m.set(x + dx, y + dy, m.ground)


def tidy_water(m):
    """Shapes the water as shores: no spits of one cell, no pond smaller than six cells, no notch
    of land poking into a lake, and nothing standing with water on three sides."""
    def wet(x, y):
        return 1 <= x <= W and 1 <= y <= H and m.get(x, y) == '~'

    def around(x, y):
        return sum(wet(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    for _ in range(6):
        changed = False
        for y in range(1, H + 1):
            for x in range(1, W + 1):
                if (x, y) in m.fixed:
                    continue
                ch = m.get(x, y)
                if ch == '~' and around(x, y) <= 1:
                    m.set(x, y, m.ground, fix=False)
                    changed = True
                elif ch != '~' and around(x, y) >= 3:
                    m.set(x, y, '~', fix=False)
                    changed = True
        if not changed:
            break
    seen = set()
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            if wet(x, y) and (x, y) not in seen:
                part, todo = [], [(x, y)]
                seen.add((x, y))
                while todo:
                    p = todo.pop()
                    part.append(p)
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        q = (p[0] + dx, p[1] + dy)
                        if wet(*q) and q not in seen:
                            seen.add(q)
                            todo.append(q)
                if len(part) < 6:
                    for p in part:
                        if p not in m.fixed:
                            m.set(p[0], p[1], m.ground, fix=False)
                elif len(part) >= 9:
                    # Round off the square corners, once, so no pond reads as a block.
                    corners = []
                    for (px, py) in part:
                        for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
                            if (wet(px + sx, py) and wet(px, py + sy) and wet(px + sx, py + sy)
                                    and not wet(px - sx, py) and not wet(px, py - sy)):
                                corners.append((px, py))
                    for p in corners:
                        if p not in m.fixed:
                            m.set(p[0], p[1], m.ground, fix=False)


def shore(m, ch, seed, chance=1.0, rows=None):
    """Dresses the ground along every shore: shingle on a beach, reeds by a fen pool."""
    rnd = random.Random(seed)
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            if (x, y) in m.fixed or m.get(x, y) != m.ground or (rows and not rows[0] <= y <= rows[1]):
                continue
            if any(1 <= x + dx <= W and 1 <= y + dy <= H and m.get(x + dx, y + dy) == '~'
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) and rnd.random() < chance:
                paint(m, x, y, ch, rnd)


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


def rim_trees(area):
    if area <= 9:
        return 'TTt'
    if area >= 15:
        return 'yyRR' if area >= 17 else 'yyyR'
    return 'yyY'


def border(m, area):
    """The rim of an area two cells deep: thick forest (or rock in the mountains) where the realm
    ends, and where a neighbour lies, open country broken by the copses both areas share, with the
    road's three cells always clear."""
    rnd = random.Random(area * 7919)
    trees = rim_trees(area)
    ground = m.ground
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


def building(m, x0, width, roof_top, door_y, door_x=None, door='D', windows=True):
    """A house: roof rows from roof_top to door_y - 2, a timber wall with windows, and the front
    wall with its door at (door_x, door_y); without door_x a barn or mill nobody enters. The
    player walks under the roof's eaves."""
    x1 = x0 + width - 1
    m.rect(x0, roof_top, x1, door_y - 2, '^')
    for x in range(x0, x1 + 1):
        m.set(x, door_y - 1, 'O' if windows and (x - x0) % 2 == 1 and x != door_x else 'M')
        m.set(x, door_y, 'M')
    if door_x is not None:
        m.set(door_x, door_y, door)
        m.set(door_x, door_y + 1, '=')


def person(m, x, y, ch):
    # People outdoors are drawn on grass: a person on a road would stand in a square of grass.
    assert m.get(x, y) in GRASS, (x, y, ch, m.get(x, y))
    m.set(x, y, ch)


def fence(m, x0, y0, x1, y1, ch='%', gates=()):
    for x in range(x0, x1 + 1):
        m.set(x, y0, ch)
        m.set(x, y1, ch)
    for y in range(y0, y1 + 1):
        m.set(x0, y, ch)
        m.set(x1, y, ch)
    for (x, y) in gates:
        m.set(x, y, m.ground)


def ring(m, cx, cy, r, ch, count, phase=0.0):
    """Stones (or trees) standing in a circle."""
    for k in range(count):
        a = phase + 2 * math.pi * k / count
        m.set(round(cx + r * math.cos(a)), round(cy + r * 0.6 * math.sin(a)), ch)


def drawn(area, picture):
    """An area drawn cell by cell: the picture is the whole map, 30 rows of 50 characters. Its
    outermost cells must open wherever the neighbour's edge opens (the pattern both areas share),
    and nowhere else, so crossing an edge always lands on open ground."""
    rows = picture.strip('\n').split('\n')
    assert len(rows) == H and all(len(r) == W for r in rows), f'area {area}: not {W} x {H}'
    m = area_map(area)
    for y, row in enumerate(rows, start=1):
        for x, ch in enumerate(row, start=1):
            outer = x in (1, W) or y in (1, H)
            if outer:
                assert (ch in WALKABLE) == (m.get(x, y) in WALKABLE), f'area {area}: edge cell {(x, y)}'
            m.set(x, y, ch)
    return m


# ----------------------------------------------------------------------------------------------
# Interior pieces


def room(m, x0, x1, top, door_x, door_y, wall='W', floor=':', furniture=(), shape=None):
    """A room laid over the building whose door is at (door_x, door_y) outdoors: entering puts the
    player at (door_x, door_y - 2), and the way out is the cell just below, in the bottom wall: an
    open doorway in a stone wall, a lit one in a timber wall. `shape` cuts the room's outline:
    a function (x, y) -> True for cells that are still room."""
    bottom = door_y - 1
    assert top < door_y - 2, (x0, top, door_y)
    inside = shape or (lambda x, y: True)
    for y in range(top, bottom + 1):
        for x in range(x0, x1 + 1):
            if not inside(x, y):
                continue
            edge = x in (x0, x1) or y in (top, bottom) or any(
                not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            m.set(x, y, wall if edge else floor)
    m.set(door_x, bottom, 'x' if wall == 'W' else 'X')
    for (x, y, ch) in furniture:
        # Each picture is drawn over one floor; keep it on the floor it was drawn for.
        on_boards = ch in '1234567G' or ch in 'UkKCcn'
        on_flags = ch in '89aefgiP' or ch in 'NZ'
        assert not (on_boards and floor != ':') and not (on_flags and floor != "'"), (x, y, ch, floor)
        m.set(x, y, ch)


def round_shape(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# ----------------------------------------------------------------------------------------------
# The areas. Each builder returns (outdoor map, interior map or None).

GROUND = {a: (',' if a <= 9 else '.') for a in range(1, 19)}


def area_map(area):
    m = Map(GROUND[area])
    border(m, area)
    return m


def area1():
    """Marrowby, the home village: the square, the big house of the first room, and the mill pond
    in the south-west with its mill."""
    m = area_map(1)
    building(m, 42, 9, 3, 7, 49)             # the warrior's house and the herbalist's shop
    building(m, 22, 6, 9, 13, 24)            # the elder's house
    building(m, 36, 6, 16, 21, 38, door='d')  # the weaver's house
    building(m, 20, 4, 21, 24)               # the mill, at the pond
    m.rect(26, 15, 36, 19, '=')              # the village square
    trail(m, [(49, 8), (49, 10), (45, 12), (40, 13), (36, 15)])
    trail(m, [(26, 17), (19, 16), (11, 17), (1, 17)])
    trail(m, [(31, 19), (30, 24), (31, 27), (31, 30)])
    trail(m, [(24, 14), (26, 15)])
    trail(m, [(38, 22), (36, 23), (33, 20)])
    trail(m, [(22, 25), (24, 26), (30, 25)])  # the mill lane
    m.set(37, 13, 's')                       # sign1: the square
    m.set(7, 16, 'S')                        # sign6: the west road (faced from column 7)
    m.set(8, 16, 'T'); m.set(6, 16, 'T')
    m.set(47, 9, 'S')                        # sign5: the east end, by the house
    m.set(46, 9, 'T')
    person(m, 29, 20, 'j')                   # 83 npc30
    person(m, 25, 16, 'l')                   # 84 npc33
    person(m, 19, 13, 'q')                   # 87 npc45
    # The mill pond, its race running under the mill wheel.
    blob(m, 13, 23, 6.5, 3.2, '~', 101)
    m.rect(19, 24, 19, 24, '~')
    # The herb garden behind the big house, fenced, in flower.
    fence(m, 8, 4, 17, 9, gates=[(12, 9)])
    m.rect(9, 5, 16, 8, '"')
    # Woods: an oak wood in the north-west, copses by the square and along the brook.
    band(m, [(3, 11), (9, 12), (14, 11)], 1.6, 'TTt', 102, fringe='T')
    blob(m, 28, 6, 4, 2, 'TTt', 103)
    blob(m, 43, 25, 5, 2.2, 'TTTt', 104)
    for (x, y) in [(21, 17), (33, 13), (39, 11), (27, 21), (35, 21), (44, 15), (47, 19), (23, 19)]:
        m.set(x, y, 't')
    sprinkle(m, 3, 19, 48, 28, '"`', 14, 105)
    sprinkle(m, 3, 3, 48, 14, '"', 8, 106)
    tidy_water(m)
    shore(m, '`', 107, 0.5)
    i = Map('+')
    # The first room: home and the potion shop. A new game starts at (49, 5).
    room(i, 38, 50, 1, 49, 7, wall='M', furniture=[
        (41, 2, 'C'), (42, 2, 'k'), (43, 2, 'k'), (40, 3, 'c'), (41, 3, 'c'), (42, 3, 'c'), (43, 3, 'c'),
        (39, 1, '|'), (40, 1, '|'), (44, 1, '!'), (47, 1, 'O'), (48, 2, 'B'), (48, 3, 'b'), (39, 5, 'U'),
        (45, 4, '7'),                        # 74 npc16: the father
        (46, 2, 'n'),
    ])
    room(i, 20, 29, 6, 24, 13, furniture=[   # the elder's house: hearth, books, a writing desk
        (21, 7, '|'), (22, 7, '|'), (23, 6, '!'), (27, 6, 'F'), (26, 9, '5'), (21, 9, 'K'), (28, 10, 'B'),
        (28, 11, 'b'), (25, 7, 'n'),
        (22, 11, '6'),                       # 73 npc14
    ])
    room(i, 34, 43, 14, 38, 21, floor="'", furniture=[  # the weaver's house: looms and bolts of cloth
        (35, 15, '|'), (36, 15, '|'), (37, 14, '!'), (41, 14, 'F'), (36, 17, '8'), (40, 18, '9'),
        (42, 16, 'N'), (42, 17, 'N'), (35, 19, '|'),
    ])                                       # 72 npc12 at (26, 9); 75 npc18; 76 npc05
    return m, i


def area2():
    """Ashford: the smithy on the square, and the ford where the east road crosses the brook."""
    m = area_map(2)
    m.rect(20, 13, 32, 18, '=')
    building(m, 12, 8, 6, 11, 16)            # the smithy
    building(m, 33, 7, 6, 11, 36, door='d')
    building(m, 5, 5, 5, 8)                  # the charcoal shed
    trail(m, [(16, 12), (16, 13), (20, 13)])
    trail(m, [(36, 12), (36, 13), (32, 13)])
    trail(m, [(32, 17), (40, 17), (50, 17)])  # the east road, through the ford
    trail(m, [(20, 17), (12, 18), (1, 17)])
    trail(m, [(25, 18), (25, 23), (25, 30)])
    m.set(19, 12, 's')                       # sign2: by the smithy
    m.set(28, 20, 'S')                       # sign7: the road south
    person(m, 21, 19, 'm')                   # 85 npc36
    person(m, 33, 15, 'p')                   # 86 npc41
    person(m, 34, 19, 'u')                   # 88 npc50
    person(m, 8, 14, 'v')                    # 89 npc55
    # The brook: from a spring pool in the north, across the east road at the ford, down to
    # the reedy pool in the south-east.
    blob(m, 41, 5, 3.5, 2.0, '~', 201)
    band(m, [(41, 6), (43, 11), (42, 16), (43, 20)], 0.9, '~', 202, rough=0.3)
    blob(m, 43, 24, 4.5, 2.6, '~', 203)
    for x in range(39, 47):
        if m.get(x, 17) == '=':
            m.fixed.add((x, 17))
    # The meadows west of the smithy, hedged, with the cows' pond.
    fence(m, 4, 20, 15, 27, '$', gates=[(9, 20)])
    m.rect(5, 21, 14, 26, '`', fix=False)
    blob(m, 10, 24, 2.5, 1.4, '~', 204, only={'`'})
    blob(m, 46, 10, 2.5, 4, 'TTt', 205)
    blob(m, 30, 5, 5, 1.8, 'TT', 206)
    band(m, [(3, 11), (8, 10)], 1.2, 'TTt', 207)
    for (x, y) in [(22, 10), (29, 10), (18, 21), (30, 21), (37, 20), (34, 23), (20, 26), (31, 27)]:
        m.set(x, y, 't')
    sprinkle(m, 17, 19, 38, 28, '"', 10, 208)
    tidy_water(m)
    i = Map('+')
    room(i, 10, 21, 4, 16, 11, furniture=[   # the smithy: the forge, weapons over the counter
        (13, 5, 'C'), (12, 5, 'k'), (12, 6, 'c'), (13, 6, 'c'), (14, 6, 'c'), (11, 4, '!'),
        (15, 4, '|'), (18, 4, 'F'), (19, 4, 'F'), (20, 8, 'U'), (20, 9, 'U'), (19, 9, 'U'), (18, 6, 'K'),
        (17, 7, '1'),                        # 68 npc04
        (11, 9, '4'),                        # 71 npc10
        (15, 8, '5'),                        # 72 npc13
    ])
    room(i, 31, 41, 3, 36, 11, floor="'", furniture=[  # the carter's house: a long table
        (32, 4, '|'), (35, 3, '!'), (40, 4, 'B'), (40, 5, 'b'), (33, 7, 'N'), (34, 7, 'N'),
        (38, 6, 'a'),                        # 77 npc21
        (34, 9, 'f'),                        # 79 npc24
    ], shape=lambda x, y: not (x >= 39 and y >= 8))
    return m, i


def area3():
    """Hollins Reach: the farm, its hedged fields, the orchard in rows and the duck pond."""
    m = area_map(3)
    building(m, 14, 7, 8, 12, 17)            # the farmhouse
    building(m, 5, 6, 18, 22)                # the barn
    trail(m, [(17, 13), (17, 16), (24, 17), (38, 17), (50, 17)])
    trail(m, [(17, 16), (16, 22), (15, 30)])
    trail(m, [(11, 23), (16, 23)])
    fence(m, 25, 8, 40, 14, gates=[(32, 14)])  # the wheat field
    m.rect(26, 9, 39, 13, '`')
    fence(m, 26, 20, 38, 25, '$', gates=[(30, 20)])  # the orchard
    m.rect(27, 21, 37, 24, '"')
    for y in (21, 23):
        for x in range(28, 37, 2):
            m.set(x + (1 if y == 23 else 0), y, 't')
    person(m, 30, 16, 'l')                   # 84 npc34
    person(m, 24, 19, 'm')                   # 85 npc37
    person(m, 33, 11, 'q')                   # 87 npc46
    person(m, 12, 19, 'v')                   # 89 npc56
    blob(m, 8, 9, 3.2, 2.0, '~', 301)        # the duck pond
    fence(m, 42, 20, 48, 27, '%', gates=[(45, 20)])  # the sheep fold
    m.rect(43, 21, 47, 26, '`', fix=False)
    blob(m, 45, 6, 4, 2.5, 'TTt', 302)
    band(m, [(3, 25), (9, 27), (20, 27)], 1.3, 'TTt', 303)
    for (x, y) in [(22, 9), (23, 13), (12, 14), (20, 19), (40, 17), (24, 23), (21, 5)]:
        if m.get(x, y) == ',':
            m.set(x, y, 'T')
    sprinkle(m, 3, 3, 24, 16, '"', 8, 304)
    tidy_water(m)
    shore(m, '"', 305, 0.6)
    i = Map('+')
    room(i, 11, 23, 5, 17, 12, floor="'", furniture=[  # the farm kitchen: hearth, barrels, a table
        (12, 6, '|'), (14, 5, '!'), (20, 5, 'F'), (21, 9, 'B'), (21, 10, 'b'), (13, 8, 'N'), (14, 8, 'N'),
        (22, 6, '|'), (12, 10, '|'),
        (15, 7, 'a'),                        # 77 npc22
        (19, 7, 'e'),                        # 78 npc23
        (13, 10, 'i'),                       # 81 npc28
    ])
    return m, i


def area4():
    """Bramblemoor: the armourer's hall by the square, bramble thickets, and the ring of standing
    stones on the rough knoll in the south-west."""
    m = area_map(4)
    m.rect(24, 13, 33, 17, '=')
    building(m, 17, 9, 6, 11, 21)            # the armourer's hall
    building(m, 40, 6, 20, 24, 42, door='d')
    trail(m, [(21, 12), (21, 13), (24, 13)])
    trail(m, [(31, 1), (30, 7), (31, 13)])
    trail(m, [(33, 16), (36, 22), (37, 30)])
    trail(m, [(42, 25), (39, 26), (37, 27)])
    trail(m, [(24, 15), (12, 14), (1, 15)])
    m.set(27, 12, 's')                       # sign3
    person(m, 25, 18, 'j')                   # 83 npc31
    person(m, 34, 12, 'm')                   # 85 npc38
    person(m, 40, 12, 'p')                   # 86 npc42
    # The knoll: rough unmown grass, and the old stones standing in a ring on it.
    blob(m, 12, 23, 7, 4, '.', 401, rough=0.3)
    ring(m, 12, 23, 4.5, 'R', 9, 0.3)
    m.set(12, 23, 'R')
    trail(m, [(13, 15), (13, 19)])
    # Brambles: thickets and hedges of bramble along the fields.
    band(m, [(38, 4), (46, 6)], 1.4, '*', 402, fringe='*')
    band(m, [(3, 8), (12, 9)], 1.2, '*T', 403, fringe='*')
    fence(m, 22, 20, 32, 26, '$', gates=[(27, 20)])
    m.rect(23, 21, 31, 25, '`', fix=False)
    blob(m, 46, 15, 2.5, 4.5, 'TTt', 404)
    blob(m, 22, 4, 3, 1.5, 'TT', 405)
    for (x, y) in [(16, 17), (29, 10), (35, 9), (44, 27), (19, 27), (7, 17)]:
        m.set(x, y, '*')
    sprinkle(m, 3, 3, 48, 28, '"', 10, 406)
    i = Map('+')
    room(i, 15, 27, 4, 21, 11, furniture=[   # the armourer's hall: mail on racks, the counter
        (24, 5, 'C'), (23, 5, 'k'), (23, 6, 'c'), (24, 6, 'c'), (25, 6, 'c'), (16, 4, '!'),
        (18, 4, '|'), (19, 4, '|'), (26, 4, '|'), (16, 8, 'U'), (17, 8, 'U'), (16, 9, 'U'), (26, 8, 'K'),
        (19, 6, '2'),                        # 69 npc07
    ])
    room(i, 38, 47, 17, 42, 24, floor="'", furniture=[
        (39, 18, '|'), (41, 17, '!'), (46, 18, 'B'), (46, 19, 'b'), (40, 21, 'N'), (45, 17, 'F'),
        (43, 19, 'g'),                       # 80 npc26
        (45, 21, 'i'),                       # 81 npc29
    ])
    return m, i


def area5():
    """Crossway: the green at the crossroads with its well-pond, and the ruined farmstead."""
    m = area_map(5)
    for x in range(21, 29):
        m.set(x, 12, '='); m.set(x, 18, '=')
    for y in range(12, 19):
        m.set(21, y, '='); m.set(28, y, '=')
    trail(m, [(25, 1), (24, 6), (25, 12)])
    trail(m, [(1, 14), (10, 13), (21, 14)])
    trail(m, [(28, 15), (40, 16), (50, 15)])
    trail(m, [(28, 18), (31, 24), (31, 30)])
    blob(m, 24.5, 15, 2.3, 1.6, '~', 501, rough=0.15)
    m.set(23, 13, 't'); m.set(26, 17, 't')
    person(m, 29, 12, 'u')                   # 88 npc51
    # The ruined farmstead: broken stone walls, a fallen roof corner, nettles and a dead tree.
    for (x0, y0, x1, y1) in [(6, 20, 15, 26)]:
        for x in range(x0, x1 + 1):
            if x not in (9, 10, 14):
                m.set(x, y0, 'W')
            if x not in (7, 12):
                m.set(x, y1, 'W')
        for y in range(y0, y1 + 1):
            if y not in (23,):
                m.set(x0, y, 'W')
            if y not in (22, 24):
                m.set(x1, y, 'W')
    m.rect(7, 21, 9, 22, '^')
    m.rect(7, 21, 14, 25, '`', fix=False)
    m.set(12, 23, 'Y'); m.set(13, 21, '*'); m.set(8, 25, '*')
    band(m, [(36, 4), (46, 7)], 1.8, 'TTt', 502, fringe='t')
    band(m, [(4, 5), (14, 4)], 1.5, 'TTt', 503, fringe='T')
    blob(m, 42, 24, 4, 2.5, 'TTt', 504)
    blob(m, 39, 10, 2.5, 1.6, '~', 505)
    for (x, y) in [(18, 9), (31, 9), (16, 18), (34, 20), (20, 24), (44, 13), (8, 16)]:
        m.set(x, y, 'T')
    sprinkle(m, 3, 3, 48, 28, '"`', 12, 506)
    tidy_water(m)
    return m, None


def area6():
    """Greywater: the lake town on its shore, the fire-mage's tower, the pier and the fishers'
    huts."""
    m = area_map(6)
    building(m, 31, 3, 3, 11, 32, door='d')  # the tower: narrow, its roof rising high
    building(m, 17, 7, 7, 11, 20)
    building(m, 42, 4, 8, 11)                # the fishers' huts
    building(m, 37, 3, 8, 11)
    trail(m, [(12, 16), (20, 14), (32, 14), (41, 13), (50, 14)])
    trail(m, [(15, 1), (15, 7), (17, 12), (18, 14)])
    trail(m, [(11, 30), (11, 22), (12, 16)])
    trail(m, [(20, 12), (20, 14)])
    trail(m, [(32, 12), (32, 14)])
    trail(m, [(39, 12), (40, 13)])
    trail(m, [(44, 12), (44, 13)])
    person(m, 20, 17, 'm')                   # 85 npc39
    person(m, 26, 12, 'p')                   # 86 npc43
    person(m, 9, 14, 'q')                    # 87 npc47
    # The lake, and the pier: a lane down from the road, then planks out from the north shore
    # into the lake, with a landing stage across its head where the boats tie up.
    trail(m, [(28, 15), (28, 17)])
    blob(m, 36, 22, 12, 5.5, '~', 601, rough=0.35, rim=False)
    blob(m, 44, 27, 5, 2.5, '~', 602, rim=True, only={',', 'T', 't'})
    tidy_water(m)
    shore(m, '`', 603, 0.7)
    trail(m, [(36, 14), (36, 17)])
    for y in range(18, 24):
        m.set(36, y, ':')
    for x in (34, 35, 37, 38):
        m.set(x, 23, ':')
    blob(m, 6, 6, 3.5, 3, 'TTt', 604)
    blob(m, 24, 5, 4, 1.8, 'TTt', 605)
    band(m, [(4, 24), (8, 27)], 1.5, 'TTt', 606)
    blob(m, 18, 24, 3, 2, 'TTt', 607)
    for (x, y) in [(14, 10), (25, 9), (46, 17), (7, 19), (17, 19), (36, 7)]:
        if m.get(x, y) == ',':
            m.set(x, y, 't')
    sprinkle(m, 3, 3, 48, 28, '"', 8, 608)
    i = Map('+')
    # The tower: one round stone room, the mage's study of books, a desk and a fire.
    room(i, 26, 38, 1, 32, 11, wall='W', shape=round_shape(32, 5.5, 6.6, 5.6), furniture=[
        (29, 3, '|'), (30, 2, '|'), (34, 2, '|'), (35, 3, '|'), (32, 1, '!'), (36, 5, 'F'),
        (30, 5, 'K'), (31, 5, 'k'), (33, 5, 'U'),
        (32, 4, 'G'),                        # 94: the fire-mage, the Ring of Fire
        (35, 8, '3'),                        # 70 npc09
    ])
    room(i, 14, 24, 2, 20, 11, floor="'", furniture=[  # a fisher's house: nets and lines
        (15, 3, '|'), (17, 2, '!'), (23, 3, 'B'), (23, 4, 'b'), (16, 7, 'N'),
        (18, 5, '8'),                        # 75 npc19
        (21, 8, '9'),                        # 76 npc20
    ])
    return m, i


def area7():
    """Saltmere: the salt-marsh town above its shingle shore, the sea along the south, salt pools."""
    m = area_map(7)
    building(m, 20, 7, 8, 13, 23)
    building(m, 40, 7, 8, 13, 43, door='d')
    building(m, 13, 4, 10, 13)               # the salt store
    trail(m, [(37, 1), (36, 8), (34, 16), (30, 16)])
    trail(m, [(1, 19), (12, 18), (23, 16), (30, 16)])
    trail(m, [(23, 14), (23, 16)])
    trail(m, [(43, 14), (43, 16), (34, 16)])
    trail(m, [(30, 16), (30, 22)])
    trail(m, [(15, 14), (15, 17)])
    m.set(35, 3, 'S')                        # sign8: the north road (faced from row 3)
    m.set(34, 3, 'T')
    m.set(35, 4, 'T')
    m.set(31, 22, 'S')                       # sign9: the shore (faced from row 22)
    m.set(31, 21, 'T')
    person(m, 26, 21, 'j')                   # 83: a generic remark here
    person(m, 35, 20, 'q')
    # The sea, reaching over the realm's southern rim, and the salt pools of the marsh.
    band(m, [(4, 28), (12, 26), (24, 25), (38, 25), (50, 27)], 2.6, '~', 701, rough=0.45, rim=True)
    m.rect(3, 29, 50, 30, '~', fix=False)
    blob(m, 8, 22, 2.6, 1.4, '~', 702)
    blob(m, 44, 21, 3, 1.5, '~', 703)
    blob(m, 16, 6, 3, 1.6, '~', 704)
    tidy_water(m)
    shore(m, '`', 705, 0.9, rows=(18, 30))
    shore(m, '"', 706, 0.4, rows=(1, 17))
    blob(m, 45, 6, 3.5, 2.5, 'TTt', 707)
    blob(m, 26, 5, 4, 1.6, 'Tt', 708)
    for (x, y) in [(5, 11), (9, 15), (28, 10), (39, 18), (47, 15), (18, 20)]:
        if m.get(x, y) == ',':
            m.set(x, y, 't')
    i = Map('+')
    room(i, 18, 28, 6, 23, 13, furniture=[   # the fisher's cottage: barrels of salt fish
        (19, 7, '|'), (21, 6, '!'), (27, 6, 'F'), (26, 10, 'B'), (26, 11, 'b'), (20, 10, 'n'),
        (19, 11, 'U'), (20, 11, 'U'), (19, 9, 'U'),
        (24, 8, '4'),                        # a fisher (generic)
    ])
    room(i, 38, 48, 6, 43, 13, floor="'", furniture=[  # the salt merchant's house: ledgers
        (39, 7, '|'), (41, 6, '!'), (47, 7, '|'), (47, 8, '|'), (40, 10, 'N'), (41, 10, 'N'),
        (45, 9, 'g'),
    ])
    return m, i


def area8():
    """Kettleby: the Lonely Souls Inn on the market square, the scalp buyer's stall, the green
    with its ring of fruit trees and the duck pond."""
    m = area_map(8)
    m.rect(20, 14, 32, 19, '=')
    building(m, 16, 11, 5, 12, 22)           # The Lonely Souls Inn
    building(m, 34, 7, 7, 12, 37, door='d')
    building(m, 7, 5, 7, 11)                 # the inn's stable
    trail(m, [(22, 13), (22, 14)])
    trail(m, [(37, 13), (37, 14), (32, 14)])
    trail(m, [(31, 1), (31, 7), (30, 14)])
    trail(m, [(20, 15), (10, 14), (1, 14)])
    trail(m, [(32, 18), (41, 19), (50, 19)])
    m.set(28, 13, 's')                       # sign4
    person(m, 31, 21, 'v')                   # 89: the scalp buyer
    m.rect(29, 20, 33, 20, '=')
    person(m, 19, 18, 'l')                   # 84 npc35
    person(m, 14, 16, 'u')                   # 88 npc52
    # The green: fruit trees in a ring round an old oak.
    ring(m, 12, 24, 4.5, 't', 10)
    m.set(12, 24, 'T')
    blob(m, 41, 25, 4.5, 2.2, '~', 801)      # the duck pond
    blob(m, 45, 6, 3.5, 2.5, 'TTt', 802)
    blob(m, 4, 8, 2, 3.5, 'TT', 803)
    band(m, [(22, 25), (32, 27)], 1.3, 'TTt', 804)
    for (x, y) in [(14, 11), (30, 10), (26, 22), (35, 23), (47, 15), (41, 10)]:
        m.set(x, y, 't')
    sprinkle(m, 3, 20, 48, 28, '"', 10, 805)
    tidy_water(m)
    shore(m, '"', 806, 0.5)
    i = Map('+')
    room(i, 14, 28, 4, 22, 12, furniture=[   # the inn: the counter, the hearth, tables and beds
        (17, 5, 'C'), (16, 5, 'k'), (16, 6, 'c'), (17, 6, 'c'), (18, 6, 'c'),
        (15, 4, '!'), (20, 4, '|'), (22, 4, 'F'), (23, 4, 'F'), (26, 4, '!'),
        (20, 8, 'n'), (24, 7, 'n'), (25, 7, 'n'), (23, 9, 'n'),
        (26, 6, 'B'), (26, 7, 'b'), (27, 9, 'B'), (27, 10, 'b'), (25, 10, 'B'), (25, 11, 'b'),
        (15, 9, 'U'), (15, 10, 'U'),
        (21, 8, '7'),                        # 74 npc17
    ])
    room(i, 32, 42, 5, 37, 12, floor="'", furniture=[
        (33, 6, '|'), (35, 5, '!'), (41, 6, 'B'), (41, 7, 'b'), (34, 9, 'N'),
        (39, 8, 'g'),                        # 80 npc27
        (36, 10, 'f'),                       # 79 npc25
    ])
    return m, i


def area9():
    """Westgate: the border wall and its gate, the keep, and the keep's hedged fields."""
    m = area_map(9)
    m.rect(8, 3, 9, 28, 'W')                 # the stone wall of the border
    m.rect(8, 15, 9, 17, ',')
    building(m, 20, 12, 4, 11, 26, door='d')  # the keep
    building(m, 34, 7, 17, 22, 37)
    trail(m, [(1, 16), (9, 16), (16, 16), (26, 15)])
    trail(m, [(26, 12), (26, 15), (38, 14), (50, 14)])
    trail(m, [(11, 1), (12, 8), (15, 16)])
    trail(m, [(37, 23), (37, 24), (30, 24), (30, 15)])
    m.set(13, 12, 'S')                       # sign10: the west gate
    person(m, 18, 17, 'j')                   # 83 npc32
    person(m, 29, 18, 'p')                   # 86 npc44
    person(m, 33, 13, 'q')                   # 87 npc48
    person(m, 16, 12, 'u')                   # 88 npc53
    # The keep's fields: wheat and fallow inside hedges, south of the road.
    fence(m, 12, 19, 27, 27, '%', gates=[(20, 19)])
    m.rect(13, 20, 19, 26, '`')
    m.rect(21, 20, 26, 26, '"')
    for y in range(20, 27):
        m.set(20, y, '%')
    m.set(20, 23, ',')
    fence(m, 40, 4, 48, 11, '$', gates=[(44, 11)])  # the paddock
    m.rect(41, 5, 47, 10, '`', fix=False)
    blob(m, 44, 25, 3.5, 2, 'TTt', 901)
    blob(m, 4, 7, 1.2, 3.5, 'TT', 902)
    blob(m, 4, 24, 1.2, 3.5, 'TT', 903)
    for (x, y) in [(16, 6), (33, 8), (14, 10), (31, 20), (46, 19), (11, 22)]:
        m.set(x, y, 'T')
    sprinkle(m, 10, 3, 48, 28, '"', 6, 904)
    i = Map('+')
    room(i, 16, 35, 2, 26, 11, floor="'", wall='W', furniture=[  # the keep's hall
        (17, 3, '|'), (22, 2, '!'), (30, 2, '!'), (34, 3, '|'), (25, 5, 'N'), (27, 5, 'N'),
        (26, 4, 'P'),                        # 98: the old knight, the Dragon Spear
        (19, 5, '!'), (19, 8, '!'), (33, 5, '!'), (33, 8, '!'),  # the hall's pillars, torches on them
        (22, 7, 'N'), (23, 7, 'N'), (29, 7, 'N'), (30, 7, 'N'), (26, 2, 'F'),
        (23, 9, 'e'),                        # 78: a guard (generic)
    ])
    room(i, 32, 42, 14, 37, 22, furniture=[  # the reeve's house: a big family
        (33, 15, '|'), (35, 14, '!'), (41, 15, 'B'), (41, 16, 'b'), (39, 15, 'B'), (39, 16, 'b'),
        (34, 18, 'n'), (40, 14, 'F'),
        (36, 16, '1'),                       # 68 npc06
        (39, 18, '2'),                       # 69 npc08
        (34, 20, '4'),                       # 71 npc11
        (40, 20, '6'),                       # 73 npc15
    ])
    return m, i


WILD_TREES = 'yyY'


def area10():
    """The Mirefields: the border marsh, meres on both sides of the causeway home; no beasts."""
    m = area_map(10)
    trail(m, [(50, 16), (40, 16), (33, 16), (24, 16), (12, 15), (1, 16)])
    m.set(28, 14, 'S')                       # sign10: the border
    person(m, 45, 21, 'm')                   # 85 npc40: the reed-cutter, by the reeds near the wall
    person(m, 31, 17, 'L')                   # 97: the elf, the Elf Ring for five scalps
    for (cx, cy, rx, ry, seed) in [(10, 7, 6.5, 2.6, 1001), (38, 7, 5.5, 2.6, 1002), (16, 24, 6.5, 3, 1003),
                                   (40, 24, 5, 2.6, 1004), (27, 23, 2.8, 1.8, 1005), (25, 8, 2.5, 1.6, 1006)]:
        blob(m, cx, cy, rx, ry, '~', seed, rough=0.5)
    tidy_water(m)
    shore(m, '*', 1007, 0.25)
    blob(m, 46, 10, 2.5, 2.5, 'yy', 1008)
    blob(m, 4, 23, 2, 3, 'yy', 1009)
    sprinkle(m, 3, 3, 48, 28, 'Y', 14, 1010)
    sprinkle(m, 3, 3, 48, 28, '*', 8, 1011)
    return m, None


def area11():
    """Fen Crossing: four roads meet at the waymark on a stony knoll among the fens, a ring of
    standing stones round it; the long Blackmere shuts off the east, and the road from the border
    rounds its southern end. The roads are one trail, worn at every bend, fading only where they
    run straight."""
    return drawn(11, FEN_CROSSING), None


FEN_CROSSING = r"""
yy......y..yY...yYyy....Yy....=...............yYyY
yy......y..yy...yYYy....yy....=...............YyYy
.......Y..........yyy................~~.*.........
..........~.*.....yyyyy.......=....*~~~~.....*....
YY....~~~~~~~~*...YyYy.......==....*~~~~*...~~..yy
Yy...~~~~~~~~~~*.y.yyyy......=.....*~~~...*~~~~.yy
......~~~~~~~~~...y.YyYy............~~~*..~~~~~*..
Yy....*~~~~~~......yyYyyy.........**~~~....~~~*.yY
yy.............*....yyyyy....=..Y...~~~.*...~...Yy
....................yyyyy..===....*.~~~~..........
.............*.......yy....=..Y....*~~~~*.........
===..====...............R..=.R.....*.~~~........yy
........===...====........S=.......**~~~........yy
.................=....R....=....R...*~~~~*......Yy
.................===========........*~~~~*........
..........................=====.....*~~~~....=====
yy......Y............uR..*=...=.....*~~~~*...=....
.................~~*......=...=.R....~~~~*........
.........~~~~~~~~~~~.....R..R.=.....*~~~~*...=....
.......Y~~~~~~~~~~~~......=.........~~~~~..===....
.......~~~~~~~~~..*....====...=....*~~~~..*=....yY
Yy.Y.~~~~~~~~~~~.......=......===..*~~~~..Y.....yY
yy...~~~~~~~~~~............y....=.**~~~*..........
Yy...*~~~~~~~~.............Yyy..=..*.~**...=....Yy
.......*~~~.*..........=...yyYy......**....=......
.......*...............==...yyY.=.y........=......
........................=...Yyyy===.===..===......
yy..........................yyyY..y.............yy
yyY...........yY........=.Y..yYy..yY...Y.......yyy
yyY...........YY........=.y..yYy.......y.......Yyy
"""


def area12():
    """The Reedwaste: two great reedy meres, the brook from the north filling the Eastmere and the
    Westmere draining south by its stream, joined by a channel the trail fords between two
    stones. Coming from the crossing, the trail rounds the Eastmere's southern tip, fords the
    channel, and climbs round the Westmere's northern head before it drops to the way west."""
    return drawn(12, REEDWASTE), None


REEDWASTE = r"""
yYYyyYyyyyyYyyyyyyyYYyyYYYyYYyYyyyyy~~YyyyYyyYYYYY
YyYYyyyYyyyYYyYyYYyyYYyyYYyyyyyyyyyy~~yYyyyyyyyyyY
........=======...======.......*~~~~~~~.*....yy...
..yy...==..**...*......==..YY.~~~~~~~~~~......Y...
..y...==.YY..~~~........==.Y..~~~~~~~~~~~~*.....Yy
..Y...=..Y.~~~~~~~.......=....~~~~~~~~~~~~.*....yy
..Y..==...*~~~~~~~~......=.*..~~~~~~~~~~~~~*......
.....=...*~~~~~~~~~~.*...==*..~~~~~~~~~~~~~~~*..yy
.....=..*~~~~~~~~~~~*.....=.*.~~~~~~~~~~~~~~.*..yY
.....=.*.~~~~~~~~~~~.*....=*.~~~~~~~~~~~~~~~*.....
Yy......~~~~~~~~~~~~.*....=.~~~~~~~~~~~~~~~.......
yy....*.~~~~~~~~~~~~~.....=.~~~~~~~~~~~~~~~.======
Yy.....*.~~~~~~~~~~~~~~~..=R.~~~~~~~~~~~~~..=.....
yy...=.*.~~~~~~~~~~~~~~~~~=~~~~~~~~~~~~~~...=.....
.....=..*.~~~~~~~~~~~~**.~=~~~~~~~~~~~~~~...=.....
.....=..*.~~~~~~~~~~~~*..R=....~~~~~~~~~~...=.....
.....=.....~~~~~~~~~~~....==....~~~~~~~~....=...yY
.....=.....~~~~~~~~~~......==...~~~~~~~~Y..==.....
....==......~~~~~~~~~.......=.*.~~~~~~.....=......
...==.......~~~~~~~~...YY...==.*.~~~~~~...==..Y...
====.........~~~~~~~....Y....=..*.~~~~**.==..Y....
.............~~~~~~..........=....~~~*..==......YY
..............~~~~...........=.....~~~..=.......yY
..YY........*..~~*...........==....~~~..=.......yy
...YY........*~~*.............=.....~~..=.YY......
YY.....YY....~~.*...**...y....=........==..YY.....
Yy......Y....~~*...*.**..yy...==========......Y...
..yy..........~~..................*.**........yyyY
yyyYyyYyyyYyyY~~yYYyyyyyYYyYYyyYYyyyyyyyyYyyyYYYyY
yyyYYYYyyyyyyy~~yyyyYyyyyYyyyyyyyyyyYyyyyYyyYyyYyY
"""


def area13():
    """The Drowned Barrows: burial mounds in a flooded marsh, four drowned channels winding across
    it, two from the north rim and two from the south, so the trail from the Reedwaste goes up
    and down round their ends, past the lesser mounds, to the great barrow in the far north-west:
    a long mound ringed with kerb stones, a dead thorn on its back, its mouth to the south between
    two standing stones, where the ghost-queen's herald waits."""
    return drawn(13, DROWNED_BARROWS), None


DROWNED_BARROWS = r"""
YyyyYYyyYyyyy~~~~YYYyyyyyyyyyYy~~~~yyyyyYYyyYyyyYy
yYyyYYyyYyyyy~~~.yYYYyYyYyyyyYy~~~~YYYyYYYYyYyYyYY
yy..RRRRR.....~~~....Y........~~~.......Y.........
Yy.R*****R....~~~..===...===..~~~....====...===...
YyR***Y***R...~~~~.=..~~~~.=.~~~.....=.~~~....=...
Yy.R*****R....~~~..=..~~~..=.~~~.....=.~~~....=...
Yy..RR.RR.Y...~~~..=.~~~...=.~~~.....=..~~~...=...
yy..R...R....~~~...=.~~~...==~~~~......~~~~...=...
YY....I......~~~~.==~~~~....=.~~~.......~~~....Y..
Yy....=.....~~~~~.=.~~~.....=.~~~....=...~~~......
yy.RR.=.....~~~...=.~~~...Y.=..~~~...=...~~~....Yy
yyR**R=.....~~~...=.~~~........~~~~..=...~~~..=.Yy
yy.RR.=....~~~......~~~~.......~~~~......~~~~.=.yY
yy....=....~~~.......~~~.......~~~~~......~~~.=.yY
yY....=...~~~~....=..~~~....=....~~~.=....~~~==...
yy.........~~~....=..~~~....=.Y..~~~.=...~~~.=....
yY......RR.~~~~...=..~~~~...=....~~~.=...~~~.=....
Yy.Y...R**R.~~~.......~~~........~~~....~~~~.=....
yy....=.RR..~~~........~~~......~~~......~~~.=....
YY....=.....~~~~Y.=....~~~.....~~~~..=..~~~..=..=.
Yy....=......~~~..=....~~~~.=..~~~Y..=..~~~..=====
yy.RR....RR..~~~.......~~~~.=..~~~...=.~~~........
yyR**R..R**R..~~~......~~~~.=.~~~...==~~~~~.RR....
yy.RR....RR...~~~......~~~~.==~~~...=.~~~~.R**R...
YY....=..Y....~~..=...~~~~~..=..~...=.~~~~..RR....
yY....=...........=....~~~~..=......=.~~~~..Y...Yy
yy....========.====...~~~~...===..===.~~~~......YY
YY....................~~~~............~~~~~.......
YyYYyyyyYyyYyYyyYYyYyyy.~~~YYyyyyyYYyyyyy.~~~yyyYY
yYYyyyYYyyYyyyyyyyyyyYy~~~~yYyYyyyyyYYyyY~~~~yyyYy
"""


def area14():
    """Blackwater Hollow: a bowl in the wilds, three ridges of firs and dead trees standing round
    it one inside the other, each open at one end, the outer and inner at the east and the middle
    one at the west, so the way down winds round the bowl three times to the black pool at the
    bottom, where the witch keeps her hollow on its western shore among dead trees."""
    return drawn(14, BLACKWATER_HOLLOW), None


BLACKWATER_HOLLOW = r"""
yyy...........YY........=.y..YYy.......Y.......yyY
YyY...........yY........=.y..yyy.......y.......Yyy
Yy......................=.......................yy
Yy......................===..==...===...=======.Yy
Yy............................................=.yY
yy............................................=.Yy
yy...............Y..yyyYyYYyyy..................yy
Yy..............YyyyyyyyyyyYYyyyy...............yy
YY..........yyYyyYyyyyY..yyyyyYYyYyy............yy
yy.........yyyyYyyy..........y.yyyyyyy........=.yy
YY.........Yyyy...................yyYyy.......=.yy
yy......yyYyyy.===..===...====.===.yyyyyY.....=.yy
yy.....YyYyY...=.....Yy..Y.......=...Yyyyy......yY
yy....yYyy..====..YyyYYyyyyyyY...=====yyyyy...=.YY
yY...Yyyy...=...yyyyyyYy.yyyyyyyy....=..yyyy..=.yy
Yy...yyY....=..yyyyy.y.......yyyyyy..=..YyYY..=.yY
Yy..yYy.=====.yYYy.............yYyyY.=....yyY.=.yy
Yy..yYy.=...yyyY...====...=====..yyY.=====YyYy==yy
yY.yyYY.=..YyYy.====..Yy.y....=...yYyy...=.yyy.=yY
YyyYyy....YyYy..=....yyyyyYYY.====.yyy...=..yY.=yy
yyyyy.....yyy.===yyyyYyY..Yyyy...=...yy..=..yyy=YY
yyyyy....yYYy.=..yyY.........yyy.=...yyy.=.....=Yy
yyYyy...=yYy..=.yyy.====..===Yyyy=...yyy.=======yY
YYyy....=.....=.yYY.=.......=....=...Yyy........yY
yYYy....=======yYyY.=.~~~~~~======....yY........yy
yyyy...........yyy.==~~~~~~~~.........yyY.......yy
yyYy...........yy..J~~~~~~~~~~........YYy.......yy
yy......Yy.....yYyYY~~~~~~~~~~........yYy.......yy
YyyyYyyyYyyYyyyyyyyyyyYyYyYYyyyYyyyyyyYYyYyyYyyYYY
YyyYyYYYYyyyYyYyyyyYyyyyyYyyyyYYyyyyyyyyyYyyYYYyyY
"""


def area15():
    """Thornridge, the first climb north: four ridges across the slope, each of its own make:
    the rock crest of the Thornridge with thorn along its foot, the thorn brake with the Thorn Tor
    standing out of it, firs among stones, and the crags under the summit. The trail turns at the
    end of each, past the tor, up to the Grey Steps; the thorn has overgrown it more than most."""
    return drawn(15, THORNRIDGE), None


THORNRIDGE = r"""
yy......yy..........=.yy............R...........yy
yy...=======...======.Ry..R.......R.y.RRR....R..yR
yR..==...............RRRR...RRRRRR.RyRRRRRRRRR.Ryy
Ry..=....RRyyRRRRRRyyRyRRRRRyRRyRRRyRRyyRRRRyRRRRR
yy..==....yRyyyR.RR.RRyRRRyyRRRyRR**RyR....RR..RRR
Ry...===....................................R...RR
yy.....====...=====..===...======.====..===.....yR
yyy.y......RR....Y...........R............===...yy
RyRRyyyyyyyyyyRyyyRyRyyRyyyyyyRyRyyyyyRyy...=*..Ry
yyyyyyyyyyyRyyyyRRRRyRyyyRyRyyRRRyyyRRyRyy...=..yR
yyyyyyyyyyy.yyRRyRyyy...yyyRyRRyyyy..yyy....==..yy
yyyyy.*...........yRRy.yy.................===...yy
yRy.....=====.===.........========...======...yyRy
yyy..====.......=======.===.....................RR
yR..==....****........Y.........*.*..RR.......*.yy
yy..=..***y**y*y*******yRRRRR***********....******
yy..=..***y*************RRRRR**********yy******y**
yy..==..**...*y**.******RRRRR***y*********yyy**y*y
yy...=........***.*...****.....****.**..****..*.y*
Ry...===......RR................Y..........*....**
yy.....========.........===.=====...=======.....yy
Ryy...........===.=======.................===...Ry
yy.y...**.***.............R**..*****RyyRR...==..yR
***....*.RyRRRRRRRRRRyRRRRRRRRRRRRyyRyyRyy*..=..yy
RRyRRRRyyRRRRRyRRRRRRRRyRRRRRyy*****.*RRR...==..yR
RyyyyRRRRy******.*yR.**....***.............==...yy
RRyR****************.*..........========.===....yy
y*..**.*..*******.............===RR....y.....Y..yy
yy......y..yy...yyRy....yR....=...........Y...RyRy
RR......y..yy...Ryyy....yy....=...............RRyy
"""


def area16():
    """The Grey Steps: three ridges climb the mountainside, a fir wood on the lowest, the Grey Step
    itself a broad shelf of rock with firs at its western end, and a last ridge under the summit.
    The pilgrims' stair switches back through the pass at the end of each, and halfway up a
    pilgrim rests by his cairn beside it."""
    return drawn(16, GREY_STEPS), None


GREY_STEPS = r"""
Ryyy.yy.....................=............yy.....yy
yyyy.yy.....................==..**.......yy.....yR
yy......yyyyy................====...............RR
Ry....yyyyyyy............yyy....======..........Ry
Ry.....yyyyy...RyRRR....RRRR.yy......===..RRR...yR
RRR.....RRRRR.RyRRyRy.RyRRyy..RyyRyR...==.RRR...yy
yyRRRRyR.RRyRRRyyRyyRRyRyRRRRRyyyyRy....=.RRR...yy
RRRRRRRRyRyRRRRRyRRRRRRyRRRyRRRRRR.....==..R....yy
yyRRRy.........RyRRRR.RR...RRRR.....====........Ry
yR..R..=======....**..........=======...........yy
yy....==.....====...=====...===.Y...............yy
Ry.R..=..yyy....................................Ry
yRRR..=.yRyRRRyyy.yRyyyy...RRRRRyRRRRRRRR.....RRRR
RRRR..=..yyRyyRRyyRyyyyyRyRRRRRyRRRRRRRRRRRRRRRRRR
yyRR..==.....yRyyyyyyyyRyyyRRRyRRRRRRRRRRRRyRRRRRR
yy.....==.......yy..yyyyyRyRRR.R.RyRRRRRRyRyRRRRRR
RR......====...................RqR...........R.RRR
Ry.........======......====...=====...======...RyR
RR........*.....========...................==.R.yy
yy.........*R..........Y.RR....R..RyRyRyRR..=.yRyy
yy...R......RR...........RyRRRRRRRRRRRyR.R..=.RRRy
yy....y.yyy..y...R...RRyRRRyRRRRRRRRRRRR...==.RRyy
yyyYyyyyYyyyyyRyyYRRRRyRyRRyyyRRRRRR......==..R.yR
yyyyYyYyyyYyYyRRRRRRRRRRRR.R..........=====.....yR
yyyyyYyYYYyyYyRyRRRR....R.......=======.....**..yy
yyyyyYYyyyy.y.RRyRyR......=======.........yy*...yR
yyyyyyyyYyyyy.yyy....======.....RR...Y...yyyyy..Ry
yR...yyyYyY..YY.....==....**.....R....Y..yyyyy..yy
yy......yy..........=..y............y...........Ry
Ry......yy..........=.Ry............y...........yy
"""


def area17():
    """Frostmarch: a cold, bare heath of boulders and dead trees round the great grey mere, which
    reaches the western rim; nothing green grows taller than the grass. The Frost Scar, a ridge of boulders from the east, sends the way west
    first; it climbs round the Scar's western end, follows the mere's southern shore east, and
    rounds its eastern end to the north shore and the way up to the Dragon's Tooth."""
    return drawn(17, FROSTMARCH), None


FROSTMARCH = r"""
RRYRR.RYR.RYR....YR.....=.......RR..RYR....RYRY.RY
RRYRR.RYY.YRR....RY.....==......RY..RYR....YRYR.RR
RY.......................=====.............YY...RY
YR..YY...RR..................=======............RY
RY..Y....Y.......RR................======.......YR
RR...............Y...........YY.........====....RR
RR.................................~.......==...RR
RY...................~~~~~~......~~~~~~.....=...RR
RR............~~~~~~~~~~~~~~~~~~~~~~~~~~....==.RRR
YR..~~~....~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.....=.YRR
R~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.....=..RY
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~........RR
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~........RY
Y~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.........RY
RR..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..RR...=..YR
RY.........~~~~~~~~~~~~~~~~~~~~~~~~~....Y....=..RR
RR..............~~~~~~~~~~~~~~~~~~~..........=..YR
RY................~~~.......................==..RY
YR.................RR...........RR....Y....==...RY
RR.........RR......Y............Y....Y....==....RR
RY.........Y.......===========........=====.....RY
RR....========...===.........==========.........RR
RY...==..............RRRRRRR.............R.RRRR.RR
RR..==..RRYRRRYYRRYRRYRYYRYYR.RRRYRRYYRRRRRYYRRRRY
RY..=....RYRYRRRYYRYRRRRYRYRRYRYYRYRRRRYRYRRRRRYYY
RR..==.............RRRRRRRR..RRRRR...RRR.RR..RRRRR
RR...===..========.......................RR.RR.YRR
RRYY.........YRR.===.========.....YRR....Y....Y.RR
YRYR.YR.....................=............RY.....RY
RYRR.YY.....................=............YR.....RR
"""


def area18():
    """The Dragon's Tooth: the mountain's wall across the north, the cave mouth in its face."""
    m = area_map(18)
    foot = {}
    for x in range(3, 49):
        foot[x] = 13 + round(1.6 * math.sin(x / 2.7) + 0.8 * math.sin(x / 1.3) - 2.5 * abs(x - 25) / 24)
        m.rect(x, 3, x, foot[x], 'R')
    m.rect(1, 1, 50, 2, 'R', fix=False)
    cave_y = foot[25]
    m.rect(23, cave_y, 27, cave_y, 'R')
    trail(m, [(25, 30), (24, 26), (28, 22), (25, cave_y + 1)])
    m.set(25, cave_y, 'r')                   # the cave entrance
    m.set(23, cave_y + 2, 'S')               # sign12: the warning
    for (cx, cy, seed) in [(10, 22, 1801), (40, 21, 1802), (15, 27, 1803), (36, 27, 1804)]:
        blob(m, cx, cy, 3, 1.5, 'RRY', seed, rough=0.5)
    sprinkle(m, 3, 3, 48, 28, 'Y', 8, 1805)
    sprinkle(m, 3, 3, 48, 28, 'R', 8, 1806)
    i = Map('+')
    # The Lair: the dragon's hall under the mountain, torches on its stone pillars and in its
    # walls; at the far end the den, a black recess in the rock as wide as a barn is long, and
    # the dragon's head at its mouth, the rest of the beast lying back in the dark.
    top = 1
    furniture = [(25, top + 1, 'Z')]         # 99: the dragon
    for y in (top + 3, top + 7):
        for x in (17, 21, 29, 33):
            if y < cave_y - 2:
                furniture.append((x, y, '!'))
    for x in (16, 19, 31, 34):
        furniture.append((x, top, '!'))
    furniture += [(13, 5, '!'), (37, 5, '!'), (13, 10, '!'), (37, 10, '!')]
    furniture += [(x, top, '+') for x in range(21, 30)]
    furniture += [(x, top + 1, '+') for x in range(21, 30) if x != 25]
    room(i, 13, 37, top, 25, cave_y, wall='W', floor="'", furniture=furniture)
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


def trail_pieces(m):
    """The pieces of an area's trail: worn cells joined side by side, or along a row or a column
    across at most three cells of open ground where the trail fades into the grass."""
    worn = [(x, y) for y in range(1, H + 1) for x in range(1, W + 1) if m.get(x, y) == '=']
    group = {c: c for c in worn}

    def root(c):
        while group[c] != c:
            c = group[c]
        return c
    for (x, y) in worn:
        for dx, dy in ((1, 0), (0, 1)):
            for k in range(1, 5):
                q = (x + dx * k, y + dy * k)
                if not (1 <= q[0] <= W and 1 <= q[1] <= H) or (m.get(*q) not in WALKABLE):
                    break
                if m.get(*q) == '=':
                    group[root((x, y))] = root(q)
                    break
    return len({root(c) for c in worn})


def regular_dash(m):
    """The first row or column where a trail runs on and off in a regular dash (three worn runs of
    one length with gaps of one length between them), or None."""
    lines = [(f'row {y}', [m.get(x, y) for x in range(1, W + 1)]) for y in range(1, H + 1)]
    lines += [(f'column {x}', [m.get(x, y) for y in range(1, H + 1)]) for x in range(1, W + 1)]
    for name, line in lines:
        runs, i = [], 0
        while i < len(line):
            if line[i] == '=':
                j = i
                while j < len(line) and line[j] == '=':
                    j += 1
                runs.append((i, j - i))
                i = j
            else:
                i += 1
        for (s1, l1), (s2, l2), (s3, l3) in zip(runs, runs[1:], runs[2:]):
            if l1 == l2 == l3 and s2 - s1 == s3 - s2 and all(c in WALKABLE for c in line[s1:s3 + l3]):
                return f'{name} from {s1 + 1}'
    return None


def check_trail(area, m, problems):
    """A wild area's trail is one piece and never a regular dash."""
    if area < 10:
        return
    pieces = trail_pieces(m)
    if pieces > 1:
        problems.append(f'map{area:02d}: the trail is in {pieces} pieces')
    dash = regular_dash(m)
    if dash:
        problems.append(f'map{area:02d}: the trail runs in a regular dash in {dash}')


INTERIOR_NAMES = {1: 'mapin01', 2: 'mapin02', 3: 'mapin03', 4: 'mapin04', 6: 'mapin06', 7: 'mapin07',
                  8: 'mapin08', 9: 'mapin09', 18: 'map19'}


def steps(m, start, goal):
    """The shortest walk from one cell to another (to a cell beside it, for a person), and how
    many of its steps land on wild grass."""
    best = {start: (0, 0)}
    todo = deque([start])
    while todo:
        x, y = todo.popleft()
        if abs(x - goal[0]) + abs(y - goal[1]) <= (0 if m.get(*goal) in WALKABLE else 1):
            return best[(x, y)]
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if 1 <= q[0] <= W and 1 <= q[1] <= H and q not in best and m.get(*q) in WALKABLE:
                d, g = best[(x, y)]
                best[q] = (d + 1, g + (m.get(*q) == '.'))
                todo.append(q)
    return None


# The walks of the quest through the wilds, printed with --routes: area, from, to.
ROUTES = [(11, 'right', 'left'), (12, 'right', 'left'), (13, 'right', (7, 9)), (11, 'left', 'down'),
          (14, 'up', (20, 27)), (11, 'down', 'right'), (11, 'right', 'up'), (11, 'left', 'right'), (15, 'down', 'up'),
          (16, 'down', 'up'), (17, 'down', 'up'), (18, 'down', (25, 13))]


def main_ground(m):
    """The cells of an area's main ground: its largest piece of open ground, walkable cells joined
    side by side."""
    best = set()
    done = set()
    for y in range(1, H + 1):
        for x in range(1, W + 1):
            if (x, y) in done or m.get(x, y) not in WALKABLE:
                continue
            piece = reachable(m, [(x, y)])
            done |= piece
            if len(piece) > len(best):
                best = piece
    return best


def close_pockets(built):
    """An edge stays open only where the player who crosses it arrives on the main ground of the
    area beyond, and leaves from the main ground of this one. Where open country at the edge lies
    in a pocket walled off from the rest of its area (behind a river, a wood, a ridge), both sides
    close there with their rim's trees, as one who drew the two areas side by side would."""
    changed = True
    while changed:
        changed = False
        ground = {n: main_ground(m) for n, m in built.items()}
        for area, m in built.items():
            for direction in ('right', 'down'):
                other = NEIGHBOURS[area].get(direction)
                if other is None:
                    continue
                beyond = built[other]
                for i in range(1, (H if direction == 'right' else W) + 1):
                    here, there = ((W, i), (1, i)) if direction == 'right' else ((i, H), (i, 1))
                    if m.get(*here) not in WALKABLE or beyond.get(*there) not in WALKABLE:
                        continue
                    if here in ground[area] and there in ground[other]:
                        continue
                    rnd = random.Random(area * 100003 + other * 101 + i)
                    m.set(*here, rnd.choice(rim_trees(area)))
                    beyond.set(*there, rnd.choice(rim_trees(other)))
                    changed = True


def main():
    problems = []
    built = {}
    insides = {}
    for n, build in enumerate(AREAS, start=1):
        built[n], insides[n] = build()
    close_pockets(built)
    for n in built:
        outside, inside = built[n], insides[n]
        check(n, outside, inside, problems)
        check_trail(n, outside, problems)
        with open(os.path.join(OUT, f'map{n:02d}.txt'), 'w') as f:
            f.write(outside.text())
        if inside is not None:
            with open(os.path.join(OUT, INTERIOR_NAMES[n] + '.txt'), 'w') as f:
                f.write(inside.text())
    if '--routes' in sys.argv:
        for area, a, b in ROUTES:
            start = gate(area, a)
            goal = b if isinstance(b, tuple) else gate(area, b)
            print(f'map{area:02d} {a} -> {b}: steps, wild grass steps = {steps(built[area], start, goal)}')
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
