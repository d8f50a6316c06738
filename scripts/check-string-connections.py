#!/usr/bin/env python3
"""Fails on any signal connection made with strings, and on any call or connection of a
method named by a string or found by its name at run time, so that a renamed signal, slot or
method fails to compile instead of silently connecting or calling nothing.

Looks at the C++ sources (.cpp, .h, .hpp, .c, .inc) of the program folders below the given
root for the macros SIGNAL( and SLOT( and for string literals written the way those macros
expand ("2sigName(", "1onName("). In the program folders but the tests' it also refuses:
QMetaObject::invokeMethod, QTimer::singleShot and QObject::connect (its three- and
four-argument forms) whose method is not typed, that is no lambda, no pointer to a member or
a function (maybe through qOverload or a static_cast) and no function object the file or a
header it includes declares (a variable assigned a lambda, a std::function, a parameter of a
template's type), so a literal, a name variable or parameter, a name converted from a string
and a name made by a stringizing macro are all refused; a method looked up by its name or
index (indexOfMethod, indexOfSlot, indexOfSignal, QMetaObject::connect), a meta-method run
(method(i).invoke, a QMetaMethod variable's invoke) and QMetaObject::connectSlotsByName.
Comments are not looked at. Prints every place found and how many there are.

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
# The check's own fixture tree, which holds string connections on purpose, and the reach scan's,
# which shows that a SIGNAL() string hears its signal.
SKIPPED = (os.path.join('tests', 'support', 'stringconnections'), os.path.join('tests', 'support', 'unreachedoperations'))

MACRO = re.compile(r'\b(SIGNAL|SLOT)\s*\(')
EXPANDED = re.compile(r'"[12][A-Za-z_]\w*\s*\(')

# The folders whose calls by name are refused.
STRING_CALL_FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge')
# The calls that take the method to run: invokeMethod's second argument, singleShot's last,
# and the signal (second argument) of QObject's connect in its three- and four-argument forms.
INVOKE = re.compile(r'\binvokeMethod\s*\(')
# What may stand before invokeMethod when it is QMetaObject's: its class, or nothing of a call
# (another object's invokeMethod after "." or "->", and a declaration after its type, are not).
QMETAOBJECT_BEFORE = re.compile(r'QMetaObject\s*::\s*$')
OTHER_BEFORE = re.compile(r'(?:\.|->|::|(?<!\breturn)(?<=[\w>*&]))\s*$')
SINGLE_SHOT = re.compile(r'\bsingleShot\s*\(')
CONNECT = re.compile(r'(?<![\w:])(?:QObject\s*::\s*)?connect\s*\(')
# Ways to reach a method by a name or a number found at run time, refused wherever they stand:
# looking a method up by its signature, a meta-object's index connection, and connecting every
# slot named after an object ("on_<object>_<signal>").
LOOKUP = re.compile(r'\b(indexOfMethod|indexOfSlot|indexOfSignal|connectSlotsByName)\s*\('
                    r'|\bQMetaObject\s*::\s*(connect)\s*\(')
# A meta-method run: a method taken from a meta-object (method(i).invoke), or a variable the
# file declares as a QMetaMethod.
METHOD_INVOKE = re.compile(r'\bmethod\s*\([^()]*\)\s*\.\s*(invoke|invokeOnGadget)\s*\(')
META_METHOD_VARIABLE = re.compile(r'\bQMetaMethod\s*&?\s*(\w+)\s*[=;({,)]')

# The forms a typed method takes: a lambda; a pointer to a member or a function, maybe through
# qOverload, QOverload<...>::of or a static_cast; or a function object the file declares, as it
# stands, moved or forwarded.
LAMBDA = re.compile(r'\[')
FUNCTION_POINTER = re.compile(r'&\s*[A-Za-z_][\w:]*(?:<[^;]*>)?(?:::~?\w+)*$', re.S)
OVERLOAD = re.compile(r'(?:q[Oo]verload\s*<.*>\s*\(|QOverload\s*<.*>\s*::\s*of\s*\(|static_cast\s*<.*>\s*\()\s*&', re.S)
FUNCTION_OBJECT = re.compile(r'(?:std\s*::\s*(?:move|forward\s*<[^>]*>)\s*\(\s*)?(?:this\s*->\s*)?([A-Za-z_]\w*)\s*\)?$')


def callable_names(code):
    """The names the code declares as a function object or a pointer to a function: variables
    assigned a lambda or a function's address, std::function variables, parameters and
    members, and parameters of a template's type parameter."""
    names = set(re.findall(r'\b(\w+)\s*=\s*(?:\[|&\s*[A-Za-z_][\w:]*\s*[;,)])', code))
    names |= set(re.findall(r'\bstd\s*::\s*function\s*<[^;{}]*?>\s*(?:const\s*)?&{0,2}\s*(\w+)', code))
    for parameters in re.findall(r'\btemplate\s*<([^<>]*)>', code):
        for type_name in re.findall(r'\b(?:typename|class)\s*(?:\.\.\.\s*)?(\w+)', parameters):
            names |= set(re.findall(r'\b%s\s*(?:const\s*)?&{0,2}\s*(?:\.\.\.\s*)?(\w+)' % re.escape(type_name), code))
    return names


