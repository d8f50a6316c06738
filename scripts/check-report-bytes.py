#!/usr/bin/env python3
"""Checks that a device report's bytes stay in the device layer of trevix/.

The device layer is the device controller's area (devicecontrol/) and the model catalogue with
its family drivers (devicemodels/); the areas they use lie below it. Every other area of the
tree is a window here: it takes what the device layer decoded. This check fails when
  - a signal of the device layer carries bytes: a signal declared in a header of devicecontrol/
    or devicemodels/ with a QByteArray among its parameters (its input leaves as decoded events
    and replies, never as a report's bytes),
  - a window connects to such a signal, or names it (&DeviceController::sigReport, also through
    an alias the file declares: using C = DeviceController; &C::sigReport), or
  - a window reads a report's bytes by index: a QByteArray variable or parameter whose name
    holds "report" indexed ([n], .at(), .mid(), .sliced(), .left(), .right(), .first(), .last(),
    .chopped(), .front(), .back(), .data()[n], .constData()[n]).
Comments and string literals are not looked at. On success it says what it checked.

Usage: check-report-bytes.py [<trevix source folder>]
"""
import os
import re
import sys

from sourcefiles import ALL_SOURCE_SUFFIXES, blanked_code, print_listed, source_files

DEVICE_LAYER = ('devicecontrol', 'devicemodels')
HEADER_SUFFIXES = ('.h', '.hpp')

