#include "page_count.h"

#include <emscripten.h>

#include <algorithm>
#include <span>
#include <sstream>
#include <string_view>

#include "encodings.h"
#include "failure_report.h"
#include "page_cipher.h"
#include "page_failure.h"
#include "page_tables.h"
#include "read_failure.h"
#include "readable.h"
#include "report.h"
#include "stream_counter.h"

using emscripten::val;

// The worker's side of a read: up to `size` bytes of the file into `into`,
// 0 at its end, -1 when the browser cannot read it, and then the browser's
// words for it. The browser reads a File only asynchronously into a buffer
// of the page's own (a stream's reader), so the count waits for it here
// (emscripten's Asyncify).
EM_ASYNC_JS(int, readFromPage, (char* into, int size),
            { return await Module.readInto(into, size); });
EM_JS(int, readErrorFromPage, (char* into, int size),
      { return stringToUTF8(String(Module.readError), into, size); });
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

std::string browserReadError() {
    std::string reason(512, '\0');
    reason.resize(static_cast<std::size_t>(
        std::max(0, readErrorFromPage(reason.data(), static_cast<int>(reason.size())))));
    return reason;
}

// The document that `letterfreq -f json -n LENGTH WORDS FILE` writes of the
// file counted: its letters, and its n-grams of that length.
std::string documentOf(const std::string& name, Options options, unsigned length,
                       const StreamCount& counted) {
    static_assert(kLongestNgram == 3, "a stream count holds pairs and triples apart");
    options.ngramLength = length;
    LetterCounts counts = counted.counts;
    counts.ngrams = length == 1 ? NgramCounts{} : length == 2 ? counted.pairs : counts.ngrams;
    std::ostringstream out;
    Report document(out, reportOptions(options));
    if (auto refused = document.file(
            {name, NameForm::utf8, encodingName(counted.encoding), counted.detected, counts})) {
        throw Failure{name, std::move(*refused)};
    }
    document.finish(false);
    return out.str();
}

}  // namespace

val countedDocuments(const std::string& name, std::uint64_t size, const Options& options) {
    PageFile file(size);
    StreamCount counted;
    try {
        counted = countStream(
            file, {options.encoding, kLongestNgram}, [](std::uint64_t read, std::uint64_t total) {
                showProgress(static_cast<double>(read), static_cast<double>(total));
            });
    } catch (const ReadFailure&) {
        throw Failure{name, readFailure(browserReadError())};
    }
    val documents = val::array();
    for (unsigned length = 1; length <= kLongestNgram; ++length) {
        documents.set(length - 1, documentOf(name, options, length, counted));
    }
    val result = val::object();
    result.set("documents", documents);
    result.set("detected", counted.detected);
    result.set("encoding", encodingNote(encodingName(counted.encoding), counted.detected,
                                        counted.counts.characters));
    result.set("decoder", std::string(textDecoderLabel(counted.encoding)));
    return result;
}
