#!/usr/bin/env python3
# Redraws the command icons named on the command line (all of them without names) into FOLDER:
#   python3 draw_icons.py FOLDER [tick cross save saveas close update more-horiz graphic-multi ...]
#
# Draws the program's small command icons at 16 and 32 pixels (x100 and x200) as RGBA PNGs:
# shapes are filled on a 16 times finer grid and averaged, so edges are smooth at both sizes.
import math, struct, sys, zlib

SS = 16  # subsamples per pixel and axis


def png(path, size, pixels):
    raw = b''.join(b'\x00' + bytes(v for px in pixels[y * size:(y + 1) * size] for v in px) for y in range(size))
    def chunk(t, c):
        return struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


class Canvas:
    """Shapes in a 16 x 16 unit design space, drawn at size pixels."""

    def __init__(self, size):
        self.size = size
        self.n = size * SS
        self.k = self.n / 16.0
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (size * size)  # premultiplied r, g, b, a

    def _cover(self, inside, box):
        x0, y0, x1, y1 = box
        n, k = self.n, self.k
        cover = {}
        gx0, gy0 = max(0, int(x0 * k) - 1), max(0, int(y0 * k) - 1)
        gx1, gy1 = min(n, int(x1 * k) + 2), min(n, int(y1 * k) + 2)
        for gy in range(gy0, gy1):
            y = (gy + 0.5) / k
            for gx in range(gx0, gx1):
                if inside((gx + 0.5) / k, y):
                    key = (gy // SS) * self.size + gx // SS
                    cover[key] = cover.get(key, 0) + 1
        return cover

    def fill(self, inside, box, colour, opacity=1.0):
        r, g, b = colour
        for key, count in self._cover(inside, box).items():
            a = opacity * count / (SS * SS)
            pr, pg, pb, pa = self.px[key]
            self.px[key] = (r * a + pr * (1 - a), g * a + pg * (1 - a), b * a + pb * (1 - a), a + pa * (1 - a))

    def cut(self, inside, box):
        """Makes the covered part transparent again (a gap between overlapping shapes)."""
        for key, count in self._cover(inside, box).items():
            keep = 1.0 - count / (SS * SS)
            self.px[key] = tuple(v * keep for v in self.px[key])

    def cut_line(self, a, b, width):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        w2 = (width / 2.0) ** 2
        def inside(x, y):
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            return qx * qx + qy * qy <= w2
        r = width / 2.0
        self.cut(inside, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def polygon(self, points, colour, opacity=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        def inside(x, y):
            c = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour, opacity)

    def line(self, a, b, width, colour, opacity=1.0):
        """A stroke with round ends."""
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        w2 = (width / 2.0) ** 2
        def inside(x, y):
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            return qx * qx + qy * qy <= w2
        r = width / 2.0
        self.fill(inside, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), colour, opacity)

    def polyline(self, points, width, colour):
        for i in range(len(points) - 1):
            self.line(points[i], points[i + 1], width, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 1e-9
        self.fill(inside, (x0, y0, x1, y1), colour)

    def pixels(self):
        out = []
        for r, g, b, a in self.px:
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(min(255, r / a)), round(min(255, g / a)), round(min(255, b / a)), round(255 * a)))
        return out


GREEN = (46, 125, 50)
RED = (198, 40, 40)
SLATE = (55, 71, 79)
LIGHT = (236, 239, 241)
BLUE = (21, 101, 192)
ORANGE = (239, 108, 0)
GREY = (84, 110, 122)


def tick(c):
    c.polyline([(2.5, 8.5), (6.3, 12.3), (13.5, 3.8)], 2.6, GREEN)


def cross(c):
    c.line((3.5, 3.5), (12.5, 12.5), 2.6, RED)
    c.line((12.5, 3.5), (3.5, 12.5), 2.6, RED)


def floppy(c):
    # body with the cut corner, the shutter at the top and the label below
    c.polygon([(1.5, 1.5), (12.0, 1.5), (14.5, 4.0), (14.5, 14.5), (1.5, 14.5)], SLATE)
    c.rect(4.0, 1.5, 11.0, 5.8, LIGHT)
    c.rect(8.6, 2.3, 10.2, 5.0, SLATE)
    c.rect(3.5, 8.5, 12.5, 14.5, LIGHT, 0.5)
    c.line((5.0, 10.5), (11.0, 10.5), 0.9, GREY)
    c.line((5.0, 12.6), (9.5, 12.6), 0.9, GREY)


