#include "solver/solve.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <string>
#include <vector>

#include "solver/board.h"
#include "tests/reference_solver.h"
#include "tests/test_grids.h"

namespace {

std::string with_blanks(std::string digits, std::initializer_list<int> cells) {
  for (int cell : cells) digits[cell] = '0';
  return digits;
}

TEST(Solve, EmptyGridGivesTheFirstGridInSearchOrder) {
  SolverState state = state_from_digits(std::string(81, '0'));
  ASSERT_TRUE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), kEmptyGridSolution);
}

TEST(Solve, CompletesOrRejectsSmallCasesWritingOnlyTheGrid) {
  const struct {
    const char* name;
    std::string puzzle;
    bool solvable;
  } cases[] = {
      {"already full", kValidSolution, true},
      {"forced singles only", with_blanks(kValidSolution, {0, 10, 20, 40, 44, 60, 79, 80}), true},
      {"a whole row empty", with_blanks(kValidSolution, {36, 37, 38, 39, 40, 41, 42, 43, 44}),
       true},
      {"dead cell at (3, 3)", kDeadCellAt3x3, false},
      {"repeated 5 in a row", "500050000", false},
      {"repeated 5 in a column", "500000000000000000000000000000000000000000000500000000", false},
      {"repeated 5 in a box", "500000000050000000", false},
      {"boxes repeat, (1, 1) emptied", with_blanks(kRotatedRows, {0}), false},
      {"boxes repeat, (2, 2) emptied", with_blanks(kRotatedRows, {10}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolverState state = state_from_digits(c.puzzle);
    // solve writes only the grid: whatever the rest of the state holds stays.
    std::memset(state.candidates, 0x5A, sizeof state.candidates);
    state.best_count = state.best_column = state.best_row = 42;
    const SolverState before = state;
    EXPECT_EQ(solve(state), c.solvable);
    EXPECT_EQ(std::memcmp(state.candidates, before.candidates, sizeof state.candidates), 0);
    EXPECT_EQ(state.best_count, 42);
    EXPECT_EQ(state.best_column, 42);
    EXPECT_EQ(state.best_row, 42);
    if (c.solvable) {
      EXPECT_EQ(reference_scan_candidates(state), ScanSolved);
      for (int cell = 0; cell < 81; ++cell) {
        if (c.puzzle[cell] != '0') {
          EXPECT_EQ(grid_digits(state.grid)[cell], c.puzzle[cell]);
        }
      }
    }
  }
}

// The grid after fill_forced_singles, as 81 digits.
std::string with_forced_singles(const std::string& digits) {
  const SolverState state = state_from_digits(digits);
  Board board;
  load_board(state.grid, board);
  fill_forced_singles(board);
  std::string filled;
  for (const std::uint8_t value : board.value) filled += static_cast<char>('0' + value);
  return filled;
}

TEST(FillForcedSingles, AloneFinishesAnEasyPuzzle) {
  EXPECT_EQ(with_forced_singles(with_blanks(kValidSolution, {0, 1, 2, 9, 10, 11, 18, 19, 40, 80})),
            kValidSolution);
}

TEST(FillForcedSingles, PlacesOneAtATimeInRowMajorOrder) {
  // (1, 1) and (1, 2) both have the single candidate 1. Placing the first makes the second a
  // dead cell, which ends the fill; placing both at once would put 1 twice in row 1. The grid
  // has no solution, and solve leaves it as the fill did.
  const std::string puzzle =
      "003456789"
      "000000000"
      "000000000"
      "200000000"
      "000000000"
      "000000000"
      "020000000";
  std::string expected = puzzle + std::string(81 - puzzle.size(), '0');
  expected[0] = '1';
  EXPECT_EQ(with_forced_singles(puzzle), expected);
  SolverState state = state_from_digits(puzzle);
  EXPECT_FALSE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), expected);
}

TEST(Solve, FailedSearchLeavesOnlyTheForcedSingles) {
  // A puzzle with one solution, given a wrong 5 at (1, 2) that clashes with nothing: the fill
  // places 21 digits, then the search branches on two-candidate cells and finds no solution.
  const std::string puzzle =
      "205897004"
      "030000050"
      "000301000"
      "603010402"
      "400206008"
      "907030605"
      "000905000"
      "070000080"
      "100762003";
  SolverState filled = state_from_digits(puzzle);
  reference_fill_forced_singles(filled);
  SolverState state = state_from_digits(puzzle);
  EXPECT_FALSE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), grid_digits(filled.grid));
}

