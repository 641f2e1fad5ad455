#!/usr/bin/env python3
# Redraws the command icons named on the command line (all of them without names) into FOLDER:
#   python3 draw_icons.py FOLDER [tick cross save saveas close]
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


ICONS = {'tick': tick, 'connect': connect, 'disconnect': disconnect, 'cross': cross, 'save': save, 'saveas': saveas, 'close': close,
         'format-bold': format_bold, 'format-italic': format_italic}

if __name__ == '__main__':
    folder = sys.argv[1]
    for name in (sys.argv[2:] or ICONS):
        for size, suffix in ((16, 'x100'), (32, 'x200')):
            canvas = Canvas(size)
            ICONS[name](canvas)
            png('%s/%s.%s.png' % (folder, name, suffix), size, canvas.pixels())
