// A stream buffer that writes Windows-1251 text to another stream buffer in
// another encoding without shift states (UTF-8, KOI8-R, ...), by a table of
// each byte's form in the target encoding.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "output_buffer.h"

using ByteForms = std::array<std::string, 256>;

// Each Windows-1251 byte's form in UTF-8, by the program's own table of the
// encoding: what iconv gives, and "?" where the encoding has no character
// (0x98), as iconv refuses it; without loading iconv's converter.
ByteForms utf8ByteForms();

// Each Windows-1251 byte's form in `codeset` as iconv converts it ("?"
// where it cannot); nothing where iconv does not know the codeset.
std::optional<ByteForms> iconvByteForms(const char* codeset);

class TranscodingBuffer : public OutputBuffer {
  public:
    // Both must outlive the buffer.
    TranscodingBuffer(std::streambuf& target, const ByteForms& forms);
    ~TranscodingBuffer() override;

    // What has been written out since the last line end or forgetLine(), in
    // the target encoding: the question that a line editor shows again.
    const std::string& currentLine() const { return currentLine_; }
    void forgetLine() { currentLine_.clear(); }

    // Writes text that is in the target encoding already, after what has
    // collected; false when the target failed.
    bool writeVerbatim(std::string_view text);

  protected:
    bool writeOut(std::string_view text) override;
    int sync() override;

  private:
    bool writeConverted(std::string_view text);

    std::streambuf& target_;
    const ByteForms& forms_;
    std::string converted_;
    std::string currentLine_;
};
