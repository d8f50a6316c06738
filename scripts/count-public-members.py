#!/usr/bin/env python3
"""Counts the public members a class declares in its header.

Prints the number of public names (functions, fields, enums, types; overloads once), how many
of them are signals, and the number of public declarations. Public means the sections after
"public:", "public slots:" and "signals:".

Usage: count-public-members.py <header> <class name> [--names]
"""
import re
import sys

ACCESS = re.compile(r'^\s*(public|protected|private)(\s+slots|\s+Q_SLOTS)?\s*:|^\s*(signals|Q_SIGNALS)\s*:')


def class_body(text, name):
    match = re.search(r'\bclass\s+' + re.escape(name) + r'\b[^;{]*\{', text)
    if not match:
        raise SystemExit(f'no class {name}')
    depth, start = 1, match.end()
    for i in range(start, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return text[start:i]
    raise SystemExit('unbalanced class body')


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'\bQ_OBJECT\b', '', text)


def declarations(body):
    """(section, statement) for every member statement at the class's own depth."""
    section = 'private'
    statement, depth = '', 0
    for line in body.split('\n'):
        if depth == 0:
            access = ACCESS.match(line)
            if access:
                section = 'signals' if access.group(3) else access.group(1) + ('-slots' if access.group(2) else '')
                line = line[access.end():]
        for ch in line:
            if ch == '{':
                depth += 1
            elif ch == '}':
                depth -= 1
                if depth == 0:
                    statement += '{}'
                    if not re.search(r'\b(enum|struct|class|union)\b', statement) and '=' not in statement.split('(')[0]:
                        yield section, statement
                        statement = ''
                    continue
            if depth == 0:
                if ch == ';':
                    if statement.strip():
                        yield section, statement
                    statement = ''
                else:
                    statement += ch
        statement += ' '


def name_of(statement):
    text = ' '.join(statement.split())
    if text in ('Q_OBJECT', '') or text.startswith(('Q_PROPERTY', 'friend ')):
        return None
    enum = re.match(r'(?:enum(?:\s+class)?|struct|class|union)\s+(\w+)', text)
    if enum:
        return enum.group(1)
    alias = re.match(r'using\s+(\w+)\s*=', text)
    if alias:
        return alias.group(1)
    head = text.split('{')[0]
    if '(' in head:
        before = head.split('(')[0].strip()
        operator = re.search(r'(operator\s*\S+)$', before)
        if operator:
            return operator.group(1)
        found = re.findall(r'~?\w+', before)
        return found[-1] if found else None
    head = head.split('=')[0].split('[')[0]
    found = re.findall(r'\w+', head)
    return found[-1] if found else None


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    text = strip_comments(open(sys.argv[1], encoding='utf-8').read())
    public = {}
    count = 0
    for section, statement in declarations(class_body(text, sys.argv[2])):
        if not section.startswith('public') and section != 'signals':
            continue
        name = name_of(statement)
        if not name:
            continue
        count += 1
        public.setdefault(name, section)
    signals = sum(1 for s in public.values() if s == 'signals')
    print(f'{len(public)} public names ({signals} signals), {count} public declarations')
    if '--names' in sys.argv:
        for name in sorted(public):
            print(f'{public[name]}\t{name}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
