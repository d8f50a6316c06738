#!/usr/bin/env python3
"""Checks the include graph of trevix/ against the areas' declared dependencies.

Every folder of trevix/ with a CMakeLists.txt is an area that declares the areas it uses
(trevix_area(<name> PUBLIC ... PRIVATE ...)). This check fails when
  - a file of an area includes a header of an area it does not declare,
  - the areas' include graph has a cycle,
  - the declared dependencies have a cycle, or
  - a file outside the device controller's area and the family drivers includes the device
    object's or the packet codec's header, also through Q_MOC_INCLUDE (windows speak intent
    to a DeviceController), or
  - a file outside them spells the tag of a device's report: in a string literal (adjacent
    literals joined), as text or as hexadecimal digits, in a brace list of characters
    ({'T', 'P'}) or in compares of a buffer's bytes (r[0] == 0x54 && r[1] == 0x50) (the
    device layer reads reports; windows take what it read), or
  - a file of the device view reaches the key object's headers, directly or through other
    headers (quoted or angled includes), and is neither the view's seam to the key
    (deviceviewkeys.*) nor a file of a key host, named by its path (a class that is a key or
    holds keys of its own: the touch strip, the virtual device's key and key grid), or
  - with --libraries-table, a row of that Markdown table (library, what it does, links) does
    not list exactly the areas its area declares, an area has no row or two, or a row links
    an area of a later row (the table goes bottom layer first).
On success it prints the areas from the bottom layer up.

Usage: check-area-includes.py [<trevix source folder>] [--libraries-table <Markdown file>]
"""
import os
import re
import sys

from sourcefiles import ALL_SOURCE_SUFFIXES, blanked_code, literal_runs, print_listed, source_files

# A quoted or an angled include; both name files of the tree when they resolve to one.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = ALL_SOURCE_SUFFIXES


def declared_areas(root):
    areas = {}
    for name in sorted(os.listdir(root)):
        cmake = os.path.join(root, name, 'CMakeLists.txt')
        if not os.path.isfile(cmake):
            continue
        text = open(cmake, encoding='utf-8').read()
        match = re.search(r'trevix_area\(\s*(\w+)(.*?)\)', text, re.S)
        if not match:
            continue
        words = match.group(2).split()
        deps, kind = set(), None
        for word in words:
            if word in ('PUBLIC', 'PRIVATE', 'STARTUP'):
                kind = word
            elif kind in ('PUBLIC', 'PRIVATE'):
                deps.add(word)
        areas[match.group(1)] = deps
    return areas


def resolved_includes(root, relative):
    """(line, include as written, path relative to root) of every include of a file of the
    tree that names a file of the tree. Quoted includes resolve beside the file first, then
    from the area roots; angled ones from the area roots."""
    folder = os.path.dirname(os.path.join(root, relative))
    found = []
    with open(os.path.join(root, relative), encoding='utf-8', errors='replace') as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1) or match.group(2)
            if match.group(1) and os.path.isfile(os.path.join(folder, target)):
                resolved = os.path.relpath(os.path.normpath(os.path.join(folder, target)), root)
            elif os.path.isfile(os.path.join(root, target)):
                resolved = os.path.normpath(target)
            else:
                continue
            found.append((number, target, resolved))
    return found


def include_edges(root, areas):
    """(area, used area) -> list of 'file:line include' where the include resolves."""
    edges = {}
    for area in areas:
        for relative in source_files(root, [area], suffixes=SOURCE_SUFFIXES):
            for number, target, resolved in resolved_includes(root, relative):
                used = resolved.split(os.sep)[0]
                if used != area and used in areas:
                    edges.setdefault((area, used), []).append(f'{relative}:{number} "{target}"')
    return edges


