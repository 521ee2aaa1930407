// Which encoding a Russian text is in, from one window of its start.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "encodings.h"

// A byte that reads the same in every encoding but UTF-16 and holds no
// letter: printable ASCII, TAB, LF, VT, FF and CR.
bool plainByte(char c);

// Where detection looks: the first byte that is not plain (beyond ASCII, a
// control byte such as NUL, or 0x1A), or text.size(). What comes before it
// tells no encoding from another.
std::size_t detectionStart(std::span<const char> text);

// From the raw bytes of a window (the file's bytes before the text-mode
// rules), taken at the detection start rounded down to an even offset, up
// to kDetectionWindow bytes. At the text's start a byte-order mark decides:
// UTF-8's, or UTF-16's in either order. Then UTF-16 by its high bytes (0x00
// and 0x04 in Russian text). Then, up to the first 0x1A: UTF-8 where its
// well-formed multibyte characters far outnumber its ill-formed sequences,
// or its Russian letters outnumber them a few times; else each single-byte encoding reads the
// bytes, and the one whose reading looks most like Russian wins: letter pairs as Russian has them,
// no letters of one case inside words of the other, few symbols that Russian text does not use.
// Where nothing tells them apart, the more common encoding wins (the order of kEncodings).
Encoding detectEncoding(std::span<const char> window, bool atTextStart);

// As detectEncoding, for the ciphertext of a classical cipher, which hides
// the letter pairs: among the single-byte encodings by what the cipher
// keeps (see mostCipherLike).
Encoding detectCiphertextEncoding(std::span<const char> window, bool atTextStart);

// The encoding that the same window shows beyond doubt, or nothing: a
// byte-order mark, UTF-16's high bytes, or UTF-8 with no ill-formed
// sequence at all and kDecisiveLetters Russian letters or more. Russian
// text in a single-byte encoding shows none of them.
std::optional<Encoding> decisiveEncoding(std::span<const char> window, bool atTextStart);

inline constexpr std::size_t kDecisiveLetters = 4;

inline constexpr std::size_t kDetectionWindow = std::size_t{1} << 16;
