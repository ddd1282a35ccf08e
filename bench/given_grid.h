// The puzzles the hunt walks among: 81 cells of givens that never clash (no digit twice in a
// row, column or box), with random starting points and the small changes the walk makes.
// Solvable or not does not matter here; only the engine can tell.

#ifndef SUDOKU_BENCH_GIVEN_GRID_H_
#define SUDOKU_BENCH_GIVEN_GRID_H_

#include <cstdint>
#include <random>
#include <string>

constexpr int kGivenGridCells = 81;

struct GivenGrid {
  // Row-major; 0 for an empty cell, otherwise a digit 1 to 9.
  std::uint8_t cells[kGivenGridCells];
  int givens;
};

// The number of givens a grid may hold; every function below keeps a grid within them.
struct GivenLimits {
  int fewest;
  int most;
};

using Random = std::mt19937_64;

// Returns true iff `digits` (81 characters '0'-'9') has no clash; then `grid` holds it.
bool grid_from_digits(const std::string& digits, GivenGrid* grid);

std::string grid_digits(const GivenGrid& grid);

// A grid of givens placed at random, as many as a count drawn from the sparser half of `limits`.
GivenGrid random_grid(const GivenLimits& limits, Random& random);

// Removes or adds givens at random until `grid` is within `limits`.
void fit_grid(const GivenLimits& limits, Random& random, GivenGrid* grid);

// Applies one random change to `grid`: adds a given, removes one, changes one's digit, or moves
// one to another cell. The result has no clash and stays within `limits`.
void mutate_grid(const GivenLimits& limits, Random& random, GivenGrid* grid);

#endif  // SUDOKU_BENCH_GIVEN_GRID_H_