def save(c):
    floppy(c)


def saveas(c):
    floppy(c)
    # a pencil over the lower right corner: save under another name
    c.cut_line((8.5, 15.0), (15.2, 8.3), 4.2)
    c.line((9.4, 14.1), (14.4, 9.1), 2.4, ORANGE)
    c.polygon([(8.0, 15.6), (8.6, 13.2), (10.4, 15.0)], SLATE)


def close(c):
    # close without keeping: a page with a red cross over its lower corner
    c.polygon([(2.5, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (2.5, 14.5)], SLATE)
    c.polygon([(3.7, 2.7), (9.0, 2.7), (11.3, 5.0), (11.3, 13.3), (3.7, 13.3)], LIGHT)
    c.polygon([(9.0, 2.7), (9.0, 5.0), (11.3, 5.0)], GREY)
    c.line((5.2, 6.5), (9.0, 6.5), 0.9, GREY)
    c.line((5.2, 8.5), (8.0, 8.5), 0.9, GREY)
    c.cut_line((9.6, 9.6), (14.4, 14.4), 4.0)
    c.cut_line((14.4, 9.6), (9.6, 14.4), 4.0)
    c.line((9.6, 9.6), (14.4, 14.4), 2.0, RED)
    c.line((14.4, 9.6), (9.6, 14.4), 2.0, RED)


def bowl(x0, y0, y1, width, steps=12):
    # a half round on the right of x0 + width, from y0 down to y1
    r = (y1 - y0) / 2.0
    cx, cy = x0 + width, y0 + r
    return [(x0, y0)] + [(cx + r * math.sin(math.pi * i / steps), cy - r * math.cos(math.pi * i / steps))
                         for i in range(steps + 1)] + [(x0, y1)]


def format_bold(c):
    # a heavy capital B: the stem and two bowls, the lower one wider
    c.line((4.6, 2.2), (4.6, 13.8), 2.8, SLATE)
    c.polyline(bowl(4.6, 2.6, 7.9, 3.6), 2.5, SLATE)
    c.polyline(bowl(4.6, 7.9, 13.4, 4.0), 2.5, SLATE)


def format_italic(c):
    # a slanted capital I with its serifs
    c.line((9.6, 2.6), (6.4, 13.4), 2.0, SLATE)
    c.line((7.0, 2.6), (12.6, 2.6), 1.5, SLATE)
    c.line((3.4, 13.4), (9.0, 13.4), 1.5, SLATE)


AMBER = (245, 166, 35)
PURPLE = (106, 27, 154)


def plug_pair(c, gap, colour):
    # a plug (left, with two prongs) and a socket (right) on one cable; gap parts them
    half = gap / 2.0
    c.line((0.8, 8.0), (3.4 - half, 8.0), 1.4, colour)
    c.rect(3.2 - half, 4.6, 7.0 - half, 11.4, colour, 0.8)
    c.line((7.0 - half, 6.6), (9.0 - half, 6.6), 1.1, colour)
    c.line((7.0 - half, 9.4), (9.0 - half, 9.4), 1.1, colour)
    c.rect(9.0 + half, 4.6, 12.8 + half, 11.4, colour, 0.8)
    c.line((12.6 + half, 8.0), (15.2, 8.0), 1.4, colour)


def connect(c):
    plug_pair(c, 0.0, GREEN)


def disconnect(c):
    plug_pair(c, 2.4, GREY)
    c.line((7.4, 13.6), (8.6, 2.4), 1.2, RED)



def update(c):
    # reload: an open circle of an arrow turning clockwise
    steps = 18
    pts = [(8.0 + 5.2 * math.cos(math.radians(a)), 8.0 + 5.2 * math.sin(math.radians(a)))
           for a in [-60 + 285 * i / steps for i in range(steps + 1)]]
    c.polyline(pts, 2.0, BLUE)
    c.polygon([(10.0, 0.8), (14.6, 3.4), (10.6, 6.6)], BLUE)


def more_horiz(c):
    # three dots in a row
    for x in (3.5, 8.0, 12.5):
        c.rect(x - 1.4, 6.6, x + 1.4, 9.4, SLATE, 1.4)


def picture(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, SLATE, 0.6)
    c.rect(x0 + 0.9, y0 + 0.9, x1 - 0.9, y1 - 0.9, LIGHT)
    c.polygon([(x0 + 1.2, y1 - 1.2), (x0 + 3.6, y1 - 4.2), (x0 + 5.2, y1 - 2.6), (x0 + 6.8, y1 - 4.8),
               (x1 - 1.2, y1 - 1.2)], GREEN)


def graphic_multi(c):
    # two pictures, one behind the other: a graphic selector
    picture(c, 5.0, 1.0, 15.0, 9.5)
    c.cut(lambda x, y: 0.2 <= x <= 11.8 and 5.2 <= y <= 15.8, (0.2, 5.2, 11.8, 15.8))
    picture(c, 1.0, 6.0, 11.0, 14.5)



def warning(c):
    # an amber triangle with the exclamation mark cut out of it
    c.polygon([(8.0, 1.2), (15.3, 14.3), (0.7, 14.3)], AMBER)
    c.cut_line((8.0, 5.4), (8.0, 9.6), 1.9)
    c.cut_line((8.0, 12.0), (8.0, 12.05), 2.0)


def debug(c):
    # a beetle: round body with a cut seam, head, three legs a side and feelers
    c.fill(lambda x, y: ((x - 8.0) / 4.2) ** 2 + ((y - 9.6) / 5.0) ** 2 <= 1.0, (3.6, 4.4, 12.4, 14.8), PURPLE)
    c.fill(lambda x, y: (x - 8.0) ** 2 + (y - 4.0) ** 2 <= 2.4 ** 2, (5.4, 1.4, 10.6, 6.6), PURPLE)
    c.cut_line((8.0, 6.2), (8.0, 14.0), 0.9)
    for y in (7.5, 10.0, 12.5):
        c.line((4.0, y), (1.4, y - 1.2), 1.1, PURPLE)
        c.line((12.0, y), (14.6, y - 1.2), 1.1, PURPLE)
    c.line((6.9, 2.2), (5.4, 0.6), 0.9, PURPLE)
    c.line((9.1, 2.2), (10.6, 0.6), 0.9, PURPLE)


def refresh(c):
    # a circular arrow: three quarters of a ring with a head at its end
    steps = 40
    ring = []
    for i in range(steps + 1):
        a = math.radians(-60 + 285 * i / steps)
        ring.append((8.0 + 5.2 * math.cos(a), 8.0 + 5.2 * math.sin(a)))
    c.polyline(ring, 2.2, BLUE)
    a = math.radians(-60)
    tip = (8.0 + 5.2 * math.cos(a), 8.0 + 5.2 * math.sin(a))
    c.polygon([(tip[0] + 3.4, tip[1] - 1.4), (tip[0] - 2.6, tip[1] - 2.6), (tip[0] + 0.9, tip[1] + 3.4)], BLUE)


def box(c):
    c.rect(1.5, 1.5, 14.5, 14.5, SLATE, 1.5)
    c.cut(lambda x, y: 3.0 <= x <= 13.0 and 3.0 <= y <= 13.0, (3.0, 3.0, 13.0, 13.0))


def box_checked(c):
    box(c)
    c.polyline([(4.2, 8.2), (7.0, 11.0), (12.0, 4.8)], 2.2, GREEN)


def box_unchecked(c):
    box(c)


def new(c):
    # a page with its corner folded over
    c.polyline([(3.2, 1.6), (9.4, 1.6), (12.8, 5.0), (12.8, 14.4), (3.2, 14.4), (3.2, 1.6)], 1.3, SLATE)
    c.polygon([(9.0, 1.6), (9.0, 5.4), (12.8, 5.4)], SLATE)


def folder_open(c):
    # the folder's back with its tab, a gap, and the open front flap
    c.polygon([(1.0, 2.5), (5.8, 2.5), (7.3, 4.0), (13.5, 4.0), (13.5, 7.0), (1.0, 7.0)], ORANGE)
    c.polygon([(1.0, 7.0), (2.2, 7.0), (1.0, 12.0)], ORANGE)
    c.polygon([(3.4, 7.6), (15.5, 7.6), (13.2, 14.0), (1.0, 14.0)], AMBER)


def upload(c):
    # an arrow rising out of a tray
    c.line((8.0, 11.0), (8.0, 5.0), 2.0, BLUE)
    c.polygon([(8.0, 1.2), (12.4, 6.0), (3.6, 6.0)], BLUE)
    c.polyline([(2.0, 9.8), (2.0, 14.0), (14.0, 14.0), (14.0, 9.8)], 1.8, SLATE)


def ring(c, cx, cy, outer, inner, colour):
    c.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer, (cx - outer, cy - outer, cx + outer, cy + outer), colour)
    c.cut(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= inner * inner, (cx - inner, cy - inner, cx + inner, cy + inner))


