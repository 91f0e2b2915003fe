"""Ground, wall, roof and floor tiles: all 20x20 and seamless in both directions
(every feature is placed with wrap-around and every texture has a period of 20)."""
import random

from art import Canvas, fractal, shade, c, dither, OUTLINE, CANDLE, GLASS_LIGHT, GLASS_DARK

T = 20


def grass_base(seed, lo, hi, blades, blade_hi, blade_lo, tufts=0):
    """Grass: mottled ground plus short blades lit at the tip, wrapped at the tile edges."""
    n = fractal(seed, ((2, 0.35), (4, 0.4), (10, 0.25)))
    cv = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            cv.set(x, y, shade("grass", n(x, y), x, y, lo, hi))
    r = random.Random(seed)
    for _ in range(blades):
        x, y = r.randrange(T), r.randrange(T)
        cv.wset(x, y, c("grass", blade_hi))
        cv.wset(x, y + 1, c("grass", (blade_hi + blade_lo) // 2))
        cv.wset(x + 1, y + 1, c("grass", blade_lo))
    for _ in range(tufts):
        # A tuft: a fan of three blades over a dark root.
        x, y = r.randrange(T), r.randrange(T)
        cv.wset(x, y + 2, c("grass", blade_lo - 1))
        cv.wset(x + 1, y + 2, c("grass", blade_lo - 1))
        cv.wset(x - 1, y, c("grass", blade_hi))
        cv.wset(x, y - 1, c("grass", blade_hi + 1))
        cv.wset(x, y, c("grass", blade_hi - 1))
        cv.wset(x, y + 1, c("grass", blade_lo + 1))
        cv.wset(x + 1, y, c("grass", blade_hi - 1))
        cv.wset(x + 2, y - 1, c("grass", blade_hi))
        cv.wset(x + 1, y + 1, c("grass", blade_lo))
    return cv


def grass1():
    # The meadow of the towns and the tame country: light, soft, few blades.
    return grass_base(11, 7, 10, 14, 12, 6)


def grass2():
    # The wild grass where monsters roam: darker, denser, tufted.
    return grass_base(23, 3, 6, 30, 9, 1, tufts=7)


def grass3():
    # Meadow with small flowers; the same ground as grass1 so the two mix without seams.
    cv = grass1()
    flowers = [(4, 5, c("grey", 15), c("gold", 8)), (13, 3, c("gold", 10), c("gold", 6)),
               (9, 12, c("grey", 15), c("gold", 8)), (16, 15, c("purple", 6), c("gold", 9)),
               (3, 16, c("gold", 10), c("gold", 6))]
    for x, y, petal, heart in flowers:
        cv.set(x, y - 1, petal)
        cv.set(x - 1, y, petal)
        cv.set(x + 1, y, petal)
        cv.set(x, y + 1, c("grass", 4))
        cv.set(x, y, heart)
    return cv


def grass4():
    # Meadow with clover and pebbles; the same ground as grass1.
    cv = grass1()
    for x, y in [(5, 6), (14, 12), (8, 16)]:
        cv.set(x, y, c("stone", 10))
        cv.set(x + 1, y, c("stone", 8))
        cv.set(x, y + 1, c("stone", 7))
        cv.set(x + 1, y + 1, c("stone", 5))
        cv.set(x + 2, y + 1, c("grass", 5))
        cv.set(x + 1, y + 2, c("grass", 5))
    for x, y in [(13, 4), (3, 13), (16, 17)]:
        for dx, dy in [(0, 0), (1, 0), (0, 1), (1, 1), (-1, 1)]:
            cv.set(x + dx, y + dy, c("grass", 12 if dy == 0 else 11))
        cv.set(x, y + 2, c("grass", 6))
    return cv


def water1():
    n = fractal(37, ((2, 0.5), (4, 0.5)))
    cv = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            cv.set(x, y, shade("water", n(x, y) * 0.8 + 0.1, x, y, 3, 6))
    # Ripples: short crests lit on top with a dark trough below, wrapped.
    for (x, y, ln) in [(2, 2, 5), (12, 5, 4), (6, 9, 6), (15, 12, 5), (1, 15, 4), (9, 17, 5)]:
        for i in range(ln):
            cv.wset(x + i, y, c("water", 9 if 0 < i < ln - 1 else 8))
            cv.wset(x + i, y + 1, c("water", 2))
        cv.wset(x + ln // 2, y - 1, c("water", 10))
    for (x, y) in [(17, 1), (5, 13), (12, 19)]:
        cv.wset(x, y, c("water", 11))
    return cv


def path01():
    n = fractal(41, ((4, 0.6), (10, 0.4)))
    cv = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            cv.set(x, y, shade("dirt", n(x, y), x, y, 5, 7))
    r = random.Random(43)
    for _ in range(9):
        x, y = r.randrange(T), r.randrange(T)
        cv.wset(x, y, c("dirt", 10))
        cv.wset(x + 1, y, c("dirt", 8))
        cv.wset(x + 1, y + 1, c("dirt", 2))
        cv.wset(x, y + 1, c("dirt", 4))
    for _ in range(10):
        x, y = r.randrange(T), r.randrange(T)
        cv.wset(x, y, c("dirt", 3))
    return cv


def floor1():
    # Wooden floorboards: five boards of four rows, joints staggered, grain along the board.
    cv = Canvas(T, T)
    grain = fractal(53, ((2, 0.3), (10, 0.7)))
    joints = [3, 13, 8, 17, 1]
    tone = [0.1, -0.05, 0.05, -0.1, 0.0]
    for b in range(5):
        for dy in range(4):
            y = b * 4 + dy
            for x in range(T):
                if dy == 0:
                    col = c("wood", 3)
                elif (x - joints[b]) % T == 0:
                    col = c("wood", 3)
                else:
                    g = grain(x * 0.35, y * 3) * 0.7 + 0.15 + tone[b]
                    if dy == 1:
                        g += 0.25
                    if dy == 3:
                        g -= 0.15
                    col = shade("wood", g, x, y, 6, 9)
                cv.set(x, y, col)
    return cv


def floor2():
    # Flagstones: 10x10 slabs in two staggered rows, each slab its own tone, grouted joints.
    cv = Canvas(T, T)
    n = fractal(61, ((4, 0.5), (10, 0.5)))
    slabs = [(0, 0, 0.05), (10, 0, -0.1), (5, 10, 0.1), (15, 10, -0.05)]
    for sx, sy, tone in slabs:
        for dy in range(10):
            for dx in range(10):
                x, y = (sx + dx) % T, sy + dy
                if dx == 9 or dy == 9:
                    col = c("stone", 3)
                elif dx == 0 or dy == 0:
                    col = c("stone", 9)
                elif dx == 8 or dy == 8:
                    col = c("stone", 5)
                else:
                    col = shade("stone", n(x, y) * 0.7 + 0.15 + tone, x, y, 6, 8)
                cv.set(x, y, col)
    return cv


def roof1():
    # Roof of clay shingles: rows of five, each row offset by half a shingle; lit from the top.
    cv = Canvas(T, T)
    n = fractal(71, ((10, 1.0),))
    for row in range(4):
        off = 0 if row % 2 == 0 else 2
        for dy in range(5):
            y = row * 5 + dy
            for x in range(T):
                k = (x + off) % 5
                if k == 4:
                    col = c("roof", 3)
                elif dy == 4:
                    col = c("roof", 2)
                else:
                    v = 0.75 - dy * 0.14 + (n(x, y) - 0.5) * 0.25
                    if k == 0:
                        v += 0.12
                    col = shade("roof", v, x, y, 4, 10)
                cv.set(x, y, col)
    return cv


def stone_wall(dark=0):
    # Stone blocks of 10x5 in staggered courses, dark and low in contrast: the credits are
    # written on this wall, so its joints stay quiet and no block is lit brighter than the rest.
    cv = Canvas(T, T)
    n = fractal(81, ((4, 0.5), (10, 0.5)))
    r = random.Random(83)
    tones = [r.uniform(-0.1, 0.1) for _ in range(16)]
    for course in range(4):
        off = 0 if course % 2 == 0 else 5
        for dy in range(5):
            y = course * 5 + dy
            for x in range(T):
                k = (x + off) % 10
                block = course * 4 + ((x + off) % T) // 10
                if dy == 4 or k == 9:
                    col = c("stone", 1)
                elif dy == 0 or k == 0:
                    col = c("stone", 3 - dark)
                else:
                    col = shade("stone", n(x, y) * 0.5 + 0.25 + tones[block], x, y, 2 - dark, 3 - dark)
                cv.set(x, y, col)
    return cv


def wall1():
    return stone_wall()


def threshold(jamb, sill_ramp, mat_ramp):
    """A way out of a building seen from above: the wall's own jambs at both sides, a doormat on
    the floor side, a worn sill, and daylight with a strip of the meadow beyond, so the way out is
    the one bright gap in the wall."""
    cv = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            cv.set(x, y, jamb.get(x, y))
    # Daylight spilling in through the opening, brightest outside (at the bottom).
    for y in range(0, T):
        for x in range(3, 17):
            if y >= 15:
                col = shade("grass", 0.6 + 0.4 * ((x * 7 + y * 3) % 5) / 5, x, y, 9, 13)
            else:
                col = shade("gold", 0.35 + y / 24.0, x, y, 6, 12)
            cv.set(x, y, col)
    # The jambs' inner faces, lit from the opening.
    for y in range(T):
        cv.set(3, y, c(sill_ramp, 2))
        cv.set(16, y, c(sill_ramp, 1))
        cv.set(2, y, c("outline", 0))
        cv.set(17, y, c("outline", 0))
    # The doormat just inside, with a fringe.
    for y in range(1, 7):
        for x in range(5, 15):
            edge = y in (1, 6) or x in (5, 14)
            col = c(mat_ramp, 2) if edge else c(mat_ramp, 5 if (x + y) % 4 else 4)
            cv.set(x, y, col)
    for x in range(5, 15, 2):
        cv.set(x, 7, c(mat_ramp, 3))
    # The sill: a worn step between the floor and the daylight.
    for x in range(3, 17):
        cv.set(x, 12, c(sill_ramp, 8))
        cv.set(x, 13, c(sill_ramp, 5))
        cv.set(x, 14, c(sill_ramp, 2))
    return cv


def wall2():
    # The way out of a stone building: an open doorway with daylight, a red doormat inside.
    return threshold(wall1(), "stone", "red")


def wall01():
    # Timber wall: vertical planks of five pixels, dark gaps, knots; the intro's backdrop.
    cv = Canvas(T, T)
    grain = fractal(101, ((2, 0.4), (10, 0.6)))
    for x in range(T):
        k = x % 5
        for y in range(T):
            if k == 4:
                col = c("wood", 1)
            elif k == 0:
                col = shade("wood", grain(x * 3, y * 0.4) * 0.5 + 0.5, x, y, 4, 6)
            else:
                v = grain(x * 3, y * 0.4) * 0.8 + 0.1 - (0.2 if k == 3 else 0)
                col = shade("wood", v, x, y, 2, 5)
            cv.set(x, y, col)
    for (x, y) in [(2, 6), (12, 14), (17, 3)]:
        cv.set(x, y, c("wood", 1))
        cv.set(x, y + 1, c("wood", 2))
        cv.set(x - 1, y, c("wood", 5))
    # Crossbeam near the bottom binding the planks.
    for x in range(T):
        cv.set(x, 15, c("wood", 7))
        cv.set(x, 16, c("wood", 5))
        cv.set(x, 17, c("wood", 4))
        cv.set(x, 18, c("wood", 1))
    for x in (2, 12):
        cv.set(x, 16, c("grey", 11))
        cv.set(x, 17, c("grey", 5))
    return cv


def wall02():
    # The way out of a timber building: a lit doorway between timber posts, a woven mat inside.
    return threshold(wall01(), "wood", "leather")


def window(wall, frame_ramp, shutters):
    cv = wall.copy()
    x0, y0, x1, y1 = 4, 3, 15, 15
    # Sill shadow and the frame.
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                cv.set(x, y, c(frame_ramp, 8 if (x == x0 or y == y0) else 4))
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1):
            gx, gy = x - x0 - 1, y - y0 - 1
            v = GLASS_DARK
            if gx + gy < 6:
                v = GLASS_LIGHT
            if gx + gy in (2, 3) or gx + gy == 11:
                v = c("grey", 15)
            cv.set(x, y, v)
    # Mullions: a cross of frame wood.
    for y in range(y0 + 1, y1):
        cv.set(9, y, c(frame_ramp, 7))
        cv.set(10, y, c(frame_ramp, 4))
    for x in range(x0 + 1, x1):
        cv.set(x, 9, c(frame_ramp, 7))
        cv.set(x, 10, c(frame_ramp, 4))
    # Sill.
    for x in range(x0 - 1, x1 + 2):
        cv.set(x, y1 + 1, c(frame_ramp, 9))
        cv.set(x, y1 + 2, c(frame_ramp, 3))
    if shutters:
        for y in range(y0, y1 + 1):
            for x, lvl in ((1, 7), (2, 6), (3, 5), (16, 6), (17, 5), (18, 4)):
                col = c("green", lvl - 2) if (y - y0) % 3 else c("green", 1)
                cv.set(x, y, col)
    return cv


def timber_frame(cv):
    """A full-tile frame of posts and a lintel, so a window or door sits in any timber wall."""
    for x in range(T):
        cv.set(x, 0, c("wood", 8))
        cv.set(x, 1, c("wood", 6))
        cv.set(x, 2, c("wood", 2))
    for y in range(3, T):
        for x, lvl in ((0, 7), (1, 5), (2, 1), (17, 6), (18, 4), (19, 1)):
            cv.set(x, y, c("wood", lvl))
    for x in (1, 18):
        cv.set(x, 1, c("grey", 10))


def wind01():
    # A timber-framed window: lintel, posts, glass with a cross, a sill and a panel below.
    cv = Canvas(T, T)
    timber_frame(cv)
    for y in range(3, 15):
        for x in range(3, 17):
            if x in (3, 16) or y in (3, 14):
                col = c("wood", 9 if (x == 3 or y == 3) else 3)
            else:
                gx, gy = x - 4, y - 4
                col = GLASS_DARK
                if gx + gy < 7:
                    col = GLASS_LIGHT
                if gx + gy in (2, 3) or gx + gy == 13:
                    col = c("grey", 15)
            cv.set(x, y, col)
    for y in range(4, 14):
        cv.set(9, y, c("wood", 8))
        cv.set(10, y, c("wood", 4))
    for x in range(4, 16):
        cv.set(x, 8, c("wood", 8))
        cv.set(x, 9, c("wood", 4))
    for x in range(2, 18):
        cv.set(x, 15, c("wood", 11))
        cv.set(x, 16, c("wood", 6))
    for y in range(17, T):
        for x in range(3, 17):
            cv.set(x, y, c("wood", 4 if (x - 3) % 5 else 2))
    return cv


def wind02():
    return window(wall01(), "leather", True)
