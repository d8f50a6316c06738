#!/usr/bin/env python3
"""Checks the Qt translation files of a program against its tr() texts.

The texts the sources pass through Qt's translation (tr(), found by lupdate in every folder of
the program but resources/) must each have a finished translation in every
resources/translations/trevix_<code>.ts, one file for each language of the UI tables
(resources/languages/<code>.json but English, the language the texts are written in). Each
translation keeps the placeholders (%1, %2...) and line breaks of its text, and a file holds
no text the sources no longer use (scripts/update-qt-translations.sh brings them up to date).
Fails with the list of findings; prints how many translations were checked.

Usage: check-qt-translations.py <program source folder>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PLACEHOLDER = re.compile(r'%L?\d+')


def lupdate_program():
    # Qt 6's own: a plain "lupdate" on the path may be Qt 5's (through qtchooser).
    for candidate in ('/usr/lib/qt6/bin/lupdate', shutil.which('lupdate-qt6'), shutil.which('lupdate')):
        if candidate and os.path.exists(candidate):
            return candidate
    return None


def messages(path):
    """(context, source) -> (translation, type) of a .ts file."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            translation = message.find('translation')
            found[(name, message.findtext('source'))] = (
                translation.text or '' if translation is not None else '',
                translation.get('type', '') if translation is not None else 'unfinished')
    return found


def source_texts(root, lupdate):
    folders = [os.path.join(root, f) for f in sorted(os.listdir(root))
               if os.path.isdir(os.path.join(root, f)) and f != 'resources']
    with tempfile.TemporaryDirectory() as scratch:
        ts = os.path.join(scratch, 'sources.ts')
        result = subprocess.run([lupdate, '-silent', '-recursive', '-extensions', 'cpp,h', '-locations', 'none',
                                 '-source-language', 'en', *folders, '-ts', ts],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0 or not os.path.exists(ts):
            raise RuntimeError(f'lupdate failed: {result.stderr.strip()}')
        return set(messages(ts))


def shown(text):
    return text.replace('\n', '\\n')


def shape(text):
    return sorted(set(PLACEHOLDER.findall(text))), text.count('\n')


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    lupdate = lupdate_program()
    if not lupdate:
        print('lupdate is not installed (qt6-l10n-tools, scripts/packages.txt)')
        return 1
    expected = source_texts(root, lupdate)
    tables = os.path.join(root, 'resources', 'languages')
    # The tables are named by their language code; other lists lie beside them.
    codes = sorted(f[:-5] for f in os.listdir(tables) if re.match(r'^[a-z]{2}(_[A-Z]{2})?\.json$', f) and f != 'en.json')
    folder = os.path.join(root, 'resources', 'translations')
    findings = []
    checked = 0
    for code in codes:
        name = f'trevix_{code}.ts'
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            findings.append(f'{name} is missing: the tr() texts show in English in this language')
            continue
        translated = messages(path)
        for context, source in sorted(expected):
            where = f'{name} {context} "{shown(source)}"'
            if (context, source) not in translated:
                findings.append(f'{where}: not in the file (scripts/update-qt-translations.sh)')
                continue
            text, kind = translated[(context, source)]
            if kind or not text.strip():
                findings.append(f'{where}: not translated')
                continue
            checked += 1
            (placeholders, breaks), (own_placeholders, own_breaks) = shape(source), shape(text)
            if placeholders != own_placeholders:
                findings.append(f'{where}: placeholders {" ".join(own_placeholders) or "none"} where the text has '
                                f'{" ".join(placeholders) or "none"} in "{shown(text)}"')
            if breaks != own_breaks:
                findings.append(f'{where}: {own_breaks} line breaks where the text has {breaks} in "{shown(text)}"')
        for context, source in sorted(set(translated) - expected):
            findings.append(f'{name} {context} "{shown(source)}": the sources no longer use this text '
                            f'(scripts/update-qt-translations.sh)')
    if findings:
        print('\n'.join(findings))
        return 1
    print(f'{checked} translations of {len(expected)} tr() texts in {len(codes)} languages')
    return 0


if __name__ == '__main__':
    sys.exit(main())
