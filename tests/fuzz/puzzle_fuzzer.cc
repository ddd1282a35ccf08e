// Feeds arbitrary bytes through the puzzle reader and the solver, with no reference to compare
// against, so that it runs many times faster than the differential fuzzer. Each input is used
// twice: as the bytes of a puzzle file, whose grid must be what the reader's model reads and
// whose answer, if any, must be valid; and as a mask over a valid grid chosen from the input's
// hash, keeping the cells where the loaded grid has a digit other than 0. Such a puzzle has a
// solution by construction, so the solver must find one.

#include <cstdint>
#include <cstring>

#include "solver/solve.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/test_grids.h"

namespace {

std::uint64_t splitmix64(std::uint64_t& seed) {
  std::uint64_t z = (seed += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

std::uint64_t hash_bytes(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3u;
  return hash;
}

void shuffle(int* values, int count, std::uint64_t& seed) {
  for (int i = 0; i < count; ++i) values[i] = i;
  for (int i = count - 1; i > 0; --i) {
    const int j = static_cast<int>(splitmix64(seed) % static_cast<std::uint64_t>(i + 1));
    const int kept = values[i];
    values[i] = values[j];
    values[j] = kept;
  }
}

// Maps index 0 to 8 onto a row (or column) order that keeps bands (or stacks) together: the
// bands shuffled, and the three lines within each band shuffled.
void shuffle_lines(int* lines, std::uint64_t& seed) {
  int bands[kBoxSize];
  shuffle(bands, kBoxSize, seed);
  for (int band = 0; band < kBoxSize; ++band) {
    int within[kBoxSize];
    shuffle(within, kBoxSize, seed);
    for (int i = 0; i < kBoxSize; ++i) {
      lines[band * kBoxSize + i] = bands[band] * kBoxSize + within[i];
    }
  }
}

// One of the grids the Sudoku symmetries make of kValidSolution: digits relabelled, bands,
// stacks, rows within bands and columns within stacks reordered, and perhaps transposed. Each
// of these keeps every row, column and box complete.
void make_valid_grid(std::uint64_t seed, Grid& grid) {
  int digits[kGridSize], rows[kGridSize], columns[kGridSize];
  shuffle(digits, kGridSize, seed);
  shuffle_lines(rows, seed);
  shuffle_lines(columns, seed);
  const bool transposed = splitmix64(seed) & 1;
  std::memset(grid, 0, sizeof(Grid));
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) {
      const int from_row = transposed ? columns[column] : rows[row];
      const int from_column = transposed ? rows[row] : columns[column];
      const int digit = kValidSolution[from_row * kGridSize + from_column] - '0';
      grid[row + 1][column + 1] = digits[digit - 1] + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SolverState loaded;
  load_checked(loaded, data, size);
  static SolverState solving;
  solving = loaded;
  if (solve(solving)) check_answer(loaded.grid, solving.grid);

  Grid solution;
  make_valid_grid(hash_bytes(data, size), solution);
  static SolverState blanked;
  std::memset(&blanked, 0, sizeof blanked);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (loaded.grid[row][column] != 0) blanked.grid[row][column] = solution[row][column];
    }
  }
  static SolverState puzzle;
  puzzle = blanked;
  check(solve(blanked), "a puzzle blanked from a valid grid is solved");
  check_answer(puzzle.grid, blanked.grid);
  return 0;
}
