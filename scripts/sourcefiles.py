"""The source files the project's check scripts read: the files below some top folders of a
root, in a stable order, leaving out the folders they name."""
import os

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
