#!/usr/bin/env python3
"""Draws the display shell of the Qor Vx unit: the housing picture (background.png, RGBA) and its
layout (layout.json): the panel window, seven shift lights above it, a warning lamp on either side
and two buttons below. Run it from this folder after changing the geometry."""
import json
import math
import struct
import zlib

WIDTH, HEIGHT = 1000, 640
PANEL = (100, 80, 800, 480)
PANEL_CORNER = 6
HOUSING = (43, 45, 49)
BEZEL = (30, 31, 34)
RIM = (70, 73, 79)
BUTTON = (88, 91, 97)
BUTTON_EDGE = (120, 124, 131)
LED_RADIUS = 11
SHIFT_Y = 40
SHIFT_X = [500 + (i - 3) * 48 for i in range(7)]
LAMPS = [(50, 320), (950, 320)]
BUTTONS = [(372, 580, 96, 40), (532, 580, 96, 40)]
SAMPLES = 4


def rounded_inside(x, y, rect, radius):
    """How much of the pixel (x, y) lies inside the rounded rectangle, 0..1, by supersampling."""
    rx, ry, rw, rh = rect
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            cx = min(max(px, rx + radius), rx + rw - radius)
            cy = min(max(py, ry + radius), ry + rh - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and rx <= px <= rx + rw and ry <= py <= ry + rh:
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def circle_cover(x, y, cx, cy, r):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def mix(a, b, t):
    return tuple(round(a[i] * (1 - t) + b[i] * t) for i in range(3))


def led_centres():
    return [(x, SHIFT_Y) for x in SHIFT_X] + LAMPS


def pixel(x, y):
    """RGBA of one pixel of the housing."""
    body = rounded_inside(x, y, (0, 0, WIDTH, HEIGHT), 36) if (x < 40 or x > WIDTH - 40 or y < 40 or y > HEIGHT - 40) else 1.0
    if body == 0:
        return (0, 0, 0, 0)
    colour = HOUSING
    # A soft light from the top.
    colour = mix(colour, (60, 63, 68), max(0.0, 1.0 - y / 200.0) * 0.5)
    px, py, pw, ph = PANEL
    if px - 14 <= x < px + pw + 14 and py - 14 <= y < py + ph + 14:
        colour = mix(colour, RIM, rounded_inside(x, y, (px - 14, py - 14, pw + 28, ph + 28), 14))
        colour = mix(colour, BEZEL, rounded_inside(x, y, (px - 10, py - 10, pw + 20, ph + 20), 10))
    for bx, by, bw, bh in BUTTONS:
        if bx - 2 <= x < bx + bw + 2 and by - 2 <= y < by + bh + 2:
            colour = mix(colour, BUTTON_EDGE, rounded_inside(x, y, (bx - 2, by - 2, bw + 4, bh + 4), 10))
            colour = mix(colour, BUTTON, rounded_inside(x, y, (bx, by + 1, bw, bh - 1), 9))
    alpha = body
    if px <= x < px + pw and py <= y < py + ph:
        alpha *= 1.0 - rounded_inside(x, y, PANEL, PANEL_CORNER)
    for cx, cy in led_centres():
        if abs(x - cx) <= LED_RADIUS + 4 and abs(y - cy) <= LED_RADIUS + 4:
            colour = mix(colour, BEZEL, circle_cover(x, y, cx, cy, LED_RADIUS + 3))
            alpha *= 1.0 - circle_cover(x, y, cx, cy, LED_RADIUS)
    return colour + (round(alpha * 255),)


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    write_png("Qor_Vx.shell/background.png", [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)])
    rect = lambda x, y, w, h: {"x": x, "y": y, "w": w, "h": h}
    leds = [rect(cx - LED_RADIUS, cy - LED_RADIUS, 2 * LED_RADIUS, 2 * LED_RADIUS) for cx, cy in led_centres()]
    layout = {"layout": {
        "panel_rect": rect(*PANEL),
        "panel_corner_size": PANEL_CORNER,
        "panel_border": 0,
        "buttons": [rect(*b) for b in BUTTONS],
        "leds": leds,
    }}
    with open("Qor_Vx.shell/layout.json", "w") as out:
        json.dump(layout, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