def cut(c):
    # scissors: two blades crossing, two finger rings
    c.line((6.4, 9.6), (11.2, 1.6), 1.6, SLATE)
    c.line((9.6, 9.6), (4.8, 1.6), 1.6, SLATE)
    ring(c, 4.8, 12.0, 2.8, 1.4, SLATE)
    ring(c, 11.2, 12.0, 2.8, 1.4, SLATE)


def sheet(c, x0, y0, x1, y1, colour):
    c.rect(x0, y0, x1, y1, colour, 0.6)
    c.cut(lambda x, y: x0 + 1.3 <= x <= x1 - 1.3 and y0 + 1.3 <= y <= y1 - 1.3, (x0, y0, x1, y1))


def copy(c):
    # two sheets, the front one over the back one with a gap around it
    sheet(c, 1.5, 1.0, 10.0, 11.0, SLATE)
    c.cut(lambda x, y: 5.0 <= x <= 15.5 and 4.5 <= y <= 15.5, (5.0, 4.5, 15.5, 15.5))
    sheet(c, 6.0, 5.5, 14.5, 15.0, SLATE)
    c.line((8.2, 8.8), (12.2, 8.8), 1.0, SLATE)
    c.line((8.2, 11.4), (12.2, 11.4), 1.0, SLATE)


