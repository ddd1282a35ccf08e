// What the benchmark builds change in the engine, and the program never does: the parts a build
// can leave out, each by a macro of its own, so that bench/ablate.sh can measure what each buys
// by timing the engine without it (the program and its tests build every part); and, in a build
// that defines SUDOKU_DECISION_COUNTERS (the benchmarks' decision_counts, profile_decision and
// climb, and the tests that read the counters), how often each part of the decision concludes
// and where its work and time go. A part that concludes nothing over every corpus and hunt has
// no place in the decision; one that concludes something earns it only by ablation.

#ifndef SUDOKU_SOLVER_INSTRUMENTATION_H_
#define SUDOKU_SOLVER_INSTRUMENTATION_H_

#include <cstdint>

#ifdef SUDOKU_DECISION_COUNTERS
#include <chrono>
#endif

// ---- The parts a build can leave out.

#ifdef SUDOKU_WITHOUT_FREE_SEARCH
constexpr bool kWithFreeSearch = false;
#else
constexpr bool kWithFreeSearch = true;
#endif

#ifdef SUDOKU_WITHOUT_MATCHING
constexpr bool kWithMatching = false;
#else
constexpr bool kWithMatching = true;
#endif

#ifdef SUDOKU_WITHOUT_SECOND_LEARNER
constexpr bool kWithSecondLearner = false;
#else
constexpr bool kWithSecondLearner = true;
#endif

#ifdef SUDOKU_WITHOUT_TWO_DIGIT_RULES
constexpr bool kWithTwoDigitRules = false;
#else
constexpr bool kWithTwoDigitRules = true;
#endif

#ifdef SUDOKU_WITHOUT_KEPT_LEARNERS
constexpr bool kWithKeptLearners = false;
#else
constexpr bool kWithKeptLearners = true;
#endif

#ifdef SUDOKU_WITHOUT_SECOND_REDUCTION
constexpr bool kWithSecondReduction = false;
#else
constexpr bool kWithSecondReduction = true;
#endif

// ---- The counted build.

struct DecisionCounters {
  // Puzzles: how each was decided.
  std::uint64_t puzzles_by_propagation;
  std::uint64_t puzzles_by_matching;
  std::uint64_t puzzles_by_order;
  std::uint64_t puzzles_by_walk;
  // Of those by the order, how many it found to have no solution.
  std::uint64_t order_exhausted;
  // Branches the walk opened: decided by propagation alone, settled whole (the answer) or
  // failed, or checked; checked branches the walk then refuted.
  std::uint64_t branches_settled;
  std::uint64_t branches_failed;
  std::uint64_t checks;
  std::uint64_t branches_refuted;
  // Checks: the part that concluded each.
  std::uint64_t checks_by_free_search;
  std::uint64_t checks_by_learning;
  std::uint64_t checks_cut_by_order;
  // What the walk did with a check's answer: a branch with exactly one solution is the answer; a
  // branch with solutions is entered.
  std::uint64_t walk_unique_answers;
  std::uint64_t walk_descents;
  // Cells where every digit below the witness's was refuted, so the walk settled the witness's.
  std::uint64_t witness_entries;
  // The fixed-order search moved to the walk's grid: below it, or out of a refuted branch.
  std::uint64_t order_moves;
};

// Where the work and the time of one decision go, part by part, profiled only in the same
// build (the benchmarks' profile_decision). Every unit of the order-free side is booked in the
// ledger (ledger.h) to the part entered last before it; the fixed-order search's units are
// counted where it runs, and its time is its own, the part it interrupted resuming after it. So
// the parts' work adds up to what the decision reports (profile_decision checks it on every
// puzzle). The time from one switch of part to the next goes to the part switched to, read on
// the steady clock; the readings come on top of the program's time, within the machine's noise
// on the slowest hunted grids (bench/README.md). Only a profile opened before the solve means
// anything.
enum ProfilePart {
  // Before the matching (reading the grid, its forced singles, propagation, opening the ledger)
  // and after the decision.
  ProfileRest,
  ProfileOrder,
  ProfileMatching,
  // The walk's own steps, and all the order-free side does between the searches' turns.
  ProfileWalk,
  ProfileFree,
  // Learning search k is ProfileLearner + k: its starts, narrowings and turns.
  ProfileLearner,
  ProfilePartCount = ProfileLearner + 2,
};

