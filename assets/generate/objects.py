"""Things standing on the map: trees, bushes, hedges, rocks, the cave, doors, furniture, signs,
the fire and the torch, and the inventory icons. Light comes from the top left; objects cast
their shadow to the lower right."""
import math
import random

import terrain
from art import (Canvas, c, shade, dither, fractal, sphere_light, outline_of, cast_shadow, darker,
                 lighter, render_parts, parse_map, OUTLINE, OUTLINE_SOFT, WHITE_HI, CANDLE, EYE_RED)

T = 20


def canopy(cv, balls, ramp, lo, hi, edge, seed, shadow=True, berries=None):
    """Leafy crown from overlapping balls (cx, cy, r), later balls in front; lit top-left."""
    n = fractal(seed, ((10, 1.0),))
    owner = {}
    for i, (cx, cy, r) in enumerate(balls):
        for y in range(T):
            for x in range(T):
                dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
                if dx * dx + dy * dy <= 1.0:
                    owner[(x, y)] = i
    shape = set(owner)
    if shadow:
        cast_shadow(cv, shape, 2, 2, lambda col: darker(col, 3))
    for (x, y), i in owner.items():
        cx, cy, r = balls[i]
        v = sphere_light(x, y, cx, cy, r, r) * 0.85 + (n(x, y) - 0.5) * 0.45
        cv.set(x, y, shade(ramp, v, x, y, lo, hi))
    # A darker rim where a front ball overlaps one behind it gives the clumps their depth.
    for (x, y), i in owner.items():
        for dx, dy in ((1, 0), (0, 1)):
            j = owner.get((x + dx, y + dy))
            if j is not None and j < i:
                cv.set(x + dx, y + dy, c(ramp, lo))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], edge)
    if berries:
        for (x, y) in berries:
            cv.set(x, y, c("red", 6))
            cv.set(x + 1, y + 1, c("red", 3))
    return shape


def trunk(cv, x0, x1, y0, y1, ramp="wood", lo=2, hi=6):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            t = (x - x0) / max(1, x1 - x0)
            cv.set(x, y, shade(ramp, 1 - t, x, y, lo, hi))
    for y in range(y0, y1 + 1):
        cv.set(x0 - 1, y, c(ramp, 0))
        cv.set(x1 + 1, y, c(ramp, 0))
    # Roots spreading onto the ground.
    cv.set(x0 - 2, y1, c(ramp, 1))
    cv.set(x1 + 2, y1, c(ramp, 0))
    for x in range(x1 + 2, x1 + 5):
        cv.set(x, y1, darker(cv.get(x, y1), 3) if x < T else 0)


def tree1():
    # A broad oak on the meadow.
    cv = terrain.grass1()
    trunk(cv, 8, 11, 13, 18)
    canopy(cv, [(7, 8, 5.5), (13, 7, 5.5), (10, 4.5, 5), (6, 12, 4), (13.5, 12, 4.2), (10, 10, 5)],
           "foliage", 1, 12, c("foliage", 0), 5)
    return cv


def tree2():
    # A round fruit tree on the meadow.
    cv = terrain.grass1()
    trunk(cv, 9, 10, 13, 18, lo=3, hi=7)
    canopy(cv, [(10, 8, 7.2), (7, 7, 4), (13, 10, 4)], "grass", 3, 13, c("foliage", 0), 7,
           berries=[(6, 6), (12, 5), (9, 10), (14, 9), (5, 11), (11, 13)])
    return cv


