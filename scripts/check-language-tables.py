#!/usr/bin/env python3
"""Checks the English UI text table and the tables that copy it.

The English table of a program (trevix/resources/languages/, flashwright/src/resources/JsonLanguage/)
and every table that copies it (nine texts in ten the English ones) must hold English
punctuation: no full-width or ideographic characters, no doubled colons, no known typos, and
no raw keys shown as text ("BackgroundSelect", "Circular_screenshots"). Every key the sources
look up with a Chinese default text must be in the English table, or English users read the
Chinese default. Fails with the list of findings; prints how many texts were checked.

Every Chinese literal outside a comment must be such a lookup's default text (or the text of a key
in a table of key and text pairs, or continue one), or be named with its reason in the allow list
given with --allowed: data that is never shown, such as file names the content server uses.

With --every-key, every table must also hold every key of the English table, and every key
the sources look up must be in the English table whatever its default (a program whose
defaults are the keys themselves shows a raw key for each one missing).

Usage: check-language-tables.py [<program source folder>] [--allowed <list>] [--every-key]
       (trevix/ or flashwright/)
"""
import json
import os
import re
import sys

CHINESE_TABLES = {'zh_CN', 'zh_HK'}
TABLE_FOLDERS = (os.path.join('resources', 'languages'), os.path.join('src', 'resources', 'JsonLanguage'))

# Full-width forms, CJK punctuation and ideographs.
NOT_ENGLISH = re.compile('[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]')
DOUBLED_COLON = re.compile(r':\s*:')
# Misspellings found in the tables once; each must stay gone.
TYPOS = {
    r'\bTuen\b': 'Tuen (Turn)',
    r'\bScenarios?\b': 'Scenario (Scene)',
    r'%1 Items\b': '"%1 Items" reads "1 Items"',
    r'\bEnterIP\b': 'EnterIP',
    r'\bNoticeA\b': 'NoticeA',
    r'\bre upload\b': 're upload',
    r'\bAll File\b': 'All File (All Files)',
    # Every box's button reads "OK".
    r'^Ok$': 'Ok (OK)',
}
# A text that is one identifier: words joined by "_" or written together in camel case.
RAW_KEY = re.compile(r'^(?:[A-Za-z0-9]+(?:_[A-Za-z0-9]+)+|[A-Z]?[a-z]+(?:[A-Z][a-z]+)+)$')
PROPER_NAMES = {'YouTube', 'WebSocket', 'KeyCap'}

# A lookup naming a key and a default text: text("Key", "默认"), getTranslation(QStringLiteral(...), ...).
WRAP = r'(?:QStringLiteral\(|QLatin1String\(|QString::fromUtf8\()?'
LOOKUP = re.compile(r'\b(?!append)\w*(?:[Tt]ext|[Tt]ranslation)\(\s*' + WRAP + r'"((?:[^"\\\n]|\\.)+)"\)?\s*,\s*' + WRAP
                    + r'"((?:[^"\\\n]|\\.)*)"')
IDEOGRAPH = re.compile('[\u3400-\u9fff]')


def table_findings(code, table):
    findings = []
    for key, text in table.items():
        if not isinstance(text, str):
            continue
        where = f'{code}.json "{key}"'
        if NOT_ENGLISH.search(text):
            findings.append(f'{where}: full-width or Chinese characters in "{text}"')
        if DOUBLED_COLON.search(text):
            findings.append(f'{where}: doubled colon in "{text}"')
        for pattern, name in TYPOS.items():
            if re.search(pattern, text):
                findings.append(f'{where}: typo {name} in "{text}"')
        if RAW_KEY.match(text) and text not in PROPER_NAMES:
            findings.append(f'{where}: the raw key "{text}" as text')
    return findings


def copies_english(table, english):
    if table is english:
        return True
    same = sum(1 for key, text in table.items() if english.get(key) == text)
    return same * 10 >= len(table) * 9


# Keys no table carries on purpose: their text is the platform's own, kept with the code.
DEFAULT_ONLY_KEYS = {'Tips1'}


def missing_key_findings(tables):
    english = tables['en']
    findings = []
    for code, table in sorted(tables.items()):
        for key in english:
            if key not in table:
                findings.append(f'{code}.json lacks "{key}"')
    return findings