# The device view reaches its keys through one seam and the interfaces the key implements
# (keys/deviceviewkey.h, keyhost.h, pluginkeyview.h). These headers are the key object itself
# and the parts that own its state.
KEY_VIEW_AREA = 'deviceview'
KEY_HEADERS = tuple(os.path.join('keys', name) for name in (
    'kxactioncanvaslabel.h', 'kxactioncanvaslabel_p.h', 'keymodel.h', 'keyimagecomposer.h',
    'keyactionsettings.h', 'keyactionrunner.h', 'keydeviceoutput.h'))
# The files of the view that may include them, each by its path: the seam, and the files of
# the key hosts that need the key object, classes that are keys or hold keys of their own (the
# touch strip's items are keys; the virtual device's key derives from the key, and its grid
# makes those keys). The hosts' own headers name the key only by declaration, so that the
# files including them stay apart from the key. A new file of a host is added here by name,
# so that no file passes for its name alone.
KEY_SEAM = ('deviceviewkeys.h', 'deviceviewkeys.cpp')
KEY_HOSTS = (
    'kxactiontouchbarwidget.cpp', 'kxactiontouchbarwidget_clipboard.cpp',
    'kxactiontouchbarwidget_contextmenu.cpp', 'kxactiontouchbarwidget_drop.cpp',
    'kxactiontouchbarwidget_editing.cpp', 'kxactiontouchbarwidget_menus.cpp',
    'kxactiontouchbarwidget_picture.cpp', 'kxactiontouchbarwidget_touch.cpp',
    'kxactioncanvasvirtualdevicelabel.h', 'kxactioncanvasvirtualdevicelabel.cpp',
    'virtualtrevix.cpp')
KEY_SEAM_AND_HOSTS = tuple(os.path.join(KEY_VIEW_AREA, name) for name in KEY_SEAM + KEY_HOSTS)


def key_header_reaches(root):
    """'file:line include' of every include by which a file of the device view that is neither
    the key seam nor a key host reaches a key header, directly or through other headers."""
    reaching = {}

    def reached(relative, trail=()):
        """The key header a file reaches, or None (a file on the trail counts as reaching none)."""
        if relative in KEY_HEADERS:
            return relative
        if relative in reaching:
            return reaching[relative]
        if relative in trail:
            return None
        found = None
        for _, _, resolved in resolved_includes(root, relative):
            found = reached(resolved, trail + (relative,))
            if found:
                break
        reaching[relative] = found
        return found

    places = []
    if not os.path.isdir(os.path.join(root, KEY_VIEW_AREA)):
        return places
    for relative in source_files(root, [KEY_VIEW_AREA], suffixes=SOURCE_SUFFIXES):
        if relative in KEY_SEAM_AND_HOSTS:
            continue
        for number, target, resolved in resolved_includes(root, relative):
            header = reached(resolved)
            if not header:
                continue
            through = '' if resolved == header else f' (reaches {header.replace(os.sep, "/")})'
            places.append(f'{relative}:{number} "{target}"{through}')
    return places


TABLE_ROW = re.compile(r'^\|\s*`trevix_(\w+)`\s*\|.*\|\s*([^|]*?)\s*\|\s*$')
TABLE_HEADER = re.compile(r'^\|\s*library\s*\|.*\|\s*links\s*\|\s*$')
NOTHING_OF_OURS = 'nothing of ours'


def libraries_table(path):
    """(area, links) of every row of the libraries table of a Markdown file, in order."""
    rows, inside = [], False
    with open(path, encoding='utf-8') as text:
        for line in text:
            if TABLE_HEADER.match(line):
                inside = True
                continue
            if not inside:
                continue
            if not line.startswith('|'):
                break
            row = TABLE_ROW.match(line)
            if not row:
                continue
            words = row.group(2)
            links = set() if words == NOTHING_OF_OURS else {word.strip().strip('`') for word in words.split(',')}
            rows.append((row.group(1), links))
    return rows


