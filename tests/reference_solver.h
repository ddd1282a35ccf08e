// The plain solver the fast one must agree with: the candidate scan by tallies over 27 cells,
// forced singles one at a time, and a depth-first search that rescans the whole grid at every
// node and keeps a full copy of the candidate table per level. It decides exactly the same way
// as the fast solver (first fewest-candidate cell in row-major order, digits ascending) with no
// shortcut at all, which makes it slow but easy to check by reading.

#ifndef SUDOKU_TESTS_REFERENCE_SOLVER_H_
#define SUDOKU_TESTS_REFERENCE_SOLVER_H_

#include <cstdint>

#include "solver/candidates.h"
#include "solver/solver_state.h"

ScanOutcome reference_scan_candidates(SolverState& state);
void reference_fill_forced_singles(SolverState& state);

enum ReferenceVerdict {
  ReferenceNoSolution,
  ReferenceSolved,
  // The search needed more nodes than it was allowed; the grid is then unspecified.
  ReferenceGaveUp,
};

// Solves like solve(), giving up after `node_limit` calls of the search. `nodes`, if given,
// receives the number of calls made.
ReferenceVerdict reference_solve(SolverState& state, std::int64_t node_limit,
                                 std::int64_t* nodes = nullptr);

#endif  // SUDOKU_TESTS_REFERENCE_SOLVER_H_
