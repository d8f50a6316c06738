#!/usr/bin/env python3
"""Counts the places outside the model catalogue that spell a model rule: a string literal
that is a model's key, a name of `ModelKeys`, a model's key compared without case, or a rule
written as a model's USB vendor and product ids. Model rules belong to the catalogue
(trevix/devicemodels/) and the platform layer; windows ask the model record.

The model keys are read from the sources themselves: the values of trevix/devicemodels/
modelkeys.h and the keys of the per-model table in trevix/devicemodels/devicemodelrecords.cpp;
the USB ids from the id table of trevix/devicemodels/modeltables.cpp.
A literal counts when its text, escapes decoded and adjacent literals joined as the compiler
joins them ("Jor" "sk"), is exactly one of them (blanks and case count, as they do for the
keys). So does a text composed with QString::arg from literals ("%1sk").arg("Jor")), a
composition whose fixed start is the start of a model's key ("Dunvel%1").arg(version)), and
a literal that begins a model's key tested as a prefix (startsWith("Dunvel")): each names a
family. A literal in another case counts where it is compared without case: in a call given
Qt::CaseInsensitive (a brace list of texts too, searched by contains with it), or against a
text lowered or raised (toLower, toUpper, toCaseFolded), directly or through a variable holding
it; as a whole key, or as a family's start tested with
startsWith or contains. Two integer literals that are the vendor and the product id of one
row of the id table (either order, hexadecimal or decimal, both at least SMALLEST_ID) count
once per line where they stand side by side: in one brace list or call, or joined by "and"
within one statement (vendorId == 0x5548 && productId == 0x6667); the edition layer keeps its
own lists of the ids it supports and is not looked at for ids. Every source file the compiler
reads is looked at (.cpp, .h, .hpp, .c, .inc);
comments are not. Four edition ids are spelled like a model's key (EDITION_IDS): they name an
edition only where editions are chosen (the edition layer, EDITION_FOLDER, and the files that
choose by the edition id, EDITION_CHOICES, up to the number given for each), are listed apart
there and do not count; anywhere else, or one more, they count like a model's key. Nor do the few other names spelled like a
model's key in the one file that defines each (SPELLED_ALIKE: the file and the text, with what
it names). Prints every place as file:line, then the count, the files that use `ModelKeys::`
and the files that name the Lorva family; fails when the count is more than LIMIT.

Usage: count-model-literals.py [<source root>] [--limit N]
"""
import os
import re
import sys

from sourcefiles import ALL_SOURCE_SUFFIXES, TOKEN, literal_runs, source_files

# Windows name no model key: a window built for one model asks the catalogue for its key
# (`DeviceModelRecords::virtualDeviceKey`, `dialPadKey`).
LIMIT = 0
# The app's sources. Flashwright, Burnlet and Obsbridge are programs of their own with their
# own device tables.
FOLDERS = ('trevix',)
EXCLUDED = (os.path.join('trevix', 'devicemodels'),)
# Edition ids that are also a model's key. Such a literal names an edition only where an
# edition is chosen: in the edition layer, and in the files that choose by the edition id
# (EDITION_CHOICES, each with the number of such literals it holds; one more counts).
EDITION_IDS = ('VENTIK-ONE', 'Scorvane', 'TULKARO', 'trevixRavlin')
EDITION_FOLDER = os.path.join('trevix', 'edition')
EDITION_CHOICES = {os.path.join(*path.split('/')): count for path, count in {
    # The action list: the editions without OBS actions, without the search-failure line, with a
    # general guide page.
    'trevix/actionlist/builtinactioncatalogue.cpp': 1,
    'trevix/actionlist/kxactiontreewidget_builtins.cpp': 1,
    'trevix/actionlist/kxactiontreewidget_filter.cpp': 1,
    'trevix/actionlist/kxactiontreewidget_tutorial.cpp': 1,
    # Each edition's languages, in its order.
    'trevix/common/editionlanguageorder.cpp': 2,
    # The inspector's per-edition board animation, loop and cycle rows, trigger tip, force-out box.
    'trevix/inspector/kxpropertyinspectorwidget.cpp': 1,
    'trevix/inspector/kxpropertyinspectorwidget_multiaction.cpp': 4,
    'trevix/inspector/kxpropertyinspectorwidget_open.cpp': 1,
    # The editions that get the default plug-ins at start.
    'trevix/mainwindow/trevix_environment.cpp': 4,
    # The editions whose default scenes are English.
    'trevix/scenes/defaultscenecatalogue.cpp': 1,
    # The settings window's per-edition confirmations and fixed languages.
    'trevix/settings/kxsetting_actions.cpp': 2,
    'trevix/settings/kxsetting_generalpage.cpp': 2,
    # The support pages and toolbar buttons each edition shows.
    'trevix/support/kxsupportcontacts.cpp': 3,
    'trevix/support/kxsupportlinkbuttons.cpp': 4,
    'trevix/support/kxtoolbarbuttons.cpp': 10,
}.items()}
# A prefix names a family from this many characters on ("Orvo", "Dunvel").
FAMILY_PREFIX_MIN = 4
# Names of other things spelled like a model's key, each in the file that defines it.
SPELLED_ALIKE = {
    (os.path.join('trevix', 'deviceview', 'actionringpanel.h'), 'Orvo-Hadrix-Dialpod'):
        "page name: the dial pad's dial-pod page",
    (os.path.join('trevix', 'devicepanels', 'hadrixwidget.h'), 'Orvo-Hadrix-KeyPad'):
        "page name: the dial pad's picture of the family's key pad",
}

