/*
 * Writes one JSON document in pieces: the constructor opens the object and the array of files, add
 * or the sequence of beginSolved, plaintext and endSolved appends an entry, and finish closes both
 * and adds the total. Until finish has run, what the stream holds is not complete JSON. Commas
 * between entries hang on first_, which add and beginSolved share; inside an entry, JsonText puts
 * them before its keys.
 */
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats.h"
#include "json_keys.h"
#include "numbers.h"
#include "sureness.h"
#include "utf8.h"
#include "version.h"

namespace {

// The words the table puts the sureness in, as a program reads them: a
// short text's key is low whatever its score.
std::string_view surenessName(Sureness sureness) {
    switch (sureness) {
        case Sureness::high:
            return "high";
        case Sureness::middling:
            return "middling";
        case Sureness::low:
        // `none` shares the answer of `low`, so a reader of the document meets three words.
        case Sureness::none:
            break;
    }
    return "low";
}

// An object's text, made whole and written at once: one write a file's
// entry rather than one a value, which the many small writes of a document
// of short files would pay for.
class JsonText {
  public:
    // `"name":`, with the comma before it unless it opens its object.
    JsonText& key(std::string_view name, bool first = false) {
        // The name is not escaped, so it must hold nothing that JSON escapes, as the json_key
        // names do.
        text_ += first ? "\"" : ",\"";
        text_ += name;
        text_ += "\":";
        return *this;
    }
    // Neither quoted nor escaped here: a caller adds the quotes itself or hands over jsonString's
    // result.
    JsonText& operator<<(std::string_view raw) {
        text_ += raw;
        return *this;
    }
    JsonText& operator<<(char raw) {
        text_ += raw;
        return *this;
    }
    JsonText& operator<<(std::uint64_t number) {
        // Room to spare: the largest 64-bit value has 20 digits, so to_chars cannot fail and
        // `error` goes unread.
        std::array<char, 24> digits{};
        const auto [end, error] =
            std::to_chars(digits.data(), digits.data() + digits.size(), number);
        text_.append(digits.data(), end);
        return *this;
    }
    void writeTo(std::ostream& out) {
        out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

  private:
    std::string text_;
};

// The characters of a JSON string, escaped where they must be.
void appendEscaped(std::string& quoted, std::string_view text) {
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += hex[static_cast<unsigned char>(c) >> 4];
            quoted += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            quoted += c;
        }
    }
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    // An ill-formed name is mended before it is escaped, as JSON text has to be UTF-8.
    appendEscaped(quoted, validUtf8(text));
    return quoted + "\"";
}

// A comparison's figure, or null where a text without letters has none.
std::string numberOrNull(const std::optional<double>& figure) {
    return figure ? decimal(*figure) : std::string("null");
}

void writeCounts(JsonText& out, const FileTable& table) {
    const LetterView& view = table.view;
    // Marked as first, so no comma comes before it: add ends its encoding with one, and finish has
    // just opened the total's brace.
    out.key(json_key::kCharacters, true) << table.characters;
    out.key(json_key::kLetters) << '[';
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ViewRow& row = view.rows[i];
        const Utf8Letter letter = utf8Of(kLetters[row.letter]);
        (out << (i == 0 ? "{" : ",{")).key(json_key::kLetter, true)
            << '"' << std::string_view(letter.data(), letter.size()) << '"';
        out.key(json_key::kCount) << row.count;
        out.key(json_key::kShare) << decimal(row.share);
        if (view.compared) {
            out.key(json_key::kReference) << decimal(row.reference);
            out.key(json_key::kDifference) << decimal(row.difference);
        }
        out << '}';
    }
    out << ']';
    if (view.compared) {
        out.key(json_key::kChiSquared) << numberOrNull(view.chiSquared);
        out.key(json_key::kCoincidence) << numberOrNull(view.indexOfCoincidence);
    }
    // Whether the n-grams show a comparison is read from their own view, not from the letters'.
    if (table.ngrams) {
        const NgramView& ngrams = *table.ngrams;
        out.key(json_key::kNgrams) << '{';
        out.key(json_key::kLength, true) << std::uint64_t{ngrams.length};
        out.key(json_key::kTotal) << ngrams.total;
        out.key(json_key::kRows) << '[';
        for (std::size_t i = 0; i < ngrams.rows.size(); ++i) {
            const NgramRow& row = ngrams.rows[i];
            (out << (i == 0 ? "{" : ",{")).key(json_key::kNgram, true)
                << '"' << utf8Ngram(ngrams.length, row.ngram) << '"';
            out.key(json_key::kCount) << row.count;
            out.key(json_key::kShare) << decimal(row.share);
            if (ngrams.compared) {
                out.key(json_key::kReference) << decimal(row.reference);
                out.key(json_key::kDifference) << decimal(row.difference);
            }
            out << '}';
        }
        out << ']';
        if (ngrams.compared) {
            out.key(json_key::kChiSquared) << numberOrNull(ngrams.chiSquared);
        }
        out << '}';
    }
}

}  // namespace

JsonDocument::JsonDocument(std::ostream& out) : out_(out) {
    JsonText text;
    (text << '{').key(json_key::kVersion, true) << '"' << ::kVersion << '"';
    text.key(json_key::kFiles) << '[';
    text.writeTo(out_);
}

void JsonDocument::add(const FileTable& file) {
    JsonText text;
    (text << (first_ ? "{" : ",{")).key(json_key::kFile, true) << jsonString(file.name);
    text.key(json_key::kEncoding) << '"' << file.encoding << "\",";
    writeCounts(text, file);
    text << '}';
    text.writeTo(out_);
    first_ = false;
}

void JsonDocument::finish(const std::optional<FileTable>& total) {
    JsonText text;
    // Runs once, after the last entry. With no files and no total the document ends with an empty
    // array and is still whole.
    text << ']';
    if (total) {
        text.key(json_key::kTotal) << '{';
        writeCounts(text, *total);
        text << '}';
    }
    text << "}\n";
    text.writeTo(out_);
}

void JsonDocument::beginSolved(std::string_view name, std::string_view encoding,
                               const SolutionFacts& facts) {
    JsonText text;
    (text << (first_ ? "{" : ",{")).key(json_key::kFile, true) << jsonString(name);
    text.key(json_key::kEncoding) << '"' << encoding << '"';
    text.key(json_key::kCipher) << '"' << facts.cipher << '"';
    text.key(json_key::kKey) << jsonString(facts.key);
    text.key(json_key::kAlphabet) << std::uint64_t{facts.alphabet};
    text.key(json_key::kScore) << decimal(roundedScore(facts.excess));
    text.key(json_key::kSureness) << '"' << surenessName(facts.sureness) << '"';
    // Leaves the string open: plaintext calls fill it, and endSolved must close it before another
    // entry or finish.
    text.key(json_key::kPlaintext) << '"';
    text.writeTo(out_);
    first_ = false;
}

void JsonDocument::plaintext(std::string_view utf8) {
    std::string escaped;
    // An eighth more leaves room for some escapes: 800 bytes reserve 900. A text with more of them
    // only makes the string grow.
    escaped.reserve(utf8.size() + utf8.size() / 8);
    // Not passed through validUtf8: a letter may be split between two pieces, and each half would
    // look ill-formed.
    appendEscaped(escaped, utf8);
    out_.write(escaped.data(), static_cast<std::streamsize>(escaped.size()));
}

void JsonDocument::endSolved() {
    // The quote closes the plaintext, the brace its entry.
    out_ << "\"}";
}
