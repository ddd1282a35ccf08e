// The walk's checks (walk.h): whether a grid holds solutions, asked of searches in no fixed
// order, which answer "how many, up to 1 or 2" and hand back one solution as a witness, never
// the answer itself. In each check the free search (free_search.h) runs once, within its
// budget; if it cannot tell, two learning searches that lean different ways
// (learning_search.h) take turns until one tells. The learning searches are started by the first
// check the free search leaves open and kept from then on, with all they learned, narrowed to
// each branch in turn. Every turn is paid for in the ledger (ledger.h) before it runs; the
// fixed-order search may conclude first, which ends the check.

#ifndef SUDOKU_SOLVER_CHECKS_H_
#define SUDOKU_SOLVER_CHECKS_H_

#include "solver/instrumentation.h"
#include "solver/learning_search.h"
#include "solver/ledger.h"
#include "solver/propagation.h"

// The learning searches: two that lean different ways (see Leaning). A grid that leads one of
// them astray seldom leads the other, and a check ends as soon as one tells; so on such a grid
// the check takes about twice the faster one's work, not many times the slower's.
constexpr int kLearnerCount = kWithSecondLearner ? 2 : 1;

// Where the learning searches stand. They are started only by a check the free search leaves
// open, and kept from then on with all they learned: counting the whole grid's solutions to
// two, then narrowed to each branch in turn, which they count to one.
enum LearningStage {
  LearningUnstarted,
  LearningCountingGrid,
  LearningInBranches,
};

// What the checks keep from check to check: some 100 KB.
struct Checks {
  LearningStage learning_stage;
  LearningSearch learners[kLearnerCount];
};

// What a check ended with.
enum Check {
  CheckNoSolution,
  // Asked to count to two, it found exactly one; the witness holds it.
  CheckUniqueSolution,
  // It found as many solutions as asked for; the witness holds one.
  CheckSolutionsFound,
  // The fixed-order search concluded first: the question no longer matters.
  CheckOrderConcluded,
};

// Readies the checks of one decision: no learning search started.
inline void open_checks(Checks& checks) { checks.learning_stage = LearningUnstarted; }

// Counts the solutions of the walk's grid `known` to two, the first check of a walk; `witness`
// gets one on CheckUniqueSolution or CheckSolutionsFound.
// REQUIRES: `known` is propagated, not all settled; no check has been asked before.
Check count_grid_to_two(Checks& checks, Ledger& ledger, const DigitBoards& known,
                        DigitBoards& witness);

// Asks whether `branch`, the walk's grid `known` with `digit` settled in `cell` and propagated,
// holds a solution. `witness`, a solution of `known` on entry, is left so but on
// CheckSolutionsFound, which makes it one of the branch's.
// REQUIRES: `branch` is not all settled; `known` lies within every grid checked before.
Check check_branch(Checks& checks, Ledger& ledger, const DigitBoards& known,
                   const DigitBoards& branch, int cell, int digit, DigitBoards& witness);

#endif  // SUDOKU_SOLVER_CHECKS_H_
