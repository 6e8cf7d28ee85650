#!/usr/bin/env python3
"""Draws the program's pictures and writes them as XPM files into resources/icons/, with PNG
copies of them into resources/help/ for the help pages (a help viewer shows PNG, not XPM).

Every picture is 32x32 pixels in the classic 16-colour VGA palette plus transparency, drawn
from simple shapes with a bold black outline so that a young child can tell them apart.
Run it again after changing a drawing; it needs nothing beyond the Python standard library.

With --theme it instead turns one XPM into the PNG files of the desktop's icon theme
(16 to 256 px, see THEME_SIZES); the build does that for the program icon.
"""

import math
import os
import re
import struct
import sys
import zlib

SIZE = 32

# The classic 16-colour VGA palette, one XPM key character per colour.
PALETTE = {
    "k": "#000000",  # black
    "n": "#000080",  # navy
    "g": "#008000",  # green
    "t": "#008080",  # teal
    "m": "#800000",  # maroon
    "p": "#800080",  # purple
    "o": "#808000",  # olive
    "s": "#C0C0C0",  # silver
    "a": "#808080",  # grey
    "b": "#0000FF",  # blue
    "l": "#00FF00",  # lime
    "c": "#00FFFF",  # cyan
    "r": "#FF0000",  # red
    "f": "#FF00FF",  # fuchsia
    "y": "#FFFF00",  # yellow
    "w": "#FFFFFF",  # white
}
TRANSPARENT = "."


# ---- shapes: functions of a pixel (x, y) that say whether its centre lies inside ----

def rect(x0, y0, x1, y1):
    """Pixels x0..x1, y0..y1 inclusive."""
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ellipse(cx, cy, rx, ry):
    """Centre and radii in pixel units; pixel (x, y) has its centre at (x + .5, y + .5)."""
    return lambda x, y: ((x + .5 - cx) / rx) ** 2 + ((y + .5 - cy) / ry) ** 2 <= 1.0


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def polygon(points):
    """Even-odd rule on pixel centres; points are corner coordinates."""
    def inside(x, y):
        px, py = x + .5, y + .5
        result = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > py) != (by > py):
                cross = ax + (py - ay) * (bx - ax) / (by - ay)
                if px < cross:
                    result = not result
        return result
    return inside


def segment(ax, ay, bx, by, width):
    """A thick line with round ends; coordinates are pixel-centre based like ellipse()."""
    def inside(x, y):
        px, py = x + .5, y + .5
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
        qx, qy = ax + t * dx, ay + t * dy
        return (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2.0) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def intersect(a, b):
    return lambda x, y: a(x, y) and b(x, y)


