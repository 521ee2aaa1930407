"""letterfreq's messages about a batch's document, which the job writes to a
folder of its own: the merge that refuses one (another letterfreq's on a
worker, say, or one it cannot read) names that file, which the user never
saw. The job names the batch's files in its place."""
import os
import re

from corpus_files import PROGRAM
from quoted_names import shown
from translation import _, ngettext

# How letterfreq begins a message about a file it names.
LETTERFREQ_PREFIX = b"letterfreq: "


def document_path(folder, number):
    """Where the job writes the document of its batch of that number."""
    return os.path.join(folder, f"{number}.json")


def batch_files(first, count):
    """The files of a batch, briefly: the first, and how many more."""
    first = shown(first)
    if count == 1:
        return _("the count of %s") % first
    more = count - 1
    return ngettext("the count of %(first)s and %(more)d other file",
                    "the count of %(first)s and %(more)d other files",
                    more) % {"first": first, "more": more}


def told_by_batch(messages, folder, batches):
    """letterfreq's lines (bytes), each one that names the document of a
    batch in folder (see document_path) told by the batch's files instead:
    batches holds, by number, each one's first file and its count of files.
    The others are as they are. The merge stops at the first document it
    refuses, so the lines are few."""
    named = re.compile(re.escape(LETTERFREQ_PREFIX + os.fsencode(os.path.join(folder, "")))
                       + rb"(\d+)\.json: ")
    told = []
    for line in messages.splitlines(keepends=True):
        match = named.match(line)
        if match and int(match[1]) < len(batches):
            first, count = batches[int(match[1])]
            line = os.fsencode(f"{PROGRAM}: {batch_files(first, count)}: ") + line[match.end():]
        told.append(line)
    return b"".join(told)
