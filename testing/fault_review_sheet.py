#!/usr/bin/env python3
"""Review sheets for the fault tool (../shared/tools/mutants): for each group of folders, every file the
tool can pick, fewest candidate lines first (the tool picks a file uniformly, then a line, then a site,
so a line of a small file weighs the most), with each candidate line, its fault sites and its share.

Run from the project root: testing/fault_review_sheet.py BUILD_DIR OUT_DIR"""
import importlib.machinery, importlib.util, os, re, sys

EDITOR_1 = 'viewdata database compare sigsheet busload'.split()
EDITOR_2 = 'explorer document grids adapters options automation msgsheet sheets'.split()
GROUPS = {  # name: (faults of a final run, folders)
    'ed1': (32, ['editor/' + d for d in EDITOR_1]),
    'ed2': (32, ['editor/' + d for d in EDITOR_2]),
    'ed3': (31, sorted('editor/' + d for d in os.listdir('editor') if os.path.isdir('editor/' + d)
                       and d not in EDITOR_1 + EDITOR_2 + ['tests'])),
    'tq1': (23, ['trelliq/' + d for d in 'app settings common simulator dock'.split()]),
    'tq2': (28, ['trelliq/' + d for d in 'setup document alarms checks display channels'.split()]),
    'tq3': (28, ['trelliq/' + d for d in 'logdata math mathbase ecu'.split()]),
    'tq4': (28, ['trelliq/' + d for d in 'can gauges screens devices'.split()]),
    'dsp': (18, ['displaysim', 'plugins', 'dialogs', 'tools']),
}


def tool_path():
    """The fault tool: shared/tools/mutants beside the tree or beside a folder above it (a worktree)."""
    here = os.path.dirname(os.path.abspath(__file__))
    while os.path.dirname(here) != here:
        here = os.path.dirname(here)
        if os.path.isfile(os.path.join(here, 'shared', 'tools', 'mutants')):
            return os.path.join(here, 'shared', 'tools', 'mutants')
    sys.exit('the fault tool shared/tools/mutants is not beside this tree or a folder above it')


def main():
    build, out = sys.argv[1], sys.argv[2]
    loader = importlib.machinery.SourceFileLoader('mutants', tool_path())
    tool = importlib.util.module_from_spec(importlib.util.spec_from_loader('mutants', loader))
    loader.exec_module(tool)
    phony = set(re.findall(r'^build ([A-Za-z0-9_]+): phony', open(os.path.join(build, 'build.ninja')).read(), re.M))
    comp = tool.components(os.path.abspath(build))
    for name, (count, paths) in GROUPS.items():
        rows = sorted(((len(c), src, target, lines, c) for src, target in tool.eligible(paths, comp, phony)
                       for lines, c in [tool.candidates(src)]), key=lambda r: (r[0], r[1]))
        n = len(rows)
        with open(os.path.join(out, f'sheet_{name}.txt'), 'w') as f:
            f.write(f'# {name}: {n} files, {count} faults in a final run over: {" ".join(paths)}\n\n')
            for k, (lines_count, src, target, lines, cands) in enumerate(rows, 1):
                sites = sum(len(o) for _, o in cands)
                f.write(f'=== [{k}/{n}] {src}  (target {target}; {lines_count} candidate lines, {sites} sites; '
                        f'each line {100 / n / max(lines_count, 1):.3f} % of the faults)\n')
                for i, occ in cands:
                    ops = ' '.join('N' + o[2:] if o.startswith('N:') else o for _, o in occ)
                    f.write(f'  {i + 1:5d} [{ops}]  {lines[i].strip()[:150]}\n')
                f.write('\n')
        print(f'{name}: {n} files, {sum(r[0] for r in rows)} candidate lines')


if __name__ == '__main__':
    main()
