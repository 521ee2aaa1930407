#include "page_cipher_text.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "encoding_finder.h"
#include "text_mode.h"

using emscripten::val;

std::vector<char> bytesOf(const val& bytes) {
    return emscripten::convertJSArrayToNumberVector<char>(bytes);
}

// Offered to the detection in its chunks as every source offers them.
Encoding cipherEncodingOf(std::span<const char> all) {
    EncodingChoice choice;
    choice.ciphertext = true;
    EncodingFinder finder(choice);
    for (std::size_t at = 0; at < all.size() && !finder.known(); at += EncodingFinder::kChunk) {
        finder.offer(all.subspan(at, std::min(EncodingFinder::kChunk, all.size() - at)));
    }
    finder.finish();
    return finder.encoding();
}

namespace {

// The encoding whose decoder's label is `decoder`, or the one that the
// bytes are detected in (an empty or unknown label).
Encoding encodingNamedOrDetected(std::span<const char> raw, const std::string& decoder) {
    for (const EncodingFacts& facts : kEncodings) {
        if (!decoder.empty() && facts.decoderLabel == decoder) {
            return facts.encoding;
        }
    }
    return cipherEncodingOf(raw);
}

// {decoder, bytes}: a file's first bytes (a Uint8Array) taken as a
// ciphertext, read as --solve reads them, in the encoding whose decoder is
// `decoder` or (empty) the one detected: the decoder's label of the
// encoding, and the bytes under the text-mode rules (CR LF as LF, nothing
// after a 0x1A).
val cipherText(const val& bytes, const std::string& decoder) {
    const std::vector<char> raw = bytesOf(bytes);
    const Encoding encoding = encodingNamedOrDetected(raw, decoder);
    TextModeDecoder rules(encoding);
    std::vector<char> text(raw.size() + kTextModeSlack);
    std::size_t size = rules.decode(raw, text.data());
    size += rules.finish(text.data() + size);
    val read = val::object();
    read.set("decoder", std::string(factsOf(encoding).decoderLabel));
    read.set("bytes", val::global("Uint8Array")
                          .new_(val(emscripten::typed_memory_view(
                              size, reinterpret_cast<const std::uint8_t*>(text.data())))));
    return read;
}

}  // namespace

EMSCRIPTEN_BINDINGS(cipher_text) {
    emscripten::function("cipherText", &cipherText);
}
