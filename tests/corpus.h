// Reads the public puzzle corpora that sit beside the project (one puzzle of 81 digits a line).

#ifndef SUDOKU_TESTS_CORPUS_H_
#define SUDOKU_TESTS_CORPUS_H_

#include <string>
#include <vector>

// The folder holding the corpora.
std::string corpus_folder();

// Every `stride`-th puzzle of `file` in that folder, starting with the first; empty if the file
// cannot be read.
std::vector<std::string> read_corpus(const std::string& file, int stride = 1);

#endif  // SUDOKU_TESTS_CORPUS_H_