AREA = re.compile(r'trevix_area\(\s*(\w+)(.*?)\)', re.S)
# A class of the device layer, and the signals sections of its body.
CLASS_HEAD = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?::[^{;]*)?\{')
ACCESS = re.compile(r'^\s*(signals|Q_SIGNALS|public|protected|private)(?:\s+(?:slots|Q_SLOTS))?\s*:', re.M)
DECLARATION = re.compile(r'\bvoid\s+([A-Za-z_]\w*)\s*\(([^;{}]*)\)\s*(?:const\s*)?;', re.S)
BYTES = re.compile(r'\bQByteArray\b')
# An alias of a class: using C = DeviceController; typedef DeviceController C;
ALIAS = re.compile(r'\busing\s+(\w+)\s*=\s*(?:::)?(\w+)\s*;|\btypedef\s+(?:::)?(\w+)\s+(\w+)\s*;')
# A variable or parameter holding a report's bytes.
REPORT_VARIABLE = re.compile(r'\bQByteArray\b(?:\s*const)?\s*&{0,2}\s*([A-Za-z_]\w*)')
INDEXED = (r'\s*(?:\[|\.(?:at|mid|sliced|left|right|first|last|chopped)\s*\(|\.(?:front|back)\s*\(\s*\)'
           r'|\.(?:constData|data)\s*\(\s*\)\s*\[)')


def declared_areas(root):
    """area -> the areas its CMakeLists.txt declares."""
    areas = {}
    for name in sorted(os.listdir(root)):
        cmake = os.path.join(root, name, 'CMakeLists.txt')
        if not os.path.isfile(cmake):
            continue
        match = AREA.search(open(cmake, encoding='utf-8').read())
        if not match:
            continue
        words = [w for w in match.group(2).split() if w not in ('PUBLIC', 'PRIVATE', 'STARTUP', 'MODULE')]
        areas[match.group(1)] = set(words)
    return areas


def window_areas(areas):
    """The areas above the device layer: every area that is neither in it nor used by it."""
    below, todo = set(), [a for a in DEVICE_LAYER if a in areas]
    while todo:
        for used in areas.get(todo.pop(), ()):
            if used not in below and used not in DEVICE_LAYER:
                below.add(used)
                todo.append(used)
    return sorted(a for a in areas if a not in DEVICE_LAYER and a not in below)


def line_of(code, at):
    return code.count('\n', 0, at) + 1


def class_bodies(code):
    """(class name, body start, body end) of every class or struct of the code."""
    for match in CLASS_HEAD.finditer(code):
        depth, i = 1, match.end()
        while i < len(code) and depth:
            depth += {'{': 1, '}': -1}.get(code[i], 0)
            i += 1
        yield match.group(1), match.end(), i - 1


def byte_signals(root):
    """(file, line, class, signal, parameters) of every signal of the device layer that carries
    a QByteArray."""
    found = []
    for relative in source_files(root, [a for a in DEVICE_LAYER if os.path.isdir(os.path.join(root, a))],
                                 suffixes=HEADER_SUFFIXES):
        code = blanked_code(open(os.path.join(root, relative), encoding='utf-8', errors='replace').read())
        for name, start, end in class_bodies(code):
            sections = [(m.start(), m.group(1)) for m in ACCESS.finditer(code, start, end)] + [(end, None)]
            for (at, kind), (until, _) in zip(sections, sections[1:]):
                if kind not in ('signals', 'Q_SIGNALS'):
                    continue
                section = code[at:until]
                for signal in DECLARATION.finditer(section, section.index(':') + 1):
                    if BYTES.search(signal.group(2)):
                        parameters = ' '.join(signal.group(2).split())
                        found.append((relative, line_of(code, at + signal.start(1)), name, signal.group(1), parameters))
    return found


def window_sources(root, areas):
    for relative in source_files(root, window_areas(areas), suffixes=ALL_SOURCE_SUFFIXES):
        with open(os.path.join(root, relative), encoding='utf-8', errors='replace') as source:
            yield relative, blanked_code(source.read())


def byte_signal_uses(root, areas, signals):
    """'file:line &Class::signal' of every place in a window that names a signal carrying bytes."""
    by_class = {}
    for _, _, owner, signal, _ in signals:
        by_class.setdefault(owner, set()).add(signal)
    found = []
    if not by_class:
        return found
    for relative, code in window_sources(root, areas):
        names = {owner: {owner} for owner in by_class}
        for alias in ALIAS.finditer(code):
            new, target = (alias.group(1), alias.group(2)) if alias.group(1) else (alias.group(4), alias.group(3))
            if target in names:
                names[target].add(new)
        for owner, spellings in names.items():
            pattern = re.compile(r'&\s*(?:::)?(?:\w+::)*?(' + '|'.join(map(re.escape, sorted(spellings)))
                                 + r')\s*::\s*(' + '|'.join(map(re.escape, sorted(by_class[owner]))) + r')\b')
            for use in pattern.finditer(code):
                found.append(f'{relative}:{line_of(code, use.start())} &{use.group(1)}::{use.group(2)}'
                             + ('' if use.group(1) == owner else f' ({owner})'))
    return sorted(found, key=lambda place: (place.split(':')[0], int(place.split(':')[1].split()[0])))


def report_indexing(root, areas):
    """'file:line name' of every place in a window that reads a report variable by index."""
    found = []
    for relative, code in window_sources(root, areas):
        reports = sorted({name for name in REPORT_VARIABLE.findall(code) if 'report' in name.lower()})
        if not reports:
            continue
        pattern = re.compile(r'(?<![\w.>])(' + '|'.join(map(re.escape, reports)) + r')' + INDEXED)
        for use in pattern.finditer(code):
            found.append(f'{relative}:{line_of(code, use.start())} {use.group(0).strip()}')
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'trevix')
    areas = declared_areas(root)
    if not areas:
        print(f'no areas found below {root}')
        return 1
    signals = byte_signals(root)
    listed = (
        ([f'{f}:{n} {c}::{s}({p})' for f, n, c, s, p in signals],
         'these signals of the device layer carry bytes; a device\'s input leaves the device layer '
         'as decoded events (keyEvent) and typed replies:'),
        (byte_signal_uses(root, areas, signals),
         'these windows connect to a signal that carries bytes:'),
        (report_indexing(root, areas),
         'these windows read a report\'s bytes by index; the device layer reads reports '
         '(devicemodels/drivers/devicereports.h), windows take what it read:'),
    )
    if print_listed(listed):
        return 1
    windows = window_areas(areas)
    print(f'no signal of the device layer carries bytes, and none of the {len(windows)} areas above it '
          'connects to one or reads a report by index')
    return 0


if __name__ == '__main__':
    sys.exit(main())
