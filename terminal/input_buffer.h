// Standard input read straight from its descriptor, so that a failed read
// is told apart from the end of the input (on Windows, through the
// runtime's reads of the descriptor, in its mode).
#pragma once

#include <array>
#include <streambuf>

#include "input_error.h"

class DescriptorInputBuffer : public std::streambuf {
  public:
    explicit DescriptorInputBuffer(int descriptor) : descriptor_(descriptor) {}

  protected:
    // Throws InputError when the read fails: the reads of the dialogue go
    // straight to the buffer, so the error reaches the dialogue itself.
    int_type underflow() override;

  private:
    int descriptor_;
    std::array<char, 4096> buffer_{};
};
