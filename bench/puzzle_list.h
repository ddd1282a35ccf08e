// Reads a list of puzzles for the bench tools: the public corpora (81 digits a line) and the
// hunt's own output, which follows the digits with its measurements and may carry comments.

#ifndef SUDOKU_BENCH_PUZZLE_LIST_H_
#define SUDOKU_BENCH_PUZZLE_LIST_H_

#include <string>
#include <vector>

struct ListedPuzzle {
  // 81 characters '0' to '9', row-major, '0' for an empty cell.
  std::string digits;
  // 1-based line of the file, so a figure can be traced back to its puzzle.
  int line;
};

// Reads `path`. Blank lines and lines starting with '#' are skipped; every other line must start
// with 81 characters '0'-'9' or '.' ('.' read as '0'), followed by the end of the line or by
// whitespace and anything else. Returns true iff the file opened and every line was of that
// form; otherwise `error` says which line was not.
bool read_puzzle_list(const std::string& path, std::vector<ListedPuzzle>* puzzles,
                      std::string* error);

#endif  // SUDOKU_BENCH_PUZZLE_LIST_H_