def tree3():
    # A fir of the wild lands: three tiers, lit on the left.
    cv = terrain.grass2()
    trunk(cv, 9, 10, 16, 18, lo=1, hi=4)
    shape = set()
    tiers = [(0, 6, 4.0), (4, 11, 6.5), (8, 16, 9.0)]
    for top, bottom, half in tiers:
        for y in range(top, bottom + 1):
            w = half * (y - top + 1) / (bottom - top + 1)
            for x in range(T):
                if abs(x + 0.5 - 10) <= w + 0.3:
                    shape.add((x, y))
    cast_shadow(cv, shape, 2, 1, lambda col: darker(col, 3))
    n = fractal(9, ((10, 1.0),))
    for (x, y) in shape:
        tier = max(i for i, (top, _, _) in enumerate(tiers) if y >= top)
        top, bottom, half = tiers[tier]
        rel = (x + 0.5 - 10) / (half + 0.5)
        v = 0.55 - rel * 0.4 + (n(x, y) - 0.5) * 0.3 - (y - top) / (bottom - top + 1) * 0.25
        col = shade("foliage", v, x, y, 1, 10)
        cv.set(x, y, col)
    for top, bottom, half in tiers:
        for x in range(T):
            if (x, bottom) in shape:
                cv.set(x, bottom, c("foliage", 1))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], c("foliage", 0))
    return cv


def tree4():
    # A dead tree of the fen: a gnarled grey trunk, bare forked limbs and tufts of dark moss.
    cv = terrain.grass2()
    limbs = [((10, 19), (10, 8), 2), ((10, 13), (4, 7), 1), ((10, 11), (16, 5), 1),
             ((5, 8), (2, 4), 0), ((5, 8), (6, 2), 0), ((15, 6), (18, 6), 0), ((15, 6), (13, 1), 0),
             ((10, 9), (9, 1), 1), ((9, 3), (6, 0), 0), ((10, 15), (15, 12), 0), ((3, 5), (1, 6), 0),
             ((14, 12), (17, 11), 0)]
    shape = set()
    for (x0, y0), (x1, y1), thick in limbs:
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(steps + 1):
            t = i / steps
            x, y = round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)
            shape.add((x, y))
            if thick >= 1:
                shape.add((x + 1, y))
            if thick >= 2:
                shape.add((x - 1, y))
    for x in (7, 8, 12, 13):
        shape.add((x, 19))
    shape.add((8, 18))
    shape.add((12, 18))
    cast_shadow(cv, shape, 2, 1, lambda col: darker(col, 3))
    for (x, y) in shape:
        left = (x - 1, y) not in shape
        right = (x + 1, y) not in shape
        cv.set(x, y, c("stone", 9 if left else (4 if right else 6)))
    for (x, y) in [(10, 12), (9, 16), (11, 10)]:
        cv.set(x, y, c("stone", 2))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], c("outline", 1))
    # Moss hanging from the limbs.
    for (x, y) in [(3, 5), (4, 6), (14, 5), (16, 6), (17, 7), (8, 2), (12, 2), (6, 8), (15, 13)]:
        if (x, y + 1) not in shape:
            cv.set(x, y + 1, c("foliage", 4))
        if (x, y + 2) not in shape:
            cv.set(x, y + 2, c("foliage", 2))
    return cv


def bush1():
    # A big berry bush filling its cell; the wild grass in the corners reads as its shadow on
    # the meadow and as the ground itself in the wild.
    cv = terrain.grass2()
    canopy(cv, [(6.5, 11, 6), (13.5, 11, 6), (10, 7, 6.3), (10, 14, 5.5)], "foliage", 2, 12,
           c("foliage", 0), 13, shadow=False, berries=[(6, 8), (12, 6), (15, 11), (8, 13), (11, 16)])
    return cv


def worley_leaves(seed, ramp, lo, hi, cells=4, jitter=0.35):
    """Tileable leafy texture: a ball at each jittered cell point, lit from the top left."""
    r = random.Random(seed)
    pts = []
    step = T / cells
    for gy in range(cells):
        for gx in range(cells):
            pts.append(((gx + 0.5 + r.uniform(-jitter, jitter)) * step,
                        (gy + 0.5 + r.uniform(-jitter, jitter)) * step))
    cv = Canvas(T, T)
    n = fractal(seed + 1, ((10, 1.0),))
    rad = step * 0.75
    for y in range(T):
        for x in range(T):
            best = None
            for (px, py) in pts:
                for ox in (-T, 0, T):
                    for oy in (-T, 0, T):
                        dx, dy = x + 0.5 - (px + ox), y + 0.5 - (py + oy)
                        d = math.hypot(dx, dy)
                        if best is None or d < best[0]:
                            best = (d, dx, dy)
            d, dx, dy = best
            dz = math.sqrt(max(0.0, 1 - (d / rad) ** 2))
            v = 0.5 + 0.5 * ((-0.55 * dx - 0.6 * dy) / rad + 0.58 * dz) - (0.25 if d > rad * 0.9 else 0)
            v += (n(x, y) - 0.5) * 0.3
            cv.set(x, y, shade(ramp, v, x, y, lo, hi))
    return cv