def typed(argument, callables):
    """Whether a call's method argument names the method in a way the compiler checks."""
    text = argument.strip()
    if LAMBDA.match(text) or FUNCTION_POINTER.match(text) or OVERLOAD.match(text):
        return True
    named = FUNCTION_OBJECT.match(text)
    return bool(named and named.group(1) in callables)


def call_arguments(code, at):
    """The arguments of the call whose '(' ends before at, split at its own commas (code
    with its literals emptied), or None when the call does not end."""
    depth, start, found = 0, at, []
    for i in range(at, len(code)):
        c = code[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                found.append(code[start:i])
                return found
            depth -= 1
        elif c == ',' and depth == 0:
            found.append(code[start:i])
            start = i + 1
    return None


def string_calls(code_text, callables=frozenset()):
    """(line, call) of every method called or connected by a name in code whose literals are
    emptied (""): invokeMethod, singleShot and connect with a method that is no lambda, no
    function pointer and no function object the code (or what it includes, in callables)
    declares, a lookup of a method by name or index, and a meta-method run."""
    found = []
    callables = set(callables) | callable_names(code_text)
    line_of = lambda position: code_text.count('\n', 0, position) + 1

    def method_argument(pattern, pick, name):
        for match in pattern.finditer(code_text):
            before = code_text[max(0, match.start() - 80):match.start()]
            if pattern is INVOKE and not QMETAOBJECT_BEFORE.search(before) and OTHER_BEFORE.search(before):
                continue
            arguments = call_arguments(code_text, match.end())
            argument = pick(arguments) if arguments else None
            if argument is not None and not typed(argument, callables):
                found.append((line_of(match.start()), name))

    method_argument(INVOKE, lambda a: a[1] if len(a) >= 2 else None, 'invokeMethod')
    method_argument(SINGLE_SHOT, lambda a: a[-1] if len(a) >= 3 else None, 'singleShot')
    # D-Bus subscriptions (five arguments and more) are counted by their SLOT( apart.
    method_argument(CONNECT, lambda a: a[1] if len(a) in (3, 4) else None, 'connect')
    for match in LOOKUP.finditer(code_text):
        found.append((line_of(match.start()), match.group(1) or match.group(2)))
    for match in METHOD_INVOKE.finditer(code_text):
        found.append((line_of(match.start()), match.group(1)))
    for variable in set(META_METHOD_VARIABLE.findall(code_text)):
        for match in re.finditer(r'\b%s\s*(?:\.|->)\s*(invoke|invokeOnGadget)\s*\(' % re.escape(variable), code_text):
            found.append((line_of(match.start()), match.group(1)))
    return sorted(set(found))


def included_headers(root, rel, text, headers):
    """The sources of the tree that a file includes by a quoted name, found as the file's
    neighbour or as any tree file whose path ends with the name."""
    found = []
    folder = os.path.dirname(rel)
    for name in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
        beside = os.path.normpath(os.path.join(folder, name)).replace(os.sep, '/')
        if beside in headers:
            found.append(beside)
        else:
            found.extend(path for path in headers.get('/' + name, ()))
    return found


DBUS_SUBSCRIPTIONS = {
    'platform/os/sessioneventmonitor.cpp': 4,
    'trevix/canvas/screenlockstate.cpp': 1,
    # Probes that wait until the test's own connection heard a signal another program sent.
    'tests/trevix/canvas/screenlock_test.cpp': 1,
    'tests/trevix/mainwindow/models/builtinactionsbymodel_test.cpp': 1,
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
    files = list(source_files(root, FOLDERS, SKIPPED, suffixes=ALL_SOURCE_SUFFIXES))
    texts = {}
    for rel_path in files:
        rel = rel_path.replace(os.sep, '/')
        texts[rel] = open(os.path.join(root, rel_path), encoding='utf-8', errors='replace').read()
    # Every file by its path, and by each tail of its path an include may name.
    headers = dict.fromkeys(texts)
    for rel in texts:
        parts = rel.split('/')
        for n in range(1, len(parts)):
            headers.setdefault('/' + '/'.join(parts[n:]), []).append(rel)
    for rel, text in texts.items():
        code = code_lines(text, keep_literals=False)
        literals = code_lines(text, keep_literals=True)
        for number, (bare, line) in enumerate(zip(code, literals), 1):
            for token in [m.group(1) for m in MACRO.finditer(bare)] + EXPANDED.findall(line):
                found.append((rel, number, token, line.strip()))
        if rel.split('/')[0] in STRING_CALL_FOLDERS:
            callables = set()
            for header in included_headers(root, rel, text, headers):
                callables |= callable_names('\n'.join(code_lines(texts[header], keep_literals=False)))
            for number, token in string_calls('\n'.join(code), callables):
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
        print(f'{len(problems)} lines connect or call with strings or by a name found at run time; connect or '
              'call member functions or a function object')
        return 1
    print(f'no connection made or method called with strings or by a name found at run time '
          f'({sum(allowed_used.values())} D-Bus subscriptions by slot signature)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
