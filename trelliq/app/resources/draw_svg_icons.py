#!/usr/bin/env python3
# Writes the program's SVG pictures into FOLDER (the pictures that have no PNG):
#   python3 draw_svg_icons.py FOLDER
#
# Small icons are drawn on a 16 unit grid; a ".48x48" name is the same drawing three times as large.
# The program finds "name.svg" for a picture "name.png" that it has no PNG of.
import math, sys

LIGHT_PALETTE = dict(ink='#37474F', paper='#ECEFF1', grey='#546E7A', blue='#1565C0', green='#2E7D32',
                     red='#C62828', orange='#EF6C00', amber='#FFB300', white='#FFFFFF')
DARK_PALETTE = dict(LIGHT_PALETTE, ink='#D6DBE0', paper='#3C4248', grey='#96A0AA', blue='#64B5F6',
                    orange='#FFB74D', green='#66BB6A', red='#EF5350')
P = LIGHT_PALETTE


def svg(body, w=16, h=16, scale=1.0):
    inner = body if scale == 1.0 else '<g transform="scale(%g)">%s</g>' % (scale, body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w, h, w, h, inner))


def line(x0, y0, x1, y1, colour, width=1.5):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (x0, y0, x1, y1, colour, width))


def poly(points, colour, width=1.5, closed=False, fill='none'):
    tag = 'polygon' if closed else 'polyline'
    pts = ' '.join('%g,%g' % p for p in points)
    stroke = 'stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (colour, width) \
        if colour != 'none' else ''
    return '<%s points="%s" fill="%s" %s/>' % (tag, pts, fill, stroke)


def shape(points, fill):
    return poly(points, 'none', closed=True, fill=fill)


def rect(x, y, w, h, fill='none', stroke='none', width=1.0, r=0):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="%g"/>'
            % (x, y, w, h, r, fill, stroke, width))


def circle(cx, cy, r, fill='none', stroke='none', width=1.0):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>' % (cx, cy, r, fill, stroke,
                                                                                         width)


def path(d, fill='none', stroke='none', width=1.5):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, fill, stroke, width))


def gear(cx, cy, outer, inner, teeth, fill):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (1, 2) else inner
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return shape(pts, fill) + circle(cx, cy, inner * 0.4, fill=P['paper'])


def star(cx, cy, r, fill, stroke='none'):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((round(cx + rr * math.cos(a), 2), round(cy + rr * math.sin(a), 2)))
    return poly(pts, stroke, 1.2, True, fill)


def arrow(direction, colour):
    d = {'left': [(13, 8), (3, 8)], 'right': [(3, 8), (13, 8)], 'up': [(8, 13), (8, 3)], 'down': [(8, 3), (8, 13)]}
    (x0, y0), (x1, y1) = d[direction]
    dx, dy = (x1 - x0) / 10.0, (y1 - y0) / 10.0
    head = [(x1 - 4 * dx + 4 * dy, y1 - 4 * dy - 4 * dx), (x1, y1), (x1 - 4 * dx - 4 * dy, y1 - 4 * dy + 4 * dx)]
    return line(x0, y0, x1, y1, colour, 2) + poly(head, colour, 2)


def chevron(direction, x=0.0):
    pts = {'down': [(4, 6), (8, 10), (12, 6)], 'up': [(4, 10), (8, 6), (12, 10)],
           'left': [(10, 4), (6, 8), (10, 12)], 'right': [(6, 4), (10, 8), (6, 12)]}[direction]
    return poly([(px + x, py) for px, py in pts], P['ink'], 2)


def magnifier(extra=''):
    return circle(6.5, 6.5, 4.2, fill=P['paper'], stroke=P['ink'], width=1.6) + line(9.6, 9.6, 14, 14, P['ink'], 2.4) \
        + extra


def folder_shape(open_=False):
    back = path('M1.5 4 h4.5 l1.5 1.5 h7 v8 h-13 z', fill=P['amber'], stroke=P['orange'], width=1)
    if not open_:
        return back
    return back + shape([(3.5, 7.5), (15, 7.5), (13, 13.5), (1.5, 13.5)], P['orange'])


