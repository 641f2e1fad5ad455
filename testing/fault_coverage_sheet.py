#!/usr/bin/env python3
"""Which candidate lines of the fault tool (../shared/tools/mutants) a file's own test target never runs.

A fault on a line that its component's tests never execute always survives, so these lines are where
tests are missing for sure. Needs a build configured for coverage, for example:

  cmake -S . -B build-cov -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS='-O1 --coverage' \
        -DCMAKE_C_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage \
        -DCMAKE_SHARED_LINKER_FLAGS=--coverage -DCMAKE_MODULE_LINKER_FLAGS=--coverage \
        -DQOR_FUZZ_TESTS=OFF -DQOR_BUILD_BENCH=OFF

Run from the project root:
  testing/fault_coverage_sheet.py BUILD_DIR OUT_DIR [GROUP...] [--jobs J] [--no-build] [--no-run]
The test targets of the groups (testing/fault_review_sheet.py GROUPS) are built, and each is run
through ctest with its counts kept apart (GCOV_PREFIX=OUT_DIR/gcda/TARGET), and OUT_DIR/coverage_GROUP.txt
lists the files, most never-run candidate lines first by their weight in a run, with those lines."""
import argparse, glob, importlib.machinery, importlib.util, json, os, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, path):
    loader = importlib.machinery.SourceFileLoader(name, path)
    mod = importlib.util.module_from_spec(importlib.util.spec_from_loader(name, loader))
    loader.exec_module(mod)
    return mod


def run_target(build, out, target, jobs):
    prefix = os.path.join(out, 'gcda', target)
    env = dict(os.environ, GCOV_PREFIX=prefix, GCOV_PREFIX_STRIP='0')
    subprocess.run(['ctest', '--test-dir', build, '-R', '^' + target + r'\.', '-j', str(jobs),
                    '--timeout', '300'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)


def line_counts(build, out, target):
    """Source path (absolute) -> {line: count} over every object the target's tests wrote counts for."""
    counts = {}
    root = os.path.join(out, 'gcda', target)
    for gcda in glob.glob(root + '/**/*.gcda', recursive=True):
        gcno = gcda[len(root):][:-5] + '.gcno'
        if not os.path.exists(gcno):
            continue
        link = gcda[:-5] + '.gcno'
        if not os.path.exists(link):
            os.symlink(gcno, link)
        p = subprocess.run(['gcov', '--json-format', '--stdout', gcda], cwd=os.path.dirname(gcda),
                           capture_output=True, text=True)
        for text in p.stdout.splitlines():
            if not text.startswith('{'):
                continue
            for f in json.loads(text).get('files', []):
                path = os.path.join(build, f['file'])  # join keeps an absolute name as it is
                per = counts.setdefault(os.path.realpath(path), {})
                for ln in f.get('lines', []):
                    per[ln['line_number']] = max(per.get(ln['line_number'], 0), ln['count'])
    return counts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('build')
    ap.add_argument('out')
    ap.add_argument('groups', nargs='*')
    ap.add_argument('--jobs', type=int, default=os.cpu_count())
    ap.add_argument('--no-build', action='store_true', help='run the test targets as they are built')
    ap.add_argument('--no-run', action='store_true', help='use the counts of an earlier run')
    a = ap.parse_args()
    sheet = load('fault_review_sheet', os.path.join(HERE, 'fault_review_sheet.py'))
    tool = load('mutants', sheet.tool_path())
    build, out = os.path.abspath(a.build), os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)
    ninja = open(os.path.join(build, 'build.ninja')).read()
    phony = set(re.findall(r'^build ([A-Za-z0-9_]+): phony', ninja, re.M))
    comp = tool.components(build)
    groups = {k: v for k, v in sheet.GROUPS.items() if not a.groups or k in a.groups}
    files = {name: tool.eligible(paths, comp, phony) for name, (_, paths) in groups.items()}
    targets = sorted({t for fs in files.values() for _, t in fs})
    if not a.no_run:
        built = a.no_build or not subprocess.run(['cmake', '--build', build, '--target', *targets,
                                                  '-j', str(a.jobs)]).returncode
        if not built:
            sys.exit('the test targets did not build')
        # Several targets at a time, two tests each: one target's tail does not hold the others up.
        with ThreadPoolExecutor(max(1, a.jobs // 2)) as pool:
            list(pool.map(lambda t: run_target(build, out, t, 2), targets))
    with ThreadPoolExecutor(max(1, min(len(targets), a.jobs))) as pool:
        counts = dict(zip(targets, pool.map(lambda t: line_counts(build, out, t), targets)))
    for name, fs in files.items():
        rows = []
        for src, target in fs:
            lines, cands = tool.candidates(src)
            per = counts[target].get(os.path.realpath(src))
            unrun = [i for i, _ in cands if per is not None and per.get(i + 1) == 0]
            unknown = per is None
            frac = 1.0 if unknown else len(unrun) / max(len(cands), 1)
            rows.append((frac, src, target, lines, cands, unrun, unknown))
        rows.sort(key=lambda r: (-r[0], r[1]))
        share = sum(r[0] for r in rows) / max(len(rows), 1)
        with open(os.path.join(out, f'coverage_{name}.txt'), 'w') as f:
            f.write(f'# {name}: {len(rows)} files; a fault lands on a line its own tests never run in '
                    f'{100 * share:.1f} % of the draws (files with no counts count whole)\n\n')
            for k, (frac, src, target, lines, cands, unrun, unknown) in enumerate(rows, 1):
                if frac == 0:
                    break
                what = 'no counts: its tests never ran this file' if unknown else \
                    f'{len(unrun)} of {len(cands)} candidate lines never run'
                f.write(f'=== [{k}] {src}  (target {target}; {what}; '
                        f'{100 * frac / len(rows):.3f} % of the draws)\n')
                for i in unrun:
                    f.write(f'  {i + 1:5d}  {lines[i].strip()[:150]}\n')
                f.write('\n')
        print(f'{name}: {len(rows)} files, never-run share {100 * share:.1f} %')


if __name__ == '__main__':
    main()