def paste(c):
    # a clipboard with its clip, a sheet on it
    sheet(c, 2.0, 2.5, 14.0, 15.0, ORANGE)
    c.rect(5.0, 1.0, 11.0, 4.6, SLATE, 0.8)
    c.line((5.2, 8.0), (10.8, 8.0), 1.0, SLATE)
    c.line((5.2, 10.4), (10.8, 10.4), 1.0, SLATE)
    c.line((5.2, 12.8), (9.0, 12.8), 1.0, SLATE)


def turn(c, mirror):
    # a hooked arrow: up from the bottom right, round over the top, the head pointing back
    f = (lambda x: 16.0 - x) if mirror else (lambda x: x)
    path = [(f(12.6), 13.6), (f(12.6), 9.6)]
    for i in range(1, 13):
        a = math.radians(90.0 * i / 12)
        path.append((f(8.6 + 4.0 * math.cos(a)), 9.6 - 4.0 * math.sin(a)))
    path.append((f(5.2), 5.6))
    c.polyline(path, 2.0, BLUE)
    c.polygon([(f(1.4), 5.6), (f(5.8), 1.6), (f(5.8), 9.6)], BLUE)


def undo(c):
    turn(c, False)


def redo(c):
    turn(c, True)


def units(c):
    # a ruler with its marks cut into the top edge
    c.rect(0.8, 5.0, 15.2, 11.0, SLATE, 0.6)
    for i, depth in enumerate((3.0, 1.8, 3.0, 1.8, 3.0)):
        x = 3.0 + 2.5 * i
        c.cut(lambda px, py, x=x, depth=depth: x <= px <= x + 0.9 and 5.0 <= py <= 5.0 + depth, (x, 5.0, x + 0.9, 5.0 + depth))


def screen(c, x0, y0, x1, y1):
    # a display: a dark bezel around a blue face with a light glint
    c.rect(x0, y0, x1, y1, SLATE, 0.8)
    c.rect(x0 + 1.0, y0 + 1.0, x1 - 1.0, y1 - 1.0, BLUE, 0.3)
    c.polygon([(x0 + 1.0, y0 + 1.0), (x0 + (x1 - x0) * 0.55, y0 + 1.0), (x0 + 1.0, y0 + (y1 - y0) * 0.6)], LIGHT, 0.35)


def display(c):
    # one display on its foot
    screen(c, 0.8, 1.8, 15.2, 11.8)
    c.rect(6.8, 11.8, 9.2, 13.6, SLATE)
    c.rect(4.2, 13.4, 11.8, 14.8, SLATE, 0.6)


def display_all(c):
    # four displays in a grid: every screen of the setup
    for x, y in ((0.6, 1.4), (8.4, 1.4), (0.6, 8.8), (8.4, 8.8)):
        screen(c, x, y, x + 7.0, y + 5.8)