def connector(x=0.0, y=0.0, s=1.0):
    def t(px, py):
        return (x + px * s, y + py * s)
    body = poly([t(1.5, 4), t(14.5, 4), t(12.5, 11), t(3.5, 11)], P['ink'], 1.4, True, P['paper'])
    pins = ''.join(circle(*t(px, py), 0.75 * s, fill=P['ink']) for px in (4.5, 6.5, 8.5, 10.5) for py in (6.3,)) \
        + ''.join(circle(*t(px, py), 0.75 * s, fill=P['ink']) for px in (5.5, 7.5, 9.5) for py in (8.8,))
    return body + pins


def cylinder(x, y, w, h, fill):
    return path('M%g %g v%g a%g 1.5 0 0 0 %g 0 v%g' % (x, y, h, w / 2, w, -h), fill=fill, stroke=P['ink'], width=1) \
        + '<ellipse cx="%g" cy="%g" rx="%g" ry="1.5" fill="%s" stroke="%s" stroke-width="1"/>' % (
            x + w / 2, y, w / 2, fill, P['ink'])


def lines_aligned(align):
    rows = [(2.5, 13), (5.5, 9), (8.5, 13), (11.5, 9)]
    out = ''
    for y, w in rows:
        if align == 'justify':
            x0, x1 = 1.5, 14.5
        elif align == 'left':
            x0, x1 = 1.5, 1.5 + w
        elif align == 'right':
            x0, x1 = 14.5 - w, 14.5
        else:
            x0, x1 = 8 - w / 2, 8 + w / 2
        out += line(x0, y, x1, y, P['ink'], 1.6)
    return out


def big_circle(colour, mark):
    return circle(8, 8, 7, fill=colour) + mark


def tick_mark(colour):
    return poly([(4.2, 8.3), (7, 11), (12, 5.2)], colour, 2)


def info_mark(colour):
    return circle(8, 4.6, 1.1, fill=colour) + line(8, 7.3, 8, 12, colour, 2)


def question_mark(colour):
    return path('M5.7 6 a2.4 2.4 0 1 1 3.4 2.2 c-0.8 0.4 -1.1 0.9 -1.1 1.8', stroke=colour, width=1.8) \
        + circle(8, 12.3, 1.05, fill=colour)


def error_mark(colour):
    return line(5.2, 5.2, 10.8, 10.8, colour, 2) + line(10.8, 5.2, 5.2, 10.8, colour, 2)


def warning_sign():
    return poly([(8, 1.5), (15, 14), (1, 14)], P['orange'], 1, True, P['amber']) \
        + line(8, 6, 8, 9.8, '#37474F', 1.8) + circle(8, 12, 1, fill='#37474F')


def padlock(colour):
    return path('M5 7.5 v-2 a3 3 0 0 1 6 0 v2', stroke=colour, width=1.6) + rect(3.5, 7.5, 9, 7, fill=colour, r=1)


def screen(fill=None):
    return rect(1.5, 2.5, 13, 9, fill=fill or P['paper'], stroke=P['ink'], width=1.2, r=1) \
        + line(8, 11.5, 8, 13.5, P['ink'], 1.4) + line(5, 13.7, 11, 13.7, P['ink'], 1.4)


def floppy():
    return path('M2 2 h9.5 l2.5 2.5 v9.5 h-12 z', fill=P['blue'], stroke=P['ink'], width=1) \
        + rect(4.5, 2.5, 6, 3.5, fill=P['paper']) + rect(4, 9, 8, 4.5, fill=P['paper'])


def plug(colour, apart):
    """A plug with two prongs and a socket on one cable; apart parts them and crosses the gap out."""
    half = 1.2 if apart else 0.0
    out = (line(0.8, 8, 3.4 - half, 8, colour, 1.4) + rect(3.2 - half, 4.6, 3.8, 6.8, fill=colour, r=0.8)
           + line(7 - half, 6.6, 9 - half, 6.6, colour, 1.1) + line(7 - half, 9.4, 9 - half, 9.4, colour, 1.1)
           + rect(9 + half, 4.6, 3.8, 6.8, fill=colour, r=0.8) + line(12.6 + half, 8, 15.2, 8, colour, 1.4))
    if apart:
        out += line(7.4, 13.6, 8.6, 2.4, P['red'], 1.2)
    return out


def dock_pin(pinned):
    if pinned:
        return rect(6, 2, 4, 7, fill='none', stroke=P['ink'], width=1.2) + line(4.5, 9, 11.5, 9, P['ink'], 1.4) \
            + line(8, 9, 8, 14, P['ink'], 1.4)
    return rect(7, 6, 7, 4, fill='none', stroke=P['ink'], width=1.2) + line(7, 4.5, 7, 11.5, P['ink'], 1.4) \
        + line(2, 8, 7, 8, P['ink'], 1.4)


