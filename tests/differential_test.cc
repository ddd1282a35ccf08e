// The fast solver against the plain reference: same verdict, same grid (the answer, or the
// forced singles of a grid with no solution), on samples of the public corpora, on edge grids
// and on generated puzzles with many solutions, where only the search order decides the answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "solver/solve.h"
#include "tests/corpus.h"
#include "tests/reference_solver.h"
#include "tests/test_grids.h"

namespace {

// The reference needs up to a few microseconds a node; puzzles it cannot finish within this
// many nodes are left out of the comparison (and counted), never compared loosely. Slow builds
// (sanitizers) may lower it through SUDOKU_REFERENCE_NODE_LIMIT.
std::int64_t reference_node_limit() {
  const char* limit = std::getenv("SUDOKU_REFERENCE_NODE_LIMIT");
  return limit != nullptr ? std::atoll(limit) : 200000;
}

// Random complete grids: the valid grid with its digits relabelled, rows permuted within bands,
// bands permuted, and the same for columns, then maybe transposed.
std::string random_solution(std::mt19937& random) {
  auto permutation = [&random](int size) {
    std::vector<int> order(size);
    for (int i = 0; i < size; ++i) order[i] = i;
    for (int i = size - 1; i > 0; --i) std::swap(order[i], order[random() % (i + 1)]);
    return order;
  };
  auto line_order = [&]() {
    std::vector<int> lines;
    for (int band : permutation(3)) {
      for (int line : permutation(3)) lines.push_back(band * 3 + line);
    }
    return lines;
  };
  const std::vector<int> digits = permutation(9);
  const std::vector<int> rows = line_order();
  const std::vector<int> columns = line_order();
  const bool transpose = random() % 2 == 0;
  std::string grid(81, '0');
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const char value = kValidSolution[rows[r] * 9 + columns[c]];
      grid[transpose ? c * 9 + r : r * 9 + c] = static_cast<char>('1' + digits[value - '1']);
    }
  }
  return grid;
}

// A random solution with all but `clues` cells emptied: with few clues, most have many
// solutions.
std::string random_puzzle(std::mt19937& random, int clues) {
  std::string puzzle = random_solution(random);
  for (int emptied = 0; emptied < 81 - clues;) {
    const int cell = static_cast<int>(random() % 81);
    if (puzzle[cell] != '0') {
      puzzle[cell] = '0';
      ++emptied;
    }
  }
  return puzzle;
}

struct Tally {
  int compared = 0;
  int solved = 0;
  int beyond_reference = 0;
};

void compare_with_reference(const std::string& puzzle, Tally& tally) {
  SolverState reference = state_from_digits(puzzle);
  const ReferenceVerdict verdict = reference_solve(reference, reference_node_limit());
  if (verdict == ReferenceGaveUp) {
    ++tally.beyond_reference;
    return;
  }
  SolverState fast = state_from_digits(puzzle);
  // solve writes only the grid: whatever the rest of the state holds stays.
  std::memset(fast.candidates, 0x5A, sizeof fast.candidates);
  fast.best_count = fast.best_column = fast.best_row = 42;
  const SolverState before = fast;
  const bool solved = solve(fast);
  ++tally.compared;
  EXPECT_EQ(solved, verdict == ReferenceSolved) << puzzle;
  if (solved == (verdict == ReferenceSolved)) {
    if (solved) ++tally.solved;
    EXPECT_EQ(grid_digits(fast.grid), grid_digits(reference.grid)) << puzzle;
  }
  EXPECT_EQ(std::memcmp(fast.candidates, before.candidates, sizeof fast.candidates), 0) << puzzle;
  EXPECT_TRUE(fast.best_count == 42 && fast.best_column == 42 && fast.best_row == 42) << puzzle;
}

// Compares every puzzle of the committed sample of `corpus` (see tests/corpora/README.md).
void compare_sample(const std::string& corpus) {
  const std::vector<std::string> puzzles = read_sample(corpus);
  ASSERT_FALSE(puzzles.empty()) << "no puzzles in " << sample_path(corpus);
  Tally tally;
  for (const std::string& puzzle : puzzles) compare_with_reference(puzzle, tally);
  std::printf("%s: %d compared (%d solved), %d beyond the reference's node limit\n", corpus.c_str(),
              tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 0);
}

TEST(Differential, MultiSolutionPuzzles) { compare_sample("multi_solution_16clue"); }
TEST(Differential, InvalidPuzzles) {
  compare_sample("invalid_duplicate_clue");
  compare_sample("invalid_no_candidate");
}
TEST(Differential, HardPuzzleSamples) {
  compare_sample("top95");
  compare_sample("hardest");
  compare_sample("forum_hardest_1106");
  compare_sample("magictour_top1465");
}
TEST(Differential, SeventeenClueSamples) {
  compare_sample("sudoku17_first20000");
  compare_sample("sudoku17_last29158");
}
TEST(Differential, OrdinaryPuzzleSamples) {
  compare_sample("diabolical");
  compare_sample("bug_plus_n");
}

