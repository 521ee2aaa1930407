#!/usr/bin/env python3
"""Writes text/code_points.h: the code point of each byte from 0x80 up in
each single-byte encoding, as Python's codecs decode it (U+FFFD where a
codec has none, as for 0x98 in cp1251). The bytes below 0x80 are ASCII in
all of them.

    tools/make_code_points.py | clang-format --assume-filename=text/code_points.h \
        > text/code_points.h
"""

# In the order of text/encodings.h's Encoding; None for the encodings of
# more than one byte, whose rows stay empty.
CODECS = ["cp1251", None, "koi8_r", "cp866", "iso8859_5", "mac_cyrillic", None, None]
NAMES = ["cp1251", "utf-8", "koi8-r", "cp866", "iso-8859-5", "mac-cyrillic", "utf-16le",
         "utf-16be"]


def row(codec):
    if codec is None:
        return "{}"
    points = [ord(bytes([b]).decode(codec, "replace")) for b in range(0x80, 0x100)]
    lines = []
    for start in range(0, 128, 8):
        lines.append("      " + ", ".join(f"0x{p:04X}" for p in points[start:start + 8]) + ",")
    return "{{\n" + "\n".join(lines) + "\n  }}"


def main():
    print("// Written by tools/make_code_points.py from Python's codecs; not to be edited.")
    print("// The code point of each byte from 0x80 up in each single-byte encoding,")
    print("// U+FFFD where the codec has none; a row per Encoding, empty for UTF-8 and")
    print("// UTF-16.")
    print("#pragma once")
    print()
    print("#include <array>")
    print()
    print("using UpperHalf = std::array<char16_t, 128>;")
    print()
    print("inline constexpr std::array<UpperHalf, 8> kUpperHalves = {{")
    for codec, name in zip(CODECS, NAMES):
        print(f"  // {name}")
        print("  " + row(codec) + ",")
    print("}};")


if __name__ == "__main__":
    main()
