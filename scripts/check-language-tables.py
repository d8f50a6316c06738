#!/usr/bin/env python3
"""Checks the UI text tables of a program against its English table.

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

With --translated, every table is a translation and is checked against the English one: the
same keys, and in each text the same placeholders (%1, %2...), line breaks and HTML tags; no
full-width characters or doubled colons outside Chinese and Japanese; and no text identical
to the English one unless same-as-english/<code>.json beside the tables lists its key with
the reason (the same word in that language, a product name...). The built-in plug-ins' tables
(resources/plugins/<folder>/<code>.json beside each en.json) are checked the same way, one for
every language of the main tables, their identical texts listed in
same-as-english/<code>.plugins.json as "<folder>/<action uuid or top key>/<field>" (a top
key's own text as "<folder>/<top key>"). A list names only texts that are identical, and all
of a language's lists together hold at most 2 in 100 of its texts. line-breaks.json beside the
tables names, as "<code>/<key>", the few texts the program was given with other line breaks
than the English one, each with its reason (an entry whose text has the English breaks fails).

With --english-literals <list>, no English literal of words is handed straight to a sink of shown
text (a widget's text, title, tool tip or placeholder, a button, a menu entry, a list or combo
box item, a message box, a progress dialog, a file dialog's caption and filters...): such a
text reads English in every language. It goes through the tables (text("Key", "English")) or
tr(). Adjacent literals count as one text, and so does a literal handed to .arg() inside the
sink. The list names the few that must stay as they are (a product name, a key's name as the
keyboard prints it, a service's own parameter name), each with its reason, as the allow list
of Chinese literals does; an entry that names no such literal fails.

Usage: check-language-tables.py [<program source folder>] [--allowed <list>] [--every-key] [--translated]
       [--english-literals <list>]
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
                    name = re.search(r'([\w:]*)\s*$', text[max(0, i - 200):i]).group(1)
                    calls.append((name, i + 1))
                if text[i] == '{' and re.search(r'\)\s*(?:const\s*)?(?:override\s*)?$', text[max(0, i - 200):i]):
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


def program_sources(root):
    """Each C++ source of the program outside its resources: (path from root, text without comments)."""
    for folder, _, files in os.walk(root):
        if 'resources' in os.path.relpath(folder, root).split(os.sep):
            continue
        for file in sorted(files):
            if file.endswith(('.cpp', '.h')):
                path = os.path.join(folder, file)
                yield os.path.relpath(path, root), without_comments(open(path, encoding='utf-8', errors='replace').read())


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
    for where, text in program_sources(root):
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



# The calls that show the text they are handed: widget texts, titles, tool tips, buttons, menu
# entries, items, message boxes, progress and file dialogs, and the program's own setters of
# the same kind. A constructor is named by its class.
SHOWN_TEXT_SINK = re.compile(
    r'^(?:\w+::)*(?:set(?:Text|WindowTitle|ToolTip|PlaceholderText|StatusTip|WhatsThis|Title|LabelText|'
    r'CancelButtonText|InformativeText|DetailedText|TabText|TabToolTip|ItemText|HeaderLabels|'
    r'HorizontalHeaderLabels|VerticalHeaderLabels|NameFilters?|Suffix|Prefix|SpecialValueText|ButtonText|'
    r'Html|PlainText|Items|ShowText|DisplayText|ItemDisplayText|MultiActionTitle)|'
    r'add(?:Button|Items?|Action|Menu|Tab|Header|ComboboxItem|Label|Title|Section)|insert(?:Items?|Tab)|'
    r'showMessage|showText|showTip|showStatus|showOpenNotice|'
    r'information|warning|critical|question|about|show(?:Error|Information|Warning|Question|Critical)|'
    r'getOpenFileNames?|getOpenFileUrl|getSaveFileName|getExistingDirectory|getText|getInt|getDouble|getItem|'
    r'QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|QAction|QMenu|QMessageBox|QProgressDialog|'
    r'QTableWidgetItem|QListWidgetItem|QTreeWidgetItem|QStandardItem|QFileDialog|QInputDialog)$')
# The calls a literal passes through on its way into a sink: a text object, .arg().
PASS_THROUGH = re.compile(r'^(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QStringView|QStringList|'
                          r'QString::fromUtf8|QString::fromLatin1|fromUtf8|fromLatin1|arg)$')
# Sinks whose later arguments are data (an item's value): only the text argument is shown,
# the first one that is no icon (nor, for insert..., the position).
ITEM_SINK = re.compile(r'^(?:\w+::)*(?:add|insert)(?:Items?|ComboboxItem)$')
ICON_ARGUMENT = re.compile(r'(?i)icon|pixmap')
# What a literal holds that no language translates: placeholders, file patterns, HTML tags and
# entities, escapes, colours and style sheet units.
NOT_WORDS = re.compile(r'%L?\d+|\*\.[\w*]+|</?[A-Za-z][^<>]*>|&#?\w+;|\\.|#[0-9A-Fa-f]{3,8}\b|\b\d+(?:px|pt)\b')
ENGLISH_WORD = re.compile(r'[A-Za-z]{2,}')
# An identifier, a dotted name, a path or an address: data, never a sentence.
IDENTIFIER_LITERAL = re.compile(r'^(?:[a-z][a-z0-9]*(?:[A-Z_][a-z0-9]*)+|\w+(?:\.\w+)+|[\w.-]*:?/\S*)$')


def shown_english(literal):
    """Whether a literal holds an English word a user would read."""
    if IDEOGRAPH.search(literal) or IDENTIFIER_LITERAL.match(literal):
        return False
    return ENGLISH_WORD.search(NOT_WORDS.sub(' ', literal)) is not None


def top_level_arguments(text, start):
    """The argument spans of the call whose arguments begin at start."""
    spans = []
    at = start
    while True:
        _, end = first_argument(text, at)
        spans.append((at, end))
        if end >= len(text) or text[end] != ',':
            return spans
        at = end + 1


def receiving_sink(text, position):
    """The sink a literal is handed to straight, or None: the innermost call around it that is
    not a text object or .arg(), when that call shows its argument."""
    for name, start in enclosing_calls(text, position):
        if PASS_THROUGH.match(name):
            continue
        if not SHOWN_TEXT_SINK.match(name):
            return None
        if ITEM_SINK.match(name):
            spans = top_level_arguments(text, start)
            if name.split('::')[-1].startswith('insert'):
                spans = spans[1:]
            spans = [span for span in spans if not ICON_ARGUMENT.search(text[span[0]:span[1]])]
            if not spans or not spans[0][0] <= position < spans[0][1]:
                return None
        return name
    return None


def allowed_english_literals(path, findings):
    """The allow list of English literals: reason lines end in ":", entries are '<file> "<literal>"'."""
    allowed = {}
    reason = None
    for number, line in enumerate(open(path, encoding='utf-8'), 1):
        if not line.strip() or line.startswith('#'):
            continue
        if not line[0].isspace():
            reason = line.strip().rstrip(':')
            continue
        match = re.match(r'\s+(\S+)\s+"(.*)"\s*$', line)
        if not match or not reason:
            findings.append(f'{os.path.basename(path)}:{number}: not a file and a literal below a reason')
            continue
        allowed[(match.group(1), match.group(2))] = reason
    return allowed


def english_literal_findings(root, allowed_path, english):
    """English literals handed straight to a sink of shown text, unless the allow list names them.
    A literal that is a key of the English table is a key the sink looks up, no text."""
    findings = []
    allowed = allowed_english_literals(allowed_path, findings)
    program = os.path.basename(os.path.normpath(root))
    used = set()
    for where, text in program_sources(root):
        chains = []  # adjacent literals, which the compiler joins: [start, joined text]
        previous_end = -1
        for match in LITERAL.finditer(text):
            if previous_end < 0 or text[previous_end:match.start()].strip():
                chains.append([match.start(), match.group(1)])
            else:
                chains[-1][1] += match.group(1)
            previous_end = match.end()
        for at, literal in chains:
            if literal in english or not shown_english(literal) or in_log_statement(text, at):
                continue
            sink = receiving_sink(text, at)
            if sink is None:
                continue
            entry = (program + '/' + where, literal)
            if entry in allowed:
                used.add(entry)
                continue
            line = text.count('\n', 0, at) + 1
            findings.append(f'{where}:{line}: "{literal}" goes to {sink}() in English; look it up in the tables')
    for (where, literal), reason in allowed.items():
        if (where, literal) not in used:
            findings.append(f'English allow list: {where} "{literal}" names no literal shown there ({reason})')
    return findings


# Chinese and Japanese write full-width punctuation; every other table uses the ASCII forms.
FULL_WIDTH_TABLES = CHINESE_TABLES | {'ja'}
PLACEHOLDER = re.compile(r'%L?\d+')
# HTML tags only: "<model>" in a text is a word the user replaces, which a translation translates.
HTML_TAG = re.compile(r'</?(?:a|b|br|center|div|em|font|h[1-6]|hr|i|img|li|ol|p|pre|s|small|span|strong|sub|sup|'
                      r'table|td|th|tr|tt|u|ul)(?:\s[^<>]*)?/?>', re.IGNORECASE)
# At most this many in 100 of a language's texts may stay the English ones.
SAME_AS_ENGLISH_PERCENT = 2


def shape(text):
    """What a translation keeps of a text: its placeholders, line breaks and HTML tags."""
    # A placeholder English repeats may come once in a sentence built otherwise.
    return (sorted(set(PLACEHOLDER.findall(text))), text.count('\n'), sorted(HTML_TAG.findall(text)))


def shown(text):
    """A text as a finding quotes it: on one line."""
    return text.replace('\n', '\\n')


def shape_findings(where, english, text):
    findings = []
    (placeholders, breaks, tags), (own_placeholders, own_breaks, own_tags) = shape(english), shape(text)
    if placeholders != own_placeholders:
        findings.append(f'{where}: placeholders {" ".join(own_placeholders) or "none"} where English has '
                        f'{" ".join(placeholders) or "none"} in "{shown(text)}"')
    if breaks != own_breaks:
        findings.append(f'{where}: {own_breaks} line breaks where English has {breaks} in "{shown(text)}"')
    if tags != own_tags:
        findings.append(f'{where}: HTML tags {"".join(own_tags) or "none"} where English has '
                        f'{"".join(tags) or "none"} in "{shown(text)}"')
    return findings


def punctuation_findings(code, where, text):
    findings = []
    if code not in FULL_WIDTH_TABLES and NOT_ENGLISH.search(text):
        findings.append(f'{where}: full-width or Chinese characters in "{shown(text)}"')
    if DOUBLED_COLON.search(text):
        findings.append(f'{where}: doubled colon in "{shown(text)}"')
    return findings


def read_json(path):
    with open(path, encoding='utf-8-sig') as stream:
        return json.load(stream)


def read_list(path, findings):
    """A same-as-english list: an object from an entry to its reason; missing reads as empty."""
    if not os.path.exists(path):
        return {}
    listed = read_json(path)
    parent = os.path.basename(os.path.dirname(path))
    name = os.path.join(parent, os.path.basename(path)) if parent == 'same-as-english' else os.path.basename(path)
    if not isinstance(listed, dict):
        findings.append(f'{name}: not an object of entries and reasons')
        return {}
    for entry, reason in listed.items():
        if not isinstance(reason, str) or not reason.strip():
            findings.append(f'{name} "{entry}": no reason given')
    return listed


def compare_texts(code, name, english, table, listed, list_name, entry_of, own_breaks=frozenset()):
    """The findings of one table against English, and the entries of its list that it used.
    english and table map a text's entry (see entry_of) to (where, text); own_breaks holds the
    entries whose line breaks may differ."""
    findings = []
    used = set()
    for entry, (where, text) in english.items():
        if entry not in table:
            findings.append(f'{name} lacks {where}')
            continue
        own_where, own = table[entry]
        if not isinstance(own, str):
            findings.append(f'{name} {own_where}: not a text')
            continue
        findings += [finding for finding in shape_findings(f'{name} {own_where}', text, own)
                     if entry not in own_breaks or ' line breaks where English has ' not in finding]
        findings += punctuation_findings(code, f'{name} {own_where}', own)
        if own == text and text.strip():
            if entry in listed:
                used.add(entry)
            else:
                findings.append(f'{name} {own_where}: "{shown(own)}" is the English text; translate it, or list '
                                f'"{entry_of(entry)}" with the reason in {list_name}')
    for entry, (where, _) in table.items():
        if entry not in english:
            findings.append(f'{name} {where}: a key the English table does not have')
    return findings, used


def main_table_texts(table):
    return {key: (f'"{key}"', text) for key, text in table.items()}


def plugin_texts(folder, table):
    texts = {}
    for key, value in table.items():
        if isinstance(value, dict):
            for field, text in value.items():
                texts[f'{folder}/{key}/{field}'] = (f'"{key}" "{field}"', text)
        else:
            texts[f'{folder}/{key}'] = (f'"{key}"', value)
    return texts


def translated_findings(root, folder, tables):
    """Every table against the English one, the built-in plug-ins' tables too."""
    findings = []
    english = tables['en']
    lists_folder = os.path.join(folder, 'same-as-english')
    plugins_root = os.path.join(root, 'resources', 'plugins')
    plugin_folders = sorted(f for f in os.listdir(plugins_root)
                            if os.path.isfile(os.path.join(plugins_root, f, 'en.json'))) if os.path.isdir(plugins_root) else []
    plugin_english = {f: read_json(os.path.join(plugins_root, f, 'en.json')) for f in plugin_folders}
    plugin_count = sum(len(plugin_texts(f, t)) for f, t in plugin_english.items())
    breaks_path = os.path.join(folder, 'line-breaks.json')
    own_breaks = read_list(breaks_path, findings)
    for entry in own_breaks:
        code, _, key = entry.partition('/')
        text, english_text = tables.get(code, {}).get(key), english.get(key)
        if not isinstance(text, str) or not isinstance(english_text, str):
            findings.append(f'line-breaks.json "{entry}": no such text')
        elif text.count('\n') == english_text.count('\n'):
            findings.append(f'line-breaks.json "{entry}": its line breaks are the English ones, the entry has no reason to stay')
    for code in sorted(tables):
        if code == 'en':
            continue
        listed = read_list(os.path.join(lists_folder, f'{code}.json'), findings)
        list_name = f'same-as-english/{code}.json'
        breaks_here = frozenset(entry.partition('/')[2] for entry in own_breaks if entry.partition('/')[0] == code)
        found, used = compare_texts(code, f'{code}.json', main_table_texts(english), main_table_texts(tables[code]),
                                    listed, list_name, lambda entry: entry, breaks_here)
        findings += found
        for entry in listed:
            if entry not in english:
                findings.append(f'{list_name} "{entry}": en.json has no such key')
            elif entry not in used:
                findings.append(f'{list_name} "{entry}": its text is translated, the entry has no reason to stay')
        plugins_listed = read_list(os.path.join(lists_folder, f'{code}.plugins.json'), findings)
        plugins_list_name = f'same-as-english/{code}.plugins.json'
        plugins_used = set()
        for plugin in plugin_folders:
            path = os.path.join(plugins_root, plugin, f'{code}.json')
            name = f'{plugin}/{code}.json'
            if not os.path.isfile(path):
                findings.append(f'{name} is missing: its plug-in shows English in this language')
                continue
            found, used_here = compare_texts(code, name, plugin_texts(plugin, plugin_english[plugin]),
                                             plugin_texts(plugin, read_json(path)), plugins_listed, plugins_list_name,
                                             lambda entry: entry)
            findings += found
            plugins_used |= used_here
        all_plugin_entries = set()
        for plugin, table in plugin_english.items():
            all_plugin_entries |= set(plugin_texts(plugin, table))
        for entry in plugins_listed:
            if entry not in all_plugin_entries:
                findings.append(f'{plugins_list_name} "{entry}": no plug-in table has such a text')
            elif entry not in plugins_used:
                findings.append(f'{plugins_list_name} "{entry}": its text is translated, the entry has no reason to stay')
        same = len(used) + len(plugins_used)
        total = len(english) + plugin_count
        if same * 100 > SAME_AS_ENGLISH_PERCENT * total:
            findings.append(f'{code}: {same} of its {total} texts stay the English ones, more than '
                            f'{SAME_AS_ENGLISH_PERCENT} in 100 ({list_name}, {plugins_list_name})')
    return findings