MODEL_KEYS = os.path.join('trevix', 'devicemodels', 'modelkeys.h')
RECORD_TABLE = os.path.join('trevix', 'devicemodels', 'devicemodelrecords.cpp')
ID_TABLE = os.path.join('trevix', 'devicemodels', 'modeltables.cpp')
# Ids below this are too common a number (flags, sizes) to tell a USB id by.
SMALLEST_ID = 0x100
# A vendor and a product id make one rule when they stand this close in one statement.
ID_PAIR_REACH = 60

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


def usb_ids(root):
    """Every (vendor id, product id) of the catalogue's USB id table."""
    table = read(os.path.join(root, ID_TABLE))
    start = table.index('vidPidRowData[]')
    end = table.index('};', start)
    row = re.compile(r'\{\s*"(?:\\.|[^"\\])*"\s*,\s*(0[xX][0-9a-fA-F]+|\d+)\s*,\s*(0[xX][0-9a-fA-F]+|\d+)\s*\}')
    return {(int(m.group(1), 0), int(m.group(2), 0)) for m in row.finditer(table, start, end)}


# An integer literal: hexadecimal or decimal, digit separators and suffixes allowed.
NUMBER = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F']+|[1-9][\d']*)[uUlL]*(?![\w.])")


def id_rules(code, ids):
    """(line, what) of every vendor and product id of one catalogue row that the code (comments
    and literal bodies blanked) spells side by side, in either order: a model rule written as
    USB ids. One per line."""
    numbers = [(m.start(), m.end(), int(m.group(1).replace("'", ''), 0)) for m in NUMBER.finditer(code)]
    found = {}
    for i, (start, end, first) in enumerate(numbers):
        if first < SMALLEST_ID:
            continue
        for later, _, second in numbers[i + 1:]:
            # Side by side: in one brace list or call, or joined by "and"; not across rows,
            # alternatives or statements.
            if later - end > ID_PAIR_REACH or re.search(r'[;{}?]|\|\|', code[end:later]):
                break
            pair = (first, second) if (first, second) in ids else (second, first)
            if second >= SMALLEST_ID and pair in ids:
                line = code.count('\n', 0, start) + 1
                found.setdefault(line, 'USB ids 0x%04X/0x%04X (a rule by vendor and product id)' % pair)
                break
    return sorted(found.items())


