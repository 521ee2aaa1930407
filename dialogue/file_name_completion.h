// Tab at the dialogue's question: the file names that complete the word.
#pragma once

// libedit's completion function: the text to insert first, then the names
// to list, in memory that libedit frees.
char** completeFileName(const char* text, int start, int end);