def gauge_frame():
    return rect(1, 1, 14, 14, fill=P['paper'], stroke=P['ink'], width=1, r=1.2)


def bars(vertical, thin):
    out = gauge_frame()
    for i in range(5):
        colour = P['green'] if i < 3 else P['grey']
        t = (i + 1) / 5.0
        if vertical:
            y = 11.6 - i * 2.2
            half = (1.2 + 3.6 * t) if thin else 4.4
            out += rect(8 - half, y, 2 * half, 1.6, fill=colour)
        else:
            x = 2.6 + i * 2.2
            h = (1.5 + 8 * t) if thin else 9.5
            out += rect(x, 12.6 - h, 1.6, h, fill=colour)
    return out


def bar_tacho():
    out = gauge_frame()
    for i in range(7):
        a = math.pi * (1 - i / 6.0)
        x, y = 8 + 5.5 * math.cos(a), 11.5 - 5.5 * math.sin(a)
        out += circle(round(x, 2), round(y, 2), 1.0, fill=P['green'] if i < 4 else P['grey'])
    return out


def round_tacho():
    return gauge_frame() + path('M3.5 11.5 a4.8 4.8 0 1 1 9 0', stroke=P['ink'], width=1.4) \
        + line(8, 9.5, 11.2, 5.5, P['red'], 1.4) + circle(8, 9.5, 1.1, fill=P['ink'])


def digits(x, y, s, colour):
    # "123" drawn as seven-segment strokes
    seg = {1: 'bc', 2: 'abged', 3: 'abgcd'}
    out = ''
    for k, n in enumerate((1, 2, 3)):
        ox = x + k * 4 * s
        pts = {'a': ((0, 0), (2.6, 0)), 'b': ((2.6, 0), (2.6, 3)), 'c': ((2.6, 3), (2.6, 6)), 'd': ((0, 6), (2.6, 6)),
               'e': ((0, 3), (0, 6)), 'f': ((0, 0), (0, 3)), 'g': ((0, 3), (2.6, 3))}
        for c in seg[n]:
            (ax, ay), (bx, by) = pts[c]
            out += line(ox + ax * s, y + ay * s, ox + bx * s, y + by * s, colour, 1.1 * s)
    return out


def text_lines(rows, colour, x0=3, width=10):
    return ''.join(line(x0, y, x0 + w * width, y, colour, 1.4) for y, w in rows)