// What each part has spent.
struct ProfileSpend {
  std::uint64_t work[ProfilePartCount];
  std::uint64_t ns[ProfilePartCount];
};

// One check of the walk, as it began: the spending and the counters then, so that what it and
// the walk's step after it spent and did is the difference to the next record (or to the
// decision's end).
struct ProfiledCheck {
  // The branch checked; cell -1 for counting the whole grid to two.
  int cell;
  int digit;
  ProfileSpend spent_before;
  DecisionCounters counted_before;
  // The last part other than the walk that booked work while the check was the latest: the
  // search that concluded it, or that the fixed-order search cut short.
  ProfilePart last_part;
};

constexpr int kProfiledCheckCount = 4096;

struct DecisionProfile {
  ProfileSpend spent;
  ProfilePart part;
  std::int64_t mark_ns;
  // The first kProfiledCheckCount checks since the profile was opened; check_count is how many
  // there were, kProfiledCheckCount + 1 standing for more.
  ProfiledCheck checks[kProfiledCheckCount];
  int check_count;
};

#ifdef SUDOKU_DECISION_COUNTERS
extern DecisionCounters decision_counters;
extern DecisionProfile decision_profile;

inline std::int64_t profile_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Gives the time since the last switch to the part running, and switches to `part`.
inline void profile_switch(ProfilePart part) {
  const std::int64_t now = profile_clock_ns();
  decision_profile.spent.ns[decision_profile.part] +=
      static_cast<std::uint64_t>(now - decision_profile.mark_ns);
  decision_profile.mark_ns = now;
  decision_profile.part = part;
}

// Starts a profile with nothing spent, in ProfileRest.
inline void open_profile() {
  decision_profile.spent = ProfileSpend{};
  decision_profile.check_count = 0;
  decision_profile.part = ProfileRest;
  decision_profile.mark_ns = profile_clock_ns();
}

inline void profile_book(std::uint64_t spent) {
  decision_profile.spent.work[decision_profile.part] += spent;
  if (decision_profile.part != ProfileWalk && decision_profile.check_count > 0 &&
      decision_profile.check_count <= kProfiledCheckCount) {
    decision_profile.checks[decision_profile.check_count - 1].last_part = decision_profile.part;
  }
}

inline void profile_check(int cell, int digit) {
  profile_switch(decision_profile.part);
  if (decision_profile.check_count > kProfiledCheckCount) return;
  if (decision_profile.check_count < kProfiledCheckCount) {
    ProfiledCheck& check = decision_profile.checks[decision_profile.check_count];
    check.cell = cell;
    check.digit = digit;
    check.spent_before = decision_profile.spent;
    check.counted_before = decision_counters;
    check.last_part = ProfileWalk;
  }
  ++decision_profile.check_count;
}

#define COUNT_DECISION(counter) (++decision_counters.counter)
// The order-free side's `part` spends from here on.
#define PROFILE_PART(part) profile_switch(part)
#define PROFILE_LEARNER(k) profile_switch(static_cast<ProfilePart>(ProfileLearner + (k)))
// `spent` units of the order-free side are booked.
#define PROFILE_BOOK(spent) profile_book(spent)
// Runs `statement`, a turn of the fixed-order search, whose units are those `order_work` gains.
#define PROFILE_ORDER(order_work, statement)                        \
  do {                                                             \
    const ProfilePart profile_resumed = decision_profile.part;      \
    const std::uint64_t profile_work_before = (order_work);         \
    profile_switch(ProfileOrder);                                  \
    statement;                                                     \
    decision_profile.spent.work[ProfileOrder] += (order_work)-profile_work_before; \
    profile_switch(profile_resumed);                               \
  } while (false)
// The walk checks `digit` in `cell` (cell -1: counts the grid to two).
#define PROFILE_CHECK(cell, digit) profile_check(cell, digit)
#else
#define COUNT_DECISION(counter) static_cast<void>(0)
#define PROFILE_PART(part) static_cast<void>(0)
#define PROFILE_LEARNER(k) static_cast<void>(0)
#define PROFILE_BOOK(spent) static_cast<void>(0)
#define PROFILE_ORDER(order_work, statement) statement
#define PROFILE_CHECK(cell, digit) static_cast<void>(0)
#endif

#endif  // SUDOKU_SOLVER_INSTRUMENTATION_H_
