#!/usr/bin/env python3
"""Counts the places outside the model catalogue that spell a model rule: a string literal
that is a model's key, or a name of `ModelKeys`. Model rules belong to the catalogue
(trevix/devicemodels/) and the platform layer; windows ask the model record.

The model keys are read from the sources themselves: the values of trevix/devicemodels/
modelkeys.h and the keys of the per-model table in trevix/devicemodels/devicemodelrecords.cpp.
A literal counts when its text, escapes decoded, is exactly one of them (blanks and case
count, as they do for the keys). Comments are not looked at. Four edition ids are spelled
like a model's key (EDITION_IDS); their literals name an edition, are listed apart and do not
count; nor do the few other names spelled like a model's key in the one file that defines
each (SPELLED_ALIKE: the file and the text, with what it names). Prints every place as
file:line, then the count, the files that use `ModelKeys::` and the files that name the Lorva
family; fails when the count is more than LIMIT.

Usage: count-model-literals.py [<source root>] [--limit N]
"""
import os
import re
import sys

from sourcefiles import TOKEN, source_files

# Windows name no model key: a window built for one model asks the catalogue for its key
# (`DeviceModelRecords::virtualDeviceKey`, `dialPadKey`).
LIMIT = 0
# The app's sources. Flashwright, Burnlet and Obsbridge are programs of their own with their
# own device tables.
FOLDERS = ('trevix',)
EXCLUDED = (os.path.join('trevix', 'devicemodels'),)
# Edition ids that are also a model's key. The windows compare them with the edition id
# (`KXCoreConfiguration::getSoftwareUUID`) or list them among other editions; none of them is
# a model rule.
EDITION_IDS = ('VENTIK-ONE', 'Scorvane', 'TULKARO', 'trevixRavlin')
# Names of other things spelled like a model's key, each in the file that defines it.
SPELLED_ALIKE = {
    (os.path.join('trevix', 'deviceview', 'actionringpanel.h'), 'Orvo-Hadrix-Dialpod'):
        "page name: the dial pad's dial-pod page",
    (os.path.join('trevix', 'devicepanels', 'hadrixwidget.h'), 'Orvo-Hadrix-KeyPad'):
        "page name: the dial pad's picture of the family's key pad",
}

MODEL_KEYS = os.path.join('trevix', 'devicemodels', 'modelkeys.h')
RECORD_TABLE = os.path.join('trevix', 'devicemodels', 'devicemodelrecords.cpp')

# A comment, or a string literal with its optional prefix (u8, u, U, L) and, for a raw
# literal, its delimiter.
MODEL_KEYS_NAME = re.compile(r'\bModelKeys::(\w+)')
LORVA = re.compile(r'lorva', re.I)

ESCAPE = re.compile(r'\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]+|[0-7]{1,3}|.)', re.S)
SIMPLE_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0', '\\': '\\', '"': '"', "'": "'",
                  'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '?': '?'}


def decode(body):
    """The text of a literal's body, its escapes decoded (\\x bytes taken as UTF-8)."""

    def replace(match):
        escape = match.group(1)
        if escape[0] in 'uU':
            return chr(int(escape[1:], 16))
        if escape[0] == 'x':
            return '\x00x' + escape[1:] + '\x00'
        if escape[0] in '01234567' and escape != '0':
            return chr(int(escape, 8))
        return SIMPLE_ESCAPES.get(escape, escape)

    text = ESCAPE.sub(replace, body)
    # Runs of \x bytes become their UTF-8 characters.
    def utf8(match):
        data = bytes(int(b, 16) & 0xFF for b in re.findall(r'\x00x([0-9a-fA-F]+)\x00', match.group(0)))
        return data.decode('utf-8', 'replace')
    return re.sub(r'(?:\x00x[0-9a-fA-F]+\x00)+', utf8, text)


def literals(text):
    """(line, decoded text) of every string literal of a source, comments left out, and the
    text with comments and literal bodies blanked (for looking at the code alone)."""
    found = []
    code = []
    last = 0
    for match in TOKEN.finditer(text):
        code.append(text[last:match.start()])
        last = match.end()
        token = match.group(0)
        line = text.count('\n', 0, match.start()) + 1
        if match.group('raw') is not None:
            found.append((line, match.group('rawbody')))
            code.append('""' + '\n' * token.count('\n'))
        elif match.group('body') is not None:
            found.append((line, decode(match.group('body'))))
            code.append('""')
        elif token.startswith('/'):
            code.append('\n' * token.count('\n'))
        else:
            code.append("''")
    code.append(text[last:])
    return found, ''.join(code)


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def model_keys(root):
    """Every model key: the values of ModelKeys and the keys of the per-model table."""
    keys = set()
    for _, value in literals(read(os.path.join(root, MODEL_KEYS)))[0]:
        keys.add(value)
    table = read(os.path.join(root, RECORD_TABLE))
    start = table.index('modelRows[]')
    end = table.index('};', start)
    for line in table[start:end].split('\n'):
        row = re.match(r'\s*\{\s*("(?:\\.|[^"\\])*")', line)
        if row:
            keys.add(decode(row.group(1)[1:-1]))
    keys.discard('')
    return keys


def main(argv):
    root = '.'
    limit = LIMIT
    args = list(argv[1:])
    while args:
        arg = args.pop(0)
        if arg == '--limit':
            limit = int(args.pop(0))
        else:
            root = arg
    keys = model_keys(root)
    places = []
    editions = []
    model_keys_files = set()
    lorva_files = set()
    for rel in source_files(root, FOLDERS, EXCLUDED):
        text = read(os.path.join(root, rel))
        found, code = literals(text)
        for line, value in found:
            if value in EDITION_IDS:
                editions.append((rel, line, '"%s"' % value, 'edition id'))
            elif (rel, value) in SPELLED_ALIKE:
                editions.append((rel, line, '"%s"' % value, SPELLED_ALIKE[(rel, value)]))
            elif value in keys:
                places.append((rel, line, '"%s"' % value))
            if LORVA.search(value):
                lorva_files.add(rel)
        for number, line in enumerate(code.split('\n'), 1):
            for match in MODEL_KEYS_NAME.finditer(line):
                places.append((rel, number, 'ModelKeys::' + match.group(1)))
                model_keys_files.add(rel)
            if LORVA.search(line):
                lorva_files.add(rel)
    places.sort()
    for rel, line, what, named in sorted(editions):
        print('%s:%d: %s (%s)' % (rel, line, what, named))
    for rel, line, what in places:
        print('%s:%d: %s' % (rel, line, what))
    areas = {os.path.dirname(rel) for rel in lorva_files}
    print('%d edition ids and names spelled like a model key (not counted)' % len(editions))
    print('%d model-key literals outside the catalogue (limit %d)' % (len(places), limit))
    print('%d files use ModelKeys:: outside the catalogue' % len(model_keys_files))
    print('%d files in %d folders name the Lorva family outside the catalogue'
          % (len(lorva_files), len(areas)))
    return 1 if len(places) > limit else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
