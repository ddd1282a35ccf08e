// A search that learns from its dead ends (conflict-driven clause learning). The grid becomes
// 729 variables "cell c holds digit d" under 324 rules, each "exactly one of these nine": one
// digit per cell, one place per digit in each row, column and box. Besides what each rule forces
// on its own, the search draws what propagation's pairing rules draw from a digit's places in a
// band or stack, each deduction resting on the few places whose loss it needs. When the search
// meets a contradiction it traces it back through the deductions that led there to the few
// choices that caused it, and keeps a clause that forbids that combination. A pattern that a
// search without memory refutes again in each of thousands of branches is then refuted once: on
// sparse grids with few solutions or none, this decides in a few hundred choices what the free
// search needs up to hundreds of thousands of steps for. A choice costs several of those steps
// (kChoiceWork), so the solver turns to it only when the free search is slow to finish. Like
// the free search it answers "how many", with a witness, and never decides which solution the
// solver reports.

#ifndef SUDOKU_SOLVER_LEARNING_SEARCH_H_
#define SUDOKU_SOLVER_LEARNING_SEARCH_H_

#include <cstdint>

// What the search's steps cost, kChoiceWork and kConflictWork, is in the ledger with every
// other price; its starts and narrowings its callers count.
#include "solver/ledger.h"
#include "solver/propagation.h"
#include "solver/work.h"

// The words of the arena that holds the clause database, the learned clauses, a clause taking two
// and one for each literal. Counting the hardest grids known to two takes no more than two thirds
// of it (the test LearningSearch.CountsTheHardestGridsKnownWithinTwoThirdsOfItsArena); when it
// fills, the search reduces the database, dropping the clauses least likely to be of use again.
constexpr std::uint32_t kClauseArenaWords = 6144;

// Variable v = 9 cell + d reads "cell holds digit d + 1".
using Var = int;
constexpr int kVarCount = kCellCount * kGridSize;

// A literal: a variable (positive, code 2 v) or its negation (negative, code 2 v + 1).
struct Lit {
  std::uint16_t code;
};
inline Lit positive(Var v) { return Lit{static_cast<std::uint16_t>(2 * v)}; }
inline Lit negative(Var v) { return Lit{static_cast<std::uint16_t>(2 * v + 1)}; }
inline Var var_of(Lit p) { return p.code >> 1; }
inline bool is_negative(Lit p) { return (p.code & 1) != 0; }
inline Lit operator~(Lit p) { return Lit{static_cast<std::uint16_t>(p.code ^ 1)}; }
inline bool operator==(Lit p, Lit q) { return p.code == q.code; }
inline bool operator!=(Lit p, Lit q) { return p.code != q.code; }
constexpr Lit kNoLit = {0xFFFF};

// The rules "exactly one of these nine variables is true": one per cell (its digits), and one per
// digit and row, digit and column, digit and box (its places there).
constexpr int kRuleCount = 4 * kCellCount;

// One of the two watches a clause of the database keeps on its first two literals, in the list of
// the literal it watches: the clause is looked at when that literal is made false, unless
// `blocker`, one of its literals, is true. Each clause takes at least four words of the arena.
struct Watch {
  std::uint16_t clause;
  Lit blocker;
  std::uint16_t next;
};
constexpr int kWatchCount = kClauseArenaWords / 4 * 2;

// The search's assignments and what it learned. The trail lists the literals made true in the
// order they were; level_start[l] is where choice level l begins on it, and the literals from
// queue_head on still have their consequences to be drawn.
struct Learner {
  // +1 true, -1 false, 0 unassigned.
  std::int8_t value[kVarCount];
  // Why it has its value: a kind and what it names (see Reason in the .cc).
  std::uint8_t reason_kind[kVarCount];
  std::uint16_t reason[kVarCount];
  // Choice levels number at most the cells: each choice settles a cell.
  std::uint8_t level[kVarCount];
  std::uint8_t seen[kVarCount];
  // Per rule, its variables not false.
  std::uint8_t open[kRuleCount];
  Lit trail[kVarCount];
  // Each assigned variable's place on the trail.
  std::uint16_t trail_place[kVarCount];
  int trail_size;
  int queue_head;
  int level_now;
  std::uint16_t level_start[kCellCount + 2];
  double activity[kVarCount];
  double bump;
  // Per literal code, the first of the watches on it.
  std::uint16_t watches[2 * kVarCount];
  Watch watch[kWatchCount];
  std::uint16_t watch_count;
  std::uint16_t arena[kClauseArenaWords];
  std::uint32_t arena_used;
  std::uint32_t arena_capacity;
  // How many times the database was reduced.
  std::uint32_t reductions;
  // The variables not false, as propagate's boards hold them: [digit - 1][band], bit 9 r + c.
  std::uint32_t places[kGridSize][kBoxSize];
  // Bit d - 1 is set iff digit d has lost places since the pairing rules last looked at it.
  std::uint32_t places_lost;
};

