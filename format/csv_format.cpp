/*
 * Writes the letter tables and the n-gram tables as comma-separated rows, each line ended by CRLF.
 * The caller writes a header once, then the rows of each table; the `compared` given to the header
 * must agree with the view's own, or the rows would have two columns more or fewer than their
 * header.
 */
#include <initializer_list>
#include <string>
#include <string_view>

#include "formats.h"
#include "json_keys.h"
#include "numbers.h"
#include "utf8.h"

namespace {

// Made valid UTF-8 first, then quoted only where a comma, a quote or a line break asks for it:
// a"b,c becomes "a""b,c".
std::string csvField(std::string_view text) {
    std::string valid = validUtf8(text);
    if (valid.find_first_of(",\"\r\n") == std::string::npos) {
        return valid;
    }
    std::string quoted = "\"";
    for (const char c : valid) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// A header line: CSV's columns are named as the JSON document's keys for
// the same figures, a comparison's two last.
void writeColumns(std::ostream& out, std::initializer_list<std::string_view> names, bool compared) {
    std::string_view separator;
    for (const std::string_view name : names) {
        out << separator << name;
        separator = ",";
    }
    if (compared) {
        out << ',' << json_key::kReference << ',' << json_key::kDifference;
    }
    out << "\r\n";
}

}  // namespace

void writeCsvHeader(std::ostream& out, bool compared) {
    using namespace json_key;
    writeColumns(out, {kFile, kLetter, kCount, kShare, kCharacters, kEncoding}, compared);
}

void writeCsvRows(std::ostream& out, const FileTable& table) {
    const std::string name = csvField(table.name);
    for (const ViewRow& row : table.view.rows) {
        const Utf8Letter letter = utf8Of(kLetters[row.letter]);
        // The order of the fields here is that of the names in writeCsvHeader: change both or
        // neither. The total's name is empty, so its rows begin with a comma.
        out << name << ',';
        out.write(letter.data(), static_cast<std::streamsize>(letter.size()));
        out << ',' << row.count << ',' << decimal(row.share) << ',' << table.characters << ','
            << table.encoding;
        if (table.view.compared) {
            out << ',' << decimal(row.reference) << ',' << decimal(row.difference);
        }
        out << "\r\n";
    }
}

void writeNgramCsvHeader(std::ostream& out, bool compared) {
    using namespace json_key;
    writeColumns(out, {kFile, kNgram, kCount, kShare, kEncoding}, compared);
}

void writeNgramCsvRows(std::ostream& out, const FileTable& table) {
    // A table whose n-grams were not counted adds no rows.
    if (!table.ngrams) {
        return;
    }
    const std::string name = csvField(table.name);
    for (const NgramRow& row : table.ngrams->rows) {
        out << name << ',' << utf8Ngram(table.ngrams->length, row.ngram) << ',' << row.count << ','
            << decimal(row.share) << ',' << table.encoding;
        if (table.ngrams->compared) {
            out << ',' << decimal(row.reference) << ',' << decimal(row.difference);
        }
        out << "\r\n";
    }
}
