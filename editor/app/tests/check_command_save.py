#!/usr/bin/python3
"""Reads a DBC file and the file a command saved from it through canmatrix, field by field, and reads
the saved file strictly.

Usage: check_command_save.py ORIGINAL SAVED RULES
RULES has one rule a line: "may REGEX" (a changed field the command may change), "must REGEX" (a field
the command must change), "loose" (the saved file is not read strictly: the user agreed to what the
command keeps).
Prints "CHANGED field: before -> after" for every difference, "DIFF field" for one no rule allows,
"MISSING regex" for a field that must change and did not, "STRICT text" for each fault the strict
reading finds, and a last line "checked"; exits 1 on any DIFF, MISSING or STRICT line.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "provider", "tests"))

import compare_dbc_fields  # noqa: E402
import canmatrix.formats  # noqa: E402


def bits(signal):
    """The bit positions (byte * 8 + bit) the signal covers."""
    size = int(signal.size)
    if signal.is_little_endian:
        start = int(signal.start_bit)
        return {start + i for i in range(size)}
    at = int(signal.get_startbit(bit_numbering=1, start_little=False))
    out = set()
    for _ in range(size):
        out.add(at)
        at = at + 15 if at % 8 == 0 else at - 1
    return out


def overlap_free(a, b):
    """Whether two signals of one frame may share bits: signals of different multiplex values."""
    ma, mb = a.multiplex, b.multiplex
    return isinstance(ma, int) and isinstance(mb, int) and ma != mb


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def attribute_faults(owner, attributes, defines):
    for name, value in attributes.items():
        define = defines.get(name)
        if define is None:
            yield "%s: attribute %s has no definition" % (owner, name)
            continue
        kind = str(define.type).upper()
        if kind in ("INT", "HEX", "FLOAT"):
            low, high, got = number(define.min), number(define.max), number(value)
            if got is None:
                yield "%s: attribute %s value %r is no number" % (owner, name, value)
            elif low is not None and high is not None and (low != 0 or high != 0) and not low <= got <= high:
                yield "%s: attribute %s value %r outside %s" % (owner, name, value, str(define.definition).strip())
        elif kind == "ENUM":
            texts = [str(v).strip('"') for v in (define.values or [])]
            text = str(value).strip('"')
            if text not in texts and not (text.isdigit() and int(text) < len(texts)):
                yield "%s: attribute %s value %r past its list" % (owner, name, value)


def strict_faults(path):
    db = canmatrix.formats.loadp_flat(path)
    for frame in db.frames:
        if re.fullmatch(r"[A-Z][A-Z0-9]*__INDEPENDENT_SIG_MSG", frame.name):
            continue  # the holder of signals of no message has no layout
        length = int(frame.size) * 8
        covered = []
        for signal in frame.signals:
            own = bits(signal)
            if own and (min(own) < 0 or max(own) >= length):
                yield "frame %s signal %s reaches past the frame's %d bytes" % (frame.name, signal.name, frame.size)
            for other, theirs in covered:
                if own & theirs and not overlap_free(signal, other):
                    yield "frame %s: signals %s and %s overlap" % (frame.name, other.name, signal.name)
            covered.append((signal, own))
            yield from attribute_faults("signal %s" % signal.name, signal.attributes, db.signal_defines)
        yield from attribute_faults("frame %s" % frame.name, frame.attributes, db.frame_defines)
    for ecu in db.ecus:
        yield from attribute_faults("node %s" % ecu.name, ecu.attributes, db.ecu_defines)
    yield from attribute_faults("network", db.attributes, db.global_defines)


def main():
    original, saved, rules_path = sys.argv[1:4]
    may, must, strict = [], [], True
    with open(rules_path, encoding="utf-8") as rules:
        for line in rules:
            word, _, pattern = line.rstrip("\n").partition(" ")
            if word == "may":
                may.append(re.compile(pattern))
            elif word == "must":
                must.append(re.compile(pattern))
                may.append(re.compile(pattern))
            elif word == "loose":
                strict = False
    failed = False
    seen = set()
    try:
        before, after = compare_dbc_fields.fields(original), compare_dbc_fields.fields(saved)
    except Exception as error:  # a file the reader cannot read at all
        print("DIFF unreadable: %s" % error)
        print("checked")
        return 1
    for field, a, b in compare_dbc_fields.differences(before, after):
        print("CHANGED %s: %r -> %r" % (field, a, b))
        if not any(p.search(field) for p in may):
            print("DIFF %s: %r -> %r" % (field, a, b))
            failed = True
        for p in must:
            if p.search(field):
                seen.add(p.pattern)
    for p in must:
        if p.pattern not in seen:
            print("MISSING %s" % p.pattern)
            failed = True
    if strict:
        for fault in strict_faults(saved):
            print("STRICT %s" % fault)
            failed = True
    print("checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
