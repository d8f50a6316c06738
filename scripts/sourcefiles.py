"""The source files the project's check scripts read: the files below some top folders of a
root, in a stable order, leaving out the folders they name; the string literals of C++ source,
alone or joined as the compiler joins adjacent ones; and the code with comments and string
bodies blanked."""
import os
import re

SOURCE_SUFFIXES = ('.cpp', '.h')
# Every file a C++ compiler of the project reads: sources, headers and included fragments.
ALL_SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.c', '.inc')


def source_files(root, folders, skipped=(), suffixes=SOURCE_SUFFIXES):
    """Paths relative to root of every source file below root/<folder>, skipped folders
    (relative to root) and what lies below them left out."""
    for top in folders:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            rel_folder = os.path.relpath(folder, root)
            if any(rel_folder == s or rel_folder.startswith(s + os.sep) for s in skipped):
                dirs[:] = []
                continue
            dirs.sort()
            for file in sorted(files):
                if file.endswith(suffixes):
                    yield os.path.join(rel_folder, file)


# A comment, a raw or ordinary string literal (with its prefix), or a character literal.
TOKEN = re.compile(
    r'//[^\n]*'
    r'|/\*.*?\*/'
    r'|(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")'
    r'|(?:u8|u|U|L)?"(?P<body>(?:\\.|[^"\\\n])*)"'
    r"|'(?:\\.|[^'\\\n])*'",
    re.S)


def string_literals(text):
    """(line, escaped body, raw body) of every string literal of C++ source, comments and
    character literals left out: an ordinary literal has its body as written (escapes not
    decoded) and no raw body, a raw literal the other way round."""
    line, counted = 1, 0
    for match in TOKEN.finditer(text):
        if match.group('raw') is None and match.group('body') is None:
            continue
        line += text.count('\n', counted, match.start())
        counted = match.start()
        if match.group('raw') is not None:
            yield line, None, match.group('rawbody')
        else:
            yield line, match.group('body'), None


def literal_runs(text):
    """(line, parts) of every run of adjacent string literals, which the compiler joins into
    one ("DEV" "CFG" is "DEVCFG"): parts are the (escaped body, raw body) of each literal as
    string_literals gives them. Only blanks and comments may stand between the literals of a
    run."""
    run, line, run_end = [], 0, 0
    for match in TOKEN.finditer(text):
        literal = match.group('raw') is not None or match.group('body') is not None
        comment = match.group(0).startswith('/')
        joined = run and not text[run_end:match.start()].strip()
        if comment and joined:
            run_end = match.end()
            continue
        if literal and joined:
            run.append(_parts(match))
            run_end = match.end()
            continue
        if run:
            yield line, run
            run = []
        if literal:
            line = text.count('\n', 0, match.start()) + 1
            run = [_parts(match)]
            run_end = match.end()
    if run:
        yield line, run


def _parts(match):
    if match.group('raw') is not None:
        return None, match.group('rawbody')
    return match.group('body'), None


def blanked_code(text):
    """The text with comments blanked (their line breaks kept) and the bodies of string
    literals emptied (""), character literals kept: the code alone, line for line."""

    def replace(match):
        token = match.group(0)
        if token.startswith('/'):
            return ' ' + '\n' * token.count('\n')
        if match.group('raw') is not None or match.group('body') is not None:
            return '""' + '\n' * token.count('\n')
        return token
    return TOKEN.sub(replace, text)


def print_listed(listed):
    """Prints each (places, heading) pair that has places: the heading, then one place a line.
    Returns how many headings were printed."""
    failures = 0
    for places, heading in listed:
        if places:
            failures += 1
            print(heading)
            for place in places:
                print(f'    {place}')
    return failures
