// Any bytes as a ciphertext of any kind, or of a kind to be told: the
// solver ends within its bounded search with a key or a refusal, and the
// key deciphers the bytes to as many bytes, in blocks as whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "letter_stream.h"
#include "solver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const RussianModel model;
    // The first byte chooses the kind (or none) and the block size.
    const unsigned choice = data[0] % 5U;
    const std::optional<CipherKind> kind =
        choice == 4 ? std::nullopt : std::optional(static_cast<CipherKind>(choice));
    const std::size_t block = 1U + data[0] / 5U;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    SolveOptions options;
    options.restarts = 3;
    const SolveResult result = solve(text, kind, model, options);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        check(!refusal->reason.empty());
        return 0;
    }
    const Solution& solution = std::get<Solution>(result);
    check(!kind || kindOf(solution.key) == *kind);
    const std::string whole = decipher(solution.key, text);
    check(whole.size() == text.size());
    LetterStream stream = LetterStream::deciphering(solution.key);
    std::string blocks;
    for (std::size_t at = 0; at < text.size(); at += block) {
        stream.feed(text.substr(at, block), blocks);
    }
    stream.finish(blocks);
    check(blocks == whole);
    check(encipher(solution.key, whole) == text);
    return 0;
}