def libraries_table_faults(path, areas):
    """What the libraries table says that the areas' declarations do not."""
    faults = []
    rows = libraries_table(path)
    if not rows:
        return [f'{path} has no libraries table (| library | what the area does | links |)']
    above = set()
    for area, links in rows:
        if area not in areas:
            faults.append(f'the row of trevix_{area} names no area')
            continue
        if area in above:
            faults.append(f'trevix_{area} has two rows')
            continue
        declared = areas[area]
        if links != declared:
            missing, extra = sorted(declared - links), sorted(links - declared)
            said = []
            if missing:
                said.append('leaves out ' + ', '.join(missing))
            if extra:
                said.append('lists ' + ', '.join(extra) + ', which ' + area + '/CMakeLists.txt does not declare')
            faults.append(f'the row of trevix_{area} ' + ' and '.join(said))
        later = sorted(link for link in links & declared if link not in above and link in areas)
        if later:
            faults.append(f'the row of trevix_{area} comes before the rows of ' + ', '.join(later) + ', which it links')
        above.add(area)
    for area in sorted(set(areas) - above):
        faults.append(f'trevix_{area} has no row')
    return faults


# Only these folders may reach the device object and the packet codec.
DEVICE_HEADERS = ('kxlibrary/kxdevice.h', 'kxlibrary/protocol/deviceprotocol.h')
DEVICE_HEADER_OWNERS = ('devicecontrol' + os.sep, os.path.join('devicemodels', 'drivers') + os.sep)
# A header reached by #include (quoted or angled) or by moc's generated code.
DEVICE_INCLUDE = re.compile(r'^\s*(?:#\s*include\s*|Q_MOC_INCLUDE\(\s*)["<]([^">]+)[">]')


def sources_outside_device_layer(root):
    """(relative path, text) of every source file outside the device controller and the drivers."""
    for folder, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if relative.startswith(DEVICE_HEADER_OWNERS):
                continue
            with open(path, encoding='utf-8', errors='replace') as source:
                yield relative, source.read()


def device_header_includes(root):
    """'file:line include' of every include of a device header outside its owners."""
    found = []
    for relative, text in sources_outside_device_layer(root):
        for number, line in enumerate(text.splitlines(), 1):
            match = DEVICE_INCLUDE.match(line)
            if match and match.group(1) in DEVICE_HEADERS:
                found.append(f'{relative}:{number} "{match.group(1)}"')
    return found


# The leading bytes by which the device layer tells a device's reports apart, and how a string
# literal spells one: containing it, or beginning with it.
REPORT_TAGS = (
    ('"ACK", 0 (acknowledgement and touch reports)', b'ACK\x00', 'contains'),
    ('"TP" (strip touches)', b'TP', 'prefix'),
    ('"DEVCFG" (configuration reports)', b'DEVCFG', 'contains'),
    ('"rc:" (web replies)', b'rc:', 'prefix'),
    ('the size header of web replies', b'{\n\t"size"', 'prefix'),
)
HEX_TEXT = re.compile(r'^(?:[0-9A-Fa-f]{2}){2,}$')
SIMPLE_ESCAPES = {'n': 10, 't': 9, 'r': 13, 'a': 7, 'b': 8, 'f': 12, 'v': 11, '\\': 92, '"': 34, "'": 39, '?': 63}


def literal_bytes(raw):
    """The bytes a string literal's text stands for (C escapes decoded)."""
    out = bytearray()
    i = 0
    while i < len(raw):
        c = raw[i]
        if c != '\\' or i + 1 >= len(raw):
            out += c.encode('utf-8')
            i += 1
            continue
        e = raw[i + 1]
        if e == 'x':
            j = i + 2
            while j < len(raw) and raw[j] in '0123456789abcdefABCDEF':
                j += 1
            out.append(int(raw[i + 2:j] or '0', 16) & 0xFF)
            i = j
        elif e in '01234567':
            j = i + 1
            while j < len(raw) and j < i + 4 and raw[j] in '01234567':
                j += 1
            out.append(int(raw[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e) & 0xFF))
            i += 2
    return bytes(out)


