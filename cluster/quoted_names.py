"""A name in an error's line as letterfreq shows it: as it is, or where it
has a control character, quoted as a shell takes it back ('a'$'\\n''b'), so
that a newline does not split the line and an escape does not reach the
terminal."""
import itertools

ESCAPES = {"\n": "\\n", "\t": "\\t", "\r": "\\r"}


def is_control(character):
    return ord(character) < 0x20 or character == "\x7f"


def shown(name):
    if not any(map(is_control, name)):
        return name
    parts = []
    for control, run in itertools.groupby(name, key=is_control):
        text = "".join(run)
        if control:
            parts.append("$'" + "".join(ESCAPES.get(c, f"\\{ord(c):03o}") for c in text) + "'")
        else:
            parts.append("'" + text.replace("'", "'\\''") + "'")
    return "".join(parts)
