// The fast solver against the plain reference: same verdict, same grid, on public corpora and
// on generated puzzles with many solutions, where only the search order decides the answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "solver/candidates.h"
#include "solver/search.h"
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
  const bool solved = solve(fast);
  ++tally.compared;
  EXPECT_EQ(solved, verdict == ReferenceSolved) << puzzle;
  if (solved && verdict == ReferenceSolved) {
    ++tally.solved;
    EXPECT_EQ(grid_digits(fast.grid), grid_digits(reference.grid)) << puzzle;
  }
}

void compare_corpus(const std::string& file, int stride) {
  const std::vector<std::string> puzzles = read_corpus(file, stride);
  if (puzzles.empty()) {
    if (std::getenv("CI") != nullptr)
      FAIL() << "corpus missing: " << corpus_folder() << "/" << file;
    GTEST_SKIP() << "corpus missing: " << corpus_folder() << "/" << file;
  }
  Tally tally;
  for (const std::string& puzzle : puzzles) compare_with_reference(puzzle, tally);
  std::printf("%s: %d compared (%d solved), %d beyond the reference's node limit\n", file.c_str(),
              tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 0);
}

TEST(Differential, MultiSolutionPuzzles) { compare_corpus("multi_solution_16clue.txt", 1); }
TEST(Differential, InvalidAndEdgePuzzles) {
  compare_corpus("invalid_duplicate_clue.txt", 1);
  compare_corpus("invalid_no_candidate.txt", 1);
  compare_corpus("edge_cases.txt", 1);
}
TEST(Differential, HardPuzzleSamples) {
  compare_corpus("top95.txt", 1);
  compare_corpus("hardest.txt", 1);
  compare_corpus("forum_hardest_1106.txt", 15);
  compare_corpus("magictour_top1465.txt", 30);
}
TEST(Differential, SeventeenClueSamples) {
  compare_corpus("sudoku17_first20000.txt", 400);
  compare_corpus("sudoku17_last29158.txt", 400);
}
TEST(Differential, OrdinaryPuzzleSamples) {
  compare_corpus("diabolical.txt", 1000);
  compare_corpus("bug_plus_n.txt", 1000);
}

TEST(Differential, GeneratedPuzzlesWithManySolutions) {
  std::mt19937 random(20261213);
  Tally tally;
  for (int i = 0; i < 400; ++i) compare_with_reference(random_puzzle(random, 17 + i % 14), tally);
  std::printf("generated: %d compared (%d solved), %d beyond the reference's node limit\n",
              tally.compared, tally.solved, tally.beyond_reference);
  EXPECT_GT(tally.compared, 300);
}

// The fast scan and fill must leave exactly the state the plain ones leave, dead cells and
// moved best cells included.
TEST(Differential, ScanAndFillWriteTheSameState) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string digits = random_puzzle(random, 20 + i % 60);
    if (i % 3 == 0) digits[random() % 81] = static_cast<char>('1' + random() % 9);
    SolverState fast = state_from_digits(digits);
    fast.best_count = fast.best_row = fast.best_column = 42;
    SolverState reference = fast;
    ASSERT_EQ(scan_candidates(fast), reference_scan_candidates(reference)) << digits;
    ASSERT_EQ(std::memcmp(&fast, &reference, sizeof fast), 0) << "scan of " << digits;
    fill_forced_singles(fast);
    reference_fill_forced_singles(reference);
    ASSERT_EQ(std::memcmp(&fast, &reference, sizeof fast), 0) << "fill of " << digits;
  }
}

}  // namespace
