/*
 * Draws the letter and n-gram tables as Windows-1251 text: a heading, rows of TAB-separated
 * columns, optional bars and, in a comparison, the summary figures. Both table writers first build
 * their rows as strings beside a list of shares, then hand the two lists to one routine. The rows
 * must be complete before the first is written, since the bars' scale depends on the largest share
 * and on how wide that row's text is.
 */
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "numbers.h"
#include "table_headings.h"
#include "table_row.h"
#include "win1251.h"

namespace {

constexpr std::array kChiSquaredPieces = {heading::kChiSquared, std::u8string_view(u8": ")};
constexpr std::array kCoincidencePieces = {heading::kCoincidence, std::u8string_view(u8": ")};
constexpr std::array kEncodingPieces = {heading::kEncoding, std::u8string_view(u8": ")};
constexpr std::array kTotalPieces = {std::u8string_view(u8"=== "), heading::kTotal,
                                     std::u8string_view(u8" ===\n")};
constexpr auto kCompareHeader = kHeaderLine<heading::kComparedColumns>;
constexpr auto kChiSquared = kWin1251Text<kChiSquaredPieces>;
constexpr auto kCoincidence = kWin1251Text<kCoincidencePieces>;
constexpr auto kEncodingLine = kWin1251Text<kEncodingPieces>;
constexpr auto kBigramHeader = kHeaderLine<heading::kBigramColumns>;
constexpr auto kTrigramHeader = kHeaderLine<heading::kTrigramColumns>;
constexpr auto kComparedBigramHeader = kHeaderLine<heading::kComparedBigramColumns>;
constexpr auto kComparedTrigramHeader = kHeaderLine<heading::kComparedTrigramColumns>;
constexpr auto kSampleHeader = kHeaderLine<heading::kSampleColumns>;
constexpr auto kSampleBigramHeader = kHeaderLine<heading::kSampleBigramColumns>;
constexpr auto kSampleTrigramHeader = kHeaderLine<heading::kSampleTrigramColumns>;
constexpr auto kTotalHeading = kWin1251Text<kTotalPieces>;
constexpr std::array kNoLettersPieces = {heading::kNoLetters};
constexpr auto kNoLetters = kWin1251Text<kNoLettersPieces>;
constexpr std::array kOneLetterPieces = {heading::kOneLetter};
constexpr auto kOneLetter = kWin1251Text<kOneLetterPieces>;
constexpr std::array kNoNgramsPieces = {heading::kNoNgrams};
constexpr auto kNoNgrams = kWin1251Text<kNoNgramsPieces>;
// The bars' room is worked out for a display whose TAB stops are eight columns apart; with other
// stops they would miss the edge.
constexpr std::size_t kTabStop = 8;

// A row as the table writes it, before any bar: the report's columns, with
// the view's correctly rounded share.
std::string rowText(const ViewRow& row, bool compared) {
    std::ostringstream text;
    text << static_cast<char>(kLetters[row.letter].cp1251) << '\t' << row.count << '\t'
         << decimal(row.share);
    if (compared) {
        text << '\t' << decimal(row.reference) << '\t' << decimal(row.difference);
    }
    return text.str();
}

// One of the comparison's figures, or that there is nothing to compare.
void writeFigure(std::ostream& out, std::string_view name, const std::optional<double>& figure,
                 std::string_view none = kNoLetters.view()) {
    out << name;
    if (figure) {
        out << decimal(*figure);
    } else {
        out << none;
    }
    out << '\n';
}

// The column after a row and the TAB before its bar: one byte is one column.
std::size_t barStart(std::string_view row) {
    std::size_t column = 0;
    for (const char c : row) {
        // A TAB moves to the next multiple of eight, even from a column already on one. For a
        // one-byte letter, 120 and 5.25 the columns run 1, 8, 11, 16, 20, and the bar starts at
        // 24.
        column = c == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
    }
    return (column / kTabStop + 1) * kTabStop;
}

// A bar of `eighths` eighths of a column.
std::string bar(std::size_t eighths, const std::optional<BarGlyphs>& glyphs) {
    if (!glyphs) {
        // Without glyphs a bar has whole columns only, rounded to the nearest: 11 eighths give one
        // #, 12 give two, and 3 give an empty bar.
        return std::string((eighths + 4) / 8, '#');
    }
    std::string text;
    // Glyph i stands for i + 1 eighths, so 19 eighths are two full glyphs and then glyph 2 for the
    // remaining three.
    for (std::size_t i = 0; i < eighths / 8; ++i) {
        text += (*glyphs)[7];
    }
    if (eighths % 8 != 0) {
        text += (*glyphs)[eighths % 8 - 1];
    }
    return text;
}

// The rows as written, each with the share its bar shows.
void writeRows(std::ostream& out, const std::vector<std::string>& rows,
               const std::vector<double>& shares, const TableStyle& style) {
    // The longest bar ends at the edge; the others are to scale with it.
    std::size_t longest = 0;
    double largest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row with the largest share sets the scale, the first such row on a tie. The room
        // beside it is zero where its text already reaches the edge, since the unsigned
        // subtraction would wrap.
        if (shares[i] > largest) {
            largest = shares[i];
            const std::size_t start = barStart(rows[i]);
            longest = style.columns > start ? style.columns - start : 0;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << rows[i];
        // With no share above zero there is nothing to scale by, and the division below would be
        // by zero.
        if (style.chart && largest > 0) {
            const std::size_t start = barStart(rows[i]);
            const std::size_t room = style.columns > start ? style.columns - start : 0;
            // At 80 columns with the largest row's bar starting at 24, longest is 56, so a share
            // half the largest gets 0.5 * 56 * 8 = 224 eighths, or 28 columns.
            const double scaled = shares[i] / largest * static_cast<double>(longest) * 8.0;
            // A row with longer text can have less room than the one that set the scale, so its
            // bar is cut at its own limit.
            const std::size_t eighths =
                std::min(static_cast<std::size_t>(std::llround(scaled)), room * 8);
            const std::string drawn = bar(eighths, style.glyphs);
            // An empty bar gets no TAB either, so such a row ends with its last figure.
            if (!drawn.empty()) {
                out << '\t';
                writeVerbatim(out, drawn);
            }
        }
        out << '\n';
    }
}

}  // namespace

