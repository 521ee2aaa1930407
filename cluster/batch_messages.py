"""letterfreq's messages about a batch's document, which the job writes to a
folder of its own: the merge that refuses one (another letterfreq's on a
worker, say, or one it cannot read) names that file, which the user never
saw. The job names the batch's files in its place."""
import os

from corpus_files import PROGRAM
from translation import _, ngettext

# How letterfreq begins a message about a file it names.
LETTERFREQ_PREFIX = b"letterfreq: "


def batch_files(names):
    """The files of a batch, briefly: the first, and how many more."""
    if len(names) == 1:
        return _("the count of %s") % names[0]
    more = len(names) - 1
    return ngettext("the count of %(first)s and %(more)d other file",
                    "the count of %(first)s and %(more)d other files",
                    more) % {"first": names[0], "more": more}


def told_by_batch(messages, batch_of_document):
    """letterfreq's lines (bytes), each one that names a document in
    batch_of_document (its path: the batch's file names) told by the
    batch's files instead; the others as they are. The merge stops at the
    first document it refuses, so the lines are few."""
    prefixes = {LETTERFREQ_PREFIX + os.fsencode(document) + b": ": names
                for document, names in batch_of_document.items()}
    told = []
    for line in messages.splitlines(keepends=True):
        for prefix, names in prefixes.items():
            if line.startswith(prefix):
                line = os.fsencode(f"{PROGRAM}: {batch_files(names)}: ") + line[len(prefix):]
                break
        told.append(line)
    return b"".join(told)
