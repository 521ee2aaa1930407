"""A name in an error's line as letterfreq shows it: as it is, or where it
has a control character (C0, DEL or C1), quoted as a shell takes it back
('a'$'\\n''b'), so that a newline does not split the line and an escape
does not reach the terminal."""
import itertools
import os

ESCAPES = {"\n": "\\n", "\t": "\\t", "\r": "\\r"}


def is_control(character):
    return ord(character) < 0x20 or 0x7F <= ord(character) <= 0x9F


def escaped(character):
    """As C writes it: a letter's escape, or its bytes in octal."""
    return ESCAPES.get(character) or "".join(f"\\{byte:03o}"
                                             for byte in os.fsencode(character))


def shown(name):
    if not any(map(is_control, name)):
        return name
    parts = []
    for control, run in itertools.groupby(name, key=is_control):
        text = "".join(run)
        if control:
            parts.append("$'" + "".join(map(escaped, text)) + "'")
        else:
            parts.append("'" + text.replace("'", "'\\''") + "'")
    return "".join(parts)
