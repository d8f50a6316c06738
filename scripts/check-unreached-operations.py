#!/usr/bin/env python3
"""Fails on every operation of the programs that nothing in the programs reaches:
  - a hook no program code sets: a member of a function type (std::function, a function or
    member function pointer, or an alias of one) that program code never assigns, initialises
    (in a constructor's list or its declaration) or gives in a braced list of its struct; or a
    setter or installer of hooks that is never called: set...(callable), set... taking a struct
    of hooks, set...Provider/Applier/Listener/Hook/Notifier/Registrar/Factory/Installer, static
    setInstance and install...;
  - a signal no program code emits, forwards by a connection or hands to a call that runs it
    (a queued call, a menu entry);
  - a signal that program code emits and nothing in program code hears: no connection names it
    as its sender (to a slot, a function or another signal it forwards to), by its member pointer
    or by its SIGNAL() string;
  - a public member function, or a function a header declares at namespace level, that no
    program code calls or takes the address of.
Program code is the C++ of trevix/, platform/, flashwright/, burnlet/ and obsbridge/. Overrides,
constructors, destructors and operators are no findings: Qt and the language reach them.

What a use refers to is the compiler's answer: every translation unit of the programs is parsed
by libclang with the flags of the build's compile_commands.json, and each call, member access,
address taken and connection counts for the very declaration it resolves to (an overload, a
member of this class and not of another class of the same name). A declaration is reached only
when program code outside its own body refers to it; a use of an override reaches the functions
it overrides; the members of a class (not its static ones) count only when program code
constructs the class (a variable, a member or a temporary of it, new, make_unique/make_shared,
a braced list of it, a cast of bytes to it, a function template given it as argument) or derives
from it; overloads share their name, so one that program code reaches makes the name reached. Names a template calls or takes the address of through a type it is given
cannot be resolved before the template is instantiated: such a name reaches every declaration
of that name. The names a Q_PROPERTY reads, writes or resets with are reached by the property.
Uses are direct: what only unreached code calls counts as reached. Tests are not parsed: the note
"tests call it" says only that tests/ or bench/ spell the name.

A finding passes when the allow list names it. The list holds "Class::member: why" lines, or
a line ending in ":" that gives the reason for the indented names below it; "#" starts a
comment. An entry that names nothing found fails too, so the list says only what is true.
The list beside this script is read unless --allowed names another.

Usage: check-unreached-operations.py [<source root>] [--allowed <file>]
           [--compile-commands <compile_commands.json>] [--compile-flags '<flags>']
The compile database is <source root>/build/compile_commands.json unless one is named; a tree
without one (the check's fixture) has each of its program .cpp files parsed with the given flags.
"""
import json
import multiprocessing
import os
import re
import shlex
import shutil
import sys
import tempfile
from ctypes import POINTER, byref, c_uint

try:
    import clang.cindex as ci
except ImportError:
    # Debian's python3-clang installs the module for the system's Python only.
    sys.path.append('/usr/lib/python3/dist-packages')
    try:
        import clang.cindex as ci
    except ImportError:
        sys.exit('check-unreached-operations.py needs libclang\'s Python module (Debian: python3-clang-14)')

from sourcefiles import ALL_SOURCE_SUFFIXES, blanked_code, source_files

PROGRAM_FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge')
TEST_FOLDERS = ('tests', 'bench')
# The check's own fixture tree, whose program leaves things unreached on purpose.
SKIPPED = (os.path.join('tests', 'support', 'unreachedoperations'),)
HEADER_SUFFIXES = ('.h', '.hpp')
UNIT_SUFFIXES = ('.cpp', '.cc', '.cxx', '.c')
DEFAULT_ALLOWED = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'unreached-operations-allowed.txt')

HOOK_SUFFIXES = ('Provider', 'Applier', 'Listener', 'Hook', 'Hooks', 'Notifier', 'Registrar', 'Factory',
                 'Installer')
