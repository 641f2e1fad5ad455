#!/usr/bin/env python3
# Draws the dock site buttons (normal, hover and the dark theme's variants) into FOLDER:
#   python3 draw_dock_sites.py FOLDER
#
# Each site is an opaque square button showing a window pane with the part a drop fills marked
# and an arrow towards it: 32 pixels at x100 and 64 at x200; the insert site has one size.
import sys

from draw_icons import Canvas, png

THEMES = {
    # background, border, pane, pane frame, marked part, arrow
    'light': ((245, 246, 248), (120, 130, 140), (255, 255, 255), (90, 100, 110), (120, 170, 230), (30, 90, 170)),
    'light-hover': ((214, 230, 250), (30, 90, 170), (255, 255, 255), (30, 90, 170), (60, 130, 220), (10, 60, 140)),
    'dark': ((50, 52, 56), (140, 146, 154), (70, 73, 78), (170, 176, 184), (60, 110, 170), (150, 195, 245)),
    'dark-hover': ((40, 70, 110), (150, 195, 245), (70, 73, 78), (190, 215, 245), (80, 140, 210), (220, 235, 255)),
}

# marked part of the pane (3..13 in a 16-unit square) and the arrow's triangle, per position
PARTS = {
    'top': ((3.0, 3.0, 13.0, 7.0), [(8.0, 8.2), (5.6, 11.0), (10.4, 11.0)]),
    'bottom': ((3.0, 9.0, 13.0, 13.0), [(8.0, 7.8), (5.6, 5.0), (10.4, 5.0)]),
    'left': ((3.0, 3.0, 7.0, 13.0), [(8.2, 8.0), (11.0, 5.6), (11.0, 10.4)]),
    'right': ((9.0, 3.0, 13.0, 13.0), [(7.8, 8.0), (5.0, 5.6), (5.0, 10.4)]),
    'inside': ((3.0, 3.0, 13.0, 13.0), None),
    'insert': ((3.0, 8.0, 13.0, 13.0), None),
}


def site(c, part, theme):
    background, border, pane, frame, marked, arrow = THEMES[theme]
    box, triangle = PARTS[part]
    c.rect(0.0, 0.0, 16.0, 16.0, border)
    c.rect(0.75, 0.75, 15.25, 15.25, background)
    c.rect(2.25, 2.25, 13.75, 13.75, frame)
    c.rect(3.0, 3.0, 13.0, 13.0, pane)
    x0, y0, x1, y1 = box
    c.rect(x0, y0, x1, y1, marked)
    if triangle:
        c.polygon(triangle, arrow)
    elif part == 'inside':
        c.rect(6.0, 6.0, 10.0, 10.0, arrow)
    else:
        c.rect(4.0, 5.0, 7.5, 8.0, marked)
        c.rect(4.0, 5.0, 7.5, 5.8, arrow)


if __name__ == '__main__':
    folder = sys.argv[1]
    for part in PARTS:
        for theme in THEMES:
            hover = '_hover' if theme.endswith('hover') else ''
            dark = 'dark-' if theme.startswith('dark') else ''
            if part == 'insert':
                if dark:
                    continue  # one size and no dark variant
                sizes = ((32, None),)
            else:
                sizes = ((32, 'x100'), (64, 'x200'))
            for size, suffix in sizes:
                canvas = Canvas(size)
                site(canvas, part, theme)
                name = '%sdock_%s%s' % (dark, part, hover)
                png('%s/%s%s.png' % (folder, name, '.' + suffix if suffix else ''), size, canvas.pixels())
