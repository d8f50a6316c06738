"""The source files the project's check scripts read: the files below some top folders of a
root, in a stable order, leaving out the folders they name; and the string literals of C++
source."""
import os
import re

SOURCE_SUFFIXES = ('.cpp', '.h')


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
