#!/usr/bin/env python3
"""Writes modellistsnapshot.inc: the membership of every literal list of model keys in the
sources, as the code stood before the lists moved into the model record.

Run once, from the root of that tree (an exported tree has no .git: the files are found with
find, and SNAPSHOT_OUT names the output file):
    python3 tests/trevix/devicemodels/snapshot/snapshot_model_lists.py
The output is committed; the table test compares the record's predicates with it. Running it
again after the move finds the lists in their new place, which is not what the test pins.
"""
import os
import re
import subprocess
import sys

ROOT = os.getcwd()
OUT = os.environ.get('SNAPSHOT_OUT') or os.path.join(os.path.dirname(os.path.abspath(__file__)), 'modellistsnapshot.inc')
TABLES = 'trevix/devicemodels/modeltables.cpp'


def strip_comments(text):
    """Blanks out comments, keeping offsets and string literals."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = ' '
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != '\n':
                    out[k] = ' '
            i = j
        else:
            i += 1
    return ''.join(out)


STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# What may stand between two entries of one list.
SEPARATOR = re.compile(r'^\s*\)?\s*,\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|QString\s*\(|QString::fromUtf8\s*\()?\s*$')
FUNCTION = re.compile(r'(?:^|\n)[^\n;{}]*?\b([A-Za-z_]\w*(?:::[A-Za-z_~]\w*)*)\s*\([^;{}]*\)\s*(?:const\s*)?(?:->[^{;]*)?\{')
VARIABLE = re.compile(r'\b([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*(?:=\s*)?\{\s*$')


def unescape(literal):
    """The text of a literal: \\uXXXX escapes (one key holds an en dash) and quoted characters."""
    return re.sub(r'\\u([0-9A-Fa-f]{4})|\\(.)',
                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else {'n': '\n', 't': '\t'}.get(m.group(2), m.group(2)),
                  literal)


def model_keys():
    text = open(TABLES, encoding='utf-8').read()
    keys = set(re.findall(r'\{"([^"]+)", 0x', text))
    for m in re.finditer(r'const char \*const (\w+)\[\] = \{(.*?)\};', text, re.S):
        if m.group(1).startswith(('hiddenEditions', 'hiddenNames')):
            continue
        keys.update(re.findall(r'"([^"]*)"', m.group(2)))
    for m in re.finditer(r'const CatalogueEntry catalogueData\[\] = \{(.*?)\n\};', text, re.S):
        keys.update(re.findall(r'\{"([^"]+)",', m.group(1)))
    return keys


def tables_in(text):
    """The model tables: arrays of model keys, named by family, numbering or row."""
    found = []
    for m in re.finditer(r'const char \*const (\w+)\[\] = \{(.*?)\};', strip_comments(text), re.S):
        if not m.group(1).startswith(('hiddenEditions', 'hiddenNames')):
            found.append((m.group(1), re.findall(r'"([^"]*)"', m.group(2))))
    return found


def lists_in(path, text, keys):
    if path == TABLES:
        return tables_in(text)
    code = strip_comments(text)
    strings = [(m.start(), m.end(), m.group(1)) for m in STRING.finditer(code)]
    groups, current = [], []
    for start, end, value in strings:
        if current and SEPARATOR.match(code[current[-1][1]:start]):
            current.append((start, end, value))
        else:
            if current:
                groups.append(current)
            current = [(start, end, value)]
    if current:
        groups.append(current)
    found = []
    for group in groups:
        values = [unescape(v) for _, _, v in group]
        named = [v for v in values if v in keys]
        if len(named) < 2:
            continue
        if len(named) * 2 < len(values):
            continue  # a list of something else that names a model now and then
        head = code[:group[0][0]]
        # The nearest opening brace before the list names it (variable), else the function.
        open_at = head.rfind('{')
        variable = VARIABLE.search(head[:open_at + 1]) if open_at >= 0 else None
        functions = list(FUNCTION.finditer(head))
        name = functions[-1].group(1) if functions else ''
        if variable and variable.group(1) not in ('return', 'const', 'static'):
            name = (name + '.' if name else '') + variable.group(1)
        found.append((name, values))
    return found


def main():
    keys = model_keys()
    files = subprocess.check_output(['git', 'ls-files', 'trevix', 'platform'], text=True).split() \
        if os.path.isdir('.git') or os.path.isfile('.git') else \
        subprocess.check_output(['find', 'trevix', 'platform', '-type', 'f'], text=True).split()
    entries, seen = [], {}
    for path in sorted(files):
        if not path.endswith(('.cpp', '.h', '.inc')) or path.startswith('trevix/resources/'):
            continue
        text = open(path, encoding='utf-8').read()
        for name, values in lists_in(path, text, keys):
            ident = path + ':' + name
            seen[ident] = seen.get(ident, 0) + 1
            if seen[ident] > 1:
                ident += '#' + str(seen[ident])
            entries.append((ident, values))

    def c_string(value):
        return '"' + value.replace('\\', '\\\\').replace('"', '\\"') + '"'

    with open(OUT, 'w', encoding='utf-8') as out:
        out.write('// Generated by snapshot_model_lists.py from the sources before the model record;\n')
        out.write('// every literal list of model keys, entries in source order, repeats kept.\n')
        out.write('// { "file:function.variable", { entries... } },\n')
        for ident, values in entries:
            out.write('{' + c_string(ident) + ',\n {')
            line = ''
            parts = []
            for v in values:
                piece = c_string(v) + ', '
                if len(line) + len(piece) > 100:
                    parts.append(line.rstrip())
                    line = ''
                line += piece
            parts.append(line.rstrip())
            out.write('\n  '.join(parts) + '}},\n')
    print(len(entries), 'lists from', len({e[0].split(':')[0] for e in entries}), 'files ->', OUT)


if __name__ == '__main__':
    sys.exit(main())
