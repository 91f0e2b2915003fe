"""Drawing kit for the game's pictures: a small indexed canvas, the palette ramps by name,
tileable noise, ordered dithering, part maps with automatic top-left lighting and outlines.

Every picture is drawn in palette indices of assets/palette.gpl; nothing here knows RGB
except the PNG writer.
"""
import math
import random

# Ramps of the game palette: name -> (first index, number of shades), darkest first.
RAMPS = {
    "grass": (16, 16), "foliage": (32, 14), "water": (46, 12), "stone": (58, 14),
    "outline": (72, 5), "wood": (80, 14), "roof": (94, 14), "skin": (111, 10),
    "red": (121, 8), "blue": (129, 8), "green": (141, 8), "purple": (149, 8),
    "leather": (157, 8), "hair": (165, 5), "gold": (176, 13), "fire": (190, 10),
    "dragon": (201, 16), "dirt": (217, 12), "plaster": (229, 10), "grey": (240, 16),
}
EYE_RED = 171
WHITE_HI = 173
SHADOW_BLUE = 174
CANDLE = 137
GLASS_LIGHT = 138
GLASS_DARK = 139


def c(ramp, level):
    """Palette index of shade `level` of a ramp, clamped to the ramp."""
    first, n = RAMPS[ramp]
    return first + max(0, min(n - 1, int(level)))


def nshades(ramp):
    return RAMPS[ramp][1]


OUTLINE = c("outline", 0)       # near-black, never colour 0
OUTLINE_SOFT = c("outline", 2)

# Ordered 4x4 dither thresholds in 0..1; 20 is a multiple of 4, so dithered tiles still tile.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(x, y):
    return (BAYER[y % 4][x % 4] + 0.5) / 16.0


def shade(ramp, value, x, y, lo=0, hi=None):
    """Maps value 0..1 onto ramp levels lo..hi with ordered dithering between neighbours."""
    n = nshades(ramp)
    if hi is None:
        hi = n - 1
    v = lo + max(0.0, min(1.0, value)) * (hi - lo)
    base = math.floor(v)
    if v - base > dither(x, y):
        base += 1
    return c(ramp, min(hi, base))


class Canvas:
    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def copy(self):
        o = Canvas(self.w, self.h)
        o.px = [row[:] for row in self.px]
        return o

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = col

    def wset(self, x, y, col):
        """Sets a pixel with wrap-around, for features of tiles that must tile."""
        self.px[y % self.h][x % self.w] = col

    def rect(self, x0, y0, x1, y1, col):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, col)

    def paste(self, other, ox=0, oy=0, transparent=None):
        for y in range(other.h):
            for x in range(other.w):
                v = other.px[y][x]
                if transparent is not None and v == transparent:
                    continue
                self.set(ox + x, oy + y, v)

    def pixels(self):
        return [v for row in self.px for v in row]


class Noise:
    """Value noise that wraps with period `period` pixels (a divisor of the tile size)."""

    def __init__(self, seed, cells, period=20):
        r = random.Random(seed)
        self.cells, self.period = cells, period
        self.grid = [[r.random() for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        fx = (x % self.period) / self.period * self.cells
        fy = (y % self.period) / self.period * self.cells
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        g = self.grid
        n = self.cells
        a = g[y0 % n][x0 % n] * (1 - tx) + g[y0 % n][(x0 + 1) % n] * tx
        b = g[(y0 + 1) % n][x0 % n] * (1 - tx) + g[(y0 + 1) % n][(x0 + 1) % n] * tx
        return a * (1 - ty) + b * ty


def fractal(seed, octaves=((4, 0.6), (10, 0.4)), period=20):
    layers = [(Noise(seed * 31 + k, cells, period), wgt) for k, (cells, wgt) in enumerate(octaves)]
    total = sum(w for _, w in layers)

    def f(x, y):
        return sum(n(x, y) * w for n, w in layers) / total
    return f


def blob_mask(w, h, cx, cy, rx, ry):
    """Pixels inside an ellipse, as a set of (x, y)."""
    out = set()
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                out.add((x, y))
    return out


def sphere_light(x, y, cx, cy, rx, ry):
    """Brightness 0..1 of a ball lit from the top left at pixel (x, y)."""
    dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
    d2 = dx * dx + dy * dy
    dz = math.sqrt(max(0.0, 1.0 - d2))
    lx, ly, lz = -0.55, -0.6, 0.58
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    v = (dx * lx + dy * ly + dz * lz) / ln
    return max(0.0, min(1.0, 0.5 + 0.5 * v))


def outline_of(shape, w, h, diagonal=False):
    """Pixels outside `shape` that touch it (4-neighbours, or 8 with diagonal)."""
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    out = set()
    for (x, y) in shape:
        for dx, dy in steps:
            p = (x + dx, y + dy)
            if p not in shape and 0 <= p[0] < w and 0 <= p[1] < h:
                out.add(p)
    return out


def cast_shadow(cv, shape, dx=1, dy=1, darken=None):
    """Darkens the pixels the shape's shadow falls on (offset to the lower right)."""
    for (x, y) in shape:
        p = (x + dx, y + dy)
        if p not in shape and 0 <= p[0] < cv.w and 0 <= p[1] < cv.h:
            cv.set(p[0], p[1], darken(cv.get(p[0], p[1])))


def darker(col, steps=2):
    """The same ramp's colour `steps` shades darker; other colours go to the outline shade."""
    for name, (first, n) in RAMPS.items():
        if first <= col < first + n:
            return max(first, col - steps)
    return OUTLINE_SOFT


def lighter(col, steps=1):
    for name, (first, n) in RAMPS.items():
        if first <= col < first + n:
            return min(first + n - 1, col + steps)
    return col


def parse_map(text):
    rows = [r for r in text.strip("\n").split("\n")]
    rows = [r.strip() for r in rows]
    w = max(len(r) for r in rows)
    return [r.ljust(w, ".") for r in rows]


def render_parts(rows, legend, w=None, h=None, outline=OUTLINE, lit=True, ox=0, oy=0):
    """Draws a part map: each letter names a part; legend maps a letter to (ramp, level) or to a
    fixed palette index. With `lit`, a part pixel whose upper-left neighbour lies outside its part
    is one shade lighter and one whose lower-right neighbour lies outside is one shade darker.
    Pixels outside the figure that touch it get `outline` (None for no outline).
    Returns (canvas, figure set). '.' is empty."""
    h = h or len(rows)
    w = w or len(rows[0])
    cv = Canvas(w, h, 0)
    part = {}
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != "." and ch != " ":
                part[(x + ox, y + oy)] = ch
    for (x, y), ch in part.items():
        spec = legend[ch]
        if isinstance(spec, int):
            cv.set(x, y, spec)
            continue
        ramp, level = spec[0], spec[1]
        flat = len(spec) > 2 and spec[2] == "flat"
        if lit and not flat:
            up = part.get((x - 1, y)) != ch or part.get((x, y - 1)) != ch
            dn = part.get((x + 1, y)) != ch or part.get((x, y + 1)) != ch
            if up and not dn:
                level += 1
            elif dn and not up:
                level -= 1
        cv.set(x, y, c(ramp, level))
    figure = set(part.keys())
    if outline is not None:
        ring = outline_of(figure, w, h)
        for p in ring:
            cv.set(p[0], p[1], outline)
        figure |= ring
    return cv, figure
