// Checks shared by the tests of the searches that count solutions.

#ifndef SUDOKU_TESTS_SOLUTION_CHECKS_H_
#define SUDOKU_TESTS_SOLUTION_CHECKS_H_

#include <string>
#include <vector>

#include "solver/propagation.h"

// A grid, and how many solutions a search that stops at `limit` must count there.
struct CountCase {
  const char* name;
  std::string puzzle;
  int limit;
  int count;
};

// Cases every search that counts solutions must get right: one solution, many, none.
std::vector<CountCase> common_count_cases();

// Propagated boards for `digits` (81 characters, '0' for an empty cell), expected neither to
// fail nor to settle every cell.
DigitBoards propagated(const std::string& digits);

// Expects `witness` to be a whole valid grid that keeps the givens of `puzzle`.
void expect_solution_of(const DigitBoards& witness, const std::string& puzzle);

#endif  // SUDOKU_TESTS_SOLUTION_CHECKS_H_
