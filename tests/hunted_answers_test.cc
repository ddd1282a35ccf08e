// The hunted corpora: the slowest puzzles the hunts found against each engine, each with the
// answer of an engine recorded once (bench/record_answers.sh). Most take the plain reference far
// longer than a test may, so these recorded answers are what the solver is held to there.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "solver/search.h"
#include "tests/test_grids.h"

namespace {

constexpr char kAnswerKey[] = "answer=";

// Solves every puzzle of `file` (in the bench folder) and checks it against its recorded answer.
// Returns the number of puzzles checked.
int check_recorded_answers(const std::string& file) {
  std::ifstream input(std::string(SUDOKU_SOURCE_DIR) + "/bench/" + file);
  EXPECT_TRUE(input.is_open()) << file;
  int checked = 0;
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(file + ":" + std::to_string(number));
    const std::string::size_type at = line.find(kAnswerKey);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no recorded answer";
      continue;
    }
    const std::string::size_type from = at + sizeof kAnswerKey - 1;
    const std::string answer = line.substr(from, line.find_first_of(" \t", from) - from);
    SolverState state = state_from_digits(line.substr(0, kCellCount));
    const bool solved = solve(state);
    if (answer == "none") {
      EXPECT_FALSE(solved);
    } else {
      EXPECT_TRUE(solved);
      EXPECT_EQ(grid_digits(state.grid), answer);
    }
    ++checked;
  }
  return checked;
}

TEST(HuntedCorpora, EveryPuzzleGetsItsRecordedAnswer) {
  EXPECT_GT(check_recorded_answers("hunted.txt"), 0);
  EXPECT_GT(check_recorded_answers("hunted_free_order.txt"), 0);
}

}  // namespace