# Calls that run a member pointer they are handed: a signal given to them is emitted.
RUNS_MEMBER_POINTER = {'singleShot', 'invokeMethod', 'addAction', 'callOnTimeout'}
# What SIGNAL() makes of a signal's name: "2name(arguments)".
SIGNAL_STRING = re.compile(r'^"2\s*(\w+)\s*\(')
# Calls that construct the class their template argument names.
MAKES = {'make_unique', 'make_shared', 'create'}
# Qt's moc reads signals from this annotation; the compiler is told to keep it.
SIGNAL_ANNOTATION = '-DQT_ANNOTATE_ACCESS_SPECIFIER(a)=__attribute__((annotate(#a)))'
PROPERTY = re.compile(r'\bQ_PROPERTY\s*\(([^)]*)\)')
PROPERTY_ACCESSORS = re.compile(r'\b(?:READ|WRITE|RESET|MEMBER)\s+(\w+)')
ANONYMOUS = '(anonymous)'

K = ci.CursorKind
FUNCTIONS = {K.CXX_METHOD, K.FUNCTION_DECL, K.FUNCTION_TEMPLATE, K.CONSTRUCTOR, K.DESTRUCTOR,
             K.CONVERSION_FUNCTION}
CLASSES = {K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, K.UNION_DECL}
SCOPES = CLASSES | {K.NAMESPACE}
REFERENCES = {K.DECL_REF_EXPR, K.MEMBER_REF_EXPR, K.CALL_EXPR, K.OVERLOADED_DECL_REF}
T = ci.TypeKind

_lib = ci.conf.lib
_lib.clang_getOverriddenCursors.argtypes = [ci.Cursor, POINTER(POINTER(ci.Cursor)), POINTER(c_uint)]
_lib.clang_getOverriddenCursors.restype = None
_lib.clang_disposeOverriddenCursors.argtypes = [POINTER(ci.Cursor)]
_lib.clang_disposeOverriddenCursors.restype = None


def overridden(cursor):
    """The functions a method overrides, directly."""
    found = POINTER(ci.Cursor)()
    count = c_uint()
    _lib.clang_getOverriddenCursors(cursor, byref(found), byref(count))
    result = []
    for i in range(count.value):
        base = ci.Cursor.from_buffer_copy(found[i])
        base._tu = cursor._tu
        result.append(base)
    if count.value:
        _lib.clang_disposeOverriddenCursors(found)
    return result


# ----- the compile database -----

def compile_jobs(root, database, flags):
    """(source file, arguments) of every program translation unit."""
    if database is None:
        extra = shlex.split(flags or '')
        return [(os.path.join(root, path), ['-x', 'c++', '-std=c++17', '-fPIC', '-I' + os.path.join(root, 'trevix'),
                                            '-I' + os.path.join(root, 'platform')] + extra)
                for path in source_files(root, PROGRAM_FOLDERS, SKIPPED, suffixes=('.cpp',))]
    jobs = []
    for entry in json.load(open(database, encoding='utf-8')):
        path = os.path.realpath(os.path.join(entry['directory'], entry['file']))
        if not path.endswith(UNIT_SUFFIXES) or program_path(root, path) is None:
            continue
        words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        arguments, skip = [], False
        for word in words[1:]:
            if skip:
                skip = False
            elif word in ('-o', '-c', '-MF', '-MT', '-MQ'):
                skip = word != '-c'
            elif word.startswith(('-W', '-O', '-M', '-g')) or os.path.realpath(
                    os.path.join(entry['directory'], word)) == path:
                continue
            else:
                arguments.append(word)
        # Relative include folders are the compiler's working folder's.
        arguments = [re.sub(r'^(-I|-isystem)(?=[^/])', lambda m: m.group(1) + entry['directory'] + '/', a)
                     for a in arguments]
        jobs.append((path, arguments + (['-x', 'c'] if path.endswith('.c') else [])))
    return jobs


_program_paths = {}


def program_path(root, name):
    """The path relative to root of a file of program code, or None."""
    found = _program_paths.get(name, False)
    if found is not False:
        return found
    real = os.path.relpath(os.path.realpath(name), root)
    top = real.split(os.sep)[0]
    found = real if top in PROGRAM_FOLDERS and not any(real.startswith(s + os.sep) for s in SKIPPED) else None
    _program_paths[name] = found
    return found


# ----- precompiled Qt and standard headers, one set per group of equal flags -----

PRECOMPILED = ('memory', 'functional', 'vector', 'map', 'string', 'algorithm', 'optional')


