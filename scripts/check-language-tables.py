#!/usr/bin/env python3
"""Checks the English UI text table and the tables that copy it.

The English table of a program (trevix/resources/languages/, flashwright/src/resources/JsonLanguage/)
and every table that copies it (nine texts in ten the English ones) must hold English
punctuation: no full-width or ideographic characters, no doubled colons, no known typos, and
no raw keys shown as text ("BackgroundSelect", "Circular_screenshots"). Every key the sources
look up with a Chinese default text must be in the English table, or English users read the
Chinese default. Fails with the list of findings; prints how many texts were checked.

With --every-key, every table must also hold every key of the English table, and every key
the sources look up must be in the English table whatever its default (a program whose
defaults are the keys themselves shows a raw key for each one missing).

Usage: check-language-tables.py [<program source folder>] [--every-key]   (trevix/ or flashwright/)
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


def source_findings(root, english, every_key=False):
    findings = []
    for folder, _, files in os.walk(root):
        if 'resources' in os.path.relpath(folder, root).split(os.sep):
            continue
        for file in sorted(files):
            if not file.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, file)
            text = open(path, encoding='utf-8', errors='replace').read()
            for key, default in LOOKUP.findall(text):
                wanted = IDEOGRAPH.search(default) or (every_key and key not in DEFAULT_ONLY_KEYS)
                if wanted and key not in english:
                    findings.append(f'{os.path.relpath(path, root)}: "{key}" is not in en.json, '
                                    f'English users read "{default}"')
    return findings


def main():
    arguments = [a for a in sys.argv[1:] if a != '--every-key']
    every_key = '--every-key' in sys.argv[1:]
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
    findings += source_findings(root, tables['en'], every_key)
    if findings:
        print('\n'.join(findings))
        return 1
    print(f'{checked} texts of English tables, all English')
    return 0


if __name__ == '__main__':
    sys.exit(main())
