// How a window's bytes read as UTF-8, for the detector: its multibyte
// characters, the Russian letters among them, and its ill-formed
// sequences. The whole reading is the reference; the two questions that
// the detector asks of it are answered as soon as the bytes not yet read
// could no longer change the answer (Russian text in a single-byte
// encoding settles them in its first few kilobytes).
#pragma once

#include <cstddef>
#include <span>

struct Utf8Reading {
    std::size_t multibyte = 0;
    std::size_t letters = 0;
    std::size_t illFormed = 0;
};

// The whole text. A sequence that the end cuts off is none of the three;
// U+FFFD written in the text is a multibyte character like any other.
Utf8Reading readAsUtf8(std::span<const char> text);

// Well-formed multibyte characters far outnumber the ill-formed sequences
// (bytes gone bad in UTF-8 text), or the Russian letters outnumber them a
// few times (UTF-8 with a stray byte, however short).
bool looksLikeUtf8(const Utf8Reading& reading);

// looksLikeUtf8(readAsUtf8(text)), read no further than it must.
bool readsLikeUtf8(std::span<const char> text);

// No ill-formed sequence and at least `letters` Russian letters, read no
// further than it must.
bool readsAsUtf8BeyondDoubt(std::span<const char> text, std::size_t letters);