// Which variables the search chooses first, until conflicts single some out: those whose rules
// have the most variables false already, as with the fewest candidates, or those with the
// fewest. Either way, some grids lead the search astray for thousands of conflicts; they are
// seldom the same grids for the two ways.
enum Leaning {
  LeaningConstrained,
  LeaningOpen,
};

// A count in progress. Its caller keeps it, some 48 KB wherever the caller puts it (the search
// allocates nothing), so that a count stopped at its turn's end goes on later with all
// it has learned, instead of starting over.
struct LearningSearch {
  Learner learner;
  int limit;
  // Solutions found so far; kCountUnfinished if the search gave up for good.
  int found;
  // Whether `found` is final.
  bool done;
  // Whether the search met a conflict at level 0, where neither a choice nor the assumption
  // stands: then the grid it counts in holds no solution it has not blocked, and no branch of
  // that grid holds one either.
  bool grid_empty;
  // The first solution found.
  DigitBoards first;
  // Choices made and conflicts met since the start, and `work`, what they cost.
  std::uint64_t choices;
  std::uint64_t conflicts;
  Work work;
  // The restart round and the conflict count at which the next restart comes.
  std::uint64_t restart;
  std::uint64_t next_restart;
  // The literal that narrow_learning asked the search to count under, kNoLit if none: it is
  // chosen first after every restart, and with it every variable that `assumed`, the grid
  // propagated with it, rules out.
  Lit assumption;
  DigitBoards assumed;
  // [digit - 1][band]: the places that every grid the search has counted in leaves, as
  // propagate's boards hold them. A grid it is narrowed to must lie within them.
  std::uint32_t counted_in[kGridSize][kBoxSize];
  // Where the trail and the arena stood, and how many times the database had been reduced,
  // when the search forbade its first solution; trail is -1 until then.
  struct {
    int trail;
    std::uint32_t arena_used;
    std::uint32_t reductions;
  } blocking;
};

// Starts counting the solutions that fit `boards`, up to `limit` (1 or 2), choosing first as
// `leaning` says. `arena_words` caps the arena (at most kClauseArenaWords); an arena too
// small for the clauses a grid needs makes the search reduce its database more often, or drop a
// clause it cannot fit, so that it learns less; one too small for the blocking clause of a found
// solution (up to 83 words) makes it give up then. With the full arena it never gives up.
// `boards` may be as loaded or propagated: the search draws what propagation draws.
// REQUIRES: limit >= 1.
void start_learning(LearningSearch& search, const DigitBoards& boards, int limit,
                    Leaning leaning = LeaningConstrained,
                    std::uint32_t arena_words = kClauseArenaWords);

// Makes a search that counted to two count to one again, in the grid it was started on, ready
// for narrow_learning: it drops the blocking clauses of the solutions it found, and all it
// learned or drew at level 0 from the first of them on, which may rest on them. What it learned
// before stays. Returns false if it cannot keep that either, having reduced its database since
// (the search must then be started anew).
bool drop_blocking_clauses(LearningSearch& search);

// Narrows the grid a search counts in to `boards`, and starts counting anew, to 1, the solutions
// of `branch`: that grid with `digit` in `cell`, propagated. All the search has learned holds in
// any narrower grid, and whatever it learns under the assumption holds without it, so a walk
// that asks of many branches in turn learns each clause once. What the walk relies on: the next
// run_learning tells 0 only if `branch` holds no solution, and 1 with a witness that lies within
// `branch`; this holds after any earlier count, a branch refuted or a grid found empty included
// (every branch of an empty grid is told empty at once).
// REQUIRES: the search was started with limit 1, or made to count to one; `boards` lies
// within every grid the search counted in before; `branch` is `boards` with `digit` settled in
// `cell`, propagated.
void narrow_learning(LearningSearch& search, const DigitBoards& boards, const DigitBoards& branch,
                     int cell, int digit);

// Goes on counting until it can tell or its `work` reaches `work_end`. Returns the count, or
// kCountUnfinished; if it returns 1 or 2, `witness` gets one of the solutions, all cells
// settled. A search that has told, or given up, tells the same again.
int run_learning(LearningSearch& search, Work work_end, DigitBoards& witness);

// The work a search has spent since it was started, in choices and conflicts.
inline Work learning_work(const LearningSearch& search) { return search.work; }

#endif  // SUDOKU_SOLVER_LEARNING_SEARCH_H_
