// Feeds arbitrary bytes through the puzzle reader and the solver, and compares the solver with
// the plain reference: wherever the reference finishes within a few thousand nodes, both must
// give the same verdict and the same solution. The reference makes this the slow fuzzer;
// puzzle_fuzzer checks the same reader and answers many times faster.

#include <cstdint>
#include <cstring>

#include "solver/solve.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/reference_solver.h"

namespace {

constexpr std::int64_t kReferenceNodeLimit = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SolverState state;
  load_checked(state, data, size);
  SolverState reference = state;
  SolverState fast = state;
  const bool solved = solve(fast);
  if (solved) check_answer(state.grid, fast.grid);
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