GAUGE_DRAWINGS = {
    'gauge-animation': lambda: gauge_frame() + rect(3, 4, 10, 8, fill=P['blue'], r=0.5)
    + ''.join(rect(x, 4.8, 1.1, 1.1, fill=P['paper']) + rect(x, 10.1, 1.1, 1.1, fill=P['paper'])
              for x in (3.8, 6.3, 8.8, 11.3)),
    'gauge-bar-hs': lambda: bars(False, False),
    'gauge-bar-ht': lambda: bars(False, True),
    'gauge-bar-vs': lambda: bars(True, False),
    'gauge-bar-vt': lambda: bars(True, True),
    'gauge-bar-tacho': bar_tacho,
    'gauge-bit': lambda: gauge_frame() + circle(8, 8, 4, fill=P['green'], stroke=P['ink'], width=1),
    'gauge-cross-hair': lambda: gauge_frame() + line(8, 3, 8, 13, P['ink'], 1) + line(3, 8, 13, 8, P['ink'], 1)
    + circle(10, 6, 1.6, fill=P['red']),
    'gauge-graph': lambda: gauge_frame() + poly([(3, 11), (5.5, 7), (8, 9), (10.5, 4.5), (13, 6.5)], P['blue'], 1.4),
    'gauge-group': lambda: rect(1.5, 1.5, 8, 8, fill=P['paper'], stroke=P['ink'], width=1)
    + rect(6.5, 6.5, 8, 8, fill=P['paper'], stroke=P['blue'], width=1.2),
    'gauge-image': lambda: gauge_frame() + shape([(3, 12), (6.5, 6.5), (9, 10), (10.5, 8.5), (13, 12)], P['green'])
    + circle(10.5, 4.8, 1.4, fill=P['amber']),
    'gauge-limiter': lambda: gauge_frame() + rect(3, 6.5, 10, 3, fill=P['grey']) + rect(3, 6.5, 6, 3, fill=P['green'])
    + line(10.5, 3.5, 10.5, 12.5, P['red'], 1.4),
    'gauge-menu': lambda: gauge_frame() + rect(3, 3.5, 10, 2.6, fill=P['blue'])
    + text_lines([(8.8, 1.0), (11.6, 0.7)], P['ink']),
    'gauge-needle': lambda: gauge_frame() + line(4, 12, 11, 4.5, P['red'], 1.6) + circle(4, 12, 1.4, fill=P['ink']),
    'gauge-round-tacho': round_tacho,
    'gauge-shape': lambda: gauge_frame() + circle(6.5, 6.5, 3, fill=P['blue']) + rect(7.5, 7.5, 5, 5, fill=P['orange']),
    'gauge-text-history': lambda: gauge_frame() + text_lines([(4.5, 1.0), (7.5, 0.8), (10.5, 0.9)], P['grey'])
    + line(3, 12.6, 11, 12.6, P['ink'], 1.4),
    'gauge-text-input': lambda: gauge_frame() + rect(2.8, 5, 10.4, 6, fill=P['white'], stroke=P['ink'], width=0.8)
    + line(5, 8, 9, 8, P['ink'], 1.2) + line(10.5, 6.3, 10.5, 9.7, P['blue'], 1),
    'gauge-text-msg': lambda: gauge_frame() + path('M3 3.5 h10 v6 h-5.5 l-2.5 2.5 v-2.5 h-2 z', fill=P['blue'])
    + line(5, 6.5, 11, 6.5, P['paper'], 1.2),
    'gauge-text': lambda: gauge_frame() + path('M4.5 4.5 h7 M8 4.5 v7.5', stroke=P['ink'], width=1.8),
    'gauge-unknown': lambda: gauge_frame() + question_mark(P['grey']),
    'gauge-value': lambda: gauge_frame() + digits(2.6, 5, 0.75, P['ink']),
    'gauge-warning': lambda: gauge_frame() + shape([(8, 3), (13, 12.5), (3, 12.5)], P['amber'])
    + line(8, 6.5, 8, 9.5, '#37474F', 1.3) + circle(8, 11.1, 0.7, fill='#37474F'),
}

