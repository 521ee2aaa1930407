// Bytes that are no UTF-8 (a Windows-1251 file name in a UTF-8 locale),
// carried through the line editor, which holds characters, as characters
// of their own from the end of the last private plane: U+10FF80 to
// U+10FFFF for the bytes 0x80 to 0xFF. A carrier that stands in a name
// itself is carried byte by byte, so that every name comes back whole.
#pragma once

#include <string>
#include <string_view>

// The character that carries a byte from 0x80 on.
char32_t carrierOf(unsigned char byte);
bool isCarrier(char32_t codePoint);

// UTF-8 for the line editor: each byte that begins no character, and each
// byte of a carrier, as its carrier.
std::string bytesCarried(std::string_view bytes);

// What the line editor hands back, each carrier its byte again.
std::string carriedBytes(std::string_view edited);