def spelled_tag(data, at_start=True):
    """The tag the bytes spell; a tag that a report begins with counts only at_start."""
    for name, tag, how in REPORT_TAGS:
        if (how == 'contains' and tag in data) or (how == 'prefix' and at_start and data.startswith(tag)):
            return name
    return None


def literal_tags(text):
    """(line, tag) of every string literal that spells a report tag, adjacent literals joined
    as the compiler joins them ("DEV" "CFG"), as text or as hexadecimal digits."""
    for number, parts in literal_runs(text):
        data = b''.join(literal_bytes(escaped) if escaped is not None else raw.encode('utf-8')
                        for escaped, raw in parts)
        tag = spelled_tag(data)
        if not tag and HEX_TEXT.match(data.decode('latin-1')):
            tag = spelled_tag(bytes.fromhex(data.decode('latin-1')))
        if tag:
            yield number, tag


# A byte of code: a character literal ('T', '\x54') or an integer (0x54, 84).
BYTE = r"(?:'(?:\\[^']{1,4}|[^'\\\n])'|0[xX][0-9a-fA-F]+|\d+)"
# A brace list of bytes with at least one character among them: {'T', 'P'}, {'A', 'C', 'K', 0}.
BYTE_LIST = re.compile(r'\{\s*(' + BYTE + r'(?:\s*,\s*' + BYTE + r')*)\s*,?\s*\}')
# One byte of a buffer compared with a value, either way round, casts allowed around both:
# r[0] == 0x54, r.at(1) == 'P', 'T' == uchar(r[0]).
CAST = r'(?:(?:static_cast<[^<>()]+>|\(\s*(?:unsigned\s+)?\w+\s*\)|\w+)\s*\(\s*)?'
SUBJECT = r'(?P<{n}>[A-Za-z_]\w*(?:(?:\.|->)\w+)*)\s*(?:\[\s*(?P<{i}>\d+)\s*\]|\.at\(\s*(?P<{j}>\d+)\s*\))\s*\)?'
BYTE_COMPARE = re.compile(
    CAST + SUBJECT.format(n='name', i='index', j='at') + r'\s*==\s*' + CAST + r'(?P<value>' + BYTE + r')'
    + r'|(?P<rvalue>' + BYTE + r')\s*\)?\s*==\s*' + CAST + SUBJECT.format(n='rname', i='rindex', j='rat'))


def byte_value(token):
    if token.startswith("'"):
        return literal_bytes(token[1:-1])[0]
    return int(token, 0) & 0xFF if not token.startswith('0') or token == '0' or token[1] in 'xX' else int(token, 8) & 0xFF


def code_tags(text):
    """(line, tag) of every brace list of bytes and every run of byte compares that spells a
    report tag. The compares of one statement on one buffer are put together by index:
    r[0] == 0x54 && r[1] == 0x50 spells "TP" at the start."""
    code = blanked_code(text)
    for match in BYTE_LIST.finditer(code):
        elements = re.findall(BYTE, match.group(1))
        if not any(e.startswith("'") for e in elements):
            continue
        tag = spelled_tag(bytes(byte_value(e) for e in elements))
        if tag:
            yield code.count('\n', 0, match.start()) + 1, tag
    start = 0
    for end in [m.start() for m in re.finditer(r'[;{}]', code)] + [len(code)]:
        buffers = {}
        for match in BYTE_COMPARE.finditer(code, start, end):
            name = match.group('name') or match.group('rname')
            index = int(next(g for g in (match.group(k) for k in ('index', 'at', 'rindex', 'rat')) if g))
            value = byte_value(match.group('value') or match.group('rvalue'))
            buffers.setdefault(name, (match.start(), {}))[1].setdefault(index, value)
        for name, (at, bytes_at) in sorted(buffers.items()):
            first = min(bytes_at)
            data = bytearray()
            while first + len(data) in bytes_at:
                data.append(bytes_at[first + len(data)])
            tag = spelled_tag(bytes(data), at_start=first == 0)
            if tag:
                yield code.count('\n', 0, at) + 1, tag
        start = end + 1


