#!/usr/bin/env python3
"""Fails on every operation of the programs that nothing in the programs reaches:
  - a hook no program code sets: a member of a function type (std::function, or a type named
    for one or for a function pointer) that is never assigned, initialised in a constructor's
    list or given in a braced list of its struct; or a setter or installer of hooks that is
    never called: set...(callable), set... taking a struct of hooks,
    set...Provider/Applier/Listener/Hook/Notifier/Registrar/Factory/Installer, static
    setInstance and install...;
  - a signal no program code emits, forwards by a connection or hands to a call that runs it
    (a queued call, a menu entry);
  - a public member function, or a function a header declares at namespace level, that no
    program code calls or takes the address of.
Program code is the C++ of trevix/, platform/, flashwright/, burnlet/ and obsbridge/; tests/
and bench/ only tell the findings that tests reach ("tests set it", "tests emit it", "tests
call it") from those nothing reaches. Overrides, constructors, destructors and operators are
no findings: Qt and the language reach them.

Comments and literals are left out. Names are matched as far as the words show, without the
compiler's types: a use qualified by a class (C::name) reaches that class and the classes
deriving from it, and one qualified by a namespace around a function (ns::name) that
function, even where a class of the namespace's name exists; a bare use inside a class's member
functions (their constructor's lists and default arguments too) reaches that class, its bases
and the classes around it; a use through an object (x.name, x->name, C::instance().name)
reaches the classes the object's declaration in that file, or in the header of the class
whose code it is, names, and every class declaring the name when no declaration shows one.
So what it finds is seldom reached after all; a name shared by many classes may hide one. Uses
are direct: what only unreached code calls counts as reached.

A finding passes when the allow list names it. The list holds "Class::member: why" lines, or
a line ending in ":" that gives the reason for the indented names below it; "#" starts a
comment. An entry that names nothing found fails too, so the list says only what is true.
The list beside this script is read unless --allowed names another.

Usage: check-unreached-operations.py [<source root>] [--allowed <file>]
"""
import multiprocessing
import os
import re
import sys

from sourcefiles import ALL_SOURCE_SUFFIXES, blanked_code, source_files

PROGRAM_FOLDERS = ('trevix', 'platform', 'flashwright', 'burnlet', 'obsbridge')
TEST_FOLDERS = ('tests', 'bench')
# The check's own fixture tree, whose program leaves things unreached on purpose.
SKIPPED = (os.path.join('tests', 'support', 'unreachedoperations'),)
HEADER_SUFFIXES = ('.h', '.hpp')
DEFAULT_ALLOWED = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'unreached-operations-allowed.txt')
WORKERS = 6

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|==|!=|<=|>=|&&|\|\||[-+*/%|&^]=|<<=|>>=|\S")
IDENTIFIER = re.compile(r'[A-Za-z_]\w*$')
MACRO_NAME = re.compile(r'[A-Z][A-Z0-9_]+$')

KEYWORDS = set('''alignas alignof and asm auto bool break case catch char class const constexpr consteval
const_cast continue decltype default delete do double dynamic_cast else enum explicit extern false
float for friend goto if inline int long mutable namespace new noexcept not nullptr operator or private
protected public register reinterpret_cast return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while override final emit Q_EMIT signals slots Q_SIGNALS Q_SLOTS
co_await co_return co_yield'''.split())
# Words after which a name is used, not declared.
BEFORE_USE = {'return', 'emit', 'Q_EMIT', 'else', 'new', 'delete', 'throw', 'case', 'co_await',
              'co_return', 'co_yield', 'goto', 'sizeof', 'typeid', 'not', 'and', 'or', 'do'}
SPECIFIERS = {'static', 'inline', 'mutable', 'const', 'constexpr', 'thread_local', 'volatile', 'extern',
              'typename'}
HOOK_SUFFIXES = ('Provider', 'Applier', 'Listener', 'Hook', 'Hooks', 'Notifier', 'Registrar', 'Factory',
                 'Installer')
# Calls that run a member pointer they are handed: a signal given to them is emitted.
RUNS_MEMBER_POINTER = {'singleShot', 'invokeMethod', 'addAction', 'callOnTimeout'}
CONNECTS = {'connect', 'disconnect'}
POINTER_WRAPPERS = {'QPointer', 'QScopedPointer', 'QSharedPointer', 'QWeakPointer', 'unique_ptr', 'shared_ptr',
                    'weak_ptr'}
ANONYMOUS = '(anonymous)'