// Sparse puzzles that cost some search seconds: the first four a search in the plain order
// alone (millions of nodes), the rest a free-order search without the unit check and without
// the fixed order to take turns with. The answers are the ones the plain order finds.
const struct {
  const char* puzzle;
  const char* answer;  // nullptr: no solution
} kHuntedPuzzles[] = {
    {"200000070000000009073000000000067200000002000000000000000100020000003006000000001",
     "216539874458271369973648152584967213769312485132485697347156928821793546695824731"},
    {"000000000000000000120000007000002008210000400080000000000218050500009000900000000", nullptr},
    {"000000000000000000000905000210000000000000800900102000100003000090000030000090000",
     "389721465541836297627945183213684759465379812978152346152463978896217534734598621"},
    {"000000003070000006080000700000000302000800600200000000030620000000000000000000900",
     "526791483173248596489356721891467352354812679267935148735629814948173265612584937"},
    {"009100000004790300000000400000000000000000000000000000000000007000908004400010000",
     "389154672164792358257683419643527981795831246821469735912345867536978124478216593"},
    {"030000000020800009000100000000230045000000000040000000000004090080000000000000000",
     "839526417127843569456179238691237845375418926248695173562384791984761352713952684"},
    {"000000008000000000000040003000000740823070000000000000160000000509080002000000000", nullptr},
    {"000000023000900000007360000000000360631290000000000000000000000000000000000000000",
     "169475823325918746487362195948751362631294578572683419294537681713826954856149237"},
    {"200001957597000030000000000020000579750000000000000000000000000000000000000000000",
     "246381957597246138138579246621834579753692481489715362312467895865923714974158623"},
    {"600000000010067500000000000050002360000000027000000000000000000000000000000000000",
     "638549172214867539579231684857492361493615827126378945361924758745183296982756413"},
    // Several solutions, and a digit below the answer's that takes the free search alone some
    // 47 000 steps to refute; then one where it takes some 22 000 steps to find a solution.
    {"000000000800040000001270395010000000000000741050000000000004000700080000000007000",
     "325691478879345126641278395418726953236859741957413682192534867763982514584167239"},
    {"000000300000000002000000800000500000000238000000700000100002000000640008500080070",
     "759821346648953712213467859867514923491238567325796481184372695972645138536189274"},
    // Below the first cell the fixed order branches on, its lowest digit holds several solutions
    // that a cheap free search cannot count, and the next digit none.
    {"000000300000000002000700800000500000000238000000000000100002000000690008500080073",
     "459821367678943512213756849824517936961238754735469281186372495347695128592184673"},
    // The searches without learning need some 10^5 steps to refute the first, and some 10^4 to
    // find solutions of the second and refute digits below them.
    {"300070002800040000400008000000000005000035070000000003000000007700084001500007000", nullptr},
    {"000070000800040000400008000050000006000000700030000005000004000700080509000007003",
     "362971854875342961491658327157823496689415732234769185916534278723186549548297613"},
};

TEST(Solve, PuzzlesThatTookThePlainOrderSecondsKeepTheirAnswers) {
  for (const auto& c : kHuntedPuzzles) {
    SCOPED_TRACE(c.puzzle);
    SolverState state = state_from_digits(c.puzzle);
    ASSERT_EQ(solve(state), c.answer != nullptr);
    EXPECT_EQ(grid_digits(state.grid), c.answer != nullptr ? c.answer : c.puzzle);
  }
}

// A free search that gives up on the walk's first count, taken for one that found a single
// solution, makes its witness the answer: here that witness is not the fixed order's first
// solution. The answer is the plain reference's.
TEST(Solve, AnUnfinishedCountIsNotTakenForASingleSolution) {
  SolverState state = state_from_digits(
      "400050006020000305050000000040000200503006000200340000000700000000100000000000052");
  ASSERT_TRUE(solve(state));
  EXPECT_EQ(grid_digits(state.grid),
            "431852796829467315657913428146578239573296184298341567362785941985124673714639852");
}

TEST(Solve, ClashingGivensLeaveTheGridAsItWas) {
  // (9, 9) is a forced single, but the 2 at (1, 1) repeats row 1's 2.
  std::string puzzle = with_blanks(kValidSolution, {80});
  puzzle[0] = '2';
  SolverState state = state_from_digits(puzzle);
  EXPECT_FALSE(solve(state));
  EXPECT_EQ(grid_digits(state.grid), puzzle);
}

TEST(Solve, CountsItsBranchingSteps) {
  std::uint64_t nodes = 99;
  SolverState easy =
      state_from_digits(with_blanks(kValidSolution, {0, 1, 2, 9, 10, 11, 18, 19, 40, 80}));
  ASSERT_TRUE(solve(easy, &nodes));
  EXPECT_EQ(nodes, 0u);
  SolverState empty = state_from_digits(std::string(81, '0'));
  ASSERT_TRUE(solve(empty, &nodes));
  EXPECT_GT(nodes, 0u);
}

// The program's main stack is 1 MB, and a plain search once needed a third of it. The free
// search recurses once per branching step, at most once per empty cell; the empty grid and the
// sparse puzzles above run on a quarter-megabyte thread stack, sanitizer builds included.
TEST(Solve, DeepestSearchFitsInASmallStack) {
  struct Run {
    SolverState state;
    bool solved;
  };
  static Run run;
  std::vector<std::string> puzzles = {std::string(81, '0')};
  for (const auto& c : kHuntedPuzzles) puzzles.push_back(c.puzzle);
  for (const std::string& puzzle : puzzles) {
    SCOPED_TRACE(puzzle);
    SolverState expected = state_from_digits(puzzle);
    const bool solvable = solve(expected);
    run.state = state_from_digits(puzzle);
    run.solved = !solvable;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void*) -> void* {
                    run.solved = solve(run.state);
                    return nullptr;
                  },
                  nullptr),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(run.solved, solvable);
    EXPECT_EQ(grid_digits(run.state.grid), grid_digits(expected.grid));
  }
}

}  // namespace
