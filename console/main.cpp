/*
 * Sets up locale and console, then runs the dialogue; lineInput, which uses consoleOutput, is
 * destroyed first.
 */
#include <iostream>

#include "console.h"
#include "dialogue.h"
#include "line_input.h"

int main() {
    setRussianLocale();
    ConsoleOutput consoleOutput;
    const ConsoleInput consoleInput;
    const LineInput lineInput(consoleOutput);
    return runDialogue(std::cin, std::cout, std::cerr, clearScreen);
}
