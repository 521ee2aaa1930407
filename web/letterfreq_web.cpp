// The counter of the web page, compiled to WebAssembly from the program's
// own code: a file is read block by block from the page's worker and
// counted by the stream counter that FILE operands use, and the tables,
// CSV and JSON come from the command line's views and formats. Nothing
// here counts or formats on its own.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "encodings.h"
#include "formats.h"
#include "json_reader.h"
#include "read_failure.h"
#include "readable.h"
#include "stream_counter.h"

// The worker's side of a read: up to `size` bytes of the file into `into`,
// 0 at its end, -1 when the browser cannot read it. The browser reads a
// File only asynchronously into a buffer of the page's own (a stream's
// reader), so the count waits for it here (emscripten's Asyncify).
EM_ASYNC_JS(int, readFromPage, (char* into, int size),
            { return await Module.readInto(into, size); });
EM_JS(void, showProgress, (double read, double size), { Module.onProgress(read, size); });

namespace {

// The file that the worker reads, as the sources see a file.
class PageFile : public Readable {
  public:
    explicit PageFile(std::uint64_t size) : size_(size) {}
    std::optional<std::uint64_t> size() const override { return size_; }
    std::size_t read(std::span<char> into) override {
        const int got = readFromPage(into.data(), static_cast<int>(into.size()));
        if (got < 0) {
            throw ReadFailure{ReadFailure::Kind::read, 0};
        }
        return static_cast<std::size_t>(got);
    }
    std::size_t readAt(std::span<char>, std::uint64_t) const override {
        throw ReadFailure{ReadFailure::Kind::read, 0};  // one thread: never asked
    }

