#!/usr/bin/env python3
"""Fails on any signal connection made with strings, and on any call of a method named by a
string, so that a renamed signal, slot or method fails to compile instead of silently
connecting or calling nothing.

Looks at the C++ sources (.cpp, .h, .hpp, .c, .inc) of the program folders below the given
root for the macros SIGNAL( and SLOT( and for string literals written the way those macros
expand ("2sigName(", "1onName("); and, in the program folders but the tests', for
QMetaObject::invokeMethod with the method named by a string literal or by a variable of the
file that holds a name (const char *, QByteArray, QString, or one assigned a literal). Comments
are not looked at. Prints every place found and how many there are.

The one exception is a D-Bus signal subscription: QDBusConnection::connect takes the
receiving slot only as a signature string, so the files in DBUS_SUBSCRIPTIONS may use
SLOT( up to the number given, and nothing else. The tests and benchmarks may invoke by name
(a QTimer's private timeout signal, a private slot reached as the test's seam), which
STRING_CALL_FOLDERS leaves out.

Usage: check-string-connections.py [<source root>]
"""
import os
import re
import sys

from sourcefiles import ALL_SOURCE_SUFFIXES, source_files

FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge', 'tests', 'bench')
# The check's own fixture tree, which holds string connections on purpose.
SKIPPED = (os.path.join('tests', 'support', 'stringconnections'),)

MACRO = re.compile(r'\b(SIGNAL|SLOT)\s*\(')
EXPANDED = re.compile(r'"[12][A-Za-z_]\w*\s*\(')

# The folders whose calls by name are refused.
STRING_CALL_FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge')
INVOKE = re.compile(r'\binvokeMethod\s*\(')
# What stands for a method's name: a literal (maybe wrapped), or a variable.
NAMED_BY_LITERAL = re.compile(r'\s*(?:QByteArray(?:Literal)?\s*\(\s*)?(?:u8|u|U|L)?"')
NAMED_BY_VARIABLE = re.compile(r'\s*([A-Za-z_]\w*(?:\.\w+\(\))?)\s*[,)]')


def name_variables(code):
    """The names a file declares as holding a method's name: const char * and QByteArray
    variables and parameters, and variables assigned a string literal."""
    names = set(re.findall(r'\bconst\s+char\s*\*\s*(?:const\s+)?(\w+)', code))
    names |= set(re.findall(r'\bQByteArray\s*&?\s*(\w+)', code))
    names |= set(re.findall(r'\b(\w+)\s*=\s*(?:u8|u|U|L)?"', code))
    return names


def string_calls(code_text):
    """(line, call) of every invokeMethod whose method is named by a string, in code whose
    literals are emptied ("")."""
    found = []
    variables = name_variables(code_text)
    for match in INVOKE.finditer(code_text):
        depth, i = 0, match.end()
        while i < len(code_text):
            c = code_text[i]
            if c in '([{':
                depth += 1
            elif c in ')]}':
                if depth == 0:
                    break
                depth -= 1
            elif c == ',' and depth == 0:
                break
            i += 1
        if i >= len(code_text) or code_text[i] != ',':
            continue
        line = code_text.count('\n', 0, match.start()) + 1
        by_variable = NAMED_BY_VARIABLE.match(code_text, i + 1)
        if NAMED_BY_LITERAL.match(code_text, i + 1) or (by_variable and by_variable.group(1) in variables):
            found.append((line, 'invokeMethod'))
    return found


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
    for rel_path in source_files(root, FOLDERS, SKIPPED, suffixes=ALL_SOURCE_SUFFIXES):
        path = os.path.join(root, rel_path)
        rel = rel_path.replace(os.sep, '/')
        text = open(path, encoding='utf-8', errors='replace').read()
        code = code_lines(text, keep_literals=False)
        literals = code_lines(text, keep_literals=True)
        for number, (bare, line) in enumerate(zip(code, literals), 1):
            for token in [m.group(1) for m in MACRO.finditer(bare)] + EXPANDED.findall(line):
                found.append((rel, number, token, line.strip()))
        if rel.split('/')[0] in STRING_CALL_FOLDERS:
            for number, token in string_calls('\n'.join(code)):
                found.append((rel, number, token, literals[number - 1].strip()))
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
        print(f'{len(problems)} lines connect or call with strings; connect or call member functions or a '
              'function object')
        return 1
    print(f'no connection made or method called with strings ({sum(allowed_used.values())} D-Bus subscriptions '
          'by slot signature)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
