# Turns a binary file into a C++ array: cmake -DINPUT=FILE -DOUTPUT=FILE.cpp
# -DNAME=IDENTIFIER -P embed_binary.cmake. The model's tables ship this way (see embedded_data.cmake).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
     "// Made by embed_binary.cmake from ${INPUT}.\n#include <cstddef>\n#include <cstdint>\n"
     "extern const std::size_t ${NAME}Size;\nextern const std::uint8_t ${NAME}[];\n"
     "const std::size_t ${NAME}Size = ${size};\nconst std::uint8_t ${NAME}[] = {${bytes}};\n")