def without_comments(text):
    """The text with every comment blanked (line breaks kept), string and character literals intact."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
# The literal before a comma that a default text follows: text("Key", "默认"), fail("Key", "默认"),
# {"Key", "默认"}, each part possibly wrapped.
KEY_BEFORE = re.compile(WRAP + r'"((?:[^"\\\n]|\\.)+)"\)?\s*,\s*' + r'(?:QStringLiteral|QLatin1String|QString::fromUtf8)?\s*\(?\s*(?:u8|u)?$')
LITERAL_BEFORE = re.compile(r'"\s*$')
LOOKUP_NAME = re.compile(r'(?:[Tt]ext|[Tt]ranslation|[Tt]ranslated|SceneName)$')
# A statement that writes to the log: its texts are for the log file, not the screens.
LOG_CALL = re.compile(r'\b(?:qC?(?:Debug|Info|Warning|Critical)|sigPrintLog|printLog|sigLog|log)\s*\(')


def in_log_statement(text, position):
    start = max(text.rfind(';', 0, position), text.rfind('{', 0, position), text.rfind('}', 0, position))
    return LOG_CALL.search(text, start + 1, position) is not None


def enclosing_calls(text, position):
    """The calls around a position, innermost first: (name, start of arguments, first comma)."""
    calls = []
    depth = 0
    i = position - 1
    while i >= 0 and len(calls) < 8:
        c = text[i]
        if c == '"':
            # Step over a literal backwards.
            i -= 1
            while i >= 0 and not (text[i] == '"' and text[i - 1] != '\\'):
                i -= 1
        elif c in ')]}':
            depth += 1
        elif c in '([{':
            if depth == 0:
                if c == '(':
                    name = re.search(r'([\w:]*)\s*$', text[:i]).group(1)
                    calls.append((name, i + 1))
                if text[i] == '{' and re.search(r'\)\s*(?:const\s*)?(?:override\s*)?$', text[:i]):
                    break  # a function body: no call encloses it
            else:
                depth -= 1
        elif c == ';' and depth == 0:
            break
        i -= 1
    return calls


def first_argument(text, start):
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                return text[start:i], i
            depth -= 1
        elif c == ',' and depth == 0:
            return text[start:i], i
    return text[start:], len(text)


def in_lookup_default(text, position, english):
    """Whether the literal at position lies in the default text of a lookup whose keys are in the table."""
    for name, start in enclosing_calls(text, position):
        if not LOOKUP_NAME.search(name):
            continue
        argument, end = first_argument(text, start)
        keys = re.findall(r'"((?:[^"\\\n]|\\.)+)"', argument)
        if position > end and keys and all(key in english for key in keys):
            return True
    return False


CONSTANT_BEFORE = re.compile(r'\b(\w+)\s*(?:\[\s*\])?\s*=\s*(?:QStringLiteral\s*\(|QString::fromUtf8\s*\()?\s*(?:u8|u)?$')


def constant_looked_up(text, name, english):
    """Whether every use of a named text constant is the default text of a lookup or of a key, or
    written to the log."""
    uses = [m.start() for m in re.finditer(r'\b' + re.escape(name) + r'\b(?!\s*(?:\[\s*\])?\s*=[^=])', text)]
    def looked_up(at):
        key = KEY_BEFORE.search(text[max(0, at - 300):at])
        return (key is not None and key.group(1) in english) or in_lookup_default(text, at, english)
    return bool(uses) and all(looked_up(at) or in_log_statement(text, at) for at in uses)


def allowed_literals(path):
    """The allow list: reason lines end in ":", the entries below them are '<file> "<literal>"'."""
    allowed = {}
    if not path:
        return allowed
    reason = None
    for line in open(path, encoding='utf-8'):
        if not line.strip() or line.startswith('#'):
            continue
        if not line[0].isspace():
            reason = line.strip().rstrip(':')
            continue
        match = re.match(r'\s+(\S+)\s+(?:"(.*)"|(\*))\s*$', line)
        if match and reason:
            allowed[(match.group(1), match.group(2) if match.group(3) is None else '*')] = reason
    return allowed


def source_findings(root, english, allowed=None, every_key=False):
    """Chinese texts of the sources that English users would read: a lookup whose key the English
    table lacks, and a Chinese literal shown without a lookup (any literal outside a comment that is
    not the default text of a lookup, a key's text in a table of pairs, a named constant used only
    as such a default, or the continuation of one),
    unless the allow list names it (by the literal, or "*" for every one of its file). Log lines are not
    shown: a statement that writes to the log may hold Chinese."""
    # The allow list names files by their path from the program folder's parent (trevix/..., flashwright/...).
    program = os.path.basename(os.path.normpath(root))
    allowed = {entry: reason for entry, reason in (allowed or {}).items() if entry[0].startswith(program + '/')}
    used = set()
    findings = []
    for folder, _, files in os.walk(root):
        if 'resources' in os.path.relpath(folder, root).split(os.sep):
            continue
        for file in sorted(files):
            if not file.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, file)
            where = os.path.relpath(path, root)
            text = without_comments(open(path, encoding='utf-8', errors='replace').read())
            reported = set()
            for lookup in LOOKUP.finditer(text):
                key, default = lookup.group(1), lookup.group(2)
                wanted = IDEOGRAPH.search(default) or (every_key and key not in DEFAULT_ONLY_KEYS)
                if wanted and key not in english:
                    findings.append(f'{where}: "{key}" is not in en.json, English users read "{default}"')
                    reported.add(lookup.start(2))
            chain_start = None  # the first of adjacent literals, which the compiler joins into one
            previous_end = -1
            for match in LITERAL.finditer(text):
                literal = match.group(1)
                if previous_end < 0 or text[previous_end:match.start()].strip():
                    chain_start = match
                previous_end = match.end()
                if not IDEOGRAPH.search(literal):
                    continue
                at = chain_start.start()
                before = text[max(0, at - 300):at]
                key = KEY_BEFORE.search(before)
                constant = CONSTANT_BEFORE.search(before)
                looked_up = ((key is not None and key.group(1) in english) or in_lookup_default(text, at, english)
                             or (constant is not None and constant_looked_up(text, constant.group(1), english)))
                if looked_up or in_log_statement(text, at):
                    continue
                listed = program + '/' + where
                entry = next((e for e in ((listed, literal), (listed, '*')) if e in allowed), None)
                if entry:
                    used.add(entry)
                    continue
                if chain_start.start(1) in reported:
                    continue  # reported above as a key the table lacks
                line = text.count('\n', 0, match.start()) + 1
                findings.append(f'{where}:{line}: "{literal}" is shown without a lookup in the tables')
    for (where, literal), reason in allowed.items():
        if (where, literal) not in used:
            findings.append(f'allow list: {where} {literal if literal == "*" else chr(34) + literal + chr(34)} names no '
                            f'Chinese literal there ({reason})')
    return findings


def main():
    arguments = [a for a in sys.argv[1:] if a != '--every-key']
    every_key = '--every-key' in sys.argv[1:]
    allowed_path = None
    if '--allowed' in arguments:
        at = arguments.index('--allowed')
        allowed_path = arguments[at + 1]
        del arguments[at:at + 2]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), '..', 'trevix')
    folder = next((os.path.join(root, f) for f in TABLE_FOLDERS if os.path.isdir(os.path.join(root, f))), None)
    if not folder:
        print(f'no language tables below {root}')
        return 1
    tables = {}
    for file in sorted(os.listdir(folder)):
        if file.endswith('.json'):
            with open(os.path.join(folder, file), encoding='utf-8-sig') as stream:
                tables[file[:-5]] = json.load(stream)
    if 'en' not in tables:
        print(f'no en.json in {folder}')
        return 1
    findings = []
    checked = 0
    for code, table in tables.items():
        # English, and the tables that still copy it (most texts the English ones);
        # real translations (Japanese, Korean) keep their own punctuation.
        if code in CHINESE_TABLES or not copies_english(table, tables['en']):
            continue
        findings += table_findings(code, table)
        checked += len(table)
    if every_key:
        findings += missing_key_findings(tables)
    findings += source_findings(root, tables['en'], allowed_literals(allowed_path), every_key)
    if findings:
        print('\n'.join(findings))
        return 1
    print(f'{checked} texts of English tables, all English')
    return 0


if __name__ == '__main__':
    sys.exit(main())