void writeTable(std::ostream& out, const LetterView& view, const TableStyle& style) {
    if (view.compared && view.againstSample) {
        out << kSampleHeader.view();
    } else if (view.compared) {
        out << kCompareHeader.view();
    } else {
        out << kTableHeader.view();
    }
    std::vector<std::string> rows;
    std::vector<double> shares;
    for (const ViewRow& row : view.rows) {
        rows.push_back(rowText(row, view.compared));
        shares.push_back(row.share);
    }
    writeRows(out, rows, shares, style);
    if (view.compared) {
        writeFigure(out, kChiSquared.view(), view.chiSquared);
        // An absent index is explained by the letter count: none at all, or a single letter that
        // forms no pair.
        writeFigure(out, kCoincidence.view(), view.indexOfCoincidence,
                    view.letters == 0 ? kNoLetters.view() : kOneLetter.view());
    }
}

void writeNgramTable(std::ostream& out, const NgramView& view, const TableStyle& style) {
    if (view.compared && view.againstSample) {
        // Any length but 2 gets the trigram headings, here and in the branches below, so the view
        // must hold pairs or triples.
        out << (view.length == 2 ? kSampleBigramHeader.view() : kSampleTrigramHeader.view());
    } else if (view.compared) {
        out << (view.length == 2 ? kComparedBigramHeader.view() : kComparedTrigramHeader.view());
    } else {
        out << (view.length == 2 ? kBigramHeader.view() : kTrigramHeader.view());
    }
    std::vector<std::string> rows;
    std::vector<double> shares;
    for (const NgramRow& row : view.rows) {
        std::ostringstream text;
        for (const std::uint8_t letter : lettersOfNgram(view.length, row.ngram)) {
            text << static_cast<char>(kLetters[letter].cp1251);
        }
        text << '\t' << row.count << '\t' << decimal(row.share);
        if (view.compared) {
            text << '\t' << decimal(row.reference) << '\t' << decimal(row.difference);
        }
        rows.push_back(text.str());
        shares.push_back(row.share);
    }
    writeRows(out, rows, shares, style);
    if (view.compared) {
        writeFigure(out, kChiSquared.view(), view.chiSquared, kNoNgrams.view());
    }
}

void writeTotalHeading(std::ostream& out) {
    out << kTotalHeading.view();
}

void writeEncodingLine(std::ostream& out, std::string_view encoding) {
    out << kEncodingLine.view() << encoding << '\n';
}