def can_bus(c):
    # a bus line with three nodes hanging from it
    c.line((1.0, 4.5), (15.0, 4.5), 1.6, SLATE)
    for x in (3.5, 8.0, 12.5):
        c.line((x, 4.5), (x, 9.5), 1.2, SLATE)
        c.rect(x - 2.2, 9.5, x + 2.2, 13.8, ORANGE, 0.7)


def graphic_single(c):
    picture(c, 1.0, 2.5, 15.0, 13.5)


def chevrons(c, right):
    # two chevrons pointing right (or left)
    for x in (4.0, 9.0):
        tip = x + 3.6 if right else x
        back = x if right else x + 3.6
        c.polyline([(back, 3.5), (tip, 8.0), (back, 12.5)], 1.9, SLATE)


def expand_right(c):
    chevrons(c, True)


def collapse_left(c):
    chevrons(c, False)


def warning_overlay(c):
    # a small amber triangle with a light rim in the lower right corner, over a row's icon
    c.polygon([(12.0, 6.2), (16.0, 15.6), (8.0, 15.6)], LIGHT)
    c.polygon([(12.0, 7.8), (15.0, 14.8), (9.0, 14.8)], AMBER)
    c.cut_line((12.0, 10.2), (12.0, 12.4), 1.1)
    c.cut_line((12.0, 13.7), (12.0, 13.72), 1.1)


def padlock(c, colour):
    c.fill(lambda x, y: 3.4 ** 2 <= (x - 8.0) ** 2 + (y - 6.6) ** 2 <= 4.8 ** 2 and y <= 7.0,
           (3.0, 1.6, 13.0, 7.2), colour)
    c.rect(3.2, 6.8, 12.8, 15.0, colour, 1.0)
    c.cut(lambda x, y: (x - 8.0) ** 2 + (y - 10.2) ** 2 <= 1.3 ** 2, (6.6, 8.8, 9.4, 11.6))
    c.cut_line((8.0, 10.4), (8.0, 13.0), 1.0)


def layout_lock_black(c):
    # the lock on the warning's yellow: drawn near black
    padlock(c, (20, 20, 20))


def channels(c):
    # a list of three channels, each a dot and a line
    for y in (3.5, 8.0, 12.5):
        c.rect(1.2, y - 1.4, 4.0, y + 1.4, BLUE, 0.6)
        c.line((6.0, y), (14.8, y), 1.6, SLATE)


def alarms(c):
    # a bell with its clapper
    c.polygon([(4.0, 11.5), (4.8, 5.5), (6.5, 3.3), (9.5, 3.3), (11.2, 5.5), (12.0, 11.5)], RED)
    c.rect(2.2, 11.0, 13.8, 12.8, RED, 0.6)
    c.line((8.0, 1.4), (8.0, 3.4), 1.4, RED)
    ring(c, 8.0, 14.2, 1.4, 0.0, SLATE)


def warningmsg(c):
    # a speech bubble with an exclamation mark cut out of it
    c.rect(1.0, 1.5, 15.0, 11.0, AMBER, 1.6)
    c.polygon([(3.5, 10.5), (7.5, 10.5), (3.0, 14.8)], AMBER)
    c.cut_line((8.0, 3.4), (8.0, 7.0), 1.7)
    c.cut_line((8.0, 9.0), (8.0, 9.05), 1.8)


def timer(c):
    # a stopwatch: the dial, its button and one hand
    ring(c, 8.0, 9.0, 6.4, 4.9, SLATE)
    c.rect(6.6, 0.8, 9.4, 2.4, SLATE, 0.4)
    c.line((8.0, 2.2), (8.0, 3.0), 1.2, SLATE)
    c.line((8.0, 9.0), (8.0, 5.4), 1.3, ORANGE)
    c.line((8.0, 9.0), (10.4, 10.4), 1.3, ORANGE)


def logger(c):
    # a recorded trace between two axes
    c.line((1.8, 1.5), (1.8, 14.2), 1.4, SLATE)
    c.line((1.2, 14.2), (15.0, 14.2), 1.4, SLATE)
    c.polyline([(3.5, 11.0), (6.0, 6.5), (8.5, 9.0), (11.0, 3.5), (14.2, 7.0)], 1.6, BLUE)