def report_tag_spellings(root):
    """'file:line tag' of every place outside the device layer that spells a report tag: in
    string literals, brace lists of bytes or compares of a buffer's bytes."""
    found = []
    for relative, text in sources_outside_device_layer(root):
        for number, tag in sorted(set(literal_tags(text)) | set(code_tags(text))):
            found.append(f'{relative}:{number} {tag}')
    return found


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for successor in sorted(graph.get(node, ())):
            if state.get(successor) == 'open':
                return stack[stack.index(successor):] + [successor]
            if successor not in state:
                found = visit(successor)
                if found:
                    return found
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def layers(graph):
    order, placed = [], set()
    while len(placed) < len(graph):
        ready = sorted(n for n in graph if n not in placed and graph[n] <= placed)
        if not ready:
            break
        order.append(ready)
        placed.update(ready)
    return order


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    table = None
    if '--libraries-table' in args:
        at = args.index('--libraries-table')
        table = args[at + 1]
        del args[at:at + 2]
    root = args[0] if args else os.path.join(here, '..', 'trevix')
    areas = declared_areas(root)
    if not areas:
        print(f'no areas found below {root}')
        return 1
    edges = include_edges(root, areas)
    failures = 0
    for (area, used), places in sorted(edges.items()):
        if used not in areas[area]:
            failures += 1
            print(f'{area} includes {used}, which {area}/CMakeLists.txt does not declare:')
            for place in places:
                print(f'    {place}')
    included = {area: set() for area in areas}
    for area, used in edges:
        included[area].add(used)
    cycle = find_cycle(included)
    if cycle:
        failures += 1
        print('the include graph has a cycle between areas: ' + ' -> '.join(cycle))
        for area, used in zip(cycle, cycle[1:]):
            for place in edges[(area, used)]:
                print(f'    {place}')
    undeclared = [d for deps in areas.values() for d in deps if d not in areas]
    if undeclared:
        failures += 1
        print('declared dependencies that are no area: ' + ', '.join(sorted(set(undeclared))))
    cycle = find_cycle(areas)
    if cycle:
        failures += 1
        print('the declared dependencies have a cycle: ' + ' -> '.join(cycle))
    # Each rule below lists the places that break it under a heading.
    listed = (
        (device_header_includes(root),
         'these files reach the device object or the packet codec; they should hold the '
         'device\'s DeviceController and call its intent operations:'),
        (report_tag_spellings(root),
         'these files spell the tag of a device report; the device controller and the family drivers '
         'read reports (devicemodels/drivers/devicereports.h), windows take what they read:'),
        (key_header_reaches(root),
         'these files of the device view reach the key object\'s headers; the view reaches a key '
         'through DeviceViewKeys (deviceview/deviceviewkeys.h), DeviceViewKey and DeviceViewSceneKey, '
         'and only the key hosts (' + ', '.join(KEY_HOSTS) + ') include the key:'),
        (libraries_table_faults(table, areas) if table else [],
         f'the libraries table of {table} differs from the areas\' declarations:'),
    )
    failures += print_listed(listed)
    if failures:
        return 1
    for number, layer in enumerate(layers(areas)):
        print(f'{number}: ' + ' '.join(layer))
    print(f'{len(areas)} areas, {sum(len(v) for v in edges.values())} include lines between areas, no cycle')
    print('the device object and the packet codec are included only by the device controller and the '
          'family drivers, and only they spell the tags of device reports')
    print('the device view reaches the key object\'s headers only in its key seam and the key hosts')
    if table:
        print(f'the libraries table of {os.path.basename(table)} lists each area once, bottom layer first, '
              'with the areas it declares')
    return 0


if __name__ == '__main__':
    sys.exit(main())