def hedge1():
    # A clipped hedge: a mass of small leaf clumps that joins any neighbour seamlessly.
    return worley_leaves(17, "foliage", 1, 10)


def hedge2():
    # A flowering hedge: larger clumps with white blossoms.
    cv = worley_leaves(19, "foliage", 1, 9, cells=3)
    for (x, y) in [(3, 4), (11, 2), (16, 8), (7, 11), (14, 15), (2, 16), (9, 18)]:
        cv.wset(x, y, c("grey", 15))
        cv.wset(x + 1, y, c("plaster", 8))
        cv.wset(x, y + 1, c("plaster", 7))
        cv.wset(x + 1, y + 1, c("red", 6))
    return cv


def boulder(cv, balls, lo=2, hi=12):
    owner = {}
    for i, (cx, cy, rx, ry) in enumerate(balls):
        for (x, y) in [(x, y) for y in range(T) for x in range(T)]:
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                owner[(x, y)] = i
    shape = set(owner)
    cast_shadow(cv, shape, 2, 1, lambda col: darker(col, 3))
    n = fractal(29, ((10, 1.0),))
    for (x, y), i in owner.items():
        cx, cy, rx, ry = balls[i]
        v = sphere_light(x, y, cx, cy, rx, ry) * 0.9 + (n(x, y) - 0.5) * 0.25
        cv.set(x, y, shade("stone", v, x, y, lo, hi))
    for (x, y), i in owner.items():
        for dx, dy in ((1, 0), (0, 1)):
            j = owner.get((x + dx, y + dy))
            if j is not None and j < i:
                cv.set(x + dx, y + dy, c("stone", lo))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], c("outline", 1))
    return shape


def rock1():
    # Boulders of the hills; they stand in the wild grass.
    cv = terrain.grass2()
    boulder(cv, [(12, 9, 6, 5.5), (7, 12, 5.5, 5), (14, 15, 4, 3)])
    return cv


def rock2():
    # The cave mouth: a rock face filling the tile with a dark opening at its foot.
    cv = terrain.grass2()
    boulder(cv, [(4, 5, 6, 6.5), (16, 5, 6, 6.5), (10, 3, 6, 4.5), (2, 14, 4, 6.5),
                 (18, 14, 4, 6.5), (10, 7, 5, 4)], lo=1, hi=11)
    for y in range(8, T):
        for x in range(T):
            dx = abs(x + 0.5 - 10)
            top = 8 + (dx / 6.0) ** 2 * 5
            if dx <= 6.2 and y >= top:
                depth = (y - top)
                col = c("outline", 0) if depth > 2 or dx < 4 else c("outline", 2)
                cv.set(x, y, col if depth > 0.5 else c("stone", 1))
    for x in range(4, 16):
        cv.set(x, 19, c("dirt", 2))
    return cv


def wooden_door(ramp, lo, hi, bands):
    # A plank door in a full-tile timber frame, so it sits in any wall; ring handle on the right.
    cv = Canvas(T, T)
    terrain.timber_frame(cv)
    for y in range(3, T):
        for x in range(3, 17):
            k = (x - 3) % 4
            if k == 3:
                col = c(ramp, lo)
            else:
                col = shade(ramp, (0.75 if k == 0 else 0.5) - (y - 3) * 0.01, x, y, lo + 1, hi)
            if y == 3:
                col = c(ramp, lo)
            cv.set(x, y, col)
    for by in bands:
        for x in range(3, 17):
            cv.set(x, by, c("grey", 9))
            cv.set(x, by + 1, c("grey", 4))
        for x in (4, 15):
            cv.set(x, by, c("grey", 14))
    cv.set(14, 11, c("gold", 11))
    cv.set(13, 12, c("gold", 8))
    cv.set(15, 12, c("gold", 6))
    cv.set(14, 13, c("gold", 5))
    return cv


