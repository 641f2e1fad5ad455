#!/usr/bin/python3
"""Compares DBC files with the files saved from them, field by field, through canmatrix.

Usage: compare_dbc_fields.py MANIFEST
MANIFEST has one line per save: the original, the saved file and a label, separated by tabs. A label
"provider edit NAME" names the signals whose comment the save changed on purpose; a label
"SIDE edits OLD NEW SCALED COMMENTED" says that the signal OLD was renamed NEW, the factor of SCALED
changed and the comment of COMMENTED set: those fields, and no other, must differ.
Prints every difference as "label file: field: before -> after" and a summary line
"compared N, without difference M"; exits 1 when a difference is not one of ALLOWED.
"""
import logging
import re
import sys
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)

import canmatrix.formats  # noqa: E402

# Differences a save makes on purpose: (label pattern, file and field pattern, reason). The records
# written after a change (also by the provider's save after an edit) have the writer's rules.
kRecords = r"records"
ALLOWED = [
    ("edits", r"issue_199_extended\.dbc: edit not seen: signal \w+ comment$",
     "this reader reads the frames of the file with the identifier 536870911, so a comment of a frame "
     "finds none"),
    ("provider", r"unmapped_signals\.dbc: frame 0x signal Spare (start|receivers)$",
     "a signal of no message is saved at start bit 0 without receivers"),
    (kRecords, r": ecu \w+ comment$|: frame \d+x? signal \w+ comment$",
     "the writer leaves out empty comments"),
    (kRecords, r"big_numbers\.dbc: ecu_defines TheNodeAttribute definition",
     "exponents are written with the digits they need (E+19, not E+019)"),
    (kRecords, r"multiplex(_2)?_dumped\.dbc: frame \d+x (complex|signal \w+ (mux ranges|muxer))",
     "the single values of a lone multiplexor are written in the signal lines only, not as SG_MUL_VAL_"),
]


def plain(value):
    """A value in a form that compares by content."""
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if value is None or isinstance(value, (str, bool, int)):
        return value
    try:
        number = float(value)
    except (TypeError, ValueError):
        return str(value)
    text = str(value)
    # Decimals compare by value, so 1.0 and 1 are one number.
    try:
        from decimal import Decimal
        return Decimal(text).normalize() if not text.lower().startswith(("nan", "inf", "-inf")) else number
    except Exception:
        return number


def define(d):
    return {"definition": str(d.definition).strip(), "default": plain(d.defaultValue)}


def fields(path):
    db = canmatrix.formats.loadp_flat(path)
    out = {}
    out["ecus"] = [e.name for e in db.ecus]
    for e in db.ecus:
        out["ecu " + e.name] = {"comment": e.comment, "attributes": plain(e.attributes)}
    for f in db.frames:
        key = "frame %s%s" % (f.arbitration_id.id, "x" if f.arbitration_id.extended else "")
        out[key] = {
            "name": f.name, "size": f.size, "transmitters": list(f.transmitters), "comment": f.comment,
            "attributes": plain(f.attributes), "complex": f.is_complex_multiplexed, "fd": f.is_fd,
            "signal order": [s.name for s in f.signals],
            "groups": [(g.name, g.id, [s.name for s in g.signals]) for g in f.signalGroups],
        }
        for s in f.signals:
            out[key + " signal " + s.name] = {
                "start": s.start_bit, "size": s.size, "little": s.is_little_endian, "signed": s.is_signed,
                "float": s.is_float, "factor": plain(s.factor), "offset": plain(s.offset),
                "min": plain(s.min), "max": plain(s.max), "unit": s.unit, "receivers": list(s.receivers),
                "comment": s.comment, "values": plain(s.values), "multiplexer": s.is_multiplexer,
                "multiplex": plain(s.multiplex), "mux ranges": plain(s.mux_val_grp),
                "muxer": s.muxer_for_signal, "attributes": plain(s.attributes),
                "initial": plain(s.initial_value),
            }
    out["value tables"] = plain(db.value_tables)
    out["attributes"] = plain(db.attributes)
    out["env vars"] = plain(db.env_vars)
    for kind in ("global_defines", "frame_defines", "signal_defines", "ecu_defines", "env_defines"):
        for name, d in getattr(db, kind).items():
            out[kind + " " + name] = define(d)
    return out