ICONS = {
    'animation': lambda: rect(1.5, 3, 13, 10, fill=P['ink'], r=1)
    + ''.join(rect(x, 4, 1.4, 1.4, fill=P['paper']) + rect(x, 10.6, 1.4, 1.4, fill=P['paper']) for x in (3, 6, 9, 12))
    + rect(4, 6.3, 8, 3.4, fill=P['blue']),
    'arrow-back': lambda: arrow('left', P['ink']),
    'arrow-forward': lambda: arrow('right', P['ink']),
    'binoculars': lambda: circle(4.5, 10, 3, fill=P['paper'], stroke=P['ink'], width=1.6)
    + circle(11.5, 10, 3, fill=P['paper'], stroke=P['ink'], width=1.6) + rect(6.5, 7, 3, 2.5, fill=P['ink'])
    + rect(2.5, 3, 3, 5, fill=P['ink'], r=1) + rect(10.5, 3, 3, 5, fill=P['ink'], r=1),
    'calculate': lambda: rect(3, 1.5, 10, 13, fill=P['paper'], stroke=P['ink'], width=1.2, r=1)
    + rect(4.5, 3, 7, 2.5, fill=P['blue'])
    + ''.join(rect(x, y, 1.6, 1.6, fill=P['ink']) for x in (4.6, 7.2, 9.8) for y in (7, 9.5, 12)),
    'can-message': lambda: rect(1.5, 4, 13, 8, fill=P['paper'], stroke=P['ink'], width=1.2, r=0.8)
    + ''.join(rect(x, 6, 1.5, 4, fill=P['blue'] if i % 3 else P['orange']) for i, x in
              enumerate((3, 5, 7, 9, 11))),
    'can-node': lambda: rect(4, 1.5, 8, 7, fill=P['paper'], stroke=P['ink'], width=1.2, r=0.8)
    + line(8, 8.5, 8, 12, P['ink'], 1.4) + line(1.5, 12.5, 14.5, 12.5, P['orange'], 1.8)
    + line(1.5, 14.5, 14.5, 14.5, P['green'], 1.8),
    'chevron-down': lambda: chevron('down'),
    'chevron-up': lambda: chevron('up'),
    'chevron-left': lambda: chevron('left'),
    'chevron-right': lambda: chevron('right'),
    'chevron-right-double': lambda: chevron('right', -2.5) + chevron('right', 2.5),
    'clipboard': lambda: rect(3, 2.5, 10, 12, fill=P['amber'], stroke=P['orange'], width=1, r=1)
    + rect(5.5, 1.5, 5, 2.5, fill=P['ink'], r=0.8) + rect(4.5, 5, 7, 8.5, fill=P['white']),
    'cogs': lambda: gear(6, 9.5, 5, 3.8, 8, P['ink']) + gear(12, 4.5, 3.5, 2.6, 6, P['grey']),
    'countdown': lambda: circle(8, 8.5, 6, fill=P['paper'], stroke=P['ink'], width=1.4)
    + line(8, 8.5, 8, 4.8, P['ink'], 1.4) + line(8, 8.5, 10.5, 10.5, P['red'], 1.4) + rect(6.5, 0.8, 3, 1.5,
                                                                                          fill=P['ink']),
    'events': lambda: shape([(9.5, 1), (3.5, 9), (7.5, 9), (6, 15), (12.5, 6.5), (8.5, 6.5)], P['amber'])
    + poly([(9.5, 1), (3.5, 9), (7.5, 9), (6, 15), (12.5, 6.5), (8.5, 6.5)], P['orange'], 0.8, True),
    'fit-bounds': lambda: ''.join(poly(p, P['ink'], 1.6) for p in (
        [(1.5, 5), (1.5, 1.5), (5, 1.5)], [(11, 1.5), (14.5, 1.5), (14.5, 5)],
        [(14.5, 11), (14.5, 14.5), (11, 14.5)], [(5, 14.5), (1.5, 14.5), (1.5, 11)])) + rect(5, 5, 6, 6, fill=P['blue']),
    'folder': lambda: folder_shape(),
    'format-underlined': lambda: path('M4.5 2 v5.5 a3.5 3.5 0 0 0 7 0 v-5.5', stroke=P['ink'], width=1.8)
    + line(3, 14, 13, 14, P['ink'], 1.6),
    'home': lambda: poly([(1.5, 8), (8, 2), (14.5, 8)], P['ink'], 1.6)
    + path('M3.5 7 v7 h3.5 v-4 h2 v4 h3.5 v-7', fill=P['paper'], stroke=P['ink'], width=1.4),
    'image': lambda: rect(1.5, 2.5, 13, 11, fill=P['paper'], stroke=P['ink'], width=1.2, r=0.8)
    + shape([(2.5, 12.5), (6, 7), (8.5, 10.5), (10.5, 8.5), (13.5, 12.5)], P['green']) + circle(11, 5.5, 1.4,
                                                                                             fill=P['amber']),
    'key': lambda: circle(4.8, 8, 3.3, fill='none', stroke=P['amber'], width=2) + line(8, 8, 14.5, 8, P['amber'], 2)
    + line(12.5, 8, 12.5, 11, P['amber'], 2) + line(10.2, 8, 10.2, 10.5, P['amber'], 2),
    'label': lambda: path('M1.5 3.5 h8 l5 4.5 l-5 4.5 h-8 z', fill=P['blue'], stroke=P['ink'], width=1)
    + circle(10, 8, 1.1, fill=P['paper']),
    'log-channel': lambda: rect(1.5, 1.5, 13, 13, fill=P['paper'], stroke=P['ink'], width=1, r=1)
    + poly([(3, 10), (5, 6), (7, 9), (9, 4.5), (11, 8), (13, 6)], P['blue'], 1.4),
    'minus': lambda: line(3, 8, 13, 8, P['red'], 2.4),
    'plus': lambda: line(3, 8, 13, 8, P['green'], 2.4) + line(8, 3, 8, 13, P['green'], 2.4),
    'delete': lambda: path('M4 5 h8 l-0.8 9 h-6.4 z', fill=P['paper'], stroke=P['ink'], width=1.2)
    + line(2.5, 3.5, 13.5, 3.5, P['ink'], 1.6) + rect(6.5, 1.5, 3, 2, fill=P['ink'])
    + line(6.5, 7, 6.6, 12, P['red'], 1.2) + line(9.5, 7, 9.4, 12, P['red'], 1.2),
    'obdii': lambda: connector(),
    'obdii-db': lambda: connector(-1, -2, 0.8) + cylinder(9, 9.5, 6, 4.5, P['blue']),
    'obdii-scan': lambda: connector(-1, -2, 0.8) + circle(11, 11, 2.6, fill=P['paper'], stroke=P['blue'], width=1.4)
    + line(13, 13, 15, 15, P['blue'], 1.8),
    'paragraph-center': lambda: lines_aligned('center'),
    'paragraph-justify': lambda: lines_aligned('justify'),
    'paragraph-left': lambda: lines_aligned('left'),
    'paragraph-right': lambda: lines_aligned('right'),
    'radio-checked': lambda: circle(8, 8, 6, fill=P['white'], stroke=P['ink'], width=1.3) + circle(8, 8, 3,
                                                                                                    fill=P['blue']),
    'radio-unchecked': lambda: circle(8, 8, 6, fill=P['white'], stroke=P['ink'], width=1.3),
    'search': lambda: magnifier(),
    'skip': lambda: shape([(2, 3), (8, 8), (2, 13)], P['ink']) + shape([(7.5, 3), (13.5, 8), (7.5, 13)], P['ink'])
    + rect(13, 3, 1.8, 10, fill=P['ink']),
    'snap': lambda: ''.join(circle(x, y, 0.8, fill=P['grey']) for x in (3, 8, 13) for y in (3, 8, 13))
    + rect(3, 3, 5, 5, fill='none', stroke=P['blue'], width=1.6),
    'star-border': lambda: star(8, 8.5, 6.8, 'none', P['ink']),
    'star-filled': lambda: star(8, 8.5, 6.8, P['amber'], P['orange']),
    'tacho-round': lambda: path('M2.5 12 a6 6 0 1 1 11 0', stroke=P['ink'], width=1.6)
    + line(8, 10.5, 11.5, 5.5, P['red'], 1.6) + circle(8, 10.5, 1.4, fill=P['ink']),
    'upload-go': lambda: arrow('up', P['blue']) + shape([(10, 9.5), (15, 12.5), (10, 15.5)], P['green']),
    'usage-stats': lambda: rect(2, 9, 3, 5.5, fill=P['blue']) + rect(6.5, 5, 3, 9.5, fill=P['green'])
    + rect(11, 2, 3, 12.5, fill=P['orange']) + line(1, 15, 15, 15, P['ink'], 1),
    'zoom-in': lambda: magnifier(line(4.5, 6.5, 8.5, 6.5, P['ink'], 1.4) + line(6.5, 4.5, 6.5, 8.5, P['ink'], 1.4)),
    'zoom-out': lambda: magnifier(line(4.5, 6.5, 8.5, 6.5, P['ink'], 1.4)),
    'connect': lambda: plug(P['green'], False),
    'disconnect': lambda: plug(P['grey'], True),
    'folder-open-drop': lambda: folder_shape(True) + shape([(6, 9), (10, 9), (8, 12)], P['blue']),
    'can-signal-info': lambda: poly([(1.5, 11), (4, 11), (4, 5), (8, 5), (8, 11), (10, 11)], P['ink'], 1.4)
    + circle(12.5, 11.5, 3, fill=P['blue']) + line(12.5, 11, 12.5, 13.3, P['white'], 1.2)
    + circle(12.5, 9.6, 0.6, fill=P['white']),
    'dock_autohide': lambda: dock_pin(False),
    'dock_pinned': lambda: dock_pin(True),
    'dock_close': lambda: line(4, 4, 12, 12, P['ink'], 1.6) + line(12, 4, 4, 12, P['ink'], 1.6),
    'dock_btn_locked': lambda: padlock(P['ink']),
    'dock_btn_unlocked': lambda: path('M5 7.5 v-2 a3 3 0 0 1 6 0', stroke=P['ink'], width=1.6)
    + rect(3.5, 7.5, 9, 7, fill=P['ink'], r=1),
    'dock_btn_split': lambda: rect(1.5, 2.5, 13, 11, fill='none', stroke=P['ink'], width=1.2)
    + line(8, 2.5, 8, 13.5, P['ink'], 1.2),
    'dock_btn_nosplit': lambda: rect(1.5, 2.5, 13, 11, fill='none', stroke=P['ink'], width=1.2),
    'dock_config': lambda: gear(8, 8, 6.5, 4.8, 8, P['ink']),
    'dock_dotdotdot': lambda: ''.join(circle(x, 8, 1.4, fill=P['ink']) for x in (3.5, 8, 12.5)),
    'dock_group_on': lambda: rect(1.5, 4, 9, 8, fill=P['blue']) + rect(5.5, 2, 9, 8, fill='none', stroke=P['ink']),
    'dock_group_off': lambda: rect(1.5, 4, 9, 8, fill='none', stroke=P['grey'])
    + rect(5.5, 2, 9, 8, fill='none', stroke=P['grey']),
    'dock_markers': lambda: ''.join(rect(x, y, 4, 4, fill=P['blue'], r=0.6) for x, y in
                                    ((6, 1), (1, 6), (6, 6), (11, 6), (6, 11))),
    'empty': lambda: '',
    'colours': lambda: circle(5.5, 6, 3.8, fill=P['red']) + circle(10.5, 6, 3.8, fill=P['green'])
    + circle(8, 10.5, 3.8, fill=P['blue']),
    'general': lambda: gear(8, 8, 6.5, 4.8, 8, P['grey']),
    'wq10': lambda: rect(0.5, 3, 15, 10, fill='#263238', stroke=P['ink'], width=1, r=1.5)
    + rect(2.5, 4.5, 11, 7, fill='#0D47A1') + circle(8, 8, 2.2, fill='none', stroke=P['white'], width=0.8),
}

