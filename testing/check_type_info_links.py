#!/usr/bin/env python3
"""Fails when a library of ours uses a polymorphic class whose type information (the vtable and
typeinfo compiled beside the class's key function) lives in a library it does not link.

The normal build links such a library as long as it only calls virtual functions of the class, but
the undefined-behaviour sanitizer's vptr check needs the class's typeinfo, so in the sanitizer build
every program that links the library without the other one fails to link.

A library uses a class when one of its objects includes the header that defines the class and the
class's name appears in the library's own sources (its .cpp files and the headers beside them).

usage: check_type_info_links.py BUILD_DIR SOURCE_DIR
BUILD_DIR holds link_graph.txt (written by CMake), one line per target: "name|type|file|libs|usage",
libs being what the target links and usage what a target linking it gets linked with.
"""

import os
import re
import subprocess
import sys
from collections import defaultdict

LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY"}


def read_graph(build_dir):
    targets = {}
    with open(os.path.join(build_dir, "link_graph.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, artifact, links, usage = line.split("|")[:5]
            targets[name] = (kind, artifact, [lib for lib in links.split(",") if lib],
                             [lib for lib in usage.split(",") if lib])
    return targets


def link_closure(targets, name):
    """Every target whose symbols the linker may use when name is linked into a program."""
    seen = {name}
    stack = list(targets[name][2])
    while stack:
        current = stack.pop()
        if current in seen or current not in targets:
            continue
        seen.add(current)
        stack.extend(targets[current][3])
    return seen


class Objects:
    """What ninja's dependency log says about each target's objects."""

    def __init__(self):
        self.headers = defaultdict(set)  # target -> project headers its objects include
        self.sources = defaultdict(set)  # target -> its compiled source files
        self.objects = defaultdict(set)  # target -> its object files


def read_objects(build_dir, source_dir):
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    source_dir = os.path.realpath(source_dir) + os.sep
    build_real = os.path.realpath(build_dir) + os.sep
    resolved = {}
    result = Objects()
    current = None
    first = False
    for line in out.splitlines():
        if not line.startswith(" "):
            obj = line.split(":", 1)[0]
            m = re.search(r"CMakeFiles/([^/]+)\.dir/", obj)
            current = m.group(1) if m else None
            if current:
                result.objects[current].add(os.path.join(build_dir, obj))
            first = True
            continue
        path = line.strip()
        if current is None or path.startswith("/usr/"):
            first = False
            continue
        if path not in resolved:
            full = os.path.realpath(os.path.join(build_dir, path))
            resolved[path] = full if full.startswith(source_dir) and \
                not full.startswith(build_real) else None
        if resolved[path]:
            if first:
                result.sources[current].add(resolved[path])
            elif path.endswith((".h", ".hpp")):
                result.headers[current].add(resolved[path])
        first = False
    return result


_COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'", re.S)
_TOKENS = re.compile(r"[A-Za-z_]\w*(?:::[A-Za-z_~]\w*)*|~|::|\d\w*|[{};<>()=:,]")


def _has_key_function(decl):
    """Whether a member declaration ending in ";" declares a virtual function defined elsewhere."""
    if "(" not in decl or "inline" in decl or "friend" in decl:
        return False
    if "virtual" not in decl and "override" not in decl and "final" not in decl:
        return False
    closing = len(decl) - 1 - decl[::-1].index(")")
    tail = decl[closing + 1:]
    return not ("=" in tail and any(t in ("0", "default", "delete") for t in tail))


def classes_in_header(path):
    """Qualified names of the classes a header defines that have a key function: a virtual member
    declared in the class and defined out of line, whose object file holds the type information."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = _COMMENTS.sub(" ", f.read())
    text = re.sub(r"^\s*#.*$", " ", text, flags=re.M)
    tokens = _TOKENS.findall(text)
    found = []
    # One entry per open brace: [kind, name, qualified name, tokens of the current declaration];
    # kind is "namespace", "class" or "other".
    scopes = []
    pending = None  # (kind, name) of the body the next "{" opens
    template = False
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        scope = scopes[-1] if scopes else None
        if scope is not None and scope[0] == "class" and tok not in ("{", "}", ";"):
            scope[3].append(tok)
            if tok == ":" and len(scope[3]) == 2 and scope[3][0] in ("public", "protected",
                                                                      "private"):
                scope[3].clear()
        if tok == "template":
            template = True
        elif tok == "namespace":
            name = tokens[i + 1] if i + 1 < len(tokens) else ""
            pending = None if name == "=" else ("namespace", "" if name == "{" else name)
        elif tok == "enum":
            if i + 1 < len(tokens) and tokens[i + 1] in ("class", "struct"):
                i += 1
            pending = ("other", "")
        elif tok in ("class", "struct", "union") and i + 1 < len(tokens):
            name = tokens[i + 1]
            j = i + 2
            if j < len(tokens) and tokens[j] == "final":
                j += 1
            if j < len(tokens) and tokens[j] in ("{", ":") and re.match(r"[A-Za-z_]\w*$", name):
                pending = ("other", "") if template or tok == "union" else ("class", name)
                template = False
        elif tok == "{":
            kind, name = pending if pending else ("other", "")
            if kind == "class":
                outer = [s[1] for s in scopes if s[0] in ("namespace", "class") and s[1]]
                scopes.append(["class", name, "::".join(outer + [name]), [], False])
            else:
                scopes.append([kind, name, "", [], False])
            pending = None
            template = False
        elif tok == "}":
            if scopes:
                closed = scopes.pop()
                if closed[0] == "class" and closed[4]:
                    found.append(closed[2])
                if scopes and scopes[-1][0] == "class":
                    # an inline function body or a nested type ends the declaration
                    if closed[0] == "other" or closed[0] == "class":
                        scopes[-1][3].clear()
        elif tok == ";":
            if scope is not None and scope[0] == "class":
                if _has_key_function(scope[3]):
                    scope[4] = True
                scope[3].clear()
            pending = None
            template = False
        i += 1
    return found


def type_info_symbol(qualified):
    parts = qualified.split("::")
    encoded = "".join("%d%s" % (len(p), p) for p in parts)
    return "_ZTI" + (encoded if len(parts) == 1 else "N" + encoded + "E")


def archive_symbols(path):
    """The global symbols an archive's index says its members define."""
    with open(path, "rb") as f:
        if f.read(8) != b"!<arch>\n":
            return set()
        header = f.read(60)
        name = header[:16].rstrip()
        size = int(header[48:58])
        if name not in (b"/", b"/SYM64/"):
            return set()
        data = f.read(size)
    width = 8 if name == b"/SYM64/" else 4
    count = int.from_bytes(data[:width], "big")
    strings = data[width + count * width:]
    return set(s.decode("ascii", "replace") for s in strings.split(b"\0")[:count])


def defined_symbols(artifact, kind):
    if kind == "STATIC_LIBRARY":
        return archive_symbols(artifact)
    out = subprocess.run(["nm", "-D", "--defined-only", artifact], capture_output=True,
                         text=True).stdout
    return set(line.split()[-1] for line in out.splitlines() if line.strip())


_WORDS = re.compile(r"[A-Za-z_]\w*")


def words_in(path, cache):
    if path not in cache:
        with open(path, encoding="utf-8", errors="replace") as f:
            cache[path] = set(_WORDS.findall(_COMMENTS.sub(" ", f.read())))
    return cache[path]


def object_type_info(objects):
    out = subprocess.run(["nm", "--defined-only"] + sorted(objects), capture_output=True,
                         text=True).stdout
    return set(w for line in out.splitlines() for w in line.split()[-1:] if w.startswith("_ZTI"))


def main():
    build_dir, source_dir = sys.argv[1], sys.argv[2]
    targets = read_graph(build_dir)
    objects = read_objects(build_dir, source_dir)

    defines = {}  # library -> typeinfo symbols it holds
    homes = defaultdict(set)  # typeinfo symbol -> libraries holding it
    for name, (kind, artifact, _, _) in targets.items():
        if kind == "OBJECT_LIBRARY":
            defines[name] = object_type_info(objects.objects.get(name, ()))
        elif kind in LIBRARY_TYPES and os.path.exists(artifact):
            defines[name] = set(s for s in defined_symbols(artifact, kind) if s.startswith("_ZTI"))
        else:
            continue
        for symbol in defines[name]:
            homes[symbol].add(name)

    header_classes = {}
    words = {}
    problems = []
    checked = 0
    for name, (kind, _, _, _) in sorted(targets.items()):
        if kind not in LIBRARY_TYPES:
            continue
        checked += 1
        closure = link_closure(targets, name)
        own = set(objects.sources.get(name, ()))
        folders = set(os.path.dirname(path) for path in own)
        own |= set(h for h in objects.headers.get(name, ()) if os.path.dirname(h) in folders)
        missing = defaultdict(set)
        for header in sorted(objects.headers.get(name, ())):
            if header not in header_classes:
                header_classes[header] = classes_in_header(header)
            for cls in header_classes[header]:
                symbol = type_info_symbol(cls)
                if symbol not in homes:
                    continue  # its key function is built nowhere
                if any(symbol in defines.get(lib, ()) for lib in closure):
                    continue
                short = cls.rsplit("::", 1)[-1]
                if not any(short in words_in(path, words) for path in own if path != header):
                    continue  # only included
                missing[cls].add(os.path.relpath(header, source_dir))
        for cls in sorted(missing):
            problems.append("%s: uses %s (%s), whose type information is in %s, which it does not "
                            "link" % (name, cls, ", ".join(sorted(missing[cls])),
                                      ", ".join(sorted(homes[type_info_symbol(cls)]))))
    for line in problems:
        print(line)
    if problems:
        print("%d problem(s): link the library that holds the class's key function, or move the "
              "key function into a library every user links" % len(problems))
        return 1
    print("checked %d libraries" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
