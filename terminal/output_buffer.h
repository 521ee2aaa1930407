// A stream buffer that collects output and hands it on in pieces to a
// writer of its own kind (one that converts the text on the way).
#pragma once

#include <array>
#include <streambuf>
#include <string_view>

class OutputBuffer : public std::streambuf {
  protected:
    OutputBuffer() { setp(pending_.data(), pending_.data() + pending_.size()); }

    // Writes out what has collected; false when the destination failed.
    // Derived buffers call sync() in their destructors.
    virtual bool writeOut(std::string_view text) = 0;

    int_type overflow(int_type c) override {
        if (!flushPending()) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    int sync() override { return flushPending() ? 0 : -1; }

  private:
    bool flushPending() {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(pending_.data(), pending_.data() + pending_.size());
        return text.empty() || writeOut(text);
    }

    std::array<char, 4096> pending_{};
};
