/*
 * Turns letter counts into three textual forms: a tab-separated table with optional bars, CSV rows
 * and a JSON document. The table takes a view already made and goes out in Windows-1251; the CSV
 * rows and JSON call makeView themselves and use UTF-8, so letters pass through utf8Letter and
 * file names through validUtf8 before quoting. Nothing is kept between calls, so a caller writing
 * CSV has to write the header once, before the rows.
 */
#include "formats.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "report.h"
#include "win1251.h"

namespace {

constexpr auto kCompareHeader = win1251(u8"Буква\tЧисло\tДоля %\tВ языке %\tРазница\n");
constexpr auto kChiSquared = win1251(u8"Хи-квадрат: ");
constexpr auto kCoincidence = win1251(u8"Индекс совпадений: ");
constexpr auto kEncodingLine = win1251(u8"Кодировка: ");
constexpr auto kTotalHeading = win1251(u8"=== Итого ===\n");
constexpr std::size_t kTabStop = 8;

// Numbers as the table prints them: six significant digits, a point.
std::string decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A row as the table writes it, before any bar.
std::string rowText(const ViewRow& row, bool compared) {
    std::ostringstream text;
    text << STAT{static_cast<char>(row.letter), row.count, row.share};
    if (compared) {
        text << '\t' << static_cast<double>(row.reference) << '\t'
             << static_cast<double>(row.difference);
    }
    return text.str();
}

// The column after a row and the TAB before its bar: one byte is one column.
std::size_t barStart(std::string_view row) {
    std::size_t column = 0;
    for (const char c : row) {
        // A TAB moves on to the next multiple of 8, even from a stop. For a one-letter cell, then
        // "12" and "3.5", the column runs 1, 8, 10, 16, 19, and the bar starts at 24.
        column = c == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
    }
    return (column / kTabStop + 1) * kTabStop;
}

// A bar of `eighths` eighths of a column.
std::string bar(std::size_t eighths, const std::optional<BarGlyphs>& glyphs) {
    if (!glyphs) {
        // Without glyphs the length is rounded to whole columns: 12 eighths give two '#', 3 give
        // none.
        return std::string((eighths + 4) / 8, '#');
    }
    std::string text;
    for (std::size_t i = 0; i < eighths / 8; ++i) {
        text += (*glyphs)[7];
    }
    if (eighths % 8 != 0) {
        // Glyph n - 1 stands for n eighths, so 11 eighths are one full glyph and then glyph 2.
        text += (*glyphs)[eighths % 8 - 1];
    }
    return text;
}

void writeRows(std::ostream& out, const LetterView& view, const TableStyle& style) {
    // The texts are made first, because a bar's room depends on its row's width and its scale on
    // the largest share of all the rows.
    std::vector<std::string> rows;
    for (const ViewRow& row : view.rows) {
        rows.push_back(rowText(row, view.compared));
    }
    // The longest bar ends at the edge; the others are to scale with it.
    std::size_t longest = 0;
    float largest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Strictly greater, so among equal shares the first row sets the scale; longest becomes 0
        // when that row's text leaves no room.
        if (view.rows[i].share > largest) {
            largest = view.rows[i].share;
            const std::size_t start = barStart(rows[i]);
            longest = style.columns > start ? style.columns - start : 0;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << rows[i];
        // With no share above 0 there are no bars, and the division below never has a zero
        // divisor.
        if (style.chart && largest > 0) {
            const std::size_t start = barStart(rows[i]);
            const std::size_t room = style.columns > start ? style.columns - start : 0;
            const double scaled = static_cast<double>(view.rows[i].share) / largest *
                                  static_cast<double>(longest) * 8.0;
            // With 80 columns and the largest row's bar starting at 24, longest is 56, and half
            // that share gets 0.5 * 56 * 8 = 224 eighths, or 28 columns. A row with wider text
            // starts further right, so its own room caps the bar.
            const std::size_t eighths = std::min(static_cast<std::size_t>(scaled + 0.5), room * 8);
            const std::string drawn = bar(eighths, style.glyphs);
            if (!drawn.empty()) {
                out << '\t';
                writeVerbatim(out, drawn);
            }
        }
        out << '\n';
    }
}

// Well-formed UTF-8 as it is; each byte that is not is U+FFFD.
std::string validUtf8(std::string_view text) {
    std::string valid;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        // The length is checked before the loop, so a sequence cut off by the end of the text is
        // not read past it.
        bool wellFormed = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (wellFormed && length >= 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // The second byte's limits rule out overlong forms (E0, F0), surrogates (ED) and code
            // points above U+10FFFF (F4).
            wellFormed = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                         !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (wellFormed) {
            valid.append(text.substr(i, length));
            i += length;
        } else {
            valid += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a bad lead byte is kept;
            // E2 82 at the end of the text becomes two U+FFFD.
            ++i;
        }
    }
    return valid;
}

std::string csvField(std::string_view text) {
    const std::string valid = validUtf8(text);
    if (valid.find_first_of(",\"\r\n") == std::string::npos) {
        return valid;
    }
    std::string quoted = "\"";
    for (const char c : valid) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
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

// Writes the members without enclosing braces, so that writeJson can put a file's name and
// encoding ahead of them in the same object.
void writeJsonCounts(std::ostream& out, const LetterCounts& counts, const ViewOptions& options) {
    const LetterView view = makeView(counts, options);
    out << "\"characters\":" << counts.characters << ",\"letters\":[";
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ViewRow& row = view.rows[i];
        out << (i == 0 ? "" : ",") << "{\"letter\":\"" << utf8Letter(row.letter)
            << "\",\"count\":" << row.count << ",\"share\":" << decimal(row.share);
        if (view.compared) {
            out << ",\"reference\":" << decimal(row.reference)
                << ",\"difference\":" << decimal(row.difference);
        }
        out << '}';
    }
    out << ']';
    if (view.compared) {
        out << ",\"chi_squared\":" << decimal(view.chiSquared)
            << ",\"index_of_coincidence\":" << decimal(view.indexOfCoincidence);
    }
}

}  // namespace