def precompile_group(job):
    """Saves the Qt modules and standard headers a group's flags include as one precompiled
    header; None when the compiler refuses it."""
    folder, number, arguments = job
    modules = [a.rstrip('/').split('/')[-1] for a in arguments if re.search(r'/qt[56]/Qt\w+/?$', a)]
    header = os.path.join(folder, f'group{number}.h')
    with open(header, 'w', encoding='utf-8') as out:
        out.write(''.join(f'#include <{m}/{m}>\n' for m in modules if m != 'QtCore5Compat'))
        out.write(''.join(f'#include <{h}>\n' for h in PRECOMPILED))
    unit = ci.Index.create().parse(header, args=['-x', 'c++-header'] + arguments,
                                   options=ci.TranslationUnit.PARSE_INCOMPLETE)
    if any(d.severity >= ci.Diagnostic.Error for d in unit.diagnostics):
        return None
    target = os.path.join(folder, f'group{number}.pch')
    unit.save(target)
    return target


def group_key(arguments):
    """What a precompiled header depends on: every flag but the program's own include folders."""
    key, skip = [], False
    for word in arguments:
        if skip:
            skip = False
        elif word == '-I':
            skip = True
        elif not word.startswith('-I'):
            key.append(word)
    return tuple(key)


# ----- walking one translation unit -----

