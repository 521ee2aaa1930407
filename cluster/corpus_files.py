"""The files of a corpus job: the walk of the folders named, and the files
it keeps, as `grep -r` keeps them.

Met while walking, a link is followed only with --follow (then each file
counts once, by device and inode, and a link back to a folder above it is a
loop, named); a binary file, and one that --include or --exclude leave out,
is skipped. Links and binary files are tallied in one line at the end; a
folder or entry that cannot be read, a loop, a FIFO or a device is named on
the spot and makes the status 1."""
import dataclasses
import fnmatch
import os
import stat

from quoted_names import shown
from translation import _, ngettext

# The job's name in its messages, and its status for a wrong command line.
PROGRAM = "count_corpus.py"
USAGE_ERROR = 2
# As grep, the first block decides whether a file is text.
HEAD_BYTES = 32768
UTF16_MARKS = (b"\xff\xfe", b"\xfe\xff")


@dataclasses.dataclass
class Choice:
    """Which files met while walking are counted."""
    follow: bool = False
    count_binary: bool = False
    # ("include" or "exclude", GLOB) in the order given.
    name_rules: list = dataclasses.field(default_factory=list)


@dataclasses.dataclass
class Tally:
    """What the walk left out; failures were named as they came."""
    links: int = 0
    binary: int = 0
    failures: int = 0

    def summary(self):
        """One line for standard error, or nothing."""
        parts = []
        if self.links:
            parts.append(ngettext("%d symbolic link not followed (--follow follows them)",
                                  "%d symbolic links not followed (--follow follows them)",
                                  self.links) % self.links)
        if self.binary:
            parts.append(ngettext("%d binary file skipped (--binary=count counts them)",
                                  "%d binary files skipped (--binary=count counts them)",
                                  self.binary) % self.binary)
        # In the locale's encoding, as the names are.
        return os.fsencode(f"{PROGRAM}: {', '.join(parts)}\n") if parts else b""


def is_text(path):
    """grep's test: no NUL in the first block, but for UTF-16, which has a
    mark or, without one, its NULs (the high bytes of Latin letters, digits
    and blanks) all on one side of the byte pairs. A file that cannot be read
    is left to letterfreq to name."""
    try:
        with open(path, "rb") as f:
            head = f.read(HEAD_BYTES)
    except OSError:
        return True
    if b"\0" not in head or head.startswith(UTF16_MARKS):
        return True
    return b"\0" not in head[0::2] or b"\0" not in head[1::2]


def chosen_by_name(name, rules):
    """grep's --include and --exclude on a base name: the last rule that
    matches decides; when none does, a file is counted unless the first rule
    is an --include."""
    for kind, pattern in reversed(rules):
        if fnmatch.fnmatchcase(name, pattern):
            return kind == "include"
    return not rules or rules[0][0] != "include"


def skipped(err, name, what, tally):
    line = _("%s, skipped") % what
    err.write(os.fsencode(f"{PROGRAM}: {shown(name)}: {line}\n"))
    tally.failures += 1


def identity(status):
    return status.st_dev, status.st_ino


class Walk:
    def __init__(self, choice, err):
        self.choice, self.err = choice, err
        self.tally = Tally()
        # With --follow, the folders and files already met, so that a file
        # reached by a link and by its own name counts once.
        self.seen_folders, self.seen_files = set(), set()

    def entry_status(self, entry):
        """The entry's stat, through a link with --follow; None when skipped."""
        try:
            status = entry.stat(follow_symlinks=False)
            if stat.S_ISLNK(status.st_mode):
                if not self.choice.follow:
                    self.tally.links += 1
                    return None
                status = entry.stat(follow_symlinks=True)
            return status
        except OSError as error:
            skipped(self.err, entry.path, error.strerror, self.tally)
            return None

    def is_kept(self, path, name, status):
        if not chosen_by_name(name, self.choice.name_rules):
            return False
        if self.choice.follow:
            if identity(status) in self.seen_files:
                return False
            self.seen_files.add(identity(status))
        if not self.choice.count_binary and not is_text(path):
            self.tally.binary += 1
            return False
        return True

    def folder(self, folder, status):
        """The regular files under a folder, with their sizes, as they are
        met, in a fixed order: each folder's files, then its folders."""
        self.seen_folders.add(identity(status))
        # Each folder with those above it: (identity, path) from the top.
        pending = [(folder, ((identity(status), folder),))]
        while pending:
            current, above = pending.pop()
            try:
                with os.scandir(current) as listing:
                    entries = sorted(listing, key=lambda entry: entry.name)
            except OSError as error:
                skipped(self.err, current, error.strerror, self.tally)
                continue
            folders = []
            for entry in entries:
                entry_status = self.entry_status(entry)
                if entry_status is None:
                    continue
                if stat.S_ISDIR(entry_status.st_mode):
                    self.subfolder(entry.path, entry_status, above, folders)
                elif stat.S_ISREG(entry_status.st_mode):
                    if self.is_kept(entry.path, entry.name, entry_status):
                        yield entry.path, entry_status.st_size
                else:
                    skipped(self.err, entry.path, _("not a regular file"), self.tally)
            pending.extend(reversed(folders))

    def files_under(self, paths):
        for path in paths:
            absolute = os.path.abspath(path)
            try:
                status = os.stat(absolute)
            except OSError:
                yield absolute, 0
                continue
            if stat.S_ISDIR(status.st_mode):
                yield from self.folder(absolute, status)
                continue
            if self.choice.follow:
                # Met already, named or walked: whatever the order, once.
                if identity(status) in self.seen_files:
                    continue
                self.seen_files.add(identity(status))
            yield absolute, status.st_size

    def subfolder(self, path, status, above, folders):
        key = identity(status)
        if self.choice.follow:
            loop = next((name for folder, name in above if folder == key), None)
            if loop is not None:
                skipped(self.err, path, _("a loop back to %s") % loop, self.tally)
                return
            # Reached again by another link: its files are counted already.
            if key in self.seen_folders:
                return
            self.seen_folders.add(key)
        folders.append((path, above + ((key, path),)))


def list_files(paths, err=None, choice=None):
    """Every file under the paths, absolute, with its size, as the walk meets
    it (an iterator: the list of a corpus is never held); and the Tally of
    what was left out, whole once the files are all taken. A path named here
    is followed wherever it leads and counted whatever it holds; one that
    cannot be read is left to letterfreq to report."""
    walk = Walk(choice or Choice(), err)
    return walk.files_under(paths), walk.tally
