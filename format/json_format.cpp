#include <string>

#include "formats.h"
#include "json_keys.h"
#include "numbers.h"
#include "utf8.h"
#include "version.h"

namespace {

// `"name":`, with the comma before it unless it opens its object.
struct Key {
    std::string_view name;
    bool first = false;
};
std::ostream& operator<<(std::ostream& out, Key key) {
    return out << (key.first ? "\"" : ",\"") << key.name << "\":";
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : validUtf8(text)) {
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
    return quoted + "\"";
}

// A comparison's figure, or null where a text without letters has none.
std::string numberOrNull(const std::optional<double>& figure) {
    return figure ? decimal(*figure) : std::string("null");
}

void writeCounts(std::ostream& out, const FileTable& table) {
    const LetterView& view = table.view;
    out << Key{json_key::kCharacters, true} << table.characters << Key{json_key::kLetters} << '[';
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ViewRow& row = view.rows[i];
        const Utf8Letter letter = utf8Of(kLetters[row.letter]);
        out << (i == 0 ? "{" : ",{") << Key{json_key::kLetter, true} << '"';
        out.write(letter.data(), static_cast<std::streamsize>(letter.size()));
        out << '"' << Key{json_key::kCount} << row.count << Key{json_key::kShare}
            << decimal(row.share);
        if (view.compared) {
            out << Key{json_key::kReference} << decimal(row.reference) << Key{json_key::kDifference}
                << decimal(row.difference);
        }
        out << '}';
    }
    out << ']';
    if (view.compared) {
        out << Key{json_key::kChiSquared} << numberOrNull(view.chiSquared)
            << Key{json_key::kCoincidence} << numberOrNull(view.indexOfCoincidence);
    }
    if (table.ngrams) {
        const NgramView& ngrams = *table.ngrams;
        out << Key{json_key::kNgrams} << '{' << Key{json_key::kLength, true} << ngrams.length
            << Key{json_key::kTotal} << ngrams.total << Key{json_key::kRows} << '[';
        for (std::size_t i = 0; i < ngrams.rows.size(); ++i) {
            const NgramRow& row = ngrams.rows[i];
            out << (i == 0 ? "{" : ",{") << Key{json_key::kNgram, true} << '"'
                << utf8Ngram(ngrams.length, row.ngram) << '"' << Key{json_key::kCount} << row.count
                << Key{json_key::kShare} << decimal(row.share) << '}';
        }
        out << "]}";
    }
}

}  // namespace

JsonDocument::JsonDocument(std::ostream& out) : out_(out) {
    out_ << '{' << Key{json_key::kVersion, true} << '"' << ::kVersion << '"'
         << Key{json_key::kFiles} << '[';
}

void JsonDocument::add(const FileTable& file) {
    out_ << (first_ ? "{" : ",{") << Key{json_key::kFile, true} << jsonString(file.name)
         << Key{json_key::kEncoding} << '"' << file.encoding << "\",";
    writeCounts(out_, file);
    out_ << '}';
    first_ = false;
}

void JsonDocument::finish(const std::optional<FileTable>& total) {
    out_ << ']';
    if (total) {
        out_ << Key{json_key::kTotal} << '{';
        writeCounts(out_, *total);
        out_ << '}';
    }
    out_ << "}\n";
}