def door1():
    return wooden_door("wood", 2, 8, (6, 15))


def door2():
    cv = wooden_door("red", 1, 6, ())
    # A small barred window in the painted door.
    for y in range(5, 9):
        for x in range(7, 13):
            cv.set(x, y, c("outline", 1) if (x - 7) % 2 == 0 or y == 5 else c("wood", 2))
    for x in range(6, 14):
        cv.set(x, 9, c("gold", 7))
    return cv


def firepc():
    # A stone fireplace filling its cell: chimney breast, mantel and a log fire in the hearth.
    cv = terrain.wall1()
    for y in range(0, 2):
        for x in range(2, 18):
            cv.set(x, y, shade("stone", 0.5, x, y, 6, 8) if (x + y * 5) % 6 else c("stone", 4))
    for y in range(3, T):
        for x in range(1, 19):
            cv.set(x, y, shade("stone", 0.75 - (x / 19) * 0.3, x, y, 8, 11))
    for y in (8, 13):
        for x in range(1, 19):
            if not 5 <= x <= 14:
                cv.set(x, y, c("stone", 6))
    for x in range(0, T):
        cv.set(x, 2, c("wood", 10))
        cv.set(x, 3, c("wood", 7))
        cv.set(x, 4, c("wood", 3))
    for y in range(6, T):
        for x in range(4, 16):
            dx = abs(x + 0.5 - 10)
            if y > 6 or dx < 4:
                cv.set(x, y, c("outline", 0) if y < 15 else c("outline", 1))
    for x in range(4, 16):
        cv.set(x, 5, c("stone", 12))
    flames = [(10, 8, 3.6), (7, 11, 2.5), (13, 10, 2.6)]
    for y in range(7, 18):
        for x in range(5, 15):
            best = 0.0
            for fx, fy, h in flames:
                dy = (y - fy) / (18 - fy)
                w = 1.0 + dy * h
                if y >= fy and abs(x + 0.5 - fx) <= w:
                    best = max(best, 1.0 - abs(x + 0.5 - fx) / (w + 0.5) - (18 - y) * 0.03 + dy * 0.3)
            if best > 0.05:
                cv.set(x, y, shade("fire", best, x, y, 1, 9))
    for x in range(5, 15):
        cv.set(x, 17, c("wood", 5 if x % 4 else 2))
        cv.set(x, 18, c("wood", 3))
    for x in range(1, 19):
        cv.set(x, 19, c("stone", 5))
    return cv


def torch1():
    cv = terrain.wall1()
    # Glow on the stones around the flame.
    for y in range(T):
        for x in range(T):
            d = math.hypot(x - 10, y - 5)
            if d < 8:
                steps = 2 if d < 4.5 else 1
                cv.set(x, y, lighter(cv.get(x, y), steps))
    for y in range(8, 15):
        cv.set(9, y, c("wood", 8))
        cv.set(10, y, c("wood", 5))
        cv.set(11, y, c("wood", 2))
    for x in range(8, 13):
        cv.set(x, 13, c("grey", 10 if x < 10 else 6))
    cv.set(10, 14, c("grey", 5))
    cv.set(10, 15, c("grey", 4))
    cv.set(10, 16, c("grey", 6))
    for x in range(7, 14):
        cv.set(x, 17, c("grey", 8))
    for (x, y, lvl) in [(10, 1, 5), (9, 2, 6), (10, 2, 8), (11, 3, 5), (9, 3, 8), (10, 3, 9),
                        (8, 4, 5), (9, 4, 9), (10, 4, 9), (11, 4, 7), (8, 5, 6), (9, 5, 8),
                        (10, 5, 9), (11, 5, 6), (12, 5, 4), (8, 6, 4), (9, 6, 7), (10, 6, 7),
                        (11, 6, 5), (9, 7, 4), (10, 7, 5), (11, 7, 3)]:
        cv.set(x, y, c("fire", lvl))
    for x in range(8, 13):
        cv.set(x, 8, c("wood", 1))
    return cv


