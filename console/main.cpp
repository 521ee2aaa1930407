#include <iostream>

#include "console.h"
#include "dialogue.h"

int main() {
    setRussianLocale();
    const ConsoleOutput consoleOutput;
    return runDialogue(std::cin, std::cout, std::cerr, clearScreen);
}