class Walk:
    """What one worker saw: the declarations of program headers and the uses of program code."""

    def __init__(self, root):
        self.root = root
        self.declarations = {}      # key -> (kind, full name, class key, static, path, line, name)
        self.uses = set()           # (key, 'ref' | 'call' | 'forward' | 'listen')
        self.dependent = set()      # names used where the compiler cannot tell what they are
        self.constructed = set()    # class keys
        self.hook_sets = set()      # keys of hook members
        self.properties = set()     # (class key, name)
        self.heard_names = set()    # signals a connection names by their SIGNAL() string
        self.errors = []
        self.walked_headers = set()
        self.properties_text = []
        self.lines = {}

    def result(self):
        result = (self.declarations, self.uses, self.dependent, self.constructed, self.hook_sets, self.properties,
                  self.errors, self.heard_names)
        self.declarations, self.uses, self.dependent, self.constructed = {}, set(), set(), set()
        self.hook_sets, self.properties, self.errors, self.heard_names = set(), set(), [], set()
        return result

    def key(self, cursor):
        """The identity of a declaration of program code: where its first declaration stands."""
        if cursor is None:
            return None
        return self.place(cursor.canonical)

    def place(self, cursor):
        location = cursor.location
        if location.file is None:
            return None
        path = program_path(self.root, location.file.name)
        if path is None:
            return None
        return (path, location.line, location.column)

    def class_key(self, cursor):
        """The identity of a class: where it is defined (its first declaration may be any of
        its forward declarations, which differ between translation units)."""
        if cursor is None:
            return None
        definition = cursor.get_definition()
        return self.place(definition) if definition is not None else self.key(cursor)

    def definition(self, record):
        definition = record.get_definition()
        return definition if definition is not None else record

    def unit(self, path, arguments, index, precompiled=None):
        unit = None
        if precompiled:
            # Qt's headers read first may change what a later header means (its keywords
            # "signals" and "emit" are macros): a unit that does not build so is read plainly.
            unit = index.parse(path, args=arguments + ['-include-pch', precompiled, SIGNAL_ANNOTATION, '-w'])
            if any(d.severity >= ci.Diagnostic.Error for d in unit.diagnostics):
                unit = None
        if unit is None:
            unit = index.parse(path, args=arguments + [SIGNAL_ANNOTATION, '-w'])
        fatal = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
        if fatal:
            self.errors.append(f'{path}: {fatal[0].spelling} ({len(fatal)} errors)')
        headers_here = set()
        for cursor in unit.cursor.get_children():
            location = cursor.location
            if location.file is None:
                continue
            name = location.file.name
            relative = program_path(self.root, name)
            if relative is None:
                continue
            if relative.endswith(HEADER_SUFFIXES):
                if relative in self.walked_headers and relative not in headers_here:
                    continue
                if relative not in headers_here:
                    headers_here.add(relative)
                    self.properties_text = self.property_lines(name)
            self.visit(cursor, None, relative)
        self.walked_headers |= headers_here

    def property_lines(self, name):
        try:
            text = blanked_code(open(name, encoding='utf-8', errors='replace').read())
        except OSError:
            return []
        found = []
        for match in PROPERTY.finditer(text):
            line = text.count('\n', 0, match.start()) + 1
            found += [(line, accessor) for accessor in PROPERTY_ACCESSORS.findall(match.group(1))]
        return found

    def visit(self, cursor, function, relative):
        kind = cursor.kind
        if kind in FUNCTIONS:
            if relative.endswith(HEADER_SUFFIXES):
                self.declare(cursor, relative)
            if cursor.is_definition():
                function = self.key(cursor)
            if kind == K.CONSTRUCTOR:
                self.constructor_list(cursor)
        elif kind in CLASSES and cursor.is_definition():
            self.class_definition(cursor, relative)
        elif kind == K.FIELD_DECL or (kind == K.VAR_DECL and cursor.semantic_parent.kind in CLASSES):
            if relative.endswith(HEADER_SUFFIXES):
                self.declare_member(cursor, relative)
            self.constructs(cursor.type)
        elif kind == K.VAR_DECL:
            self.constructs(cursor.type)
        elif kind in REFERENCES:
            self.reference(cursor, function)
        elif kind == K.CXX_NEW_EXPR:
            self.constructs(cursor.type.get_pointee())
        elif kind in (K.CSTYLE_CAST_EXPR, K.CXX_REINTERPRET_CAST_EXPR):
            # Bytes read as a struct (a header laid over a buffer) are one of it.
            pointee = cursor.type.get_canonical()
            if pointee.kind in (T.POINTER, T.LVALUEREFERENCE):
                self.constructs(pointee.get_pointee())
        elif kind == K.INIT_LIST_EXPR:
            self.braced_list(cursor)
        elif kind == K.BINARY_OPERATOR:
            self.assignment(cursor, builtin=True)
        if kind == K.CALL_EXPR and cursor.spelling == 'operator=':
            self.assignment(cursor, builtin=False)
        for child in cursor.get_children():
            self.visit(child, function, relative)

    # ----- declarations -----

    def full_name(self, cursor):
        parts = [cursor.spelling]
        parent = cursor.semantic_parent
        while parent is not None and parent.kind != K.TRANSLATION_UNIT:
            if parent.kind in SCOPES or parent.kind == K.ENUM_DECL:
                parts.append(parent.spelling or ANONYMOUS)
            parent = parent.semantic_parent
        return '::'.join(reversed(parts))

    def callable(self, kind):
        kind = kind.get_canonical()
        while kind.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
            kind = kind.get_pointee().get_canonical()
        if kind.kind in (T.POINTER, T.MEMBERPOINTER):
            return kind.get_pointee().get_canonical().kind in (T.FUNCTIONPROTO, T.FUNCTIONNOPROTO)
        spelling = kind.spelling
        if spelling.startswith('const '):
            spelling = spelling[6:]
        return spelling.startswith('std::function<') or kind.kind in (T.FUNCTIONPROTO, T.FUNCTIONNOPROTO)

    def hook_struct(self, kind):
        """Whether a type is a struct holding hooks."""
        kind = kind.get_canonical()
        while kind.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE, T.POINTER):
            kind = kind.get_pointee().get_canonical()
        if kind.kind != T.RECORD:
            return False
        record = self.definition(kind.get_declaration())
        return self.key(record) is not None and any(
            child.kind == K.FIELD_DECL and self.callable(child.type) for child in record.get_children())

    def written(self, cursor):
        """Whether a declaration is written where it stands, not made by a macro (Q_OBJECT)."""
        location = cursor.location
        name = location.file.name
        lines = self.lines.get(name)
        if lines is None:
            lines = self.lines[name] = open(name, encoding='utf-8', errors='replace').read().split('\n')
        text = lines[location.line - 1] if location.line <= len(lines) else ''
        return text[location.column - 1:].startswith(cursor.spelling)

    def declare(self, cursor, relative):
        name = cursor.spelling
        parent = cursor.semantic_parent
        if cursor.kind not in (K.CXX_METHOD, K.FUNCTION_DECL, K.FUNCTION_TEMPLATE) or name.startswith('operator') \
                or parent is None or cursor.lexical_parent.kind == K.FRIEND_DECL or not self.written(cursor):
            return
        key = self.key(cursor)
        if key is None or key in self.declarations:
            return
        member = parent.kind in CLASSES
        static = member and cursor.is_static_method()
        if member:
            if overridden(cursor):
                return
            signal = any(child.kind == K.ANNOTATE_ATTR and child.spelling == 'qt_signal'
                         for child in cursor.get_children())
            if signal:
                kind = 'signal'
            else:
                parameters = [a.type for a in cursor.get_arguments()] if cursor.kind == K.CXX_METHOD else \
                    [c.type for c in cursor.get_children() if c.kind == K.PARM_DECL]
                takes_hooks = any(self.callable(p) or self.hook_struct(p) for p in parameters)
                if re.match(r'(set|install)[A-Z]\w*$|install$', name) and (
                        takes_hooks or name.endswith(HOOK_SUFFIXES)
                        or (static and (name == 'setInstance' or name.startswith('install')))):
                    kind = 'hook setter'
                elif cursor.access_specifier == ci.AccessSpecifier.PUBLIC:
                    kind = 'operation'
                else:
                    return
        elif parent.kind in (K.NAMESPACE, K.TRANSLATION_UNIT):
            kind = 'function'
        else:
            return
        self.declarations[key] = (kind, self.full_name(cursor), self.class_key(parent) if member else None,
                                  static, relative, cursor.location.line, name)

    def declare_member(self, cursor, relative):
        if not self.callable(cursor.type) or not self.written(cursor):
            return
        key = self.key(cursor)
        if key is None or key in self.declarations:
            return
        self.declarations[key] = ('hook member', self.full_name(cursor), self.class_key(cursor.semantic_parent),
                                  cursor.kind == K.VAR_DECL, relative, cursor.location.line, cursor.spelling)
        # A default value given where it is declared sets it.
        value = [c for c in cursor.get_children() if c.kind.is_expression()]
        if value and self.gives(value[-1]):
            self.hook_sets.add(key)

    def class_definition(self, cursor, relative):
        key = self.class_key(cursor)
        for child in cursor.get_children():
            if child.kind == K.CXX_BASE_SPECIFIER:
                base = child.referenced
                if base is not None and base.kind == K.TYPEDEF_DECL:
                    base = base.underlying_typedef_type.get_declaration()
                base_key = self.class_key(base)
                if base_key is not None:
                    self.constructed.add(base_key)
        if relative.endswith(HEADER_SUFFIXES) and key is not None:
            start, end = cursor.extent.start.line, cursor.extent.end.line
            for line, accessor in self.properties_text:
                if start <= line <= end:
                    self.properties.add((key, accessor))

    # ----- uses -----

    def constructs(self, kind):
        kind = kind.get_canonical()
        while kind.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY):
            kind = kind.element_type.get_canonical()
        if kind.kind == T.RECORD:
            key = self.class_key(kind.get_declaration())
            if key is not None:
                self.constructed.add(key)

    def use(self, target, how, function):
        key = self.key(target)
        if key is None or key == function:
            return
        self.uses.add((key, how))
        if target.kind == K.CXX_METHOD and target.is_virtual_method():
            todo = overridden(target)
            while todo:
                base = todo.pop()
                base_key = self.class_key(base)
                if base_key is not None:
                    self.uses.add((base_key, how))
                todo += overridden(base)

    def reference(self, cursor, function):
        kind = cursor.kind
        if kind == K.OVERLOADED_DECL_REF:
            count = _lib.clang_getNumOverloadedDecls(cursor)
            for i in range(count):
                self.use(_lib.clang_getOverloadedDecl(cursor, i), 'ref', function)
            if not count:
                self.dependent.add(cursor.spelling)
            return
        if kind == K.DECL_REF_EXPR:
            # A function template's explicit arguments (shared_instance<T>, make_unique<T>):
            # what its instantiation builds, which the scan does not see, is taken as built.
            for child in cursor.get_children():
                if child.kind == K.TYPE_REF:
                    self.constructs(child.type)
        target = cursor.referenced
        if target is None or target.kind.is_invalid():
            if kind == K.CALL_EXPR and not cursor.spelling:
                # A connection inside a template, to a receiver of the template's type: the
                # compiler resolves it only when the template is instantiated, but its sender's
                # signal is named already. The call has no name; its first child names what
                # it calls, the others are its arguments.
                children = list(cursor.get_children())
                callee = children[0].referenced if children else None
                if callee is not None and callee.spelling == 'connect':
                    self.runs_or_connects(children[1:], function, connection=True)
            if kind in (K.MEMBER_REF_EXPR, K.CALL_EXPR) and cursor.spelling:
                self.dependent.add(cursor.spelling)
            elif kind == K.DECL_REF_EXPR:
                # A member named through a template's type (&Receiver::slot) has no spelling of
                # its own: its name is the reference's last word.
                words = [t.spelling for t in cursor.get_tokens() if t.kind == ci.TokenKind.IDENTIFIER]
                if words:
                    self.dependent.add(words[-1])
            return
        if kind != K.CALL_EXPR:
            self.use(target, 'ref', function)
            return
        if target.kind == K.CONSTRUCTOR:
            self.constructed.add(self.class_key(target.semantic_parent))
            return
        self.use(target, 'call', function)
        name = target.spelling
        if name in MAKES:
            self.constructs(self.made_type(cursor.type))
        # A connection forwards what it connects to and hears its sender's signal; a
        # disconnect does neither.
        if name == 'connect' or name in RUNS_MEMBER_POINTER:
            self.runs_or_connects(list(cursor.get_arguments()), function, connection=name == 'connect')

    def runs_or_connects(self, arguments, function, connection):
        """The member functions a connection or a call that runs what it is handed forwards to,
        and the signal a connection hears."""
        for number, argument in enumerate(arguments):
            if connection and number == 1:
                self.heard(argument, function)    # the sender's signal: connecting to it emits nothing
                continue
            for inner in argument.walk_preorder():
                if inner.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
                    referenced = inner.referenced
                    if referenced is not None and referenced.kind == K.CXX_METHOD:
                        self.use(referenced, 'forward', function)

    def heard(self, argument, function):
        """The signal a connection hears: a member pointer, or the name in a SIGNAL() string."""
        for inner in argument.walk_preorder():
            if inner.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
                referenced = inner.referenced
                if referenced is not None and referenced.kind == K.CXX_METHOD:
                    self.use(referenced, 'listen', function)
            elif inner.kind == K.STRING_LITERAL:
                match = SIGNAL_STRING.match(inner.spelling)
                if match:
                    self.heard_names.add(match.group(1))

    def made_type(self, kind):
        """The class a smart pointer that make_unique, make_shared or create returns points at."""
        kind = kind.get_canonical()
        if kind.get_num_template_arguments() > 0:
            return kind.get_template_argument_type(0)
        return kind

    def field_of(self, expression):
        """The hook member an expression names, or None."""
        while expression is not None and expression.kind == K.UNEXPOSED_EXPR:
            children = list(expression.get_children())
            expression = children[0] if children else None
        if expression is None or expression.kind not in (K.MEMBER_REF_EXPR, K.DECL_REF_EXPR):
            return None
        target = expression.referenced
        if target is None or target.kind not in (K.FIELD_DECL, K.VAR_DECL):
            return None
        return self.key(target)

    def assignment(self, cursor, builtin):
        children = list(cursor.get_children())
        if not children:
            return
        key = self.field_of(children[0])
        if key is None:
            return
        if builtin:
            end = children[0].extent.end.offset
            following = [t.spelling for t in cursor.get_tokens() if t.extent.start.offset >= end][:1]
            if following != ['=']:
                return
        self.hook_sets.add(key)

    def constructor_list(self, cursor):
        for child in cursor.get_children():
            if child.kind == K.MEMBER_REF and child.referenced is not None:
                key = self.key(child.referenced)
                if key is not None:
                    self.hook_sets.add(key)

    def gives(self, element):
        """Whether an element of a braced list gives a value (not {} or nullptr)."""
        words = [t.spelling for t in element.get_tokens()]
        return words not in ([], ['{', '}'], ['nullptr'], ['{', 'nullptr', '}'], ['(', ')'])

    def braced_list(self, cursor):
        kind = cursor.type.get_canonical()
        if kind.kind != T.RECORD:
            return
        record = self.definition(kind.get_declaration())
        record_key = self.class_key(record)
        if record_key is None:
            return
        self.constructed.add(record_key)
        fields = [c for c in record.get_children() if c.kind == K.FIELD_DECL]
        for position, element in enumerate(cursor.get_children()):
            words = [t.spelling for t in element.get_tokens()][:3]
            if words[:1] == ['.'] and len(words) > 1:
                field = next((f for f in fields if f.spelling == words[1]), None)
            else:
                field = fields[position] if position < len(fields) else None
            if field is not None and self.callable(field.type) and self.gives(element):
                key = self.key(field)
                if key is not None:
                    self.hook_sets.add(key)


