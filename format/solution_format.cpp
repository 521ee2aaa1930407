/*
 * Writes a solved ciphertext for the table: the facts about the solution, then the plaintext as it
 * is deciphered. Labels become Windows-1251 at compile time, while the key arrives in UTF-8 and is
 * converted as it is written. PlaintextWriter decodes each piece, re-encodes its characters into a
 * buffer and empties that to the stream. Its finish() has to follow the last piece, so that a
 * sequence still incomplete is dealt with.
 */
#include "solution_format.h"

#include <cmath>

#include "console.h"
#include "numbers.h"
#include "sureness.h"
#include "table_headings.h"
#include "utf8_transcoder.h"
#include "win1251.h"

namespace {

// Each label is a named array at namespace scope because kWin1251Text takes it by reference as a
// template argument, which must refer to an object of static storage.
constexpr std::array kCipherPieces = {std::u8string_view(u8"Шифр: ")};
constexpr std::array kKeyPieces = {std::u8string_view(u8"Ключ: ")};
constexpr std::array kAlphabetPieces = {std::u8string_view(u8"Алфавит: ")};
constexpr std::array kFullPieces = {std::u8string_view(u8" буквы\n")};
constexpr std::array kShortPieces = {std::u8string_view(u8" буквы, без ё\n")};
constexpr std::array kSurePieces = {std::u8string_view(u8"Уверенность: ")};
constexpr std::array kExcessPieces = {
    std::u8string_view(u8" бит на квадграмму сверх русского текста)\n")};
constexpr std::array kHighPieces = {std::u8string_view(u8"высокая (")};
constexpr std::array kMiddlePieces = {std::u8string_view(u8"средняя (")};
constexpr std::array kLowPieces = {std::u8string_view(u8"низкая (")};

// A substitution's key: the cipher letters above, the plain letters they
// stand for below them.
constexpr std::array kCipherRowPieces = {std::u8string_view(u8"шифр  ")};
// The six spaces match the width of the key's label, and both row names take six columns, so each
// plain letter stands right under its cipher letter.
constexpr std::array kPlainRowPieces = {std::u8string_view(u8"\n      текст ")};

// The words of each sureness; a key that --solve would refuse (none)
// reads as low where one is shown at all.
std::string_view wordsOf(Sureness sureness) {
    switch (sureness) {
        case Sureness::high:
            return kWin1251Text<kHighPieces>.view();
        case Sureness::middling:
            return kWin1251Text<kMiddlePieces>.view();
        case Sureness::low:
        case Sureness::none:
            break;
    }
    return kWin1251Text<kLowPieces>.view();
}

// UTF-8 text in Windows-1251, '?' for what it lacks.
void appendWin1251(std::string& bytes, char32_t codePoint) {
    bytes.push_back(static_cast<char>(cp1251ByteOf(codePoint).value_or('?')));
}

std::string win1251Of(std::string_view utf8) {
    std::string bytes;
    Utf8Decoder decoder;
    decoder.feed(utf8, [&](char32_t c) { appendWin1251(bytes, c); });
    decoder.finish([&](char32_t c) { appendWin1251(bytes, c); });
    return bytes;
}

}  // namespace

double roundedScore(double excess) {
    // Works in hundredths: 1.237 becomes 123.7, then 124, then 1.24.
    return std::round(excess * 100) / 100;
}

void writeSolutionLines(std::ostream& out, const SolutionFacts& facts) {
    out << kWin1251Text<kCipherPieces>.view() << facts.cipher << '\n';
    std::string key = win1251Of(facts.key);
    // keyInRows is tested as well as the sign because an affine key such as a=5 b=2 also has one
    // and must stay on one line. A key meant for rows but lacking the sign is printed as it
    // stands.
    if (const std::size_t equals = key.find('='); facts.keyInRows && equals != std::string::npos) {
        key = std::string(kWin1251Text<kCipherRowPieces>.view()) + key.substr(0, equals) +
              std::string(kWin1251Text<kPlainRowPieces>.view()) + key.substr(equals + 1);
    }
    out << kWin1251Text<kKeyPieces>.view() << key << '\n';
    out << kWin1251Text<kAlphabetPieces>.view() << facts.alphabet
        << (facts.alphabet == kFoldedLetterCount ? kWin1251Text<kFullPieces>.view()
                                                 : kWin1251Text<kShortPieces>.view());
    // The excess text ends its own line, so the last line end here makes the blank one before the
    // plaintext.
    out << kWin1251Text<kSurePieces>.view() << wordsOf(facts.sureness)
        << decimal(roundedScore(facts.excess)) << kWin1251Text<kExcessPieces>.view() << '\n';
}

void PlaintextWriter::write(std::ostream& out, std::string_view utf8) {
    decoder_.feed(utf8, [&](char32_t c) { append(c); });
    flush(out);
}

void PlaintextWriter::finish(std::ostream& out) {
    decoder_.finish([&](char32_t c) { append(c); });
    flush(out);
}

// Whole characters only: a sequence cut at a piece's end waits in the
// decoder, so that the console's conversion never sees half of one.
void PlaintextWriter::append(char32_t codePoint) {
    if (verbatimUtf8_) {
        appendUtf8(bytes_, codePoint);
    } else {
        appendWin1251(bytes_, codePoint);
    }
}

void PlaintextWriter::flush(std::ostream& out) {
    if (verbatimUtf8_) {
        writeVerbatim(out, bytes_);
    } else {
        out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }
    // Emptied after each write, or the next piece would repeat this one's text.
    bytes_.clear();
}