void writeTable(std::ostream& out, const LetterView& view, const TableStyle& style) {
    out << (view.compared ? kCompareHeader.view() : kTableHeader.view());
    writeRows(out, view, style);
    if (view.compared) {
        out << kChiSquared.view() << view.chiSquared << '\n'
            << kCoincidence.view() << view.indexOfCoincidence << '\n';
    }
}

std::string utf8Letter(unsigned char letter) {
    // Expects one of the 66 Russian letters: A8 and B8 lie outside the main run, while C0..FF map
    // in order to U+0410..U+044F. Each code point fits two UTF-8 bytes: C0 gives 0x410, written D0
    // 90.
    const unsigned codePoint = letter == 0xA8   ? 0x401u
                               : letter == 0xB8 ? 0x451u
                                                : 0x410u + (letter - 0xC0u);
    return {static_cast<char>(0xC0 | (codePoint >> 6)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

void writeTotalHeading(std::ostream& out) {
    out << kTotalHeading.view();
}

void writeEncodingLine(std::ostream& out, std::string_view encoding) {
    out << kEncodingLine.view() << encoding << '\n';
}

void writeCsvHeader(std::ostream& out, const ViewOptions& options) {
    out << "file,letter,count,share,characters,encoding"
        << (options.compare ? ",reference,difference" : "") << "\r\n";
}

void writeCsvRows(std::ostream& out, const NamedCounts& file, const ViewOptions& options) {
    const LetterView view = makeView(file.counts, options);
    const std::string name = csvField(file.name);
    for (const ViewRow& row : view.rows) {
        // The order of the fields must match writeCsvHeader, which adds its comparison columns by
        // options.compare.
        out << name << ',' << utf8Letter(row.letter) << ',' << row.count << ','
            << decimal(row.share) << ',' << file.counts.characters << ',' << file.encoding;
        if (view.compared) {
            out << ',' << decimal(row.reference) << ',' << decimal(row.difference);
        }
        out << "\r\n";
    }
}

void writeJson(std::ostream& out, const std::vector<NamedCounts>& files,
               const std::optional<LetterCounts>& total, const ViewOptions& options) {
    out << "{\"files\":[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << (i == 0 ? "" : ",") << "{\"file\":" << jsonString(files[i].name)
            << ",\"encoding\":\"" << files[i].encoding << "\",";
        writeJsonCounts(out, files[i].counts, options);
        out << '}';
    }
    out << ']';
    if (total) {
        // Unlike a file's object, the total's holds no name or encoding.
        out << ",\"total\":{";
        writeJsonCounts(out, *total, options);
        out << '}';
    }
    out << "}\n";
}