def shelf1():
    cv = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            cv.set(x, y, c("wood", 1))
    for y in range(T):
        for x, lvl in ((0, 5), (1, 7), (18, 4), (19, 2)):
            cv.set(x, y, c("wood", lvl))
    for sy in (0, 6, 12, 18):
        for x in range(T):
            cv.set(x, sy, c("wood", 9))
            cv.set(x, sy + 1, c("wood", 5))
    r = random.Random(3)
    ramps = ["red", "blue", "green", "purple", "leather", "red", "blue"]
    for top in (2, 8, 14):
        x = 2
        while x < 17:
            kind = r.random()
            if kind < 0.75:
                w = r.choice((1, 2, 2))
                h = r.choice((3, 4, 4))
                rp = r.choice(ramps)
                for bx in range(x, min(17, x + w)):
                    for by in range(top + 4 - h, top + 4):
                        cv.set(bx, by, c(rp, 5 if bx == x else 3))
                    cv.set(bx, top + 4 - h + 1, c("gold", 8))
                x += w + (1 if r.random() < 0.2 else 0)
            else:
                # A jar.
                if x + 2 < 17:
                    for by in range(top + 1, top + 4):
                        cv.set(x, by, c("plaster", 7))
                        cv.set(x + 1, by, c("plaster", 5))
                        cv.set(x + 2, by, c("plaster", 3))
                    cv.set(x + 1, top, c("wood", 6))
                x += 4
    return cv


def bed_rails(cv, y0, y1):
    # The side rails run along the cell's edges, so the bed hides whatever floor it stands on.
    for y in range(y0, y1 + 1):
        for x, lvl in ((0, 2), (1, 8), (2, 6), (3, 3), (16, 6), (17, 4), (18, 2), (19, 0)):
            cv.set(x, y, c("wood", lvl))


def blanket(cv, y0, y1, ramp, seam):
    for y in range(y0, y1 + 1):
        for x in range(4, 16):
            v = 0.8 - (x - 4) / 12 * 0.55
            col = shade(ramp, v, x, y, 2, 6)
            if (x + y) % 5 == 0:
                col = c(ramp, 2)
            if y == seam:
                col = c("plaster", 8)
            elif y == seam + 1:
                col = c(ramp, 6)
            if x == 4:
                col = c(ramp, 1)
            cv.set(x, y, col)


def bed1():
    # The head of a bed: headboard, pillow and the turned-down blanket; bed2 goes below it.
    cv = Canvas(T, T)
    bed_rails(cv, 0, T - 1)
    for x in range(T):
        cv.set(x, 0, c("wood", 11))
        cv.set(x, 1, c("wood", 9))
        cv.set(x, 2, c("wood", 6))
        cv.set(x, 3, c("wood", 2))
    for y in range(4, 10):
        for x in range(5, 15):
            v = 0.9 - (y - 4) * 0.1 - (x - 5) * 0.03
            col = shade("plaster", v, x, y, 5, 9)
            if x in (5, 14) or y in (4, 9):
                col = c("plaster", 4)
            cv.set(x, y, col)
    for y in range(4, 10):
        cv.set(4, y, c("red", 1))
        cv.set(15, y, c("red", 1))
    blanket(cv, 10, T - 1, "red", 10)
    return cv


def bed2():
    # The foot of the bed: the blanket and the footboard.
    cv = Canvas(T, T)
    bed_rails(cv, 0, T - 1)
    blanket(cv, 0, 15, "red", -5)
    for x in range(T):
        cv.set(x, 16, c("wood", 10))
        cv.set(x, 17, c("wood", 7))
        cv.set(x, 18, c("wood", 4))
        cv.set(x, 19, c("wood", 1))
    return cv


def wood_top(cv, x0, y0, x1, y1, lo=6, hi=11, edge=True):
    grain = fractal(7, ((2, 0.4), (10, 0.6)))
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cv.set(x, y, shade("wood", grain(x * 0.4, y * 2.5) * 0.6 + 0.3, x, y, lo, hi))
    if edge:
        for x in range(x0, x1 + 1):
            cv.set(x, y0, c("wood", hi + 1))


