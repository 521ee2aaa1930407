// A cipher's key as the page's panel holds it, a JavaScript object: one of
// {alphabet: 33 or 32, shift}, {alphabet, a, b}, {alphabet, word} or
// {plain}: the 33 plain letters in the order of the cipher letters (which
// may repeat one, while a person edits).
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "cipher_key.h"

inline constexpr std::string_view kKeyWhat = "ключ";

emscripten::val keyObject(const CipherKey& key);
// Throws a Failure{kKeyWhat, why} for an object that is no key of the kind.
CipherKey keyFrom(CipherKind kind, const emscripten::val& key);

// The letter at a place in the 33, in lower case, in UTF-8.
std::string letterOf(std::uint8_t index);
