#include "stream_counter.h"

#include "encoding_finder.h"
#include "text_blocks.h"

std::size_t readFull(Readable& file, std::span<char> block) {
    std::size_t filled = 0;
    while (filled < block.size()) {
        const std::size_t got = file.read(block.subspan(filled));
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

TextStart readTextStart(Readable& file, EncodingChoice choice, TextModeBlocks& blocks,
                        const PlainBytes& keep) {
    TextStart start;
    EncodingFinder finder(choice);
    // Plain bytes read alike in every encoding but UTF-16: the text-mode
    // rules of bytes count them while the encoding is not known.
    blocks.restart(Encoding::cp1251);
    std::uint64_t plainCharacters = 0;
    while (!finder.known()) {
        // Whole chunks, even where a pipe hands the text over in smaller pieces.
        const std::size_t got = readFull(file, blocks.raw());
        if (got == 0) {
            finder.finish();
            break;
        }
        const std::uint64_t plainBefore = finder.plainBytes();
        finder.offer(std::span<const char>(blocks.raw()).first(got));
        if (finder.plainBytes() == plainBefore + got) {
            if (keep) {
                keep(std::span<const char>(blocks.raw()).first(got));
            } else {
                plainCharacters +=
                    blocks.decode(std::span<const char>(blocks.raw()).first(got)).size();
            }
        } else {
            start.held.insert(start.held.end(), blocks.raw().begin(),
                              blocks.raw().begin() + static_cast<std::ptrdiff_t>(got));
        }
    }
    start.encoding = finder.encoding();
    start.detected = !choice.given;
    start.plainBytes = finder.plainBytes();
    if (isUtf16(start.encoding)) {
        start.plainCharacters = start.plainBytes / 2;  // a unit of two plain bytes is no letter
        blocks.restart(start.encoding);
    } else {
        start.plainCharacters = plainCharacters;  // a CR held at their end goes on with the rest
    }
    return start;
}

namespace {

// The file read again from its start with positional reads, wherever its
// own position is: for the count made again after a mapped file changed.
class ReadFromTheStart final : public Readable {
  public:
    explicit ReadFromTheStart(const Readable& file) : file_(file) {}
    std::optional<std::uint64_t> size() const override { return file_.size(); }
    std::size_t read(std::span<char> into) override {
        const std::size_t got = file_.readAt(into, at_);
        at_ += got;
        return got;
    }
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const override {
        return file_.readAt(into, offset);
    }

  private:
    const Readable& file_;
    std::uint64_t at_ = 0;
};

StreamCount countOnce(Readable& file, const CountRequest& request, const ReadProgress& progress) {
    const std::uint64_t size = file.size().value_or(0);
    TextModeBlocks blocks;
    const TextStart start = readTextStart(file, request.encoding, blocks);
    // Plain bytes before the start break every run: no n-gram spans them.
    TextCounter counter(start.encoding, start.plainBytes == 0, request.ngramLength);
    std::uint64_t bytesRead = start.plainBytes + start.held.size();
    if (progress) {
        progress(bytesRead, size);
    }
    // The rest in place where the file is mapped: bytesRead is where the
    // reads of the start have left the file's position.
    const std::unique_ptr<MappedRange> mapping =
        size > bytesRead ? file.mapped(bytesRead, size) : nullptr;
    auto read = reportedReads(file, bytesRead, size, progress, mapping.get());
    CountedBlocks sink{counter};
    readBlocks(blocks, heldFirst(start.held, read), sink);
    StreamCount result{counter.finish(), start.encoding, start.detected, counter.pairs()};
    result.counts.characters += start.plainCharacters;
    return result;
}

}  // namespace

StreamCount countStream(Readable& file, const CountRequest& request, const ReadProgress& progress) {
    try {
        return countOnce(file, request, progress);
    } catch (const MappedFileChanged&) {
        ReadFromTheStart again(file);
        return countOnce(again, request, progress);
    }
}
