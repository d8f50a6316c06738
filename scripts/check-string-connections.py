#!/usr/bin/env python3
"""Fails on any signal connection made with strings, so that a renamed signal or slot fails
to compile instead of silently connecting nothing.

Looks at the C++ sources (.cpp, .h) of the program folders below the given root for the
macros SIGNAL( and SLOT( and for string literals written the way those macros expand
("2sigName(", "1onName("). Comments are not looked at. Prints every place found and how
many there are.

The one exception is a D-Bus signal subscription: QDBusConnection::connect takes the
receiving slot only as a signature string, so the files in DBUS_SUBSCRIPTIONS may use
SLOT( up to the number given, and nothing else.

Usage: check-string-connections.py [<source root>]
"""
import os
import re
import sys

from sourcefiles import source_files

FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge', 'tests', 'bench')
# The check's own fixture tree, which holds string connections on purpose.
SKIPPED = (os.path.join('tests', 'support', 'stringconnections'),)

MACRO = re.compile(r'\b(SIGNAL|SLOT)\s*\(')
EXPANDED = re.compile(r'"[12][A-Za-z_]\w*\s*\(')

DBUS_SUBSCRIPTIONS = {
    'platform/os/sessioneventmonitor.cpp': 4,
    'trevix/canvas/screenlockstate.cpp': 2,
}


TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_lines(text, keep_literals):
    """The lines of text with comments left out, and the insides of string and character
    literals too unless keep_literals."""

    def replace(match):
        token = match.group(0)
        if token.startswith('/'):
            return '\n' * token.count('\n')
        return token if keep_literals else token[0] + token[-1]

    return TOKEN.sub(replace, text).split('\n')


def findings(root):
    found = []
    for rel_path in source_files(root, FOLDERS, SKIPPED):
        path = os.path.join(root, rel_path)
        rel = rel_path.replace(os.sep, '/')
        text = open(path, encoding='utf-8', errors='replace').read()
        code = code_lines(text, keep_literals=False)
        literals = code_lines(text, keep_literals=True)
        for number, (bare, line) in enumerate(zip(code, literals), 1):
            for token in [m.group(1) for m in MACRO.finditer(bare)] + EXPANDED.findall(line):
                found.append((rel, number, token, line.strip()))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    problems = {}
    allowed_used = {}
    for rel, number, token, line in findings(root):
        if token == 'SLOT' and rel in DBUS_SUBSCRIPTIONS:
            allowed_used[rel] = allowed_used.get(rel, 0) + 1
            if allowed_used[rel] <= DBUS_SUBSCRIPTIONS[rel]:
                continue
        problems.setdefault((rel, number), line)
    if problems:
        print('\n'.join(f'{rel}:{number}: {line}' for (rel, number), line in problems.items()))
        print(f'{len(problems)} lines connect with strings; connect member functions or a function object')
        return 1
    print(f'no connection made with strings ({sum(allowed_used.values())} D-Bus subscriptions by slot signature)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