_walk = None
_index = None
_precompiled = {}


def start_worker(root, precompiled):
    global _walk, _index, _precompiled
    sys.setrecursionlimit(20000)
    _walk, _index, _precompiled = Walk(root), ci.Index.create(), precompiled


def walk_unit(job):
    path, arguments = job
    _walk.unit(path, arguments, _index, _precompiled.get(group_key(arguments)))
    return _walk.result()


def workers():
    return max(1, int(os.environ.get('TREVIX_SCAN_JOBS') or os.environ.get('TREVIX_JOBS') or os.cpu_count() or 1))


def scan(root, database, flags):
    jobs = compile_jobs(root, database, flags)
    # The largest first, so that no worker starts a long one last.
    jobs.sort(key=lambda job: -os.path.getsize(job[0]))
    folder = tempfile.mkdtemp(prefix='unreached-')
    try:
        groups = {}
        for _, arguments in jobs:
            groups.setdefault(group_key(arguments), arguments)
        context = multiprocessing.get_context('fork')
        count = min(workers(), len(jobs)) or 1
        precompiled = {}
        if database is not None and len(jobs) > 4 * len(groups):
            with context.Pool(min(count, len(groups))) as pool:
                headers = pool.map(precompile_group, [(folder, n, [a for a in arguments if not a.startswith('-I')])
                                                      for n, arguments in enumerate(groups.values())])
            precompiled = {key: header for key, header in zip(groups, headers) if header}
        with context.Pool(count, initializer=start_worker, initargs=(root, precompiled)) as pool:
            parts = list(pool.imap_unordered(walk_unit, jobs))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    declarations, uses, dependent, constructed, hook_sets, properties, errors = {}, set(), set(), set(), set(), set(), []
    heard_names = set()
    for part in parts:
        for key, value in part[0].items():
            declarations.setdefault(key, value)
        uses |= part[1]
        dependent |= part[2]
        constructed |= part[3]
        hook_sets |= part[4]
        properties |= part[5]
        errors += part[6]
        heard_names |= part[7]
    if errors:
        sys.exit('the compiler could not read these translation units (is the tree built?):\n    '
                 + '\n    '.join(sorted(errors)))

    def reached(key, declaration):
        kind, _, cls, static, _, _, name = declaration
        if cls is not None and not static and cls not in constructed:
            return False
        if kind == 'hook member':
            return key in hook_sets
        hows = ('call', 'forward') if kind == 'signal' else ('ref', 'call', 'forward')
        return any((key, how) in uses for how in hows) or name in dependent or (cls, name) in properties

    def heard(key, declaration):
        name = declaration[6]
        return (key, 'listen') in uses or name in dependent or name in heard_names

    # Overloads share their name in the list: one that program code reaches makes the name
    # reached, and one it hears makes the name heard.
    by_name = {}
    for key, declaration in sorted(declarations.items()):
        by_name.setdefault(declaration[1], []).append((reached(key, declaration), key, declaration))
    findings = {}
    for name, overloads in by_name.items():
        emitted = [declaration for is_reached, _, declaration in overloads if is_reached]
        if not emitted:
            findings[name] = overloads[0][2]
        elif emitted[0][0] == 'signal' and not any(heard(key, declaration) for _, key, declaration in overloads):
            findings[name] = ('unheard signal',) + emitted[0][1:]
    return findings