def desk1():
    cv = terrain.floor1()
    shape = {(x, y) for x in range(2, 18) for y in range(4, 17)}
    cast_shadow(cv, shape, 2, 1, lambda col: darker(col, 4))
    wood_top(cv, 2, 4, 17, 11)
    for y in range(12, 17):
        for x in range(2, 18):
            cv.set(x, y, c("wood", 4 if y < 14 else 3))
    for y in range(12, 17):
        cv.set(2, y, c("wood", 6))
    for x in range(7, 13):
        cv.set(x, 13, c("wood", 2))
    cv.set(10, 14, c("gold", 9))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], c("wood", 0))
    # A sheet of paper, an inkpot with a quill and a candle.
    for y in range(5, 10):
        for x in range(4, 10):
            cv.set(x, y, c("plaster", 9 if (x + y) % 7 else 8))
    for x in range(5, 9):
        cv.set(x, 6, c("plaster", 4))
        cv.set(x, 8, c("plaster", 4))
    for y in range(6, 9):
        for x in range(12, 14):
            cv.set(x, y, c("blue", 1 if x == 13 else 3))
    cv.set(12, 5, c("grey", 15))
    cv.set(11, 4, c("grey", 14))
    cv.set(10, 3, c("grey", 13))
    cv.set(15, 8, c("plaster", 9))
    cv.set(15, 7, c("plaster", 8))
    cv.set(16, 8, c("plaster", 6))
    cv.set(15, 6, c("fire", 8))
    cv.set(15, 5, c("fire", 6))
    return cv


def counter(cv):
    """The shop counter: a wooden top from y 9 to 12 and a panelled front down to the tile's foot,
    full width so that counters side by side join."""
    for y in range(9, 13):
        for x in range(T):
            cv.set(x, y, c("wood", 11 if y == 9 else (9 if (x + y) % 5 else 8)))
    for x in range(T):
        cv.set(x, 12, c("wood", 6))
        cv.set(x, 13, c("wood", 2))
    for y in range(14, T):
        for x in range(T):
            k = x % 10
            if k == 0:
                col = c("wood", 6)
            elif k == 9:
                col = c("wood", 1)
            elif y == 14 or y == T - 1:
                col = c("wood", 3)
            else:
                col = shade("wood", 0.6 - k * 0.04, x, y, 3, 5)
            cv.set(x, y, col)
    for x in range(T):
        cv.set(x, 8, darker(cv.get(x, 8), 2))


def desk2():
    cv = terrain.floor1()
    counter(cv)
    return cv


def barrel1():
    cv = terrain.floor1()
    shape = set()
    for y in range(3, 18):
        for x in range(4, 16):
            dx = abs(x + 0.5 - 10) / 6.0
            bulge = 1.0 - 0.12 * ((y - 10) / 7.0) ** 2
            if dx <= bulge:
                shape.add((x, y))
    cast_shadow(cv, shape, 2, 1, lambda col: darker(col, 4))
    for (x, y) in shape:
        t = (x + 0.5 - 4) / 12.0
        v = 1.0 - abs(t - 0.35) * 1.6
        col = shade("wood", v, x, y, 2, 9)
        if (x - 4) % 3 == 0 and x not in (4,):
            col = darker(col, 2)
        cv.set(x, y, col)
    for hy in (7, 14):
        for x in range(4, 16):
            if (x, hy) in shape:
                t = (x + 0.5 - 4) / 12.0
                cv.set(x, hy, c("grey", 12 if t < 0.45 else 6))
    # The lid: an ellipse at the top.
    for y in range(2, 7):
        for x in range(4, 16):
            dx, dy = (x + 0.5 - 10) / 6.0, (y + 0.5 - 4.5) / 2.6
            if dx * dx + dy * dy <= 1.0:
                rim = dx * dx + dy * dy > 0.55
                cv.set(x, y, c("wood", 6 if rim else (11 if x < 10 else 9)))
                shape.add((x, y))
    for p in outline_of(shape, T, T):
        cv.set(p[0], p[1], c("wood", 0))
    return cv


