#!/usr/bin/env python3
"""Lists functions and classes of the product code that no product code uses: "tests" when only the tests name
them, "nothing" when nobody does. A name counts as used when it occurs anywhere in the product code outside the
lines that declare or define it (so overloads and names shared by several classes hide each other: the list is a
starting point for a look, not a verdict). Overrides, constructors, destructors, operators, enumerations, names
a macro pastes together and Qt's event handlers are left out, as the language or the framework uses them. Needs universal-ctags.

Usage: tools/find-uncalled.py [--all]   (--all: also names used only by the tests' fixtures)
"""
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRODUCT = ["platform", "foundation", "drawing", "widgets", "text", "outlines", "printing", "vectorshapes", "fills",
           "texteffects", "document", "fields", "printui", "editors", "properties", "app", "helpviewer"]
SOURCES = (".h", ".cpp")
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Called by Qt or the language, never by name.
FRAMEWORK = re.compile(r"^(main|event|eventFilter|notify|paintEvent|resizeEvent|showEvent|hideEvent|closeEvent|"
                       r"keyPressEvent|keyReleaseEvent|mousePressEvent|mouseReleaseEvent|mouseMoveEvent|"
                       r"mouseDoubleClickEvent|wheelEvent|enterEvent|leaveEvent|focusInEvent|focusOutEvent|"
                       r"changeEvent|contextMenuEvent|dragEnterEvent|dragMoveEvent|dragLeaveEvent|dropEvent|"
                       r"timerEvent|moveEvent|sizeHint|minimumSizeHint|paint|data|rowCount|columnCount|"
                       r"headerData|flags|setData|index|parent|run|done|accept|reject|exec|qt_.*|LLVMFuzzer.*)$")


def files(folders):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith(SOURCES):
                    yield os.path.join(base, name)


def words_by_line(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [WORD.findall(line) for line in f]


def main():
    product = sorted(files(PRODUCT))
    tests = sorted(files(["tests", "bench"]))
    tags = subprocess.run(["ctags", "-x", "--languages=C++", "--kinds-C++=cfps", "--extras=-q",
                           "--language-force=C++", "--_xformat=%N\t%K\t%F\t%n\t%{C++.properties}\t%C"] + product,
                          capture_output=True, text=True, check=True).stdout
    declared = collections.defaultdict(list)  # name -> [(kind, file, line)]
    skip = set()
    for line in tags.splitlines():
        parts = line.split("\t")
        if len(parts) < 4:
            continue
        name, kind, path, number = parts[0], parts[1], parts[2], int(parts[3])
        properties = parts[4] if len(parts) > 4 else ""
        if "override" in properties or "virtual" in properties or FRAMEWORK.match(name) or name.startswith("~"):
            skip.add(name)
        if name.startswith(("operator", "__anon")):
            skip.add(name)
        declared[name].append((kind, os.path.relpath(path, ROOT), number))
    # Names a macro builds by pasting (Name##Werte) are used through the macro.
    pasted = set()
    for path in product:
        with open(path, encoding="utf-8", errors="replace") as f:
            pasted.update(re.findall(r"##\s*([A-Za-z_][A-Za-z0-9_]*)", f.read()))
    skip.update(n for n in declared if any(n.endswith(suffix) and n != suffix for suffix in pasted))
    # Constructors carry the class's name.
    classes = {n for n, entries in declared.items() if any(k in ("class", "struct") for k, _, _ in entries)}

    own_lines = collections.defaultdict(set)
    for name, entries in declared.items():
        for _, path, number in entries:
            own_lines[path].add(number)
    product_count = collections.Counter()
    for path in product:
        rel = os.path.relpath(path, ROOT)
        for number, words in enumerate(words_by_line(path), 1):
            for word in set(words):
                if word in declared:
                    if number in own_lines[rel] and any(p == rel and n == number for _, p, n in declared[word]):
                        continue
                    product_count[word] += 1
    test_count = collections.Counter()
    for path in tests:
        for words in words_by_line(path):
            for word in set(words):
                if word in declared:
                    test_count[word] += 1

    rows = []
    for name, entries in sorted(declared.items()):
        if name in skip or product_count[name] > 0:
            continue
        kinds = {k for k, _, _ in entries}
        if name in classes and kinds <= {"class", "struct", "function", "prototype"} and "class" not in kinds \
                and "struct" not in kinds:
            continue
        user = "tests" if test_count[name] else "nothing"
        kind = "class" if kinds & {"class", "struct"} else "function"
        _, path, number = sorted(entries, key=lambda e: (not e[1].endswith(".h"), e[1], e[2]))[0]
        rows.append((path, number, kind, name, user))
    for path, number, kind, name, user in sorted(rows):
        print(f"{path}:{number}\t{kind}\t{name}\t{user}")
    print(f"{len(rows)} names used by no product code", file=sys.stderr)


if __name__ == "__main__":
    main()