# ----- what tests spell -----

def spelled_by_tests(root, names):
    """The names that tests/ and bench/ spell in their code."""
    wanted, found = set(names), set()
    word = re.compile(r'[A-Za-z_]\w*')
    for path in source_files(root, TEST_FOLDERS, SKIPPED, suffixes=ALL_SOURCE_SUFFIXES):
        try:
            text = blanked_code(open(os.path.join(root, path), encoding='utf-8', errors='replace').read())
        except OSError:
            continue
        found |= wanted.intersection(word.findall(text))
    return found


# ----- the allow list and the report -----

def read_allowed(path):
    """name -> (reason, line) of the allow list, and the lines that give no reason."""
    allowed, unexplained, reason = {}, [], None
    if not os.path.isfile(path):
        return allowed, unexplained
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        text = raw.split('#', 1)[0].rstrip()
        if not text.strip():
            continue
        if text[0].isspace():
            if reason is None:
                unexplained.append(f'    {text.strip()} (line {number})')
            else:
                allowed[text.strip()] = (reason, number)
        elif text.endswith(':'):
            reason = text[:-1].strip()
        else:
            name, _, why = text.partition(': ')
            reason = None
            if why.strip():
                allowed[name.strip()] = (why.strip(), number)
            else:
                unexplained.append(f'    {name.strip()} (line {number})')
    return allowed, unexplained


