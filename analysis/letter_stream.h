// Maps the letters of UTF-8 text block by block, in bounded memory: a
// letter cut between two blocks waits for the next one, and the place in
// the key's period goes on. Other bytes, ill-formed ones too, pass as they
// are; each letter keeps its case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher_key.h"

class LetterStream {
  public:
    LetterStream(std::vector<LetterMap> maps, Alphabet alphabet);
    static LetterStream deciphering(const CipherKey& key);
    static LetterStream enciphering(const CipherKey& key);

    // Appends the block, its letters mapped, to `out`.
    void feed(std::string_view block, std::string& out);
    // The end of the text: a byte held back goes out as it is.
    void finish(std::string& out);

  private:
    void pair(unsigned char lead, unsigned char next, std::string& out);

    std::vector<LetterMap> maps_;
    Alphabet alphabet_;
    std::size_t place_ = 0;
    int held_ = -1;  // a lead byte that ended the last block
};