// Grids at the edges of what a file can hold, with whether each has a solution.
TEST(Differential, EdgeGrids) {
  const std::string empty(81, '0');
  auto with = [](std::string grid, std::initializer_list<std::pair<int, char>> cells) {
    for (const auto& [cell, digit] : cells) grid[cell] = digit;
    return grid;
  };
  const struct {
    const char* name;
    std::string grid;
    bool solvable;
  } cases[] = {
      {"empty grid", empty, true},
      {"complete grid", kValidSolution, true},
      {"complete but the first cell", with(kValidSolution, {{0, '0'}}), true},
      {"complete but the last cell", with(kValidSolution, {{80, '0'}}), true},
      {"one clue", with(empty, {{0, '1'}}), true},
      {"a 5 twice in a row", with(empty, {{0, '5'}, {8, '5'}}), false},
      {"a 5 twice in a column", with(empty, {{0, '5'}, {72, '5'}}), false},
      {"a 5 twice in a box", with(empty, {{0, '5'}, {10, '5'}}), false},
      {"a cell without a candidate", kDeadCellAt3x3, false},
  };
  Tally tally;
  for (const auto& edge : cases) {
    compare_with_reference(edge.grid, tally);
    SolverState state = state_from_digits(edge.grid);
    EXPECT_EQ(solve(state), edge.solvable) << edge.name;
  }
  EXPECT_EQ(tally.compared, 9);
}

TEST(Differential, GeneratedPuzzlesWithManySolutions) {
  std::mt19937 random(20261213);
  Tally tally;
  for (int i = 0; i < 400; ++i) compare_with_reference(random_puzzle(random, 17 + i % 14), tally);
  std::printf("generated: %d compared (%d solved), %d beyond the reference's node limit\n",
              tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 300);
}

// The hunted puzzles are too hard for the reference, but with a few cells of their answer given
// many come within its reach while still sending the solver past its fixed-order search's head
// start into the walk and its checks, which random puzzles almost never reach: those are
// compared.
TEST(Differential, HuntedPuzzlesWithPartOfTheirAnswerGiven) {
  // More work than the fixed-order search's head start (ledger.h), after which the walk
  // starts.
  constexpr std::uint64_t kWalkReached = 1024;
  const std::vector<HuntedPuzzle> hunted = read_hunted("hunted_free_order.txt");
  ASSERT_FALSE(hunted.empty());
  std::mt19937 random(20261214);
  Tally tally;
  int walked = 0;
  for (const HuntedPuzzle& solvable : hunted) {
    if (solvable.answer.size() != kCellCount) continue;
    for (int attempt = 0; attempt < 6; ++attempt) {
      const int added = 2 + attempt / 2;
      std::string puzzle = solvable.puzzle;
      for (int given = 0; given < added;) {
        const int cell = static_cast<int>(random() % kCellCount);
        if (puzzle[cell] == '0') {
          puzzle[cell] = solvable.answer[cell];
          ++given;
        }
      }
      SolverState state = state_from_digits(puzzle);
      std::uint64_t work = 0;
      solve(state, &work);
      if (work <= kWalkReached) continue;
      ++walked;
      compare_with_reference(puzzle, tally);
    }
  }
  std::printf(
      "hunted with givens added: %d reached the walk, %d compared (%d solved), %d beyond "
      "the reference's node limit\n",
      walked, tally.compared, tally.solved, tally.beyond_reference);
  // Slow builds lower the reference's node limit, which leaves fewer within its reach.
  EXPECT_GE(tally.compared, reference_node_limit() >= 200000 ? 10 : 1);
}

// Grids climbed to take the walk down each of its paths (bench/walk_paths.txt), branches settled
// by propagation among them: the walk must take each answer it reaches whole onto the grid.
TEST(Differential, WalkPathPuzzles) {
  Tally tally;
  for (const HuntedPuzzle& puzzle : read_hunted("walk_paths.txt")) {
    compare_with_reference(puzzle.puzzle, tally);
  }
  std::printf("walk paths: %d compared (%d solved), %d beyond the reference's node limit\n",
              tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 0);
}

// Random grids from sparse to nearly full, a third with a digit planted that may clash or leave a
// cell without a candidate: the forced singles a grid keeps when it has no solution are the
// reference's, dead cells and clashing givens included.
TEST(Differential, RandomGridsWithPlantedDigits) {
  std::mt19937 random(7);
  Tally tally;
  for (int i = 0; i < 2000; ++i) {
    std::string digits = random_puzzle(random, 20 + i % 60);
    if (i % 3 == 0) digits[random() % 81] = static_cast<char>('1' + random() % 9);
    compare_with_reference(digits, tally);
  }
  std::printf(
      "random with planted digits: %d compared (%d solved), %d beyond the reference's "
      "node limit\n",
      tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 1900);
}

}  // namespace