def main():
    arguments = [a for a in sys.argv[1:] if a not in ('--every-key', '--translated')]
    every_key = '--every-key' in sys.argv[1:]
    translated = '--translated' in sys.argv[1:]
    allowed_path = None
    if '--allowed' in arguments:
        at = arguments.index('--allowed')
        allowed_path = arguments[at + 1]
        del arguments[at:at + 2]
    english_allowed_path = None
    if '--english-literals' in arguments:
        at = arguments.index('--english-literals')
        english_allowed_path = arguments[at + 1]
        del arguments[at:at + 2]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), '..', 'trevix')
    folder = next((os.path.join(root, f) for f in TABLE_FOLDERS if os.path.isdir(os.path.join(root, f))), None)
    if not folder:
        print(f'no language tables below {root}')
        return 1
    tables = {}
    for file in sorted(os.listdir(folder)):
        # The tables are named by their language code; other lists lie beside them.
        if re.match(r'^[a-z]{2}(_[A-Z]{2})?\.json$', file):
            with open(os.path.join(folder, file), encoding='utf-8-sig') as stream:
                tables[file[:-5]] = json.load(stream)
    if 'en' not in tables:
        print(f'no en.json in {folder}')
        return 1
    findings = []
    checked = 0
    for code, table in tables.items():
        # English, and the tables that still copy it (most texts the English ones);
        # real translations (Japanese, Korean) keep their own punctuation. Translated tables
        # are all translations, checked against English below.
        if translated and code != 'en':
            continue
        if code in CHINESE_TABLES or not copies_english(table, tables['en']):
            continue
        findings += table_findings(code, table)
        checked += len(table)
    if translated:
        findings += translated_findings(root, folder, tables)
    if every_key:
        findings += missing_key_findings(tables)
    findings += source_findings(root, tables['en'], allowed_literals(allowed_path), every_key)
    if english_allowed_path:
        findings += english_literal_findings(root, english_allowed_path, tables['en'])
    if findings:
        print('\n'.join(findings))
        return 1
    if translated:
        print(f'{checked} texts of the English table, all English; {len(tables) - 1} translations checked against it')
    else:
        print(f'{checked} texts of English tables, all English')
    return 0


if __name__ == '__main__':
    sys.exit(main())