def differences(before, after):
    for key in sorted(set(before) | set(after)):
        a, b = before.get(key), after.get(key)
        if a == b:
            continue
        if isinstance(a, dict) and isinstance(b, dict):
            for field in sorted(set(a) | set(b)):
                if a.get(field) != b.get(field):
                    yield "%s %s" % (key, field), a.get(field), b.get(field)
        else:
            yield key, a, b


def edited(label, field):
    """Whether the field is a comment the save's edit changed."""
    words = label.split(" ")
    return len(words) == 3 and words[1] == "edit" and re.fullmatch(
        r"frame \d+x? signal %s comment" % re.escape(words[2]), field) is not None


def edits(label):
    """OLD, NEW, SCALED and COMMENTED of an edits label, or None."""
    words = label.split(" ")
    return words[2:] if len(words) == 6 and words[1] == "edits" else None


def renamed(fields, old, new):
    """The fields of a file with the signal old (of any frame) named new."""
    def name(signal):
        return new if signal == old else signal
    out = {}
    for key, value in fields.items():
        match = re.fullmatch(r"(frame \d+x?) signal (\w+)", key)
        if match and match.group(2) == old:
            key = match.group(1) + " signal " + new
        if isinstance(value, dict):
            value = dict(value)
            if "signal order" in value:
                value["signal order"] = [name(s) for s in value["signal order"]]
            if "groups" in value:
                value["groups"] = [(g, i, [name(s) for s in members]) for g, i, members in value["groups"]]
            if "muxer" in value:
                value["muxer"] = name(value["muxer"])
        out[key] = value
    return out


def intended(label, field):
    """Whether an edits label changed the field on purpose."""
    words = edits(label)
    if not words:
        return False
    old, new, scaled, commented = words
    scaled = new if scaled == old else scaled
    commented = new if commented == old else commented
    return (re.fullmatch(r"frame \d+x? signal %s (factor|initial)" % re.escape(scaled), field) is not None
            or re.fullmatch(r"frame \d+x? signal %s comment" % re.escape(commented), field) is not None)


def allowed(label, original, field):
    subject = "%s: %s" % (original, field)
    for label_pattern, pattern, _reason in ALLOWED:
        if re.search(label_pattern, label) and re.search(pattern, subject):
            return True
    return False


def main():
    compared = clean = refused = 0
    cache = {}
    with open(sys.argv[1], encoding="utf-8") as manifest:
        rows = [line.rstrip("\n").split("\t") for line in manifest if line.strip()]
    for original, saved, label in rows:
        if original not in cache:
            cache[original] = fields(original)
        before = cache[original]
        if edits(label):
            before = renamed(before, *edits(label)[:2])
        after = fields(saved)
        changes = list(differences(before, after))
        found = [d for d in changes if not edited(label, d[0]) and not intended(label, d[0])]
        if edits(label) and any(re.fullmatch(r"frame \d+x? signal %s" % re.escape(edits(label)[0]), k)
                                for k in cache[original]):
            # Each edit shows: the new name, the factor, the comment (where the reader reads the
            # signals of the original at all).
            seen = {re.sub(r"^frame \d+x? ", "", d[0]) for d in changes if intended(label, d[0])}
            old, new, scaled, commented = edits(label)
            scaled = new if scaled == old else scaled
            commented = new if commented == old else commented
            wanted = ["signal %s factor" % scaled, "signal %s comment" % commented]
            missing = [w for w in wanted if w not in seen]
            if not any(re.fullmatch(r"frame \d+x? signal %s" % re.escape(new), k) for k in after):
                missing.append("signal %s" % new)
            found += [("edit not seen: " + w, None, None) for w in missing]
        compared += 1
        clean += not found
        for field, a, b in found:
            ok = allowed(label, original, field)
            refused += not ok
            print("%s%s %s: %s: %r -> %r" % ("" if ok else "DIFF ", label, original, field, a, b))
    print("compared %d, without difference %d, differences not allowed %d" % (compared, clean, refused))
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