def table1():
    cv = terrain.floor1()
    top = set()
    for y in range(T):
        for x in range(T):
            dx, dy = (x + 0.5 - 10) / 8.5, (y + 0.5 - 8) / 6.5
            if dx * dx + dy * dy <= 1.0:
                top.add((x, y))
    legs = {(x, y) for x in (5, 6, 13, 14) for y in range(13, 18)}
    cast_shadow(cv, top | legs, 2, 2, lambda col: darker(col, 4))
    for (x, y) in legs:
        cv.set(x, y, c("wood", 4 if x in (5, 13) else 2))
    for (x, y) in top:
        v = sphere_light(x, y, 10, 8, 14, 10)
        cv.set(x, y, shade("wood", v, x, y, 5, 11))
    for (x, y) in top:
        if (x, y + 1) not in top:
            cv.set(x, y, c("wood", 3))
    for p in outline_of(top | legs, T, T):
        cv.set(p[0], p[1], c("wood", 0))
    # A mug and a plate.
    for y in range(5, 8):
        cv.set(6, y, c("grey", 12))
        cv.set(7, y, c("grey", 9))
        cv.set(8, y, c("grey", 6))
    cv.set(9, 6, c("grey", 7))
    cv.set(7, 4, c("plaster", 9))
    for y in range(7, 11):
        for x in range(11, 16):
            dx, dy = (x + 0.5 - 13.5) / 2.6, (y + 0.5 - 9) / 1.9
            if dx * dx + dy * dy <= 1.0:
                cv.set(x, y, c("plaster", 9 if dx * dx + dy * dy > 0.45 else 7))
    cv.set(13, 9, c("leather", 5))
    cv.set(14, 9, c("leather", 3))
    return cv


def table2():
    # A long table laid with a white cloth; it runs to both edges so that tables side by side
    # make one long board. It stands on the flagstones of the halls.
    cv = terrain.floor2()
    y0, y1 = 3, 13
    legs = {(x, y) for x in (3, 4, 15, 16) for y in range(y1 + 1, 18)}
    for (x, y) in legs:
        cv.set(x, y, c("wood", 4 if x in (3, 15) else 2))
    for y in range(y0, y1 + 1):
        for x in range(T):
            v = 0.9 - (y - y0) / (y1 - y0) * 0.3
            col = shade("plaster", v, x, y, 5, 9)
            if y >= y1 - 1:
                col = c("plaster", 4 if (x % 3) else 3)
            cv.set(x, y, col)
    for x in range(T):
        cv.set(x, y0 - 1, c("outline", 2))
        cv.set(x, y1 + 1, c("outline", 2) if (x, y1 + 1) not in legs else cv.get(x, y1 + 1))
        if (x, y1 + 2) not in legs:
            cv.set(x, y1 + 2, darker(cv.get(x, y1 + 2), 4))
    # Bread loaf.
    for (x, y, lvl) in [(4, 6, 8), (5, 6, 8), (6, 6, 7), (7, 6, 6), (4, 7, 6), (5, 7, 6),
                        (6, 7, 5), (7, 7, 4), (5, 5, 9), (6, 5, 9)]:
        cv.set(x, y, c("roof", lvl + 2))
    # Candle with a flame, and a cup.
    cv.set(11, 7, c("plaster", 9))
    cv.set(11, 8, c("plaster", 8))
    cv.set(12, 8, c("plaster", 6))
    cv.set(11, 6, c("fire", 8))
    cv.set(11, 5, c("fire", 5))
    for y in range(7, 10):
        cv.set(15, y, c("gold", 10))
        cv.set(16, y, c("gold", 6))
    return cv


def signpost(board_top, board_bottom, posts, bg):
    cv = bg
    shape = set()
    for px in posts:
        for y in range(board_top + 2, 19):
            shape.add((px, y))
            shape.add((px + 1, y))
    board = {(x, y) for x in range(3, 17) for y in range(board_top, board_bottom + 1)}
    cast_shadow(cv, shape | board, 2, 1, lambda col: darker(col, 3))
    for (x, y) in shape:
        cv.set(x, y, c("wood", 6 if (x - 1, y) not in shape else 3))
    for (x, y) in board:
        v = 0.8 - (x - 3) / 14 * 0.4
        col = shade("wood", v, x, y, 6, 10)
        if y == board_top:
            col = c("wood", 11)
        if y == board_bottom:
            col = c("wood", 4)
        cv.set(x, y, col)
    for p in outline_of(shape | board, T, T):
        cv.set(p[0], p[1], c("wood", 0))
    return cv