# Declarations of variables, parameters and members: "Type *name", "Type &name", "Type name",
# "Wrapper<Type> name"; and "auto name = new Type", "= Type::instance()", "= x_cast<Type *>".
TYPED_NAME = re.compile(r'(?<![\w.>:])((?:\w+\s*::\s*)*\w+)\b\s*(?:<\s*((?:\w+\s*::\s*)*\w+)\s*\*?\s*>\s*)?'
                        r'[*&\s]*?\b(\w+)\s*(?=[=;,)\[{(:])')
AUTO_NAME = re.compile(r'\bauto\s*[*&]*\s*(\w+)\s*=\s*(?:new\s+((?:\w+\s*::\s*)*\w+)|((?:\w+\s*::\s*)*\w+)\s*::\s*'
                       r'instance\s*\(\s*\)\s*[;,)]|\w+_cast\s*<\s*((?:\w+\s*::\s*)*\w+))?')
UNKNOWN = '?'


# ----- reading a file -----

def tokens_of(text):
    """(token, line) of C++ source whose comments and literals are blanked; preprocessor lines
    (with their continuations) come apart, as (token, line) lists of their own."""
    tokens, directives = [], []
    directive = None
    for number, line in enumerate(text.split('\n'), 1):
        if directive is None and line.lstrip().startswith('#'):
            directive = []
        found = [(token, number) for token in TOKEN.findall(line)]
        if directive is None:
            tokens.extend(found)
            continue
        directive.extend(found)
        if not line.endswith('\\'):
            directives.append(directive)
            directive = None
    return tokens, directives


def typed_names(code):
    """name -> set of the last words of the types a file declares it with (UNKNOWN for auto and
    for types the words do not show)."""
    found = {}
    for match in TYPED_NAME.finditer(code):
        kind, inner, name = match.group(1), match.group(2), match.group(3)
        kind = re.sub(r'\s', '', kind).split('::')[-1]
        if kind in KEYWORDS or name in KEYWORDS:
            continue
        if inner is not None:
            kind = re.sub(r'\s', '', inner).split('::')[-1] if kind in POINTER_WRAPPERS else UNKNOWN
        found.setdefault(name, set()).add(kind)
    for match in AUTO_NAME.finditer(code):
        kind = next((g for g in match.groups()[1:] if g), None)
        found.setdefault(match.group(1), set()).add(re.sub(r'\s', '', kind).split('::')[-1] if kind else UNKNOWN)
    return found