LARGE = {  # drawn on the 16 grid, shown three times as large
    'app-update': lambda: circle(8, 8, 7, fill=P['blue']) + arrow('down', P['white']),
    'cog': lambda: gear(8, 8, 7, 5.2, 10, P['ink']),
    'connect': ICONS['connect'],
    'error': lambda: big_circle(P['red'], error_mark(P['white'])),
    'info': lambda: big_circle(P['blue'], info_mark(P['white'])),
    'question': lambda: big_circle(P['blue'], question_mark(P['white'])),
    'tick': lambda: big_circle(P['green'], tick_mark(P['white'])),
    'warning': lambda: warning_sign(),
    'display': lambda: screen('#0D47A1'),
    'folder-open': lambda: folder_shape(True),
    'lock': lambda: padlock(P['ink']),
    'save': floppy,
    'units': lambda: rect(1.5, 5, 13, 6, fill=P['amber'], stroke=P['orange'], width=1, r=0.6)
    + ''.join(line(x, 5, x, 7.5 if i % 2 else 8.5, P['ink'], 0.9) for i, x in enumerate((3.5, 5.5, 7.5, 9.5,
                                                                                          11.5))),
    'usage-stats': ICONS['usage-stats'],
    'big_question': lambda: big_circle(P['blue'], question_mark(P['white'])),
    'big_recycle': lambda: path('M8 2 a6 6 0 1 1 -5.6 3.8', stroke=P['green'], width=2)
    + shape([(0.6, 3.2), (5.2, 3.6), (2.6, 7.4)], P['green']),
    'big_success': lambda: big_circle(P['green'], tick_mark(P['white'])),
    'big_warning': lambda: warning_sign(),
    'bigfolder': lambda: folder_shape(),
    'big_checklist': lambda: rect(2.5, 1.5, 11, 13, fill=P['white'], stroke=P['ink'], width=1, r=1)
    + ''.join(poly([(4, y), (5, y + 1), (6.8, y - 1.2)], P['green'], 1.2) + line(8, y, 12, y, P['ink'], 1.2)
              for y in (4.5, 8, 11.5)),
    'big_connection_mgr': lambda: screen() + plug(P['green'], False).replace('stroke-width="1.4"', 'stroke-width="0"'),
    'big_error': lambda: big_circle(P['red'], error_mark(P['white'])),
    'big_globe': lambda: circle(8, 8, 6.5, fill=P['blue'], stroke=P['ink'], width=0.8)
    + '<ellipse cx="8" cy="8" rx="2.8" ry="6.5" fill="none" stroke="%s" stroke-width="0.9"/>' % P['paper']
    + line(1.5, 8, 14.5, 8, P['paper'], 0.9) + line(2.6, 4.8, 13.4, 4.8, P['paper'], 0.7)
    + line(2.6, 11.2, 13.4, 11.2, P['paper'], 0.7),
    'big_info': lambda: big_circle(P['blue'], info_mark(P['white'])),
}