class Canvas:
    def __init__(self):
        self.px = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def fill(self, shape, colour, outline="k"):
        """Fills a shape; its border pixels (next to a pixel outside, diagonals included)
        take the outline colour, which gives every part the same bold black edge."""
        inside = [[shape(x, y) for x in range(SIZE)] for y in range(SIZE)]
        for y in range(SIZE):
            for x in range(SIZE):
                if not inside[y][x]:
                    continue
                edge = False
                if outline is not None:
                    for dy in (-1, 0, 1):
                        for dx in (-1, 0, 1):
                            nx, ny = x + dx, y + dy
                            if not (0 <= nx < SIZE and 0 <= ny < SIZE) or not inside[ny][nx]:
                                edge = True
                self.px[y][x] = outline if edge else colour

    def paint(self, shape, colour):
        """Fills a shape without an outline."""
        self.fill(shape, colour, outline=None)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(y0, y1 + 1):
            self.put(x, y, colour)

    def stamp(self, x0, y0, rows):
        """Copies a small hand-drawn pattern; '.' leaves the pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != TRANSPARENT:
                    self.put(x0 + dx, y0 + dy, ch)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row} - {TRANSPARENT})
        keys = ([TRANSPARENT] if any(TRANSPARENT in row for row in self.px) else []) + used
        if len(used) > 16:
            raise ValueError(f"{name}: {len(used)} colours")
        lines = ["/* XPM */", f"static const char *{name}[] = {{",
                 f'"{SIZE} {SIZE} {len(keys)} 1",']
        for k in keys:
            lines.append(f'"{k} c {"None" if k == TRANSPARENT else PALETTE[k]}",')
        for i, row in enumerate(self.px):
            lines.append('"' + "".join(row) + '"' + ("," if i < SIZE - 1 else ""))
        lines.append("};")
        return "\n".join(lines) + "\n"

    def png(self):
        return png_bytes(self.px, PALETTE)


def png_bytes(px, colours):
    """Rows of colour keys as an indexed-colour PNG; index 0 is the transparent colour."""
    height, width = len(px), len(px[0])
    used = sorted({c for row in px for c in row} - {TRANSPARENT})
    keys = [TRANSPARENT] + used
    index = {k: i for i, k in enumerate(keys)}
    palette = b"".join(bytes.fromhex("000000" if k == TRANSPARENT else colours[k][1:]) for k in keys)
    raw = b"".join(b"\x00" + bytes(index[c] for c in row) for row in px)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", palette)
            + chunk(b"tRNS", b"\x00")
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# ---- small helpers shared by several pictures ----

def paper(cv, x0, y0, x1, y1, fold=0, lines=True, line_colour="b"):
    """A white sheet with an optional folded top-right corner and blue writing lines."""
    if fold:
        sheet = polygon([(x0, y0), (x1 + 1 - fold, y0), (x1 + 1, y0 + fold), (x1 + 1, y1 + 1), (x0, y1 + 1)])
        cv.fill(sheet, "w")
        cv.fill(polygon([(x1 + 1 - fold, y0), (x1 + 1 - fold, y0 + fold), (x1 + 1, y0 + fold)]), "s")
    else:
        cv.fill(rect(x0, y0, x1, y1), "w")
    if lines:
        for y in range(y0 + 4 + (fold // 2 if fold else 0), y1 - 2, 3):
            right = x1 - 3
            cv.hline(x0 + 3, right, y, line_colour)


def taper(ax, ay, w0, bx, by, w1):
    """A four-sided band from (ax, ay), w0 wide, to (bx, by), w1 wide."""
    length = math.hypot(bx - ax, by - ay)
    nx, ny = -(by - ay) / length, (bx - ax) / length
    return polygon([(ax + nx * w0 / 2, ay + ny * w0 / 2), (bx + nx * w1 / 2, by + ny * w1 / 2),
                    (bx - nx * w1 / 2, by - ny * w1 / 2), (ax - nx * w0 / 2, ay - ny * w0 / 2)])


def star(cx, cy, r_out, r_in, turn=-math.pi / 2):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# ---- the pictures ----

def draw_fudemoko():
    """The program: a yellow pencil that has just drawn a smiling face on a sheet of paper."""
    cv = Canvas()
    paper(cv, 0, 3, 22, 31, fold=6, lines=False)
    # the face the pencil has drawn
    cv.paint(minus(circle(9.5, 14.5, 7.6), circle(9.5, 14.5, 5.6)), "r")
    cv.paint(rect(7, 11, 7, 13), "r")
    cv.paint(rect(11, 11, 11, 13), "r")
    cv.paint(minus(intersect(circle(9.5, 14.0, 4.2), rect(0, 16, 31, 31)), circle(9.5, 13.5, 2.8)), "r")
    # the pencil lies along the axis from its eraser (top right) to its tip (bottom left)
    ex, ey, tx, ty = 31.5, 5.5, 12.5, 24.5
    length = math.hypot(tx - ex, ty - ey)
    ux, uy = (tx - ex) / length, (ty - ey) / length
    nx, ny = -uy, ux
    half = 4.6

    def band(t0, t1, taper_to=None):
        def inside(x, y):
            px, py = x + .5 - ex, y + .5 - ey
            t = px * ux + py * uy
            s = px * nx + py * ny
            if not (t0 <= t <= t1):
                return False
            w = half if taper_to is None else half * (taper_to - t) / (taper_to - t0)
            return abs(s) <= w + 0.01
        return inside

    cone = 8.0
    body_end = length - cone
    cv.fill(band(0, 4.5), "f")
    cv.fill(band(4.5, 8.0), "s")
    cv.fill(band(8.0, body_end), "y")
    # a darker stripe along the body gives it its six-sided look
    cv.paint(intersect(band(9.2, body_end - 1.2), lambda x, y: abs((x + .5 - ex) * nx + (y + .5 - ey) * ny) <= 0.8), "o")
    cv.fill(band(body_end, length + 1.0, taper_to=length + 1.0), "s")
    cv.paint(band(length - 2.5, length + 1.0, taper_to=length + 1.0), "k")
    # the short red line at the tip that it is drawing now
    cv.paint(segment(5.5, 27.0, 12.0, 25.5, 1.8), "r")
    return cv


def draw_new():
    """A new blank sheet with a folded corner and a shining star."""
    cv = Canvas()
    paper(cv, 4, 1, 25, 30, fold=8, lines=False)
    cv.fill(star(22.5, 22.5, 9.5, 4.2), "y")
    return cv


def draw_open():
    """An open yellow folder with a sheet of paper in it."""
    cv = Canvas()
    # back of the folder with its tab
    cv.fill(union(rect(1, 8, 27, 28), rect(1, 5, 11, 9)), "o")
    # the sheet sticking out
    cv.fill(rect(6, 3, 25, 20), "w")
    for y in (7, 10, 13):
        cv.hline(9, 22, y, "b")
    # the front flap, tilted open
    cv.fill(polygon([(1, 29), (6, 14), (31, 14), (26, 29)]), "y")
    return cv


def draw_save():
    """A blue floppy disk."""
    cv = Canvas()
    cv.fill(polygon([(2, 2), (27, 2), (30, 5), (30, 30), (2, 30)]), "b")
    # metal shutter with its window
    cv.fill(rect(8, 2, 24, 12), "s")
    cv.fill(rect(18, 4, 21, 10), "n", outline=None)
    # label
    cv.fill(rect(6, 17, 26, 30), "w")
    cv.hline(9, 23, 21, "r")
    cv.hline(9, 23, 24, "b")
    cv.hline(9, 23, 27, "b")
    return cv


def draw_preview():
    """A sheet of paper looked at through a big magnifying glass."""
    cv = Canvas()
    paper(cv, 2, 1, 22, 28, fold=6)
    cv.fill(segment(20.5, 20.5, 28.5, 28.5, 6.5), "m")
    cv.fill(circle(14.5, 14.5, 10.5), "k", outline=None)
    cv.fill(circle(14.5, 14.5, 8.0), "c", outline=None)
    # the enlarged writing behind the glass
    cv.paint(intersect(circle(14.5, 14.5, 7.5), rect(8, 11, 21, 12)), "b")
    cv.paint(intersect(circle(14.5, 14.5, 7.5), rect(8, 16, 21, 17)), "b")
    # a shine on the glass
    cv.paint(segment(10.5, 11, 12, 9.2, 1.6), "w")
    return cv


def draw_print():
    """A grey printer with a printed sheet coming out."""
    cv = Canvas()
    # paper going in at the back
    cv.fill(rect(8, 1, 23, 12), "w")
    # the printer's body
    cv.fill(polygon([(1, 11), (31, 11), (31, 25), (1, 25)]), "s")
    cv.fill(rect(1, 11, 30, 14), "a")
    cv.put(26, 18, "l"); cv.put(27, 18, "l"); cv.put(26, 19, "l"); cv.put(27, 19, "l")
    cv.hline(4, 9, 18, "a")
    # the printed sheet coming out at the front
    cv.fill(rect(6, 20, 25, 31), "w")
    cv.hline(9, 22, 24, "b")
    cv.hline(9, 22, 27, "b")
    cv.hline(9, 16, 29, "r")
    return cv


def draw_cut():
    """A pair of scissors with red handles."""
    cv = Canvas()
    # blades crossing at the screw; each blade runs from the far handle up to its point
    cv.fill(taper(11.0, 21.5, 7.5, 26.0, 1.0, 3.5), "s")
    cv.fill(taper(21.0, 21.5, 7.5, 6.0, 1.0, 3.5), "s")
    # handles: two red rings
    cv.fill(minus(circle(9.0, 25.0, 6.6), circle(9.0, 25.0, 3.0)), "r")
    cv.fill(minus(circle(23.0, 25.0, 6.6), circle(23.0, 25.0, 3.0)), "r")
    cv.fill(circle(16.0, 14.5, 2.2), "k", outline=None)
    return cv


def draw_copy():
    """Two sheets of paper, one the copy of the other."""
    cv = Canvas()
    paper(cv, 1, 1, 19, 23, fold=5)
    paper(cv, 12, 8, 30, 30, fold=5)
    return cv


def draw_paste():
    """A brown clipboard holding a sheet of paper."""
    cv = Canvas()
    cv.fill(rect(3, 4, 28, 31), "m")
    cv.fill(rect(7, 8, 24, 28), "w")
    for y in (13, 16, 19, 22, 25):
        cv.hline(10, 21, y, "b")
    # the clip
    cv.fill(union(rect(10, 2, 21, 8), rect(13, 0, 18, 3)), "s")
    cv.paint(rect(15, 1, 16, 1), "k")
    return cv


def draw_exit():
    """A door standing open, with a green arrow going out through it."""
    cv = Canvas()
    # door frame with the bright outside seen through it
    cv.fill(rect(2, 0, 23, 31), "a")
    cv.fill(rect(5, 3, 20, 31), "y")
    # the door swung open on its left hinge, seen at a slant
    cv.fill(polygon([(5, 3), (13, 6), (13, 29), (5, 32)]), "m")
    cv.fill(rect(10, 12, 11, 14), "y", outline=None)
    # arrow pointing out
    cv.fill(polygon([(14, 17), (22, 17), (22, 11), (31.5, 20.5), (22, 30), (22, 24), (14, 24)]), "l")
    return cv


QUESTION = [
    "....kkkkkkkk....",
    "..kkwwwwwwwwkk..",
    ".kwwwwwwwwwwwwk.",
    "kwwwwkkkkkwwwwwk",
    "kwwwk.....kwwwwk",
    "kkkk......kwwwwk",
    "..........kwwwwk",
    ".........kwwwwk.",
    "........kwwwwk..",
    ".......kwwwwk...",
    "......kwwwwk....",
    "......kwwwwk....",
    "......kwwwwk....",
    "......kkkkkk....",
    "................",
    "......kkkkkk....",
    "......kwwwwk....",
    "......kwwwwk....",
    "......kwwwwk....",
    "......kkkkkk....",
]


def draw_about():
    """A big white question mark on a blue ball."""
    cv = Canvas()
    cv.fill(circle(16, 16, 15.6), "b")
    cv.stamp(8, 6, QUESTION)
    return cv


def draw_spare():
    """A smiling face."""
    cv = Canvas()
    cv.fill(circle(16, 16, 15.6), "y")
    cv.paint(ellipse(11, 12, 2.2, 3.2), "k")
    cv.paint(ellipse(21, 12, 2.2, 3.2), "k")
    smile = minus(intersect(circle(16, 16, 10.0), rect(0, 18, 31, 31)), circle(16, 15, 8.2))
    cv.paint(smile, "k")
    cv.paint(circle(7.5, 19.5, 2.2), "r")
    cv.paint(circle(24.5, 19.5, 2.2), "r")
    return cv


PICTURES = [
    ("fudemoko", draw_fudemoko),
    ("tool01_new", draw_new),
    ("tool02_open", draw_open),
    ("tool03_save", draw_save),
    ("tool05_preview", draw_preview),
    ("tool06_print", draw_print),
    ("tool08_cut", draw_cut),
    ("tool09_copy", draw_copy),
    ("tool10_paste", draw_paste),
    ("tool12_exit", draw_exit),
    ("tool14_about", draw_about),
    ("tool99_spare", draw_spare),
]


# ---- the program icon in the sizes of the desktop's icon theme ----

def read_xpm(path):
    """Rows of colour keys and the colour of each key, from a one-character-per-pixel XPM."""
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"([^"]*)"', f.read())
    width, height, count, chars = (int(v) for v in strings[0].split()[:4])
    if chars != 1:
        raise ValueError(f"{path}: {chars} characters per pixel")
    colours = {}
    for entry in strings[1:1 + count]:
        value = entry[1:].split()[-1]
        colours[entry[0]] = None if value.lower() == "none" else value
    px = [list(row) for row in strings[1 + count:1 + count + height]]
    if len(px) != height or any(len(row) != width for row in px):
        raise ValueError(f"{path}: the pixel rows do not match {width}x{height}")
    keys = {k for k, v in colours.items() if v is None}
    px = [[TRANSPARENT if c in keys else c for c in row] for row in px]
    return px, {k: v for k, v in colours.items() if v is not None}


def enlarge(px, factor):
    """Nearest-neighbour: every pixel becomes a factor x factor square."""
    return [[c for c in row for _ in range(factor)] for row in px for _ in range(factor)]


def three_halves(px):
    """Nearest-neighbour at 3:2: every other row and column is doubled. No colour is mixed and
    no pixel lost; only some outlines come out two pixels wide instead of one."""
    size = len(px) * 3 // 2
    return [[px[y * 2 // 3][x * 2 // 3] for x in range(size)] for y in range(size)]


def halve(px):
    """Each 2x2 block becomes one pixel. Plain nearest-neighbour would drop every other row
    and column, and with them the one-pixel outlines on one side; so a block takes its most
    frequent opaque colour, black on a tie (the outline survives) and then a colour before
    white (the drawing survives), and stays transparent only when at most one pixel is drawn."""
    out = []
    for y in range(0, len(px) - 1, 2):
        row = []
        for x in range(0, len(px[y]) - 1, 2):
            block = [px[y][x], px[y][x + 1], px[y + 1][x], px[y + 1][x + 1]]
            drawn = [c for c in block if c != TRANSPARENT]
            if len(drawn) <= 1:
                row.append(TRANSPARENT)
                continue
            most = max(drawn.count(c) for c in drawn)
            best = [c for c in drawn if drawn.count(c) == most]
            if "k" in best:
                row.append("k")
            else:
                row.append(next((c for c in best if c != "w"), best[0]))
        out.append(row)
    return out


# Theme size -> how it is made from the 32x32 picture. 48 is no whole multiple of 32; the
# 16 px picture three times over lost the face's eyes, so it is the 3:2 enlargement.
THEME_SIZES = {
    16: halve,
    32: lambda px: px,
    48: three_halves,
    64: lambda px: enlarge(px, 2),
    128: lambda px: enlarge(px, 4),
    256: lambda px: enlarge(px, 8),
}


def write_theme_icons(xpm, out_dir, name):
    """Writes out_dir/NxN/apps/name.png for every size of THEME_SIZES."""
    px, colours = read_xpm(xpm)
    for size, make in THEME_SIZES.items():
        picture = make(px)
        if len(picture) != size or len(picture[0]) != size:
            raise ValueError(f"{xpm}: {len(picture[0])}x{len(picture)} for size {size}")
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png_bytes(picture, colours))


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--theme":
        # make-icons.py --theme PICTURE.xpm OUT_DIR ICON_NAME: the icon theme's PNG files.
        write_theme_icons(sys.argv[2], sys.argv[3], sys.argv[4])
        return
    here = os.path.dirname(os.path.abspath(__file__))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    icons, help_pages = os.path.join(resources, "icons"), os.path.join(resources, "help")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(help_pages, exist_ok=True)
    for name, draw in PICTURES:
        picture = draw()
        with open(os.path.join(icons, name + ".xpm"), "w", encoding="ascii", newline="\n") as f:
            f.write(picture.xpm(name))
        with open(os.path.join(help_pages, name + ".png"), "wb") as f:
            f.write(picture.png())


if __name__ == "__main__":
    main()