def wrench(c):
    # an open-ended spanner across the square
    c.line((4.2, 11.8), (10.2, 5.8), 2.4, SLATE)
    ring(c, 11.4, 4.6, 3.4, 0.0, SLATE)
    c.cut(lambda x, y: abs((x - 11.4) + (y - 4.6)) <= 1.1 and (x - 11.4) - (y - 4.6) >= -0.4, (9.0, 1.0, 15.5, 7.5))
    ring(c, 3.6, 12.4, 2.2, 0.9, SLATE)


def shift_lights(c):
    # a row of lights going from green to red
    for i, colour in enumerate((GREEN, GREEN, AMBER, AMBER, RED)):
        ring(c, 2.0 + 3.0 * i, 8.0, 1.35, 0.0, colour)


def odometer(c):
    # a dial with its needle and a count below
    ring(c, 8.0, 7.0, 6.2, 4.8, SLATE)
    c.line((8.0, 7.0), (11.0, 4.2), 1.3, ORANGE)
    c.rect(4.5, 10.8, 11.5, 14.2, BLUE, 0.5)


def lap_timing(c):
    # a chequered flag on its pole
    c.line((2.5, 1.5), (2.5, 14.8), 1.3, SLATE)
    for row in range(3):
        for col in range(4):
            if (row + col) % 2 == 0:
                c.rect(3.2 + 2.9 * col, 2.0 + 2.6 * row, 6.1 + 2.9 * col, 4.6 + 2.6 * row, SLATE)


def page(c):
    # a sheet with a folded corner and lines of text
    c.polygon([(3.0, 1.0), (10.0, 1.0), (13.0, 4.0), (13.0, 15.0), (3.0, 15.0)], SLATE)
    c.cut(lambda x, y: x >= 10.0 and y <= 4.0 and (x - 10.0) <= (4.0 - y), (9.5, 0.5, 13.5, 4.5))
    for y in (6.5, 9.0, 11.5):
        c.cut_line((5.2, y), (10.8, y), 1.0)


def brightness(c):
    # a sun: a disc and eight rays
    ring(c, 8.0, 8.0, 3.2, 0.0, AMBER)
    for k in range(8):
        a = k * math.pi / 4
        c.line((8.0 + 5.0 * math.cos(a), 8.0 + 5.0 * math.sin(a)), (8.0 + 6.8 * math.cos(a), 8.0 + 6.8 * math.sin(a)),
               1.3, AMBER)


def night(c):
    # a crescent moon
    ring(c, 8.0, 8.0, 6.5, 0.0, BLUE)
    c.cut(lambda x, y: (x - 11.0) ** 2 + (y - 5.5) ** 2 <= 5.2 ** 2, (5.8, 0.3, 16.0, 10.7))


def simulator(c):
    # a display running: the screen on its foot with a play mark on it
    screen(c, 0.8, 1.8, 15.2, 11.8)
    c.polygon([(6.3, 4.3), (11.0, 6.8), (6.3, 9.3)], LIGHT)
    c.rect(4.2, 13.0, 11.8, 14.6, SLATE, 0.6)


def round_button(c, colour):
    ring(c, 8.0, 8.0, 7.4, 0.0, colour)


def play(c, colour=GREEN):
    round_button(c, colour)
    c.cut(lambda x, y: x >= 6.0 and abs(y - 8.0) <= (11.6 - x) * 0.62, (5.5, 4.0, 12.0, 12.0))


def stop(c, colour=RED):
    round_button(c, colour)
    c.cut(lambda x, y: 5.2 <= x <= 10.8 and 5.2 <= y <= 10.8, (5.0, 5.0, 11.0, 11.0))


def beacon(c, colour=BLUE):
    # a mast sending waves to both sides
    c.line((8.0, 7.0), (8.0, 15.0), 1.6, SLATE)
    c.polygon([(5.5, 15.2), (10.5, 15.2), (8.0, 11.5)], SLATE)
    ring(c, 8.0, 6.0, 1.6, 0.0, colour)
    for r in (3.6, 5.8):
        c.fill(lambda x, y, r=r: r - 0.6 <= math.hypot(x - 8.0, y - 6.0) <= r + 0.6 and abs(y - 6.0) <= 0.75 * abs(x - 8.0),
               (0.0, 0.0, 16.0, 12.0), colour)


# --- the gauge types, as the palette and the gauge tree show them (names "gauge-<type>.16x16")

def gauge_frame(c):
    c.rect(1.0, 1.0, 15.0, 15.0, SLATE, 1.2)
    c.rect(2.0, 2.0, 14.0, 14.0, LIGHT, 0.6)


