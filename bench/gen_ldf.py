#!/usr/bin/env python3
"""Writes a valid LDF file for the LDF benchmarks: gen_ldf.py OUT [SCALE].

At scale 1 the file is about 5 MB: a master and 15 slaves, 8000 signals, 59 frames (identifiers 0 to
58, so with the two diagnostic frames at most 61 identifiers are used), node attributes for every
slave, 3000 encoding types with their representations, 20 signal groups and 420 schedule tables of
200 entries. A smaller scale shrinks the signals, encoding types and schedule tables in proportion.
No list has more than 8000 elements.
The content is the same for the same arguments.
"""
import random
import sys


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) == 3 else 1.0
    rng = random.Random(25)
    slaves = ["Slave_%02d" % i for i in range(1, 16)]
    nodes = ["Main"] + slaves
    signal_count = max(600, int(8000 * scale))
    encoding_count = max(10, int(3000 * scale))
    table_count = max(4, int(420 * scale))
    entries_per_table = 200
    frame_count = 59

    lines = []
    add = lines.append
    add("/* Generated LDF file for the LDF benchmarks. */")
    add("LIN_description_file;")
    add('LIN_protocol_version = "2.1";')
    add('LIN_language_version = "2.1";')
    add("LIN_speed = 19.2 kbps;")
    add('Channel_name = "Bench";')
    add("")
    add("Nodes {")
    add("  Master: Main, 5 ms, 0.1 ms;")
    add("  Slaves: %s;" % ", ".join(slaves))
    add("}")
    add("")

    # Signals: the first ones fill the frames, the rest are defined only.
    signals = []
    add("Signals {")
    for i in range(signal_count):
        size = rng.choice((1, 2, 4, 8, 8, 16))
        publisher = nodes[i % len(nodes)]
        subscribers = rng.sample([n for n in nodes if n != publisher], rng.randint(1, 3))
        name = "Signal_%05d_%s" % (i, rng.choice(("Speed", "Temp", "State", "Request", "Status", "Level")))
        signals.append((name, size, publisher))
        add("  %s: %d, %d, %s, %s;" % (name, size, rng.randint(0, (1 << size) - 1), publisher, ", ".join(subscribers)))
    add("}")
    add("")

    # Frames: each publisher's next signals, packed into 8 bytes; every signal is in one frame at most.
    frames = []
    waiting = {node: [s for s in signals if s[2] == node] for node in nodes}
    add("Frames {")
    for frame_id in range(frame_count):
        publisher = nodes[frame_id % len(nodes)]
        name = "Frame_%02d_%s" % (frame_id, publisher)
        frames.append(name)
        add("  %s: %d, %s, 8 {" % (name, frame_id, publisher))
        offset = 0
        queue = waiting[publisher]
        while queue and offset + queue[0][1] <= 64:
            signal, size, _ = queue.pop(0)
            add("    %s, %d;" % (signal, offset))
            offset += size
        add("  }")
    add("}")
    add("")

    add("Node_attributes {")
    for i, slave in enumerate(slaves):
        add("  %s {" % slave)
        add("    LIN_protocol = \"2.1\";")
        add("    configured_NAD = 0x%02X;" % (i + 1))
        add("    initial_NAD = 0x%02X;" % (i + 1))
        add("    product_id = 0x%04X, 0x%04X, %d;" % (0x1E00 + i, 0x2000 + i, i))
        add("    P2_min = 50 ms;")
        add("    ST_min = 0 ms;")
        add("    N_As_timeout = 1000 ms;")
        add("    N_Cr_timeout = 1000 ms;")
        add("    configurable_frames {")
        for frame in frames[i::15][:4]:
            add("      %s;" % frame)
        add("    }")
        add("  }")
    add("}")
    add("")

    add("Schedule_tables {")
    for t in range(table_count):
        add("  Table_%04d {" % t)
        for e in range(entries_per_table):
            add("    %s delay %d ms;" % (frames[(t + e) % frame_count], rng.choice((5, 10, 15, 20))))
        add("  }")
    add("}")
    add("")

    add("Signal_groups {")
    for g in range(20):
        add("  Group_%02d: 64 {" % g)
        for k in range(8):
            add("    %s, %d;" % (signals[g * 8 + k][0], 8 * k))
        add("  }")
    add("}")
    add("")

    words = ("off", "on", "error", "not available", "low", "high", "init", "closed", "open", "blocked")
    add("Signal_encoding_types {")
    for e in range(encoding_count):
        add("  Encoding_%04d {" % e)
        for v in range(10):
            add('    logical_value, %d, "%s value %d";' % (v, words[(e + v) % len(words)], v))
        add('    physical_value, 10, 250, 0.5, -40, "degree";')
        add("  }")
    add("}")
    add("")

    add("Signal_representation {")
    for e in range(encoding_count):
        first = (e * 2) % signal_count
        add("  Encoding_%04d: %s, %s;" % (e, signals[first][0], signals[(first + 1) % signal_count][0]))
    add("}")

    with open(out, "w", newline="\n") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