# Where a literal is compared without case: a call given Qt::CaseInsensitive (or a regular
# expression's CaseInsensitiveOption) after it, or a text lowered or raised (toLower, toUpper,
# toCaseFolded) compared with it, directly or through a variable that holds it.
LOWERED = r'\.\s*(?:toLower|toUpper|toCaseFolded)\s*\(\s*\)'
WRAPPED_OPEN = r'(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|u8?)\s*\(\s*)?'
COMPARED_BEFORE = r'\s*(?:[=!]=|\.\s*(?:compare|startsWith|endsWith|contains|indexOf)\s*\()\s*' + WRAPPED_OPEN + '$'
LOWERED_VARIABLE = re.compile(r'\b(\w+)\s*=\s*[^;=]*' + LOWERED + r'\s*;')
PREFIX_TEST = re.compile(r'\b(?:startsWith|contains|indexOf)\s*\(\s*' + WRAPPED_OPEN + '$')


LIST_SEARCH = re.compile(r'\s*\)?\s*\.\s*(?:contains|indexOf|lastIndexOf|count)\s*\(')
WRAPPER_OPEN = re.compile(r'(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|u8?)\s*\(\s*$')


def in_call_with_case(before, after):
    """Whether the arguments the literal stands among (after its wrapper, if any) hold
    Qt::CaseInsensitive or a regular expression's CaseInsensitiveOption."""
    if WRAPPER_OPEN.search(before):
        closing = after.find(')')
        after = after[closing + 1:] if closing >= 0 else ''
    depth, i = 0, 0
    while i < len(after):
        c = after[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                # A list of texts searched without case: {"a", "b"}.contains(x, Qt::CaseInsensitive).
                searched = LIST_SEARCH.match(after, i + 1) if c == '}' else None
                return bool(searched) and in_call_with_case('', after[searched.end():])
            depth -= 1
        elif depth == 0 and (after.startswith('||', i) or after.startswith('&&', i)):
            return False
        elif depth == 0 and after.startswith('CaseInsensitive', i):
            return True
        i += 1
    return False


def without_case(text, start, end, lowered_names):
    """Whether the literal at text[start:end] is compared without regard to case."""
    before = text[max(0, start - 80):start].rsplit(';', 1)[-1]
    after = text[end:end + 400].split(';', 1)[0]
    if in_call_with_case(before, after):
        return True
    if re.search(LOWERED + COMPARED_BEFORE, before):
        return True
    if re.match(r'\s*\)?\s*[=!]=\s*[\w.>()\[\]-]*?' + LOWERED, after):
        return True
    for name in lowered_names:
        if re.search(r'\b%s' % re.escape(name) + COMPARED_BEFORE, before) \
                or re.match(r'\s*\)?\s*[=!]=\s*%s\b' % re.escape(name), after):
            return True
    return False


def text_of(parts):
    return ''.join(decode(escaped) if escaped is not None else raw for escaped, raw in parts)


# What may wrap a literal: QStringLiteral("..."), QLatin1String("..."), QString("...").
WRAPPER = re.compile(r'\s*(?:QStringLiteral|QLatin1String|QLatin1StringView|QString(?:::fromUtf8|::fromLatin1)?|u8?)\s*\(\s*$')
ARG_CALL = re.compile(r'\s*\)?\s*\.\s*arg\s*\(')
PREFIX_CALL = re.compile(r'\bstartsWith\s*\(\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString)\s*\(\s*)?$')
PLACEHOLDER = re.compile(r'%(\d{1,2})')


def arguments(text, at):
    """The arguments of a call whose '(' ends before at, split at its own commas, and where
    the call ends."""
    depth, start, found, i = 0, at, [], at
    spans = [(m.start(), m.end()) for m in TOKEN.finditer(text, at, min(len(text), at + 2000))]
    while i < len(text):
        inside = next((e for s, e in spans if s == i), None)
        if inside:
            i = inside
            continue
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                found.append(text[start:i])
                return found, i + 1
            depth -= 1
        elif c == ',' and depth == 0:
            found.append(text[start:i])
            start = i + 1
        i += 1
    return found, len(text)


def literal_argument(argument):
    """The text of an argument that is a literal alone (wrapped or not), or None."""
    code = argument.strip()
    wrapped = re.match(r'(?:QStringLiteral|QLatin1String|QLatin1StringView|QString)\s*\((.*)\)$', code, re.S)
    if wrapped:
        code = wrapped.group(1).strip()
    runs = list(literal_runs(code))
    if len(runs) != 1:
        return None
    rest = TOKEN.sub('', code).strip()
    return text_of(runs[0][1]) if not rest else None


def substitute(template, values):
    """QString::arg: each value replaces the lowest-numbered placeholder left (None, a value
    not known, keeps a mark that matches nothing)."""
    for value in values:
        numbers = sorted({int(n) for n in PLACEHOLDER.findall(template)})
        if not numbers:
            break
        template = re.sub('%%%d(?!\\d)' % numbers[0], '\x00' if value is None else value.replace('\\', '\\\\'),
                          template)
    return template


def spelled_rules(text, keys):
    """(line, what) of every model rule spelled by the literals of a source."""
    found = []
    prefixes = {key[:n] for key in keys for n in range(FAMILY_PREFIX_MIN, len(key))}
    folded_keys = {key.casefold() for key in keys}
    folded_prefixes = {prefix.casefold() for prefix in prefixes}
    lowered_names = set(LOWERED_VARIABLE.findall(TOKEN.sub('""', text)))
    spans = []
    for match in TOKEN.finditer(text):
        if match.group('raw') is not None or match.group('body') is not None:
            spans.append(match)
    position = 0
    for line, parts in literal_runs(text):
        # Where this run stands in the text: the literals are found again in order.
        first = spans[position]
        last = spans[position + len(parts) - 1]
        position += len(parts)
        value = text_of(parts)
        shown = ' '.join('"%s"' % text_of([part]) for part in parts)
        if value in keys:
            found.append((line, shown, value))
        elif without_case(text, first.start(), last.end(), lowered_names):
            folded = value.casefold()
            before = text[max(0, first.start() - 80):first.start()]
            if folded in folded_keys:
                found.append((line, shown + ' (a model key compared without case)', None))
            elif folded in folded_prefixes and PREFIX_TEST.search(before):
                found.append((line, shown + ' (a family by its prefix, without case)', None))
        before = text[max(0, first.start() - 80):first.start()]
        if PREFIX_CALL.search(before) and value in prefixes:
            found.append((line, shown + ' (a family by its prefix)', None))
        composed, end, calls = value, last.end(), 0
        while PLACEHOLDER.search(composed):
            call = ARG_CALL.match(text, end)
            if not call:
                break
            values, end = arguments(text, call.end())
            composed = substitute(composed, [literal_argument(v) for v in values])
            calls += 1
        if calls:
            head = re.split(r'%\d|\x00', composed)[0]
            if composed in keys:
                found.append((line, '"%s" (composed by arg())' % composed, composed))
            elif head != composed and head in prefixes:
                found.append((line, '"%s" (a family composed by arg())' % head, None))
    return found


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
    ids = usb_ids(root)
    places = []
    editions = []
    model_keys_files = set()
    lorva_files = set()
    for rel in source_files(root, FOLDERS, EXCLUDED, suffixes=ALL_SOURCE_SUFFIXES):
        text = read(os.path.join(root, rel))
        found, code = literals(text)
        in_edition_layer = rel.startswith(EDITION_FOLDER + os.sep)
        chosen = 0
        for line, what, value in spelled_rules(text, keys):
            if value in EDITION_IDS and (in_edition_layer or chosen < EDITION_CHOICES.get(rel, 0)):
                chosen += 0 if in_edition_layer else 1
                editions.append((rel, line, what, 'edition id'))
            elif value is not None and (rel, value) in SPELLED_ALIKE:
                editions.append((rel, line, what, SPELLED_ALIKE[(rel, value)]))
            else:
                places.append((rel, line, what))
        for line, value in found:
            if LORVA.search(value):
                lorva_files.add(rel)
        # The edition's own lists of the USB ids it supports are the edition's to keep.
        if not in_edition_layer:
            for line, what in id_rules(code, ids):
                places.append((rel, line, what))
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
    print('%d model rules spelled outside the catalogue (limit %d)' % (len(places), limit))
    print('%d files use ModelKeys:: outside the catalogue' % len(model_keys_files))
    print('%d files in %d folders name the Lorva family outside the catalogue'
          % (len(lorva_files), len(areas)))
    return 1 if len(places) > limit else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
