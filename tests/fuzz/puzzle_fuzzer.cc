// Feeds arbitrary bytes through the puzzle reader and the solver. The reader must store exactly
// the digits a plain model of it finds, the solver must return with a valid solution or none,
// and wherever the plain reference solver finishes within a few thousand nodes both must agree.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "solver/candidates.h"
#include "solver/puzzle_reader.h"
#include "solver/search.h"
#include "tests/reference_solver.h"

namespace {

constexpr std::int64_t kReferenceNodeLimit = 3000;

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The grid the input should load as: its first 81 digit bytes before any 0x1A byte.
void model_grid(const std::uint8_t* data, std::size_t size, Grid& grid) {
  std::memset(grid, 0, sizeof grid);
  int cell = 0;
  for (std::size_t i = 0; i < size && cell < kCellCount && data[i] != 0x1a; ++i) {
    if (data[i] >= '0' && data[i] <= '9') {
      grid[cell / kGridSize + 1][cell % kGridSize + 1] = data[i] - '0';
      ++cell;
    }
  }
}

int input_file = -1;
char input_path[64];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader opens a path, so each input becomes an in-memory file.
  if (input_file < 0) {
    input_file = memfd_create("puzzle", 0);
    check(input_file >= 0, "memfd_create");
    std::snprintf(input_path, sizeof input_path, "/proc/self/fd/%d", input_file);
  }
  check(ftruncate(input_file, 0) == 0, "ftruncate");
  check(pwrite(input_file, data, size, 0) == static_cast<ssize_t>(size), "pwrite");

  static SolverState state;
  check(load_puzzle(state, input_path), "load_puzzle opens the input");
  Grid expected;
  model_grid(data, size, expected);
  check(std::memcmp(state.grid, expected, sizeof expected) == 0, "grid as the model reads it");

  SolverState reference = state;
  SolverState fast = state;
  const bool solved = solve(fast);
  if (solved) {
    check(scan_candidates(fast) == ScanSolved, "a solution is a valid full grid");
    for (int row = 1; row <= kGridSize; ++row) {
      for (int column = 1; column <= kGridSize; ++column) {
        const int given = state.grid[row][column];
        check(given == 0 || fast.grid[row][column] == given, "givens kept");
      }
    }
  }
  const ReferenceVerdict verdict = reference_solve(reference, kReferenceNodeLimit);
  if (verdict != ReferenceGaveUp) {
    check(solved == (verdict == ReferenceSolved), "same verdict as the reference");
    if (solved) {
      check(std::memcmp(fast.grid, reference.grid, sizeof fast.grid) == 0,
            "same solution as the reference");
    }
  }
  return 0;
}
