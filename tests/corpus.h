// Reads lists of puzzles, one of 81 digits a line: the public corpora that sit beside the
// project, which the benchmarks time, and the samples of them committed in tests/corpora, which
// the tests read so that they need nothing outside the repository.

#ifndef SUDOKU_TESTS_CORPUS_H_
#define SUDOKU_TESTS_CORPUS_H_

#include <string>
#include <vector>

// The folder holding the corpora.
std::string corpus_folder();

// Every `stride`-th puzzle of `file` in that folder, starting with the first; empty if the file
// cannot be read.
std::vector<std::string> read_corpus(const std::string& file, int stride = 1);

// The committed sample of the corpus `name` (a corpus file name without ".txt").
std::string sample_path(const std::string& name);

// Every puzzle of that sample; empty if it cannot be read.
std::vector<std::string> read_sample(const std::string& name);

// A puzzle of a hunted corpus in bench/, and the answer recorded after it as "answer=": 81
// digits, "none", or empty if the line records none.
struct HuntedPuzzle {
  int line;
  std::string puzzle;
  std::string answer;
};

// Every puzzle of the hunted corpus `file` in bench/ (comment and blank lines skipped); empty if
// the file cannot be read.
std::vector<HuntedPuzzle> read_hunted(const std::string& file);

#endif  // SUDOKU_TESTS_CORPUS_H_