  private:
    std::uint64_t size_;
};

// What the page asks of a table: the command line's options, in a few
// numbers (see app.js).
struct PageView {
    ViewOptions view;
    NgramViewOptions ngrams;
    unsigned ngramLength = 1;
};

PageView pageView(int sort, int ignoreCase, int share, int compare, int ngramLength, int top) {
    PageView page;
    page.view.sort = sort == 1 ? SortOrder::count : SortOrder::alphabet;
    page.view.ignoreCase = ignoreCase != 0;
    page.view.share = share == 1 ? ShareBase::letters : ShareBase::characters;
    page.view.compare = compare != 0 && ngramLength <= 1;
    page.ngrams.sort = sort == 1 ? SortOrder::count : SortOrder::alphabet;
    page.ngrams.top = top > 0 ? static_cast<std::size_t>(top) : 0;
    // The page's rows are of n-grams; with them, --top cuts the letters too.
    page.view.top = ngramLength >= 2 ? page.ngrams.top : 0;
    page.ngramLength = ngramLength >= 2 ? static_cast<unsigned>(ngramLength) : 1;
    return page;
}

FileTable tableOf(std::string name, std::string_view encoding, const LetterCounts& counts,
                  const PageView& page) {
    FileTable table{std::move(name), encoding, counts.characters, makeView(counts, page.view)};
    if (!counts.ngrams.empty()) {
        table.ngrams = makeNgramView(counts.ngrams, page.ngrams);
    }
    return table;
}

// A Readable over a string: the documents that the worker wrote.
class TextFile : public Readable {
  public:
    explicit TextFile(std::string_view text) : text_(text) {}
    std::optional<std::uint64_t> size() const override { return text_.size(); }
    std::size_t read(std::span<char> into) override {
        const std::size_t n = std::min(into.size(), text_.size() - at_);
        std::copy_n(text_.data() + at_, n, into.data());
        at_ += n;
        return n;
    }
    std::size_t readAt(std::span<char>, std::uint64_t) const override { return 0; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::string result;  // what the last call returns to the page, kept until the next

const char* give(std::string text) {
    result = std::move(text);
    return result.c_str();
}

}  // namespace

extern "C" {

// Counts the file that Module.readInto reads (`size` bytes; encoding -1 to
// detect it, else its index in the table of encodings) and returns its
// counts as letterfreq's JSON of one file, with every letter and n-gram;
// or "!" and the reason.
EMSCRIPTEN_KEEPALIVE const char* letterfreq_count(const char* name, double size, int encoding,
                                                  int ngramLength) {
    try {
        PageFile file(static_cast<std::uint64_t>(size));
        CountRequest request;
        if (encoding >= 0 && static_cast<std::size_t>(encoding) < kEncodings.size()) {
            request.encoding.given = kEncodings[static_cast<std::size_t>(encoding)].encoding;
        }
        request.ngramLength = ngramLength >= 2 ? static_cast<unsigned>(ngramLength) : 1;
        const StreamCount counted =
            countStream(file, request, [](std::uint64_t read, std::uint64_t total) {
                showProgress(static_cast<double>(read), static_cast<double>(total));
            });
        std::ostringstream out;
        JsonDocument document(out);
        PageView everything;
        everything.ngrams.top = 0;
        document.add(tableOf(name, encodingName(counted.encoding), counted.counts, everything));
        document.finish(std::nullopt);
        return give((counted.detected ? "D" : "G") + out.str());
    } catch (const ReadFailure&) {
        return give("!read");
    } catch (const std::bad_alloc&) {
        return give("!memory");
    }
}

// The documents of the files counted (each as letterfreq_count gave it,
// without its first character, one after another with a NUL between), in a
// format: 0 the JSON that --format=json writes, 1 its CSV, with the
// command line's view options. "!" and the reason where a document is not
// one that letterfreq writes.
EMSCRIPTEN_KEEPALIVE const char* letterfreq_output(const char* documents, int documentsSize,
                                                   int format, int sort, int ignoreCase, int share,
                                                   int compare, int ngramLength, int top) {
    const PageView page = pageView(sort, ignoreCase, share, compare, ngramLength, top);
    try {
        std::vector<DocumentFile> files;
        const std::string_view all(documents, static_cast<std::size_t>(documentsSize));
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = std::min(all.find('\0', at), all.size());
            TextFile document(all.substr(at, end - at));
            readDocument(document, [&](DocumentFile&& file) { files.push_back(std::move(file)); });
            at = end + 1;
        }
        LetterCounts total;
        for (const DocumentFile& file : files) {
            total += file.counts;
        }
        std::ostringstream out;
        if (format == 1) {
            // As FileOutput writes them: n-gram rows with --ngrams, the
            // total's rows for several files.
            const bool ngrams = page.ngramLength > 1;
            if (ngrams) {
                writeNgramCsvHeader(out);
            } else {
                writeCsvHeader(out, page.view.compare);
            }
            const auto rows = [&](const FileTable& table) {
                if (ngrams) {
                    writeNgramCsvRows(out, table);
                } else {
                    writeCsvRows(out, table);
                }
            };
            for (const DocumentFile& file : files) {
                rows(tableOf(file.name, file.encoding, file.counts, page));
            }
            if (files.size() > 1) {
                rows(tableOf("", "", total, page));
            }
        } else {
            JsonDocument document(out);
            for (const DocumentFile& file : files) {
                document.add(tableOf(file.name, file.encoding, file.counts, page));
            }
            document.finish(tableOf("", "", total, page));
        }
        return give(out.str());
    } catch (const BadDocument& bad) {
        return give("!" + bad.reason);
    } catch (const std::bad_alloc&) {
        return give("!memory");
    }
}

// The names of the encodings, one a line, in the order that
// letterfreq_count numbers them.
EMSCRIPTEN_KEEPALIVE const char* letterfreq_encodings() {
    std::string names;
    for (const EncodingFacts& facts : kEncodings) {
        names += std::string(facts.name) + "\n";
    }
    return give(names);
}

// The 33 letters of a folded table in its order, lower case, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* letterfreq_folded_letters() {
    std::string letters(kFoldedLetterCount * 2, ' ');
    for (const Letter& letter : kLetters) {
        if (!letter.upperCase) {
            const Utf8Letter bytes = utf8Of(letter);
            std::copy_n(bytes.data(), bytes.size(), letters.begin() + letter.folded * 2);
        }
    }
    return give(letters);
}

}  // extern "C"
