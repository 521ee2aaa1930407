#include <string>

#include "formats.h"
#include "numbers.h"
#include "utf8.h"
#include "version.h"

namespace {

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
    out << "\"characters\":" << table.characters << ",\"letters\":[";
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ViewRow& row = view.rows[i];
        const Utf8Letter letter = utf8Of(kLetters[row.letter]);
        out << (i == 0 ? "" : ",") << "{\"letter\":\"";
        out.write(letter.data(), static_cast<std::streamsize>(letter.size()));
        out << "\",\"count\":" << row.count << ",\"share\":" << decimal(row.share);
        if (view.compared) {
            out << ",\"reference\":" << decimal(row.reference)
                << ",\"difference\":" << decimal(row.difference);
        }
        out << '}';
    }
    out << ']';
    if (view.compared) {
        out << ",\"chi_squared\":" << numberOrNull(view.chiSquared)
            << ",\"index_of_coincidence\":" << numberOrNull(view.indexOfCoincidence);
    }
    if (table.ngrams) {
        const NgramView& ngrams = *table.ngrams;
        out << ",\"ngrams\":{\"length\":" << ngrams.length << ",\"total\":" << ngrams.total
            << ",\"rows\":[";
        for (std::size_t i = 0; i < ngrams.rows.size(); ++i) {
            const NgramRow& row = ngrams.rows[i];
            out << (i == 0 ? "" : ",") << "{\"ngram\":\"" << utf8Ngram(ngrams.length, row.ngram)
                << "\",\"count\":" << row.count << ",\"share\":" << decimal(row.share) << '}';
        }
        out << "]}";
    }
}

}  // namespace

JsonDocument::JsonDocument(std::ostream& out) : out_(out) {
    out_ << "{\"version\":\"" << kVersion << "\",\"files\":[";
}

void JsonDocument::add(const FileTable& file) {
    out_ << (first_ ? "" : ",") << "{\"file\":" << jsonString(file.name) << ",\"encoding\":\""
         << file.encoding << "\",";
    writeCounts(out_, file);
    out_ << '}';
    first_ = false;
}

void JsonDocument::finish(const std::optional<FileTable>& total) {
    out_ << ']';
    if (total) {
        out_ << ",\"total\":{";
        writeCounts(out_, *total);
        out_ << '}';
    }
    out_ << "}\n";
}
