/*
 * Builds and alters sudoku grids of givens so that no digit repeats in a row, column or box.
 * Placing or changing a digit goes through free_digits, which gives the digits a cell can take as
 * a bit mask, and random_digit_of then picks one of them. The helpers that add or remove a given
 * also update the grid's count of givens, which random_given relies on to choose evenly among
 * them. Randomness comes from the caller's generator alone, so the same seed and calls give the
 * same grids.
 */
#include "bench/given_grid.h"

namespace {

constexpr int kSide = 9;
constexpr int kBox = 3;
constexpr unsigned kAllDigits = 0x3FEu;  // bits 1 to 9
// A random empty cell is looked for this many times before a change gives up; with at most
// 30 givens of 81 cells, failing so often is practically impossible.
constexpr int kCellTries = 64;

int random_below(Random& random, int bound) {
  return static_cast<int>(random() % static_cast<std::uint64_t>(bound));
}

// The digits `cell` could hold without clashing with the other givens (its own ignored).
unsigned free_digits(const GivenGrid& grid, int cell) {
  const int row = cell / kSide;
  const int column = cell % kSide;
  const int box_row = row / kBox * kBox;
  const int box_column = column / kBox * kBox;
  unsigned used = 0;
  for (int i = 0; i < kSide; ++i) {
    // One pass covers all three units: i steps along the row, down the column and through the box.
    // For cell 40 (row 4, column 4, box corner 3,3), i = 5 gives box cell (3 + 1) * 9 + 3 + 2 =
    // 41.
    const int peers[3] = {row * kSide + i, i * kSide + column,
                          (box_row + i / kBox) * kSide + box_column + i % kBox};
    for (int peer : peers) {
      if (peer != cell) used |= 1u << grid.cells[peer];
    }
  }
  // Empty peers set bit 0, which kAllDigits lacks, so they rule out nothing.
  return kAllDigits & ~used;
}

// `digits` must not be 0, or random_below would divide by zero. Each step clears the lowest set
// bit: from 0x2C (digits 2, 3, 5), a skip of 2 drops 2 and 3 and returns 5.
int random_digit_of(unsigned digits, Random& random) {
  const int count = __builtin_popcount(digits);
  for (int skip = random_below(random, count); skip > 0; --skip) digits &= digits - 1;
  return __builtin_ctz(digits);
}

// Returns the cell of a random given, or -1 if there is none.
int random_given(const GivenGrid& grid, Random& random) {
  if (grid.givens == 0) return -1;
  int skip = random_below(random, grid.givens);
  for (int cell = 0; cell < kGivenGridCells; ++cell) {
    // `skip` falls only on givens, so it needs `givens` to equal the number of nonzero cells.
    if (grid.cells[cell] != 0 && skip-- == 0) return cell;
  }
  return -1;
}

void remove_given(Random& random, GivenGrid* grid) {
  const int cell = random_given(*grid, random);
  if (cell < 0) return;
  grid->cells[cell] = 0;
  --grid->givens;
}

// Returns false if no empty cell with a free digit turned up.
bool add_given(Random& random, GivenGrid* grid) {
  for (int attempt = 0; attempt < kCellTries; ++attempt) {
    const int cell = random_below(random, kGivenGridCells);
    if (grid->cells[cell] != 0) continue;
    const unsigned digits = free_digits(*grid, cell);
    if (digits == 0) continue;
    grid->cells[cell] = static_cast<std::uint8_t>(random_digit_of(digits, random));
    ++grid->givens;
    return true;
  }
  return false;
}

void change_given(Random& random, GivenGrid* grid) {
  const int cell = random_given(*grid, random);
  if (cell < 0) return;
  // The cell's own digit counts as free, so it is masked out to force a real change; if nothing
  // else fits, the grid stays as it was.
  const unsigned others = free_digits(*grid, cell) & ~(1u << grid->cells[cell]);
  if (others != 0) grid->cells[cell] = static_cast<std::uint8_t>(random_digit_of(others, random));
}

}  // namespace

bool grid_from_digits(const std::string& digits, GivenGrid* grid) {
  *grid = GivenGrid{};
  for (int cell = 0; cell < kGivenGridCells; ++cell) {
    grid->cells[cell] = static_cast<std::uint8_t>(digits[cell] - '0');
    if (grid->cells[cell] != 0) ++grid->givens;
  }
  // Clashes are checked only once all cells are loaded, since free_digits reads the whole grid. On
  // false, `grid` still holds the clashing digits.
  for (int cell = 0; cell < kGivenGridCells; ++cell) {
    const int digit = grid->cells[cell];
    if (digit != 0 && (free_digits(*grid, cell) & (1u << digit)) == 0) return false;
  }
  return true;
}

std::string grid_digits(const GivenGrid& grid) {
  std::string digits(kGivenGridCells, '0');
  for (int cell = 0; cell < kGivenGridCells; ++cell) digits[cell] += grid.cells[cell];
  return digits;
}

GivenGrid random_grid(const GivenLimits& limits, Random& random) {
  GivenGrid grid{};
  // With limits 12-30 the draw is 0 to 9, so the target is 12 to 21.
  const int target = limits.fewest + random_below(random, (limits.most - limits.fewest) / 2 + 1);
  while (grid.givens < target && add_given(random, &grid)) {
  }
  return grid;
}

void fit_grid(const GivenLimits& limits, Random& random, GivenGrid* grid) {
  while (grid->givens > limits.most) remove_given(random, grid);
  while (grid->givens < limits.fewest && add_given(random, grid)) {
  }
}

void mutate_grid(const GivenLimits& limits, Random& random, GivenGrid* grid) {
  enum GridChange { GridChangeAdd, GridChangeRemove, GridChangeDigit, GridChangeMove };
  constexpr int kGridChangeKinds = 4;
  const GridChange change = static_cast<GridChange>(random_below(random, kGridChangeKinds));
  const bool may_add = grid->givens < limits.most;
  const bool may_remove = grid->givens > limits.fewest;
  if (change == GridChangeDigit) {
    change_given(random, grid);
  } else if (change == GridChangeMove && grid->givens > 0) {
    // Removing first keeps the count from passing `most`, even when the grid is full.
    remove_given(random, grid);
    add_given(random, grid);
  } else if (may_add && (change == GridChangeAdd || !may_remove)) {
    add_given(random, grid);
  } else if (may_remove) {
    remove_given(random, grid);
  } else {
    // The limits pin the count: only a digit may change.
    change_given(random, grid);
  }
}