def bar_segments(c, vertical, triangular, square):
    for i in range(5):
        lit = i < 3
        colour = GREEN if lit else GREY
        t = (i + 1) / 5.0
        if vertical:
            y1 = 14.0 - i * 2.4
            y0 = y1 - (1.6 if not square else 2.0)
            half = (1.5 + 3.5 * t) if triangular else 4.5
            c.rect(8.0 - half, y0, 8.0 + half, y1, colour)
        else:
            x0 = 2.0 + i * 2.4
            x1 = x0 + (1.6 if not square else 2.0)
            h = (1.5 + 8.0 * t) if triangular else 9.0
            c.rect(x0, 13.0 - h, x1, 13.0, colour)


def gauge_bar_vt(c):
    bar_segments(c, True, True, False)


def gauge_bar_ht(c):
    bar_segments(c, False, True, False)


def gauge_bar_vs(c):
    bar_segments(c, True, False, True)


def gauge_bar_hs(c):
    bar_segments(c, False, False, True)


def gauge_bar_tacho(c):
    # bars rising along an arc, like a tachometer's sweep
    for i in range(6):
        x0 = 1.5 + i * 2.3
        h = 3.0 + i * 1.8
        c.rect(x0, 14.0 - h, x0 + 1.7, 14.0, ORANGE if i >= 4 else GREEN)


def gauge_value(c):
    gauge_frame(c)
    # the digits "12" in segments
    c.line((6.0, 4.5), (6.0, 11.5), 1.3, BLUE)
    c.polyline([(8.8, 4.5), (11.8, 4.5), (11.8, 8.0), (8.8, 8.0), (8.8, 11.5), (11.8, 11.5)], 1.3, BLUE)


def gauge_text(c):
    # a capital T
    c.line((3.0, 3.0), (13.0, 3.0), 2.2, BLUE)
    c.line((8.0, 3.0), (8.0, 13.0), 2.2, BLUE)


def gauge_text_input(c):
    gauge_frame(c)
    c.line((4.0, 6.0), (12.0, 6.0), 1.2, SLATE)
    c.line((4.0, 9.5), (10.0, 9.5), 1.2, SLATE)
    c.line((11.5, 8.0), (11.5, 12.5), 1.0, BLUE)


def gauge_limiter(c):
    for i, colour in enumerate((GREEN, GREEN, AMBER, RED)):
        cx = 2.5 + i * 3.7
        c.fill(lambda x, y, cx=cx: (x - cx) ** 2 + (y - 8.0) ** 2 <= 2.8, (cx - 2, 6, cx + 2, 10), colour)


def gauge_image(c):
    picture(c, 1.5, 2.5, 14.5, 13.5)


def gauge_round_tacho(c):
    # the scale from the lower left round to the lower right, lit up to the top right
    arc = [(8.0 + 5.6 * math.cos(math.radians(225 - i * 15)), 8.5 - 5.6 * math.sin(math.radians(225 - i * 15)))
           for i in range(19)]
    c.polyline(arc, 2.4, GREY)
    c.polyline(arc[:10], 2.4, GREEN)
    c.polyline(arc[9:13], 2.4, ORANGE)


def gauge_warning(c):
    c.fill(lambda x, y: (x - 8.0) ** 2 + (y - 8.0) ** 2 <= 42.0, (1, 1, 15, 15), RED)
    c.line((8.0, 4.3), (8.0, 9.0), 1.8, LIGHT)
    c.line((8.0, 11.5), (8.0, 11.6), 1.8, LIGHT)


def gauge_shape(c):
    c.rect(1.5, 5.0, 9.5, 13.5, BLUE)
    c.fill(lambda x, y: (x - 10.5) ** 2 + (y - 6.0) ** 2 <= 18.0, (6, 1, 15, 11), ORANGE)


def gauge_cross_hair(c):
    gauge_frame(c)
    c.line((8.0, 2.5), (8.0, 13.5), 1.0, GREY)
    c.line((2.5, 8.0), (13.5, 8.0), 1.0, GREY)
    c.rect(9.5, 4.0, 12.5, 7.0, RED)


def gauge_graph(c):
    gauge_frame(c)
    c.polyline([(2.5, 11.0), (5.0, 7.0), (7.5, 9.5), (10.0, 4.0), (13.5, 6.5)], 1.3, BLUE)


