#!/usr/bin/env python3
"""Where the LDF open's time goes by section: ldf_sections.py BENCH [ROUNDS].

BENCH is zorov_lin_ldf_manager_bench. From the 5 MB generated LDF (made by the bench when missing)
three files are cut: one schedule table left of the schedule tables, the encoding types and their
representations left out, and both. Each file is opened (ldf), parsed and passed with a writer that
keeps nothing (passes) and its names entered (names), fresh and warm, each in a process of its own,
all in turn, ROUNDS rounds (default 7); the DBC open is timed in each round beside them. Prints the
medians of processor time: the whole file, what the schedule tables and the encodings add, and the
rest; and each part per byte against the DBC open per byte.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

VARIANTS = ('full', 'schedules', 'encodings', 'both')
KINDS = ('ldf', 'passes', 'names')


def section_span(text, name):
    """Start and end of the top-level section name, or None."""
    match = re.search(r'^' + name + r'\s*\{', text, re.M)
    if not match:
        return None
    depth = 0
    for i in range(match.end() - 1, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return match.start(), i + 1
    return None


def without(text, names):
    for name in names:
        span = section_span(text, name)
        if span:
            text = text[:span[0]] + text[span[1]:]
    return text


def one_table(text):
    """The schedule tables section with its first table only."""
    start, end = section_span(text, 'Schedule_tables')
    section = text[start:end]
    first = re.search(r'\n  \}\n', section)
    return text[:start] + section[:first.end()] + '}' + text[end:]


def run(bench, args):
    out = subprocess.run([bench, '--phase'] + args, capture_output=True, text=True, check=True).stdout.split()
    return float(out[0]) * 1e3, int(out[1])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    bench = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 7
    source = os.path.join(tempfile.gettempdir(), 'qor_bench', 'gen_ldf_4.ldf')
    if not os.path.exists(source):
        run(bench, ['ldf'])
    with open(source) as f:
        full = f.read()
    folder = tempfile.mkdtemp(prefix='ldf_sections_')
    texts = {
        'full': full,
        'schedules': one_table(full),
        'encodings': without(full, ('Signal_encoding_types', 'Signal_representation')),
    }
    texts['both'] = without(texts['schedules'], ('Signal_encoding_types', 'Signal_representation'))
    paths = {}
    for name, text in texts.items():
        paths[name] = os.path.join(folder, name + '.ldf')
        with open(paths[name], 'w') as f:
            f.write(text)
    times = {}
    sizes = {}
    for _ in range(rounds):
        for warm in (False, True):
            extra = ['warm'] if warm else []
            for kind in KINDS:
                for name in VARIANTS:
                    ms, size = run(bench, [kind] + extra + [paths[name]])
                    times.setdefault((warm, kind, name), []).append(ms)
                    sizes[name] = size
            ms, size = run(bench, ['dbc'] + extra)
            times.setdefault((warm, 'dbc', ''), []).append(ms)
            sizes['dbc'] = size
    print('%d rounds, load %.1f' % (rounds, os.getloadavg()[0]))
    parts = (('whole file', 'full', None), ('schedule tables', 'full', 'schedules'),
             ('encodings and representations', 'full', 'encodings'), ('rest', 'both', None))
    for warm in (False, True):
        dbc = statistics.median(times[(warm, 'dbc', '')])
        dbc_per_mb = dbc / (sizes['dbc'] / 1e6)
        print('%s: dbc open %.1f ms (%.2f ms per MB)' % ('warm' if warm else 'fresh', dbc, dbc_per_mb))
        for kind in KINDS:
            median = {name: statistics.median(times[(warm, kind, name)]) for name in VARIANTS}
            cells = []
            for label, a, b in parts:
                ms = median[a] - (median[b] if b else 0.0)
                mb = (sizes[a] - (sizes[b] if b else 0)) / 1e6
                cells.append('%s %.1f ms = %.2fx' % (label, ms, (ms / mb) / dbc_per_mb))
            print('  %-6s %s' % (kind, '; '.join(cells)))
    for path in paths.values():
        os.remove(path)
    os.rmdir(folder)


if __name__ == '__main__':
    main()
