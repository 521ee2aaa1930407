// Where the program carries the Russian catalogue inside itself (Windows,
// the page) rather than asking the C library for one: the one thing that
// differs between them is whether the user reads Russian.
#pragma once

bool userReadsRussian();