def gauge_needle(c):
    ring(c, 8.0, 9.0, 6.8, 5.4, BLUE)
    c.line((8.0, 9.0), (12.5, 4.5), 1.6, RED)
    c.fill(lambda x, y: (x - 8.0) ** 2 + (y - 9.0) ** 2 <= 2.2, (6, 7, 10, 11), RED)


GAUGES = {'gauge-bar-vt.16x16': gauge_bar_vt, 'gauge-bar-ht.16x16': gauge_bar_ht,
          'gauge-bar-vs.16x16': gauge_bar_vs, 'gauge-bar-hs.16x16': gauge_bar_hs,
          'gauge-bar-tacho.16x16': gauge_bar_tacho, 'gauge-value.16x16': gauge_value,
          'gauge-text.16x16': gauge_text, 'gauge-text-input.16x16': gauge_text_input,
          'gauge-limiter.16x16': gauge_limiter, 'gauge-image.16x16': gauge_image,
          'gauge-round-tacho.16x16': gauge_round_tacho, 'gauge-warning.16x16': gauge_warning,
          'gauge-shape.16x16': gauge_shape, 'gauge-cross-hair.16x16': gauge_cross_hair,
          'gauge-graph.16x16': gauge_graph, 'gauge-needle.16x16': gauge_needle}


LIGHT_GREEN, LIGHT_RED, LIGHT_BLUE, DARK_BLUE = (102, 187, 106), (239, 83, 80), (66, 165, 245), (13, 71, 161)


def use_dark_palette():
    """Light shapes for the dark theme's variants (the dark- files)."""
    global SLATE, LIGHT, GREY, ORANGE, AMBER, BLUE
    SLATE, LIGHT, GREY = (214, 219, 224), (60, 66, 72), (150, 160, 170)
    ORANGE, AMBER, BLUE = (255, 183, 77), (255, 213, 128), (100, 181, 246)


# the names that have a dark- variant in the program's resource table
DARK = ('new', 'folder-open', 'save', 'saveas', 'expand-right', 'collapse-left', 'warning-overlay')

ICONS = {'tick': tick, 'cross': cross, 'save': save, 'saveas': saveas, 'close': close,
         'format-bold': format_bold, 'format-italic': format_italic, 'warning': warning, 'debug': debug,
         'refresh': refresh, 'box-checked': box_checked, 'box-unchecked': box_unchecked, 'new': new,
         'folder-open': folder_open, 'upload': upload, 'cut': cut, 'copy': copy, 'paste': paste, 'undo': undo,
         'redo': redo, 'units': units, 'update': update, 'more-horiz': more_horiz, 'graphic-multi': graphic_multi,
         'display': display, 'display-all': display_all, 'can-bus': can_bus, 'graphic-single': graphic_single,
         'expand-right': expand_right, 'collapse-left': collapse_left, 'warning-overlay': warning_overlay,
         'layout-lock-black': layout_lock_black,
         'connect': connect, 'disconnect': disconnect, 'channels': channels, 'alarms': alarms,
         'warningmsg': warningmsg, 'timer': timer, 'logger': logger, 'wrench': wrench,
         'shift-lights': shift_lights, 'odometer': odometer, 'lap-timing': lap_timing, 'page': page,
         'brightness': brightness, 'night': night, 'simulator': simulator}

# the simulator page's buttons, 48 pixels at 100 %
LARGE = {'play.48x48': play, 'play-hover.48x48': lambda c: play(c, LIGHT_GREEN),
         'stop.48x48': stop, 'stop-hover.48x48': lambda c: stop(c, LIGHT_RED),
         'beacon.48x48': beacon, 'beacon-hover.48x48': lambda c: beacon(c, LIGHT_BLUE),
         'beacon-press.48x48': lambda c: beacon(c, DARK_BLUE)}


def draw_all(folder, names, prefix=''):
    for name in names:
        sizes = ((48, 'x100'), (96, 'x200')) if name in LARGE else ((16, 'x100'), (32, 'x200'))
        for size, suffix in sizes:
            canvas = Canvas(size)
            (LARGE.get(name) or GAUGES.get(name) or ICONS[name])(canvas)
            png('%s/%s%s.%s.png' % (folder, prefix, name, suffix), size, canvas.pixels())


if __name__ == '__main__':
    folder = sys.argv[1]
    names = sys.argv[2:] or list(ICONS) + list(LARGE) + list(GAUGES)
    draw_all(folder, names)
    use_dark_palette()
    draw_all(folder, [n for n in names if n in DARK], 'dark-')