TITLES = (('hook', 'hooks no program code sets'), ('signal', 'signals no program code emits'),
          ('unheard', 'signals program code emits and nothing in it hears'),
          ('operation', 'public operations no program code calls'))
BY_TESTS = {'hook member': 'tests set it', 'hook setter': 'tests set it', 'signal': 'tests emit it',
            'unheard signal': 'tests hear it', 'operation': 'tests call it', 'function': 'tests call it'}


def group_of(kind):
    return 'hook' if kind.startswith('hook') else 'signal' if kind == 'signal' else \
        'unheard' if kind == 'unheard signal' else 'operation'


def option(args, name):
    if name not in args:
        return None
    at = args.index(name)
    value = args[at + 1]
    del args[at:at + 2]
    return value


def main(argv):
    args = argv[1:]
    allowed_path = option(args, '--allowed') or DEFAULT_ALLOWED
    database = option(args, '--compile-commands')
    flags = option(args, '--compile-flags')
    root = os.path.realpath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    if database is None and os.path.isfile(os.path.join(root, 'build', 'compile_commands.json')):
        database = os.path.join(root, 'build', 'compile_commands.json')
    findings = scan(root, database, flags)
    by_tests = spelled_by_tests(root, {declaration[6] for declaration in findings.values()})
    allowed, without_reason = read_allowed(allowed_path)
    unexplained = {}
    for key, declaration in sorted(findings.items(), key=lambda item: (item[1][4], item[1][5], item[0])):
        kind, _, _, _, path, line, name = declaration
        if key not in allowed:
            note = BY_TESTS[kind] if name in by_tests else 'nothing does'
            unexplained.setdefault(group_of(kind), []).append(f'    {key} ({path}:{line}; {note})')
    stale = [f'    {name} (line {number})' for name, (_, number) in sorted(allowed.items(), key=lambda a: a[1][1])
             if name not in findings]
    for group, title in TITLES:
        if group in unexplained:
            print(f'{title}:')
            print('\n'.join(unexplained[group]))
    if stale:
        print(f'listed in {os.path.basename(allowed_path)}, but program code reaches it or it is gone:')
        print('\n'.join(stale))
    if without_reason:
        print(f'listed in {os.path.basename(allowed_path)} without a reason:')
        print('\n'.join(without_reason))
    count = sum(len(lines) for lines in unexplained.values())
    if count or stale or without_reason:
        print(f'{count} unreached and not listed, {len(stale)} listed but not found, {len(without_reason)} listed '
              'without a reason; call what the programs need where they need it, remove what is dead, or list it '
              'with the reason')
        return 1
    print(f'every hook, signal and public operation is reached by the programs, every signal they emit is heard, '
          f'or it is listed with its reason '
          f'({len(findings)} listed)')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