def matching(words, start):
    """Index of the parenthesis closing the one at start."""
    depth = 0
    for i in range(start, len(words)):
        if words[i] == '(':
            depth += 1
        elif words[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return len(words) - 1


def first_call_paren(words):
    """Index of a statement's first '(' outside template brackets, or -1."""
    angle = 0
    for i, word in enumerate(words):
        if word == '<' and i > 0 and IDENTIFIER.match(words[i - 1]) and words[i - 1] != 'operator':
            angle += 1
        elif word == '>' and angle:
            angle -= 1
        elif word == '(' and not angle:
            return i
    return -1


def parameter_types(words):
    """The words of each parameter's type, its name and default left out."""
    groups, group, depth = [], [], 0
    for word in words + [',']:
        if word in '(<[{':
            depth += 1
        elif word in ')>]}':
            depth -= 1
        if word == ',' and depth == 0:
            if '=' in group:
                group = group[:group.index('=')]
            if len(group) > 1 and IDENTIFIER.match(group[-1]) and group[-1] not in KEYWORDS:
                group = group[:-1]
            if group:
                groups.append(group)
            group = []
        else:
            group.append(word)
    return groups


def type_name(words):
    """A type written as words, qualified (A::B), its specifiers, * and & left out; None when it
    is a template or a function type."""
    words = [w for w in words if w not in SPECIFIERS and w not in ('&', '&&', '*')]
    if words[:1] == ['::']:
        words = words[1:]
    if not words or any(w != '::' for w in words[1::2]) or not all(IDENTIFIER.match(w) for w in words[::2]):
        return None
    return ''.join(words)


def qualified_before(tokens, end):
    """The qualified name (A::B) whose last word is tokens[end]."""
    start = end
    while start >= 2 and tokens[start - 1][0] == '::' and IDENTIFIER.match(tokens[start - 2][0]):
        start -= 2
    return ''.join(t for t, _ in tokens[start:end + 1])


class Frame:
    __slots__ = ('kind', 'name', 'access', 'owner', 'scope', 'parens', 'statement', 'init_brace', 'returns',
                 'array_of')

    def __init__(self, kind, name=None, access=None, owner=None, scope='', parens=0, init_brace=False,
                 returns=None, array_of=None):
        self.kind = kind            # 'namespace', 'class', 'enum' or 'code'
        self.name = name
        self.access = access
        self.owner = owner          # code: the class whose member function it is
        self.scope = scope          # the enclosing namespaces and classes, joined by ::
        self.parens = parens
        self.statement = []
        self.init_brace = init_brace
        self.returns = returns      # code: the type its function returns
        self.array_of = array_of    # a braced list of an array: the type of its elements


class FileWalk:
    """One file's declarations (declare) or uses of the given names."""

    def __init__(self, path, program, declare, names, structs=frozenset(), takers=frozenset()):
        self.path, self.program, self.declare, self.names = path, program, declare, names
        self.structs, self.takers = structs, takers
        self.classes = {}           # name -> (bases, enclosing class)
        self.members = []           # (class, scope, access, name, type words, line)
        self.functions = []         # (class or None, scope, access, name, line, before, parameters, after)
        self.aliases = []           # words of using and typedef statements
        self.uses = []              # (name, kind, qualifier, receiver, owner, runs, line)
        self.braced = []            # (how the struct is known, element flags, line)

    def run(self, text):
        code = blanked_code(text)
        tokens, directives = tokens_of(code)
        if not self.declare:
            for directive in directives:
                for i, (token, line) in enumerate(directive):
                    if i > 1 and token in self.names:
                        self.uses.append((token, 'ref', None, UNKNOWN, None, False, line))
        self.walk(tokens)
        # The declared types of the receivers used here, and of everything a header declares
        # (the members that code of its classes uses).
        self.types = None
        if not self.declare:
            receivers = {use[3] for use in self.uses if use[3] not in (None, UNKNOWN)}
            if receivers or self.path.endswith(HEADER_SUFFIXES):
                types = typed_names(code)
                self.types = types if self.path.endswith(HEADER_SUFFIXES) else \
                    {name: types[name] for name in receivers if name in types}
        return self

    def walk(self, tokens):
        stack = [Frame('namespace')]
        parens = []     # [callee, argument index] of every open parenthesis of code
        i = 0
        while i < len(tokens):
            token, line = tokens[i]
            frame = stack[-1]
            if frame.kind in ('namespace', 'class'):
                if token == '{':
                    opened = self.open_brace(frame, len(parens), tokens, i)
                    stack.append(opened)
                    if opened.kind != 'code':
                        frame.statement = []
                elif token == '}' or token == ';':
                    self.statement_end(frame, frame.statement)
                    frame.statement = []
                    if token == '}' and len(stack) > 1:
                        stack.pop()
                elif (frame.kind == 'class' and not frame.statement
                      and token in ('public', 'protected', 'private', 'signals', 'Q_SIGNALS')):
                    j = i + 1
                    if j < len(tokens) and tokens[j][0] in ('slots', 'Q_SLOTS'):
                        j += 1
                    if j < len(tokens) and tokens[j][0] == ':':
                        frame.access = 'signals' if token in ('signals', 'Q_SIGNALS') else token
                        i = j
                    else:
                        frame.statement.append((token, line))
                elif not frame.statement and MACRO_NAME.match(token):
                    # Q_OBJECT, Q_INVOKABLE and the like stand apart; Q_PROPERTY(...) and other
                    # macro calls are statements of their own.
                    if i + 1 < len(tokens) and tokens[i + 1][0] == '(':
                        end = i + 1 + matching([t for t, _ in tokens[i + 1:i + 400]], 0)
                        if not self.declare:
                            self.statement_uses(frame, tokens[i:end + 1], [t for t, _ in tokens[i:end + 1]], None)
                        i = end
                else:
                    frame.statement.append((token, line))
                i += 1
                continue
            if token == '{':
                stack.append(self.open_code_brace(tokens, i, frame, parens))
            elif token == '}':
                closed = stack.pop()
                del parens[closed.parens:]
                if not stack:
                    stack.append(Frame('namespace'))
                elif stack[-1].kind in ('namespace', 'class'):
                    if closed.init_brace:
                        stack[-1].statement += [('{', line), ('}', line)]
                    else:
                        stack[-1].statement = []
            elif token in '([':
                parens.append([tokens[i - 1][0] if i > 0 and token == '(' else None, 0])
            elif token in ')]':
                if len(parens) > frame.parens:
                    parens.pop()
            elif token == ',':
                if len(parens) > frame.parens:
                    parens[-1][1] += 1
            elif frame.kind == 'code' and not self.declare and token in self.names:
                self.code_use(tokens, i, frame, parens)
            i += 1

    # ----- braces -----

    def open_brace(self, frame, parens, tokens, i):
        statement = frame.statement
        words = [t for t, _ in statement]
        if words[:1] == ['namespace'] or (words[:1] == ['extern'] and '(' not in words):
            name = ''.join(w for w in words[1:] if w != 'inline') if words[:1] == ['namespace'] else ''
            if words[:1] == ['namespace'] and not name:
                return Frame('namespace', name=ANONYMOUS, scope=frame.scope)
            return Frame('namespace', name=name, scope='::'.join(s for s in (frame.scope, name) if s))
        call = first_call_paren(words)
        head = words[:call] if call >= 0 else words
        if '=' not in head and call < 0:
            for keyword in ('class', 'struct', 'union'):
                if keyword in head:
                    return self.open_class(frame, words, head.index(keyword), keyword)
            if 'enum' in head:
                return Frame('enum', owner=frame.owner, scope=frame.scope, parens=parens)
        owner = frame.name if frame.kind == 'class' else None
        init_brace, returns = False, None
        if call >= 0 and '=' not in head:
            close = matching(words, call)
            if close < len(words) - 1 and IDENTIFIER.match(words[-1]) and ':' in words[close + 1:]:
                init_brace = True   # a member's braced initialiser in a constructor's list
            declarator, qualifiers = call - 1, []
            while declarator >= 2 and words[declarator - 1] == '::' and IDENTIFIER.match(words[declarator - 2]):
                qualifiers.append(words[declarator - 2])
                declarator -= 2
            if frame.kind != 'class':
                owner = qualifiers[0] if qualifiers else None
            returns = type_name(words[:declarator])
        elif frame.kind != 'class':
            owner = None
        if not init_brace:
            self.statement_end(frame, statement)
        code = Frame('code', owner=owner, scope=frame.scope, parens=parens, init_brace=init_brace, returns=returns)
        if not self.declare and not init_brace and (call < 0 or '=' in head):
            how = self.variable_brace(tokens, i, code)
            if how and how[1] and how[1].split('::')[-1] in self.structs:
                self.braced.append((how, self.elements(tokens, i), tokens[i][1]))
        return code

    def open_class(self, frame, words, at, keyword):
        colon = next((j for j in range(at + 1, len(words)) if words[j] == ':'), len(words))
        names = [w for w in words[at + 1:colon] if IDENTIFIER.match(w) and w not in ('final', 'alignas')
                 and not MACRO_NAME.match(w)]
        name = names[-1] if names else None
        if name:
            bases, group = set(), []
            for word in words[colon + 1:] + [',']:
                if word != ',':
                    group.append(word)
                    continue
                if '<' in group:
                    group = group[:group.index('<')]
                group = [g for g in group if IDENTIFIER.match(g) and g not in ('public', 'protected', 'private',
                                                                               'virtual')]
                if group:
                    bases.add(group[-1])
                group = []
            known = self.classes.setdefault(name, (set(), frame.name if frame.kind == 'class' else None))
            known[0].update(bases)
        return Frame('class', name=name, access='private' if keyword == 'class' else 'public',
                     scope='::'.join(s for s in (frame.scope, name or '') if s))

    def open_code_brace(self, tokens, i, frame, parens):
        """A brace inside code. A braced list may build a struct of hooks: returned, handed to a
        function, or given to a variable of the struct's type (also as an array's element)."""
        code = Frame('code', owner=frame.owner, scope=frame.scope, parens=len(parens), returns=frame.returns)
        if self.declare:
            return code
        before = tokens[i - 1][0] if i > 0 else ''
        how = None
        if before == 'return':
            how = ('type', frame.returns, frame.scope)
        elif before in ('{', ',') and frame.array_of and len(parens) == frame.parens:
            how = ('type', frame.array_of, frame.scope)
        elif before in ('(', ',') and len(parens) > frame.parens and parens[-1][0] in self.takers:
            how = ('argument', parens[-1][0], parens[-1][1])
        else:
            how = self.variable_brace(tokens, i, code)
        if how and (how[0] == 'argument' or (how[1] and how[1].split('::')[-1] in self.structs)):
            self.braced.append((how, self.elements(tokens, i), tokens[i][1]))
        return code

    def variable_brace(self, tokens, i, code):
        """How a braced list given to a variable (T x = {, T x{, T{) names its type; an array's
        (T x[] = {) gives the type of the lists inside it."""
        before = tokens[i - 1][0] if i > 0 else ''
        if before == '=' and i > 2:
            end = i - 3
            if tokens[i - 2][0] == ']':
                end = next((j for j in range(i - 2, 0, -1) if tokens[j][0] == '['), 1) - 2
                if end >= 0 and tokens[end][0] in self.structs:
                    code.array_of = qualified_before(tokens, end)
                return None
            if end >= 0 and IDENTIFIER.match(tokens[i - 2][0]) and IDENTIFIER.match(tokens[end][0]):
                return 'type', qualified_before(tokens, end), code.scope
        elif IDENTIFIER.match(before) and before not in KEYWORDS:
            end = i - 2 if i > 1 and IDENTIFIER.match(tokens[i - 2][0]) and tokens[i - 2][0] not in KEYWORDS \
                else i - 1
            return 'type', qualified_before(tokens, end), code.scope
        return None

    @staticmethod
    def elements(tokens, start):
        """Whether each element of the braced list at start gives a value ({} and nullptr do not)."""
        flags, element, depth = [], [], 0
        for j in range(start + 1, len(tokens)):
            word = tokens[j][0]
            if word in '([{':
                depth += 1
            elif word in ')]}':
                if depth == 0:
                    break
                depth -= 1
            if word == ',' and depth == 0:
                flags.append(element not in ([], ['{', '}'], ['nullptr']))
                element = []
            else:
                element.append(word)
        if element:
            flags.append(element not in (['{', '}'], ['nullptr']))
        return flags

    # ----- statements at namespace and class level -----

    def statement_end(self, frame, statement):
        if not statement:
            return
        words = [t for t, _ in statement]
        if words[0] in ('using', 'typedef'):
            if self.declare:
                self.aliases.append(words)
            return
        call = first_call_paren(words)
        declarator = None
        if call > 0 and '=' not in words[:call] and IDENTIFIER.match(words[call - 1]):
            declarator = call - 1
            if self.declare and words[declarator] not in KEYWORDS:
                self.note_function(frame, statement, words, call)
            if not self.declare:
                self.initialisers(frame, statement, words, call)
        elif call < 0 and frame.kind == 'class' and self.declare:
            self.note_member(frame, statement, words)
        if not self.declare:
            self.statement_uses(frame, statement, words, declarator)

    def initialisers(self, frame, statement, words, call):
        """The members a constructor's list initialises: name( and name{ after ") :"."""
        j = matching(words, call) + 1
        while j < len(words) and words[j] in ('noexcept', 'const', 'override', 'final'):
            j += 1
        if j >= len(words) or words[j] != ':':
            return
        owner = frame.name if frame.kind == 'class' else (words[call - 3] if call >= 3 and words[call - 2] == '::'
                                                          else None)
        depth = 0
        for k in range(j + 1, len(words)):
            word = words[k]
            if word in '({':
                depth += 1
            elif word in ')}':
                depth -= 1
            elif depth == 0 and word in self.names and k + 1 < len(words) and words[k + 1] in ('(', '{'):
                self.uses.append((word, 'init', None, None, owner, False, statement[k][1]))

    def statement_uses(self, frame, statement, words, declarator):
        """A declaration's own words are no uses, but the calls and member pointers in it are
        (default arguments, initialisers), and so are the names in a macro's arguments
        (Q_PROPERTY's READ and WRITE)."""
        owner = frame.name if frame.kind == 'class' else None
        if owner is None and declarator is not None and declarator >= 2 and words[declarator - 1] == '::':
            owner = words[declarator - 2]   # C::f(...) defined outside its class: its list and defaults
        macro_depth, depth = None, 0
        for k, (word, line) in enumerate(statement):
            if word == '(':
                depth += 1
                if macro_depth is None and k > 0 and MACRO_NAME.match(words[k - 1]):
                    macro_depth = depth
            elif word == ')':
                if macro_depth == depth:
                    macro_depth = None
                depth -= 1
            if k == declarator or word not in self.names:
                continue
            follows = words[k + 1] if k + 1 < len(words) else ''
            before = words[k - 1] if k > 0 else ''
            qualifier = words[k - 2] if before == '::' and k >= 2 and IDENTIFIER.match(words[k - 2]) else None
            receiver = UNKNOWN if before in ('.', '->') else None
            if macro_depth is not None or (before == '::' and k >= 3 and words[k - 3] == '&'):
                self.uses.append((word, 'ref', qualifier, receiver, owner, False, line))
            elif follows == '(' and (declarator is None and '=' in words[:k] or
                                     declarator is not None and k > declarator):
                self.uses.append((word, 'call', qualifier, receiver, owner, False, line))

    def note_member(self, frame, statement, words):
        end, angle = len(words), 0
        for j, word in enumerate(words):
            if word == '<':
                angle += 1
            elif word == '>' and angle:
                angle -= 1
            elif word in ('=', '[', ':', '{') and not angle:
                end = j
                break
        if end >= 2 and IDENTIFIER.match(words[end - 1]) and words[0] not in ('friend', 'enum', 'template'):
            self.members.append((frame.name, frame.scope, frame.access, words[end - 1], words[:end - 1],
                                 statement[end - 1][1]))

    def note_function(self, frame, statement, words, call):
        name = words[call - 1]
        before = words[:call - 1]
        if MACRO_NAME.match(name) or (call >= 2 and words[call - 2] in ('~', '::')):
            return      # a macro; a destructor, or a member defined outside its class
        if 'operator' in before or 'friend' in before:
            return
        close = matching(words, call)
        after = words[close + 1:]
        if frame.kind == 'class':
            if name == frame.name or not before or 'override' in after or 'final' in after:
                return
            if '=' in after and after[after.index('=') + 1:after.index('=') + 2] in (['delete'], ['default']):
                return
        elif frame.kind != 'namespace' or not self.path.endswith(HEADER_SUFFIXES) or frame.name == ANONYMOUS \
                or 'static' in before:
            return
        self.functions.append((frame.name if frame.kind == 'class' else None, frame.scope, frame.access, name,
                               statement[call - 1][1], before, words[call + 1:close], after))

    # ----- uses inside code -----

    def code_use(self, tokens, i, frame, parens):
        token, line = tokens[i]
        before = tokens[i - 1][0] if i > 0 else ''
        follows = tokens[i + 1][0] if i + 1 < len(tokens) else ''
        if IDENTIFIER.match(before) and before not in BEFORE_USE and before not in KEYWORDS:
            return      # a local's declaration: Type name
        if before in ('*', '&') and i > 1 and IDENTIFIER.match(tokens[i - 2][0]) \
                and tokens[i - 2][0] not in KEYWORDS and follows in ('=', ';', ',', ':', '{'):
            return      # Type *name = ...
        qualifier = tokens[i - 2][0] if before == '::' and i > 1 and IDENTIFIER.match(tokens[i - 2][0]) else None
        pointer = before == '::' and i > 2 and tokens[i - 3][0] == '&'
        receiver = None
        if before in ('.', '->'):
            previous = tokens[i - 2][0] if i > 1 else ''
            if previous == ')' and i > 5 and tokens[i - 3][0] == '(' and tokens[i - 5][0] == '::' \
                    and IDENTIFIER.match(tokens[i - 6][0]):
                qualifier = tokens[i - 6][0]        # C::instance().name
            elif previous == 'this':
                pass
            elif IDENTIFIER.match(previous) and (i < 3 or tokens[i - 3][0] not in ('.', '->', '::')):
                receiver = previous
            else:
                receiver = UNKNOWN
        kind = 'call' if follows == '(' else 'assign' if follows == '=' else 'ref'
        runs = False
        if pointer and len(parens) > frame.parens:
            callee, argument = parens[-1]
            runs = (callee in CONNECTS and argument >= 2) or callee in RUNS_MEMBER_POINTER
        self.uses.append((token, kind, qualifier, receiver, frame.owner, runs, line))


def walk_files(job):
    root, paths, program, declare, names, structs, takers = job
    results = []
    for path in paths:
        text = open(os.path.join(root, path), encoding='utf-8', errors='replace').read()
        walk = FileWalk(path.replace(os.sep, '/'), program, declare, names, structs, takers).run(text)
        results.append((walk.path, walk.classes, walk.members, walk.functions, walk.aliases, walk.uses,
                        walk.braced, walk.types))
    return results


def in_parallel(root, paths, program, declare, names=None, structs=frozenset(), takers=frozenset()):
    """The walks of the files spread over the workers."""
    if not paths:
        return []
    shares = [paths[k::WORKERS] for k in range(WORKERS)]
    jobs = [(root, share, program, declare, names, structs, takers) for share in shares if share]
    if len(jobs) == 1:
        return walk_files(jobs[0])
    with multiprocessing.get_context('fork').Pool(len(jobs)) as pool:
        parts = pool.map(walk_files, jobs)
    return [result for part in parts for result in part]


class Declaration:
    def __init__(self, kind, owner, scope, name, path, line, words=()):
        self.kind, self.owner, self.scope, self.name, self.path, self.line = kind, owner, scope, name, path, line
        self.words = words          # a function's words: before its name, its parameters, after them

    def full_name(self):
        return f'{self.scope}::{self.name}' if self.scope else self.name


class Project:
    def __init__(self):
        self.bases = {}             # class -> base names
        self.outer = {}             # class -> enclosing class
        self.headers = {}           # class -> the header that declares it
        self.types = {}             # file -> name -> declared types
        self.declarations = []
        self.hook_structs = {}      # a class's full name -> its data members in order: (name, hook or None)

    def add_classes(self, path, classes, header):
        for name, (bases, outer) in classes.items():
            self.bases.setdefault(name, set()).update(bases)
            if outer:
                self.outer.setdefault(name, outer)
            if header:
                self.headers.setdefault(name, path)

    def derives(self, cls, base):
        seen, todo = set(), [cls]
        while todo:
            current = todo.pop()
            if current == base:
                return True
            if current not in seen:
                seen.add(current)
                todo.extend(self.bases.get(current, ()))
        return False

    def within(self, cls, target):
        """Whether code of cls sees target's members bare: cls derives from it, or a class
        around cls does."""
        while cls is not None:
            if self.derives(cls, target):
                return True
            cls = self.outer.get(cls)
        return False

    # ----- declarations -----

    def declare(self, walks):
        aliases = []
        for path, classes, members, functions, statements, _, _, types in walks:
            self.add_classes(path, classes, True)
            self.types[path] = types or {}
            aliases += statements
        callable_types = {'function'}
        for _ in range(3):
            for words in aliases:
                if 'function' in words or ('(' in words and '*' in words):
                    if words[0] == 'using' and len(words) > 2 and words[2] == '=':
                        callable_types.add(words[1])
                    elif words[0] == 'typedef' and '(' in words and words[words.index('(') + 1:][:1] == ['*']:
                        star = words.index('(') + 1
                        if star + 1 < len(words):
                            callable_types.add(words[star + 1])
                    elif words[0] == 'typedef' and IDENTIFIER.match(words[-1]):
                        callable_types.add(words[-1])
                elif words[0] == 'using' and len(words) > 3 and words[2] == '=' and words[-1] in callable_types:
                    callable_types.add(words[1])

        def is_callable(type_words):
            plain = [w for w in type_words if w not in SPECIFIERS and w not in ('&', '&&', '*')]
            if plain[:1] == ['::']:
                plain = plain[1:]
            if plain[:4] == ['std', '::', 'function', '<'] or plain[:2] == ['function', '<']:
                return True
            return type_name(type_words) in callable_types

        for path, _, members, _, _, _, _, _ in walks:
            for cls, scope, _, name, type_words, line in members:
                hook = None
                if is_callable(type_words):
                    hook = Declaration('hook member', cls, scope, name, path, line)
                    self.declarations.append(hook)
                self.hook_structs.setdefault(scope, []).append((name, hook))
        self.hook_structs = {scope: members for scope, members in self.hook_structs.items()
                             if any(hook for _, hook in members)}
        self.parameter_types = {}
        for path, _, _, functions, _, _, _, _ in walks:
            for cls, scope, access, name, line, before, parameters, after in functions:
                groups = parameter_types(parameters)
                self.parameter_types.setdefault(name, []).append((scope, [type_name(g) for g in groups]))
                words = (before, parameters, after)
                if cls is None:
                    self.declarations.append(Declaration('function', None, scope, name, path, line, words))
                    continue
                if access == 'signals':
                    self.declarations.append(Declaration('signal', cls, scope, name, path, line, words))
                    continue
                static = 'static' in before
                takes_hooks = any(is_callable(g) or self.structs_named(type_name(g), scope) for g in groups) \
                    or ('(' in parameters and '*' in parameters)
                if re.match(r'(set|install)[A-Z]\w*$|install$', name) and (
                        takes_hooks or name.endswith(HOOK_SUFFIXES)
                        or (static and (name == 'setInstance' or name.startswith('install')))):
                    self.declarations.append(Declaration('hook setter', cls, scope, name, path, line, words))
                elif access == 'public':
                    self.declarations.append(Declaration('operation', cls, scope, name, path, line, words))

    # ----- uses -----

    def collect(self, walks, program):
        for path, classes, _, _, _, uses, braced, types in walks:
            self.add_classes(path, classes, False)
            if types is not None:
                self.types[path] = types
        for path, _, _, _, _, uses, braced, _ in walks:
            for name, kind, qualifier, receiver, owner, runs, line in uses:
                self.uses.setdefault(name, []).append((program, kind, qualifier, receiver, owner, runs, path))
            for how, flags, line in braced:
                self.braced_list(how, flags, program, path)

    def structs_named(self, name, scope):
        """The structs of hooks a name written in scope may mean: the one the scopes around it
        hold, else every struct so named."""
        if not name:
            return []
        parts = scope.split('::') if scope else []
        for depth in range(len(parts), -1, -1):
            full = '::'.join(parts[:depth] + [name])
            if full in self.hook_structs:
                return [full]
        return [full for full in self.hook_structs if full.endswith('::' + name)]

    def struct_takers(self):
        """The functions with a parameter of a struct of hooks."""
        return frozenset(name for name, overloads in self.parameter_types.items()
                         if any(self.structs_named(t, scope) for scope, types in overloads for t in types))

    def braced_list(self, how, flags, program, path):
        """A braced list builds the struct of hooks it stands for: its elements set the
        struct's members in order."""
        if how[0] == 'type':
            structs = self.structs_named(how[1], how[2])
        else:
            _, callee, argument = how
            structs = [full for scope, types in self.parameter_types.get(callee, ()) if argument < len(types)
                       for full in self.structs_named(types[argument], scope)]
        for struct in structs:
            for (name, hook), given in zip(self.hook_structs[struct], flags):
                if hook and given:
                    self.uses.setdefault(name, []).append((program, 'init', '=' + struct, None, None, False, path))

    def receiver_types(self, receiver, path, owner):
        """The types a receiver is declared with: in the file of the use, or else in the
        header of the class whose code it is or of one of its bases (a member)."""
        found = self.types.get(path, {}).get(receiver)
        todo, seen = [owner], set()
        while not found and todo:
            cls = todo.pop(0)
            if cls is None or cls in seen:
                continue
            seen.add(cls)
            found = self.types.get(self.headers.get(cls), {}).get(receiver)
            todo.extend(sorted(self.bases.get(cls, ())))
        return found

    def reaches(self, use, declaration):
        _, _, qualifier, receiver, owner, _, path = use
        target = declaration.owner
        if qualifier is not None and qualifier.startswith('='):
            return qualifier[1:] == declaration.scope    # a braced list of the member's struct
        if target is None:      # a namespace-level function
            return receiver is None and (qualifier is None or qualifier not in self.bases
                                         or qualifier in declaration.scope.split('::'))
        if qualifier is not None:
            return qualifier not in self.bases or self.derives(qualifier, target)
        if receiver is not None:
            types = None if receiver == UNKNOWN else self.receiver_types(receiver, path, owner)
            if not types or any(t == UNKNOWN or t not in self.bases for t in types):
                return True
            return any(self.derives(t, target) or self.derives(target, t) for t in types)
        return self.within(owner, target)

    def reached(self, declaration, program):
        wanted = {'hook member': ('assign', 'init'), 'signal': ('call',)}.get(declaration.kind)
        for use in self.uses.get(declaration.name, ()):
            if use[0] != program:
                continue
            if wanted and use[1] not in wanted and not (declaration.kind == 'signal' and use[5]):
                continue
            if self.reaches(use, declaration):
                return True
        return False


def scan(root):
    program_files = list(source_files(root, PROGRAM_FOLDERS, suffixes=ALL_SOURCE_SUFFIXES))
    test_files = list(source_files(root, TEST_FOLDERS, SKIPPED, suffixes=ALL_SOURCE_SUFFIXES))
    headers = [path for path in program_files if path.endswith(HEADER_SUFFIXES)]
    project = Project()
    project.declare(in_parallel(root, headers, True, True))
    names = frozenset(d.name for d in project.declarations)
    structs = frozenset(full.split('::')[-1] for full in project.hook_structs)
    takers = project.struct_takers()
    project.uses = {}
    project.collect(in_parallel(root, program_files, True, False, names, structs, takers), True)
    project.collect(in_parallel(root, test_files, False, False, names, structs, takers), False)
    findings = {}
    for declaration in project.declarations:
        key = declaration.full_name()
        if key in findings or project.reached(declaration, True):
            continue
        findings[key] = (declaration, project.reached(declaration, False))
    # An overload that program code reaches makes the name reached.
    for declaration in project.declarations:
        key = declaration.full_name()
        if key in findings and findings[key][0] is not declaration and project.reached(declaration, True):
            del findings[key]
    return findings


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
          ('operation', 'public operations no program code calls'))
BY_TESTS = {'hook member': 'tests set it', 'hook setter': 'tests set it', 'signal': 'tests emit it',
            'operation': 'tests call it', 'function': 'tests call it'}


def group_of(kind):
    return 'hook' if kind.startswith('hook') else 'signal' if kind == 'signal' else 'operation'


def main(argv):
    args = argv[1:]
    allowed_path = DEFAULT_ALLOWED
    if '--allowed' in args:
        at = args.index('--allowed')
        allowed_path = args[at + 1]
        del args[at:at + 2]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    findings = scan(root)
    allowed, without_reason = read_allowed(allowed_path)
    unexplained = {}
    for key, (declaration, by_tests) in sorted(findings.items(), key=lambda item: (item[1][0].path, item[1][0].line)):
        if key not in allowed:
            note = BY_TESTS[declaration.kind] if by_tests else 'nothing does'
            unexplained.setdefault(group_of(declaration.kind), []).append(
                f'    {key} ({declaration.path}:{declaration.line}; {note})')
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
    print(f'every hook, signal and public operation is reached by the programs or listed with its reason '
          f'({len(findings)} listed)')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
