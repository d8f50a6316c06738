#!/usr/bin/env python3
"""Checks that every picture the program names as a resource is provided by a .qrc file.

A picture name is a string literal of the sources under trevix/ that starts with
":/images/" (also inside a style sheet's url(...)). It must be a file of some .qrc below
trevix/resources/ that exists on disk. A name built with %1, %2, ... (QString::arg) must
match at least one provided file, and the names listed in EXPANSIONS must all be provided.
Fails with the list of names nobody provides; prints how many names were checked.

Usage: check-resource-pictures.py [<trevix source folder>]
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
NAME = re.compile(r':/images/[^"\s)\']+(?: [^"\s)\']+)*')
SOURCE_SUFFIXES = ('.cpp', '.h')

# Names built at run time whose values are known: every name listed must be there.
EXPANSIONS = {
    ':/images/Lorva_caclu-ca/caclu%1.png': [f':/images/Lorva_caclu-ca/caclu{slot}.png' for slot in range(1, 6)],
    ':/images/Lorva_caclu-dig/caclu%1.png': [f':/images/Lorva_caclu-dig/caclu{slot}.png' for slot in range(1, 6)],
    # The page arrows put the side in place of "%1Left".
    ':/images/Tazmer/Tazmer%1Left1.png': [f':/images/Tazmer/Tazmer{side}1.png' for side in ('Left', 'Right')],
    ':/images/Tazmer/Tazmer%1Left2.png': [f':/images/Tazmer/Tazmer{side}2.png' for side in ('Left', 'Right')],
    # The scene editor's command buttons, each in its two shades.
    ':/images/%2_6f6f6f.png': [f':/images/{name}_icon_6f6f6f.png' for name in ('add', 'remove', 'backup', 'edit', 'import', 'export')],
    ':/images/%2_888888.png': [f':/images/{name}_icon_888888.png' for name in ('add', 'remove', 'backup', 'edit', 'import', 'export')],
}


def provided_names(root):
    names = {}
    for folder, _, files in os.walk(os.path.join(root, 'resources')):
        for file in files:
            if not file.endswith('.qrc'):
                continue
            qrc = os.path.join(folder, file)
            for resource in ET.parse(qrc).getroot().iter('qresource'):
                prefix = resource.get('prefix', '/').strip('/')
                for entry in resource.iter('file'):
                    path = entry.text.strip()
                    alias = entry.get('alias') or path
                    name = ':/' + (prefix + '/' if prefix else '') + alias
                    names[name] = os.path.join(folder, path)
    return names


def used_names(root):
    used = {}
    for folder, _, files in os.walk(root):
        if os.path.relpath(folder, root).split(os.sep)[0] == 'resources':
            continue
        for file in files:
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file)
            text = open(path, encoding='utf-8', errors='replace').read()
            for literal in LITERAL.findall(text):
                for name in NAME.findall(literal):
                    used.setdefault(name, os.path.relpath(path, root))
    return used


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'trevix')
    provided = provided_names(root)
    missing = [name for name, path in provided.items() if not os.path.isfile(path)]
    used = used_names(root)
    problems = []
    for name in missing:
        problems.append(f'{name}: listed in a .qrc, but its file is not there')
    for name, source in sorted(used.items()):
        if '%' in name:
            absent = [e for e in EXPANSIONS.get(name, []) if e not in provided]
            pattern = re.compile(re.sub(r'%\d', '.+', re.escape(name)) + '$')
            if absent:
                problems.append(f'{source}: {", ".join(absent)} not provided')
            elif name not in EXPANSIONS and not any(pattern.match(p) for p in provided):
                problems.append(f'{source}: nothing provided matches {name}')
        elif name not in provided:
            problems.append(f'{source}: {name} not provided')
    if problems:
        print('\n'.join(problems))
        return 1
    print(f'{len(used)} picture names, all provided')
    return 0


if __name__ == '__main__':
    sys.exit(main())
