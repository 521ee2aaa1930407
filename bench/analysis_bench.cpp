// Micro-benchmarks in bytes per second: the analyser's two passes, and each
// kernel, so that a regression shows in one place. LETTERFREQ_KERNEL=sse2 or
// scalar in the environment measures those kernels instead of the best.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "analizator.h"
#include "byte_counts.h"
#include "encoding_detector.h"
#include "reference.h"
#include "text_counter.h"
#include "text_mode.h"
#include "utf8.h"
#include "win1251.h"

namespace {

// Russian-looking Windows-1251 text with CR LF line ends about every 60 bytes.
std::string windowsText(std::size_t size) {
    // The fixed seed gives the same text on every run, so that timings can be compared between
    // builds.
    std::mt19937 random(1);
    std::string text;
    // The last word and its line end can overshoot size by at most ten bytes, so the text never
    // has to be reallocated.
    text.reserve(size + 64);
    std::size_t line = 0;
    while (text.size() < size) {
        const std::size_t word = 1 + random() % 9;
        for (std::size_t i = 0; i < word; ++i) {
            // About one letter in sixteen is a capital, 0xC0 to 0xDF in Windows-1251; the others
            // are small letters, 0xE0 to 0xFF. The letter Ё lies outside both ranges and never
            // occurs.
            text.push_back(static_cast<char>(random() % 16 == 0 ? 0xC0 + random() % 32
                                                                : 0xE0 + random() % 32));
        }
        line += word + 1;
        if (line > 60) {
            text += "\r\n";
            line = 0;
        } else {
            text.push_back(' ');
        }
    }
    // Cut to the exact size, since the benchmarks report their bytes from it. The cut can fall
    // inside a word or between CR and LF.
    text.resize(size);
    return text;
}

void BM_ReadFile(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    // A writable array, because mkstemp replaces the six X's with the name it has made. The
    // descriptor is closed at once, and the file is opened again by that name.
    char path[] = "/tmp/letterfreq-bench-XXXXXX";
    const int descriptor = mkstemp(path);
    close(descriptor);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first read.
    std::ofstream(path, std::ios::binary) << windowsText(size);
    for (auto _ : state) {
        // A new object in each iteration, so its construction and the allocation of its text
        // belong to the measured time.
        Analizator analizator;
        analizator.readFile(path);
        benchmark::DoNotOptimize(analizator.text.data());
    }
    std::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadFile)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_Analyze(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Analizator analizator;
    const std::string text = windowsText(size);
    // The text is assigned once, before the timed loop, so only analyze() is measured, called
    // again and again on the same object.
    analizator.text.assign(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(analizator.analyze().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Analyze)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

// The plain references beside the fast paths, for comparison.
void BM_CountBytesReference(benchmark::State& state) {
    const std::string text = windowsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(countBytesReference(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountBytesReference)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeTextMode(benchmark::State& state) {
    const std::string file = windowsText(static_cast<std::size_t>(state.range(0)));
    // Allocated once outside the loop, so the time holds no allocation of this buffer; each
    // iteration overwrites it.
    std::string text(file.size() + 1, ' ');
    for (auto _ : state) {
        // A new decoder each time, so that each iteration starts as at the beginning of a file.
        TextModeDecoder decoder;
        benchmark::DoNotOptimize(decoder.decode(file, text.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DecodeTextMode)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

// The same rules in place, as the FILE operands count: CR LF pairs counted,
// nothing copied.
void BM_ViewTextMode(benchmark::State& state) {
    const std::string file = windowsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TextModeDecoder decoder;
        benchmark::DoNotOptimize(decoder.view(file).characterChange);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ViewTextMode)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

void BM_DecodeTextModeReference(benchmark::State& state) {
    const std::string file = windowsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeTextModeReference(file));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DecodeTextModeReference)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

// The same text in another encoding: each Windows-1251 letter as the
// encoding has it, in UTF-8 or UTF-16LE.
std::string recoded(const std::string& windows, Encoding encoding) {
    // Bytes that are not letters keep their value as the code point. That is right for ASCII, and
    // windowsText gives only letters, spaces and line ends. Any encoding other than UTF-8 takes
    // the UTF-16LE branch.
    std::string text;
    for (const char c : windows) {
        const std::uint8_t letter = letterTable(Encoding::cp1251)[static_cast<unsigned char>(c)];
        const char32_t codePoint =
            letter != kNotALetter ? kLetters[letter].codePoint : static_cast<unsigned char>(c);
        if (encoding == Encoding::utf8) {
            appendUtf8(text, codePoint);
        } else {
            // The low byte goes first, and one 16-bit unit is enough for these letters: А, U+0410,
            // becomes 10 04.
            text.push_back(static_cast<char>(codePoint & 0xFF));
            text.push_back(static_cast<char>(codePoint >> 8));
        }
    }
    return text;
}

// A text counted in 64 KiB blocks, as the sources hand it over.
void countInBlocks(benchmark::State& state, Encoding encoding) {
    // The argument is the size in Windows-1251; the recoded text is larger, exactly twice as large
    // in UTF-16LE. The bytes processed are therefore taken from text.size(), not from the
    // argument.
    const std::string text =
        recoded(windowsText(static_cast<std::size_t>(state.range(0))), encoding);
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    for (auto _ : state) {
        TextCounter counter(encoding);
        for (std::size_t at = 0; at < text.size(); at += kBlock) {
            // substr shortens the last block by itself. In UTF-8 a block can end between the two
            // bytes of a letter, so the counter has to carry its state from one add to the next.
            counter.add(std::string_view(text).substr(at, kBlock));
        }
        benchmark::DoNotOptimize(counter.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Has its own loop instead of calling countInBlocks, because recoded would turn the text into
// UTF-16LE for this encoding.
void BM_CountWindows1251(benchmark::State& state) {
    const std::string text = windowsText(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    for (auto _ : state) {
        TextCounter counter(Encoding::cp1251);
        for (std::size_t at = 0; at < text.size(); at += kBlock) {
            counter.add(std::string_view(text).substr(at, kBlock));
        }
        benchmark::DoNotOptimize(counter.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountWindows1251)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_CountUtf8(benchmark::State& state) {
    countInBlocks(state, Encoding::utf8);
}
BENCHMARK(BM_CountUtf8)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_CountUtf16(benchmark::State& state) {
    countInBlocks(state, Encoding::utf16le);
}
BENCHMARK(BM_CountUtf16)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// The detection of Windows-1251 text, a small file's and a whole window:
// the scoring of every single-byte encoding.
void BM_Detect(benchmark::State& state) {
    const std::string window = windowsText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detectEncoding(window, true));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * window.size()));
}
BENCHMARK(BM_Detect)->Arg(4096)->Arg(kDetectionWindow)->Unit(benchmark::kMicrosecond);

// Windows-1251 text of Russian words, whose letter pairs and words are
// Russian's, as a real file's are.
std::string wordsText(std::size_t size) {
    // Converted at compile time to one byte a letter. The words must stay separated by single
    // spaces, also where one line of the literal meets the next: two spaces would make an empty
    // word, and none would join two words.
    constexpr auto kWords = win1251(
        u8"и в не на я быть он с что а по это она этот к но они мы как из у который то за свой "
        u8"весь год от так о для ты же все тот мочь вы человек такой его сказать только или ещё "
        u8"бы себя один уже до время если сам когда другой вот говорить наш мой знать стать при "
        u8"чтобы дело жизнь кто первый очень два день её новый рука даже во со раз где там под "
        u8"можно ну какой после их работа без самый потом надо хотеть ли слово идти большой "
        u8"должен место иметь ничто Россия Москва ёлка Ёж объём подъезд щука съешь экран юность");
    std::vector<std::string_view> words;
    for (std::string_view rest = kWords.view(); !rest.empty();) {
        // After the last word find returns npos, which min turns into the rest's length. The same
        // limit below keeps remove_prefix from going past the end, which would be undefined. The
        // views point into kWords, so they must not outlive it.
        const std::size_t space = std::min(rest.find(' '), rest.size());
        words.push_back(rest.substr(0, space));
        rest.remove_prefix(std::min(space + 1, rest.size()));
    }
    std::mt19937 random(1251);
    std::string text;
    std::size_t line = 0;
    while (text.size() < size) {
        const std::string_view word = words[random() % words.size()];
        text += word;
        line += word.size() + 1;
        // The separator must be chosen before line is reset, as both tests read the same count: at
        // 61 the text gets a full stop and a line end, and only then does line become 0.
        text += line > 60 ? ".\r\n" : " ";
        line = line > 60 ? 0 : line;
    }
    text.resize(size);
    return text;
}

// A different window each time, as each file of a corpus is: the same one
// over and over is learnt by the branch predictor.
void BM_DetectWords(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kWindows = 64;
    // Holds exactly 64 windows, so every substr below has its full size: 256 KiB for windows of
    // 4096 bytes. A window can start in the middle of a word.
    const std::string text = wordsText(size * kWindows);
    std::size_t window = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            detectEncoding(std::string_view(text).substr(window * size, size), true));
        // Wraps to the first window after the last, so any number of iterations stays within the
        // text.
        window = (window + 1) % kWindows;
    }
    // Each iteration looks at one window, so size is counted here and not the length of the whole
    // text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DetectWords)->Arg(4096)->Arg(kDetectionWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
