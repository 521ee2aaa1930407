// The encoding a ciphertext is read in, where its bytes read as well in
// several (see cipherReadings): the reading whose solution describes the
// sample shortest, as the kind is chosen (Solution::descriptionBits). Every
// front end that detects a ciphertext's encoding solves through this.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cipher_key.h"
#include "encodings.h"
#include "russian_model.h"
#include "solver.h"

struct ReadingAnswer {
    Encoding encoding = Encoding::cp1251;
    SolveResult result;
    // The text read again in `encoding`, in UTF-8, where that is not the
    // detected one.
    std::optional<std::string> reread;
};

// `raw`: the bytes of the text's start, after the text-mode rules, as long
// as the sample or longer; `text`: them read in `detected`, in UTF-8. Where
// the detected encoding is one of several tied readings of the sample's
// bytes, the sample is solved in each, and the first of the shortest
// answers kept; otherwise `text` alone.
ReadingAnswer solveDetected(std::span<const char> raw, std::string_view text, Encoding detected,
                            std::optional<CipherKind> kind, const RussianModel& model);
