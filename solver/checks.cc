#include "solver/checks.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/free_search.h"
#include "solver/instrumentation.h"

namespace {

constexpr Leaning kLeanings[2] = {LeaningConstrained, LeaningOpen};

Check check_of_count(int count, int limit) {
  if (count == 0) return CheckNoSolution;
  return count < limit ? CheckUniqueSolution : CheckSolutionsFound;
}

// What a turn of one of the searches told when the fixed-order search concluded first.
constexpr int kOrderConcluded = -2;

// One run of the free search on `boards`, counting to `limit` within `budget`. Returns the count,
// kCountUnfinished, or kOrderConcluded.
int free_search_turn(Ledger& ledger, const DigitBoards& boards, int limit, Work budget,
                     DigitBoards& witness) {
  if (!kWithFreeSearch) return kCountUnfinished;
  PROFILE_PART(ProfileFree);
  if (order_concludes_before(ledger, free_search_paid_ahead(budget))) return kOrderConcluded;
  Work spent = 0;
  const int count = count_solutions(boards, limit, witness, spent, budget);
  book(ledger, spent);
  if (count != kCountUnfinished) COUNT_DECISION(checks_by_free_search);
  return count;
}

// One turn of a learning search, until its work reaches `work_end`. A run of conflicts may take
// a turn past its end; the next turn is then shorter by as much, and the fixed-order search is
// paid for it then. Returns the count, kCountUnfinished, or kOrderConcluded.
int learning_turn(Ledger& ledger, LearningSearch& search, Work work_end, DigitBoards& witness) {
  const Work before = learning_work(search);
  if (order_concludes_before(ledger, work_end > before ? work_end - before : 0)) {
    return kOrderConcluded;
  }
  const int count = run_learning(search, work_end, witness);
  book(ledger, learning_work(search) - before);
  if (count != kCountUnfinished) COUNT_DECISION(checks_by_learning);
  return count;
}

// Starts the learning searches on `known`, counting to `limit`, or, with `keep` set, keeps what
// each learned counting the whole grid if it can. Returns true iff the fixed-order search
// concluded first.
bool start_learners(Checks& checks, Ledger& ledger, const DigitBoards& known, int limit,
                    bool keep) {
  for (int k = 0; k < kLearnerCount; ++k) {
    PROFILE_LEARNER(k);
    LearningSearch& search = checks.learners[k];
    if (keep && drop_blocking_clauses(search)) continue;
    if (pay_step(ledger, kLearningStartWork)) return true;
    start_learning(search, known, limit, kLeanings[k]);
  }
  return false;
}

// Returns true iff what `search`, just narrowed to a branch, draws at once from all it has
// learned refutes the branch. It is run_learning with no work to spend: it draws what holds
// at level 0 and stops at its first choice, so it costs nothing the narrowing did not.
bool learned_refutes_branch(LearningSearch& search, DigitBoards& witness) {
  const Work before = learning_work(search);
  const bool refuted = run_learning(search, before, witness) == 0;
  assert(learning_work(search) == before);
  return refuted;
}

// Narrows every learning search to `branch`, the walk's grid `known` with `digit` settled in
// `cell` and propagated (see narrow_learning). Returns CheckNoSolution if what one has learned
// refutes the branch at once, CheckOrderConcluded, or CheckSolutionsFound to go on.
Check narrow_learners(Checks& checks, Ledger& ledger, const DigitBoards& known,
                      const DigitBoards& branch, int cell, int digit, DigitBoards& witness) {
  for (LearningSearch& search : checks.learners) {
    PROFILE_LEARNER(&search - checks.learners);
    if (pay_step(ledger, kNarrowingWork)) return CheckOrderConcluded;
    narrow_learning(search, known, branch, cell, digit);
    if (learned_refutes_branch(search, witness)) {
      COUNT_DECISION(checks_by_learning);
      return CheckNoSolution;
    }
  }
  return CheckSolutionsFound;
}

// Runs the learning searches, started or narrowed, in turns until one tells: the first
// kFirstSearchTurns turns, then the two alternately.
Check check_by_learning(Checks& checks, Ledger& ledger, int limit, DigitBoards& witness) {
  Work work_end[kLearnerCount];
  for (int k = 0; k < kLearnerCount; ++k) {
    work_end[k] = learning_work(checks.learners[k]) + kLearningTurn;
  }
  for (int taken = 0;; ++taken) {
    const int k = taken < kFirstSearchTurns ? 0 : (taken - kFirstSearchTurns + 1) % kLearnerCount;
    PROFILE_LEARNER(k);
    const int learned = learning_turn(ledger, checks.learners[k], work_end[k], witness);
    if (learned == kOrderConcluded) return CheckOrderConcluded;
    if (learned != kCountUnfinished) return check_of_count(learned, limit);
    work_end[k] += kLearningTurn;
  }
}

}  // namespace

Check count_grid_to_two(Checks& checks, Ledger& ledger, const DigitBoards& known,
                        DigitBoards& witness) {
  assert(is_propagated(known) && !all_settled(known));
  assert(checks.learning_stage == LearningUnstarted);
  const int count = free_search_turn(ledger, known, 2, kCountToTwoBudget, witness);
  if (count == kOrderConcluded) return CheckOrderConcluded;
  if (count != kCountUnfinished) return check_of_count(count, 2);
  if (start_learners(checks, ledger, known, 2, false)) return CheckOrderConcluded;
  checks.learning_stage = LearningCountingGrid;
  return check_by_learning(checks, ledger, 2, witness);
}

// What the learning searches learned in the checks before may refute the branch at once; else
// the free search gets one run, and then the learning searches take turns.
Check check_branch(Checks& checks, Ledger& ledger, const DigitBoards& known,
                   const DigitBoards& branch, int cell, int digit, DigitBoards& witness) {
  assert(!all_settled(branch));
  if (kWithKeptLearners && checks.learning_stage == LearningInBranches) {
    const Check narrowed = narrow_learners(checks, ledger, known, branch, cell, digit, witness);
    if (narrowed != CheckSolutionsFound) return narrowed;
  }
  const int count = free_search_turn(ledger, branch, 1, kFreeSearchBudget, witness);
  if (count == kOrderConcluded) return CheckOrderConcluded;
  if (count != kCountUnfinished) return check_of_count(count, 1);
  if (!kWithKeptLearners && start_learners(checks, ledger, branch, 1, false)) {
    return CheckOrderConcluded;
  }
  if (kWithKeptLearners && checks.learning_stage != LearningInBranches) {
    // What each learned counting the whole grid holds in every branch, but for the clauses that
    // block the solutions it found.
    const bool keep = checks.learning_stage == LearningCountingGrid;
    if (start_learners(checks, ledger, known, 1, keep)) return CheckOrderConcluded;
    checks.learning_stage = LearningInBranches;
    const Check narrowed = narrow_learners(checks, ledger, known, branch, cell, digit, witness);
    if (narrowed != CheckSolutionsFound) return narrowed;
  }
  return check_by_learning(checks, ledger, 1, witness);
}
