"""The files of a corpus job: the walk of the folders named, and the files
it keeps."""
import os
import stat
import sys

# The job's name in its messages, and its status for a wrong command line.
PROGRAM = "count_corpus.py"
USAGE_ERROR = 2


def skipped(err, name, what):
    err.write(f"{PROGRAM}: {name}: {what}, skipped\n".encode(errors="surrogateescape"))


def walk(folder, files, err):
    """The regular files under a folder, in a fixed order: each folder's files,
    then its folders. Returns how many entries were skipped."""
    count = 0
    pending = [folder]
    while pending:
        current = pending.pop()
        try:
            entries = sorted(os.scandir(current), key=lambda entry: entry.name)
        except OSError as error:
            skipped(err, current, error.strerror)
            count += 1
            continue
        folders = []
        for entry in entries:
            try:
                mode = entry.stat(follow_symlinks=False).st_mode
            except OSError as error:
                skipped(err, entry.path, error.strerror)
                count += 1
                continue
            if stat.S_ISLNK(mode):
                skipped(err, entry.path, "a symbolic link")
                count += 1
            elif stat.S_ISDIR(mode):
                folders.append(entry.path)
            elif stat.S_ISREG(mode):
                files.append((entry.path, entry.stat(follow_symlinks=False).st_size))
            else:
                skipped(err, entry.path, "not a regular file")
                count += 1
        pending.extend(reversed(folders))
    return count


def list_files(paths, err=sys.stderr.buffer):
    """Every file under the paths, absolute, with its size; and how many
    entries were skipped. A path named here is followed wherever it leads;
    one that cannot be read is left to letterfreq to report."""
    files = []
    skipped_count = 0
    for path in paths:
        absolute = os.path.abspath(path)
        if os.path.isdir(absolute):
            skipped_count += walk(absolute, files, err)
        else:
            try:
                size = os.stat(absolute).st_size
            except OSError:
                size = 0
            files.append((absolute, size))
    return files, skipped_count
