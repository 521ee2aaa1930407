// A stream buffer that writes Windows-1251 text to another stream buffer in
// another single-byte-per-character-stateless encoding (UTF-8, KOI8-R, ...),
// by a table with each byte's form in the target encoding.
#pragma once

#include <array>
#include <streambuf>
#include <string>

using ByteForms = std::array<std::string, 256>;

class TranscodingBuffer : public std::streambuf {
  public:
    // Both must outlive the buffer.
    TranscodingBuffer(std::streambuf& target, const ByteForms& forms);
    ~TranscodingBuffer() override;

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool writeOut();

    std::streambuf& target_;
    const ByteForms& forms_;
    std::array<char, 4096> pending_{};
    std::string converted_;
};