def blank_display(accent):
    """The simulator's picture of a display that shows nothing yet: 800 x 480."""
    body = rect(0, 0, 800, 480, fill='#101418') + rect(12, 12, 776, 456, fill='#161C21', stroke='#2B353D', width=2,
                                                        r=10)
    body += circle(400, 220, 70, fill='none', stroke=accent, width=10)
    body += line(400, 220, 445, 165, accent, 10) + circle(400, 220, 12, fill=accent)
    body += rect(300, 330, 200, 10, fill='#2B353D', r=5)
    return svg(body, 800, 480)


def logo(w, h, colours):
    """A wordless mark: three slanted bars in the product's colours."""
    body = ''
    for i, c in enumerate(colours):
        x = w * (0.12 + 0.26 * i)
        body += shape([(x + w * 0.1, h * 0.12), (x + w * 0.26, h * 0.12), (x + w * 0.16, h * 0.88), (x, h * 0.88)], c)
    return svg(body, w, h)


def write(folder, name, text):
    with open('%s/%s.svg' % (folder, name), 'w') as f:
        f.write(text)


def main(folder):
    global P
    missing_small = ['animation', 'arrow-back', 'arrow-forward', 'binoculars', 'calculate', 'can-message', 'can-node',
                     'chevron-down', 'chevron-left', 'chevron-right-double', 'chevron-right', 'chevron-up',
                     'clipboard', 'cogs', 'countdown', 'events', 'fit-bounds', 'folder', 'format-underlined', 'home',
                     'image', 'key', 'label', 'log-channel', 'minus', 'obdii', 'paragraph-center',
                     'paragraph-justify', 'paragraph-left', 'paragraph-right', 'radio-checked', 'radio-unchecked',
                     'search', 'skip', 'snap', 'star-border', 'star-filled', 'tacho-round', 'upload-go',
                     'usage-stats', 'zoom-in', 'zoom-out', 'dock_autohide', 'dock_close', 'dock_pinned',
                     'dock_btn_locked', 'dock_btn_split', 'dock_btn_nosplit', 'dock_btn_unlocked', 'dock_config',
                     'dock_dotdotdot', 'dock_group_on', 'dock_group_off', 'dock_markers', 'empty', 'colours',
                     'general', 'wq10']
    dark_small = ['calculate', 'can-signal-info', 'connect', 'delete', 'disconnect', 'folder-open-drop', 'obdii-db',
                  'obdii-scan', 'obdii', 'plus', 'upload-go']
    large = ['app-update', 'cog', 'connect', 'display', 'folder-open', 'info', 'lock', 'save', 'tick', 'units',
             'usage-stats', 'warning']
    dark_large = ['error', 'info', 'question', 'tick', 'warning']
    big = ['big_question', 'big_recycle', 'big_success', 'big_warning', 'bigfolder', 'big_checklist',
           'big_connection_mgr', 'big_error', 'big_globe', 'big_info']
    for name in missing_small:
        write(folder, name, svg(ICONS[name]()))
    for name in GAUGE_DRAWINGS:
        write(folder, name, svg(GAUGE_DRAWINGS[name]()))
        write(folder, name + '.16x16', svg(GAUGE_DRAWINGS[name]()))
    for name in large:
        write(folder, name + '.48x48', svg(LARGE[name](), 48, 48, 3))
    for name in big:
        write(folder, name, svg(LARGE[name](), 48, 48, 3))
    write(folder, 'trel_blank_qor', blank_display('#1E88E5'))
    write(folder, 'trel_blank_brenlow', blank_display('#43A047'))
    write(folder, 'vork_logo_150', logo(150, 60, ['#37474F', '#607D8B', '#90A4AE']))
    write(folder, 'brenlow_logo', logo(150, 60, ['#2E7D32', '#43A047', '#81C784']))
    write(folder, 'brenlow_display_editor', logo(150, 60, ['#2E7D32', '#1565C0', '#EF6C00']))
    P = DARK_PALETTE
    for name in dark_small:
        write(folder, 'dark-' + name, svg(ICONS[name]()))
    for name in dark_large:
        write(folder, 'dark-%s.48x48' % name, svg(LARGE[name](), 48, 48, 3))


if __name__ == '__main__':
    main(sys.argv[1])
