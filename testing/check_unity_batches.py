#!/usr/bin/env python3
"""check_unity_batches.py BUILD_DIR SOURCE_DIR

In a unity build the sources of one batch share a translation unit, so two file-local functions of
one name in two sources of a batch become one overload set: a call that compiled against its own
file's function may pick the neighbour's. Same signatures fail to compile; different ones change
behaviour silently. This check reads every batch the build generated, finds the functions each
source defines in an anonymous namespace or as static at namespace scope, and fails when a name is
defined by two sources of one batch. Mend by renaming one of them or by listing a source in
cmake/unity_alone.txt.
"""
import os
import re
import sys

KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'decltype', 'alignof', 'catch',
            'noexcept', 'static_assert', 'operator', 'requires', 'alignas'}


def strip(text):
    """Removes comments, string and character literals and preprocessor lines, keeping newlines."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            # A directive, with its continuation lines.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    i += 1
                i += 1
            continue
        if c == '/' and i + 1 < n and text[i + 1] == '/':
            while i < n and text[i] != '\n':
                i += 1
            continue
        if c == '/' and i + 1 < n and text[i + 1] == '*':
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append('\n' * text.count('\n', i, end))
            i = end
            continue
        if c == 'R' and i + 1 < n and text[i + 1] == '"':
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                close = ')' + m.group(1) + '"'
                end = text.find(close, i + len(m.group(0)))
                end = n if end < 0 else end + len(close)
                out.append('""' + '\n' * text.count('\n', i, end))
                i = end
                continue
        if c in '"\'':
            # A digit separator (1'000) is not a literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        if c == '\n':
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        i += 1
    return ''.join(out)


NAME_BEFORE_PAREN = re.compile(r'([A-Za-z_]\w*)\s*(?:<[^<>()]*>)?\s*$')


def local_functions(path):
    """Names of the functions that the source defines in an anonymous namespace or as static."""
    try:
        text = strip(open(path, encoding='utf-8', errors='replace').read())
    except OSError:
        return set()
    names = set()
    stack = []          # 'anon', 'ns' or 'other' per open brace
    head_start = 0      # where the current declaration at this scope began
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in ';}':
            if c == '}' and stack:
                stack.pop()
            head_start = i + 1
        elif c == '{':
            head = text[head_start:i]
            at_namespace_scope = all(s in ('anon', 'ns') for s in stack)
            m = re.search(r'\bnamespace\s*([\w:]*)\s*(?:\[\[[^\]]*\]\]\s*)?$', head)
            if at_namespace_scope and m:
                stack.append('ns' if m.group(1) else 'anon')
            elif at_namespace_scope and re.search(r'\bextern\s*""\s*$', head):
                stack.append('ns')
            else:
                if at_namespace_scope:
                    name = function_name(head)
                    if name and ('anon' in stack or re.match(r'\s*(?:template\s*<.*?>\s*)?(?:\w+\s+)*?static\b', head, re.S)):
                        names.add(name)
                stack.append('other')
            head_start = i + 1
        i += 1
    return names


def function_name(head):
    """The name of the function a declaration head defines, or None for anything else."""
    if re.search(r'\b(class|struct|union|enum|concept)\b', head) and '(' not in head.split('{')[0].split('=')[0]:
        return None
    if '=' in head.replace('==', '').replace('!=', '').replace('<=', '').replace('>=', '') and '(' not in head.split('=')[0]:
        return None  # a variable with an initialiser list
    # The parameter list: the first top-level parenthesis.
    depth_angle = 0
    for k, ch in enumerate(head):
        if ch == '<':
            depth_angle += 1
        elif ch == '>' and depth_angle:
            depth_angle -= 1
        elif ch == '(' and depth_angle == 0:
            m = NAME_BEFORE_PAREN.search(head[:k])
            if not m or m.group(1) in KEYWORDS or re.fullmatch(r'[A-Z][A-Z0-9_]*', m.group(1)):
                return None  # not a function, or a macro such as TEST_F
            before = head[:m.start()]
            if re.search(r'\boperator\s*$', before) or before.rstrip().endswith('::'):
                return None
            return m.group(1)
    return None


def batches(build_dir):
    """The batches that a build file of the build (or of a side build inside it) compiles; a batch
    file left from an earlier configuration is not one."""
    for root, dirs, files in os.walk(build_dir):
        dirs[:] = [d for d in dirs if d != 'CMakeFiles']
        if 'build.ninja' not in files:
            continue
        text = open(os.path.join(root, 'build.ninja'), errors='replace').read()
        for rel in sorted(set(re.findall(r'(\S*?/Unity/unity_\d+_cxx\.cxx)(?=[\s:|]|$)', text))):
            path = rel if os.path.isabs(rel) else os.path.join(root, rel)
            if not os.path.exists(path):
                continue
            members = re.findall(r'#include\s+"([^"]+)"', open(path).read())
            if len(members) > 1:
                yield path, members


def main():
    build_dir, source_dir = sys.argv[1], sys.argv[2]
    cache = {}
    problems = []
    checked = 0
    for batch, members in batches(build_dir):
        checked += 1
        owners = {}
        for member in members:
            if member not in cache:
                cache[member] = local_functions(member)
            for name in cache[member]:
                owners.setdefault(name, []).append(member)
        for name, files in sorted(owners.items()):
            if len(files) > 1:
                rel = [os.path.relpath(f, source_dir) for f in files]
                problems.append('%s: %s defined by %s' % (os.path.relpath(batch, build_dir), name, ', '.join(rel)))
    if checked == 0:
        print('no unity batches found in %s (not a unity build?)' % build_dir)
        return 0
    for p in problems:
        print(p)
    if problems:
        print('\n%d file-local names shared within a unity batch: rename one, or list a source in '
              'cmake/unity_alone.txt' % len(problems))
        return 1
    print('%d unity batches, no shared file-local function names' % checked)
    return 0


if __name__ == '__main__':
    sys.exit(main())