def sign1():
    # Waymarkers stand on trodden earth, so one picture serves the meadows and the wilds alike.
    cv = signpost(3, 10, [9], terrain.path01())
    # Lettering scratched into the board.
    for (x0, x1, y) in [(5, 9, 5), (11, 14, 5), (5, 7, 7), (9, 14, 7)]:
        for x in range(x0, x1 + 1):
            cv.set(x, y, c("wood", 2))
    return cv


def sign2():
    cv = signpost(2, 12, [4, 14], terrain.grass1())
    # A notice pinned to the board.
    for y in range(4, 11):
        for x in range(7, 13):
            cv.set(x, y, c("plaster", 9 if x < 12 and y < 10 else 6))
    for (x0, x1, y) in [(8, 11, 6), (8, 10, 8)]:
        for x in range(x0, x1 + 1):
            cv.set(x, y, c("stone", 4))
    cv.set(9, 4, c("red", 5))
    return cv


def gold():
    # A heap of coins on the black panel.
    cv = Canvas(16, 13, 0)
    coins = [(4, 9), (8, 10), (12, 9), (6, 7), (10, 7), (8, 4), (3, 11), (13, 11), (8, 6)]
    for (cx, cy) in coins:
        for y in range(cy - 2, cy + 3):
            for x in range(cx - 3, cx + 4):
                dx, dy = (x + 0.5 - cx - 0.5) / 3.3, (y + 0.5 - cy) / 1.8
                if dx * dx + dy * dy <= 1.0 and 0 <= x < 16 and 0 <= y < 13:
                    edge = dx * dx + dy * dy > 0.5
                    face = c("gold", 10 if (dx < 0 and dy < 0.2) else 8)
                    cv.set(x, y, c("gold", 3) if dy > 0.55 else (c("gold", 6) if edge else face))
    for (x, y) in [(7, 3), (5, 6), (11, 8)]:
        cv.set(x, y, WHITE_HI)
    return cv


POTION = parse_map("""
...kk....
...nn....
..nlln...
.nllllln.
nlllllllN
nlhlllllN
nlhlllllN
nlllllllN
.nlllllN.
..NNNNN..
""")

SMALL_POTION = parse_map("""
..kk..
..nn..
.nlln.
nllllN
nhlllN
nhlllN
nllllN
.NNNN.
""")


def potion(ramp, lo, rows=POTION):
    legend = {"k": ("wood", 7), "n": c("stone", 10), "N": c("stone", 5),
              "l": (ramp, lo + 2, "flat"), "h": WHITE_HI}
    cv, _ = render_parts(rows, legend, outline=None, lit=False)
    # Liquid shading: lit on the left, deep on the right, a meniscus line at the top.
    for y in range(cv.h):
        for x in range(cv.w):
            if rows[y][x] == "l":
                v = 0.8 - x / cv.w * 0.8
                cv.set(x, y, shade(ramp, v, x, y, lo, lo + 4))
    for x in range(cv.w):
        if "l" in rows[2][x:x + 1]:
            cv.set(x, 2, c("stone", 12))
    return cv


def build():
    out = {}
    for name in ["tree1", "tree2", "tree3", "tree4", "bush1", "hedge1", "hedge2", "rock1",
                 "rock2", "door1", "door2", "firepc", "torch1", "shelf1", "bed1", "bed2",
                 "desk1", "desk2", "barrel1", "table1", "table2", "sign1", "sign2", "gold"]:
        out[name] = globals()[name]()
    out["poti"] = potion("red", 2)
    out["poti2"] = potion("red", 3, SMALL_POTION)
    out["poti3"] = potion("blue", 2)
    out["poison1"] = potion("green", 2)
    return out
