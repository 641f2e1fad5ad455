#!/usr/bin/python3
"""Reads DBC files as a strict reader does: canmatrix must load each, and no two signals of a frame
may share a bit (signals of different multiplex values aside), nor reach past the frame's DLC.

Usage: read_dbc_strictly.py FILE...
Prints one line per problem as "FILE: problem"; exits 1 when there is one.
"""
import logging
import re
import sys
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)

import canmatrix.formats  # noqa: E402

FRAME = re.compile(r"^BO_ (\d+) (\w+) ?: (\d+) ")
SIGNAL = re.compile(r"^\s+SG_ (\w+) (?:(M|m\d+M?) )?: (\d+)\|(\d+)@([01])")


def bits_of(start, length, intel):
    """The bits a signal covers, numbered as in the frame (byte * 8 + bit)."""
    if intel:
        return set(range(start, start + length))
    covered = set()
    bit = start
    for _ in range(length):
        covered.add(bit)
        bit = bit - 1 if bit % 8 else bit + 15
    return covered


def layout_problems(text):
    problems = []
    frame = None
    dlc = 0
    signals = []

    def close():
        for i, (name, mux, bits) in enumerate(signals):
            if bits and (max(bits) >= dlc * 8 or min(bits) < 0):
                problems.append("frame %s signal %s lies outside the DLC %d" % (frame, name, dlc))
            for other, other_mux, other_bits in signals[i + 1:]:
                if mux and other_mux and mux.startswith("m") and other_mux.startswith("m") and mux != other_mux:
                    continue
                if bits & other_bits:
                    problems.append("frame %s signals %s and %s overlap" % (frame, name, other))

    for line in text.splitlines():
        started = FRAME.match(line)
        if started:
            if frame is not None:
                close()
            frame, dlc, signals = started.group(2), int(started.group(3)), []
            continue
        signal = SIGNAL.match(line)
        if signal and frame is not None:
            name, mux, start, length, order = signal.groups()
            signals.append((name, mux, bits_of(int(start), int(length), order == "1")))
    if frame is not None:
        close()
    return problems


def main(paths):
    failed = False
    for path in paths:
        try:
            canmatrix.formats.loadp_flat(path)
        except Exception as error:  # the reader refuses the file
            print("%s: refused: %s: %s" % (path, type(error).__name__, error))
            failed = True
            continue
        with open(path, encoding="cp1252", errors="replace") as file:
            for problem in layout_problems(file.read()):
                print("%s: %s" % (path, problem))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
