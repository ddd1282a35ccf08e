// The search is written as conflict-driven clause-learning solvers usually are, in their words
// (MiniSat's), but for one: a decision is called a choice here, since deciding a grid is the
// solver's whole job (decision.h).
//
// variable    "cell c holds digit d", a Var: true, false or unassigned.
// literal     a variable (positive) or its negation (negative), a Lit: true, false or unassigned.
// rule        "exactly one of these nine variables is true": a cell's digits, or a digit's places
//             in a row, column or box.
// choice      a literal the search makes true for no reason but to go on (a decision).
// level       how many choices stand (the decision level); level 0 holds what the grid and the
//             learned clauses force.
// trail       the literals made true, in the order they were.
// reason      why a literal is true: a choice, or a clause all of whose other literals are false,
//             read off a rule, a learned clause or a pairing rule.
// clause      "one of these literals is true".
// watch, blocker  a clause of the database is looked at only when one of its two watched literals
//             is made false, and not even then if that watch's blocker, one of its literals, is
//             true.
// conflict    a clause all of whose literals are false.
// learned clause  what analyze draws from a conflict: a clause that forbids the choices that led
//             to it, added to the database and asserting its first literal where the search goes
//             back to.
// clause database, arena  the learned clauses, and the words that hold them.
// reduce      make room in the arena by dropping the learned clauses least likely to be of use.
// restart     going back to level 0, keeping what was learned.
// assumption  the literal that narrow_learning counts under, chosen at level 1.
// blocking clause  the clause added after a solution is counted, so that it is not counted again.
//
// The steps: propagate_trail (the rules, the learned clauses, the pairing rules), analyze and
// learn, choose_literal, and their loop, search_until. Counting lies on top: blocking a found
// solution, narrowing to a branch, dropping what blocking drew.

#include "solver/learning_search.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/free_search.h"
#include "solver/instrumentation.h"

namespace {

// Each variable is in four rules (see kRuleCount): its cell's, and its digit's in its row, its
// column and its box.
constexpr int kRulesPerVar = 4;

struct Rules {
  std::uint16_t vars[kRuleCount][kGridSize];
  std::uint16_t of[kVarCount][kRulesPerVar];
  constexpr Rules() : vars(), of() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int row = cell_row(cell);
      const int column = cell_column(cell);
      for (int d = 0; d < kGridSize; ++d) {
        const int v = cell * kGridSize + d;
        const int rule[kRulesPerVar] = {cell, kCellCount + row * kGridSize + d,
                                              2 * kCellCount + column * kGridSize + d,
                                              3 * kCellCount + cell_box(cell) * kGridSize + d};
        const int place[kRulesPerVar] = {d, column, row,
                                               row % kBoxSize * kBoxSize + column % kBoxSize};
        for (int k = 0; k < kRulesPerVar; ++k) {
          of[v][k] = static_cast<std::uint16_t>(rule[k]);
          vars[rule[k]][place[k]] = static_cast<std::uint16_t>(v);
        }
      }
    }
  }
};
constexpr Rules kRules;

// Why a variable has its value.
enum Reason : std::uint8_t {
  // A choice, or the assumption (at level 1); at level 0, a fact of the grid the search started
  // from or was narrowed to, or a clause of one literal it learned.
  kChosen,
  // False because variable `reason` is true: the clause {not it, not that}. The two share a rule,
  // or `reason` is the assumption and the assumed grid rules the variable out.
  kExcluded,
  // True because every other variable of rule `reason` is false: that rule's clause.
  kLastOfRule,
  // True by the learned clause at `reason` in the arena.
  kLearned,
  // False by a pairing rule (see propagate_pairing) on one digit in one region, both named by
  // `reason` (see pairing_reason), from the places the digit had lost there before: the clause
  // {not it, or one of those places}.
  kPaired,
};

// A pairing rule's region: bands 0 to 2, then stacks 0 to 2.
constexpr int kStackRegions = kBoxSize;
// Set in a conflict's reason: the clause is the region's lost places as they all stand.
constexpr std::uint16_t kPairedNow = 1u << 8;

constexpr std::uint16_t pairing_reason(int d, int region) {
  return static_cast<std::uint16_t>(d | region << 4);
}

constexpr std::uint16_t kNoWatch = 0xFFFF;
// A clause in the arena: its size; the number of distinct choice levels among its literals after
// the first (0 for a blocking clause, which no reduction drops); then its literals' codes, the
// first two watched.
constexpr int kClauseHeader = 2;

// The contradiction propagation met, as a clause all of whose literals are false: with kind
// kExcluded, variables `first` and `second` of one rule are both true; with kLastOfRule, rule
// `first` has every variable false; with kLearned, the clause at `first` is false; with
// kPaired, the region and digit `first` names has no pairing, or variable `second` is true where
// it has none (kVarCount if none).
struct Conflict {
  Reason kind;
  std::uint16_t first;
  std::uint16_t second;
};

// Literals and assignments.

bool is_true(const Learner& s, Lit p) { return s.value[var_of(p)] == (is_negative(p) ? -1 : 1); }
bool is_false(const Learner& s, Lit p) { return s.value[var_of(p)] == (is_negative(p) ? 1 : -1); }

// The literal of an assigned variable that its value makes false.
Lit false_literal(const Learner& s, Var v) { return s.value[v] > 0 ? negative(v) : positive(v); }

void assign(Learner& s, Lit p, Reason kind, std::uint16_t reason) {
  const Var v = var_of(p);
  s.value[v] = is_negative(p) ? -1 : 1;
  s.level[v] = static_cast<std::uint8_t>(s.level_now);
  s.reason_kind[v] = kind;
  s.reason[v] = reason;
  s.trail_place[v] = static_cast<std::uint16_t>(s.trail_size);
  s.trail[s.trail_size++] = p;
  if (is_negative(p)) {
    for (const std::uint16_t rule : kRules.of[v]) --s.open[rule];
    const int cell = v / kGridSize;
    const int d = v % kGridSize;
    s.places[d][cell_band(cell)] &= ~cell_band_bit(cell);
    s.places_lost |= 1u << d;
  }
}

// Undoes every assignment from place `keep` of the trail on.
void cut_trail(Learner& s, int keep) {
  for (int i = s.trail_size - 1; i >= keep; --i) {
    const Var v = var_of(s.trail[i]);
    if (is_negative(s.trail[i])) {
      for (const std::uint16_t rule : kRules.of[v]) ++s.open[rule];
      const int cell = v / kGridSize;
      s.places[v % kGridSize][cell_band(cell)] |= cell_band_bit(cell);
    }
    s.value[v] = 0;
  }
  s.trail_size = keep;
  s.queue_head = keep;
}

// Undoes every assignment above choice level `level`.
void cancel_until(Learner& s, int level) {
  if (s.level_now <= level) return;
  cut_trail(s, s.level_start[level + 1]);
  s.level_now = level;
}

// Makes false each unassigned variable that `boards` rule out, for `kind` and `reason`. Returns
// false if one of them is true.
bool falsify_ruled_out(Learner& s, const DigitBoards& boards, Reason kind, std::uint16_t reason) {
  bool holds = true;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const DigitSet digits = cell_digits(boards, cell);
    for (int d = 0; d < kGridSize; ++d) {
      const Var v = cell * kGridSize + d;
      if ((digits & digit_bit(d + 1)) != 0 || s.value[v] < 0) continue;
      if (s.value[v] > 0) holds = false;
      if (s.value[v] == 0) assign(s, negative(v), kind, reason);
    }
  }
  return holds;
}

// Clauses and their watches.

std::uint32_t clause_size(const Learner& s, std::uint32_t clause) { return s.arena[clause]; }

std::uint16_t* clause_literals(Learner& s, std::uint32_t clause) {
  return &s.arena[clause + kClauseHeader];
}

void push_watch(Learner& s, Lit watched, std::uint16_t index) {
  s.watch[index].next = s.watches[watched.code];
  s.watches[watched.code] = index;
}

// Watches the first two literals of the clause at `clause`, each blocked by the other.
void watch_clause(Learner& s, std::uint32_t clause) {
  const std::uint16_t* const literals = clause_literals(s, clause);
  for (int k = 0; k < 2; ++k) {
    Watch& w = s.watch[s.watch_count];
    w.clause = static_cast<std::uint16_t>(clause);
    w.blocker = Lit{literals[1 - k]};
    push_watch(s, Lit{literals[k]}, s.watch_count++);
  }
}

void clear_watches(Learner& s) {
  for (std::uint16_t& head : s.watches) head = kNoWatch;
  s.watch_count = 0;
}

// Watches every clause of the database anew.
void watch_all(Learner& s) {
  clear_watches(s);
  for (std::uint32_t clause = 0; clause < s.arena_used;
       clause += kClauseHeader + clause_size(s, clause)) {
    watch_clause(s, clause);
  }
}

// Adds a clause of two or more literals to the database, watching its first two. Returns its
// place in the arena, or kNoWatch if the arena is full.
std::uint16_t add_clause(Learner& s, const Lit* literals, int size, int levels) {
  if (s.arena_used + kClauseHeader + static_cast<std::uint32_t>(size) > s.arena_capacity) {
    return kNoWatch;
  }
  const std::uint32_t clause = s.arena_used;
  s.arena[clause] = static_cast<std::uint16_t>(size);
  s.arena[clause + 1] = static_cast<std::uint16_t>(levels);
  std::uint16_t* const added = clause_literals(s, clause);
  for (int k = 0; k < size; ++k) added[k] = literals[k].code;
  watch_clause(s, clause);
  s.arena_used += kClauseHeader + static_cast<std::uint32_t>(size);
  return static_cast<std::uint16_t>(clause);
}

// Propagation: every rule and clause that an assignment may make unit or false.

// Looks at the clauses watching `p`, just made false, but those their blocker satisfies: each
// finds another literal to watch, or asserts its other watched literal, or is the conflict.
bool propagate_clauses(Learner& s, Lit p, Conflict& conflict) {
  std::uint16_t* link = &s.watches[p.code];
  while (*link != kNoWatch) {
    const std::uint16_t index = *link;
    Watch& w = s.watch[index];
    if (is_true(s, w.blocker)) {
      link = &w.next;
      continue;
    }
    std::uint16_t* const literals = clause_literals(s, w.clause);
    // The false literal goes second.
    if (literals[0] == p.code) {
      literals[0] = literals[1];
      literals[1] = p.code;
    }
    const Lit other = Lit{literals[0]};
    w.blocker = other;
    if (is_true(s, other)) {
      link = &w.next;
      continue;
    }
    const std::uint32_t size = clause_size(s, w.clause);
    std::uint32_t k = 2;
    while (k < size && is_false(s, Lit{literals[k]})) ++k;
    if (k < size) {
      literals[1] = literals[k];
      literals[k] = p.code;
      *link = w.next;
      push_watch(s, Lit{literals[1]}, index);
      continue;
    }
    link = &w.next;
    if (is_false(s, other)) {
      conflict = {kLearned, w.clause, 0};
      return false;
    }
    assign(s, other, kLearned, w.clause);
  }
  return true;
}

// Draws what the exactly-one rules of variable `v` draw from its value: true, it makes the rest
// of each false; false, it leaves a rule with one variable to make true, or none.
bool propagate_rules(Learner& s, Var v, Conflict& conflict) {
  if (s.value[v] > 0) {
    for (const std::uint16_t rule : kRules.of[v]) {
      for (const std::uint16_t other : kRules.vars[rule]) {
        if (other == v || s.value[other] < 0) continue;
        if (s.value[other] > 0) {
          conflict = {kExcluded, static_cast<std::uint16_t>(v), other};
          return false;
        }
        assign(s, negative(other), kExcluded, static_cast<std::uint16_t>(v));
      }
    }
    return true;
  }
  for (const std::uint16_t rule : kRules.of[v]) {
    if (s.open[rule] == 0) {
      conflict = {kLastOfRule, rule, 0};
      return false;
    }
    if (s.open[rule] > 1) continue;
    for (const std::uint16_t other : kRules.vars[rule]) {
      if (s.value[other] == 0) assign(s, positive(other), kLastOfRule, rule);
    }
  }
  return true;
}

// Makes false digit index `d` in the places of band word `lost` in `band`, by the pairing rule
// of `region`. Returns false, with the conflict, if one of them is true.
bool falsify_paired(Learner& s, int d, int band, std::uint32_t lost, int region,
                    Conflict& conflict) {
  for (; lost != 0; lost &= lost - 1) {
    const Var v = (band * kBandCells + __builtin_ctz(lost)) * kGridSize + d;
    if (s.value[v] > 0) {
      conflict = {kPaired, static_cast<std::uint16_t>(pairing_reason(d, region) | kPairedNow),
                  static_cast<std::uint16_t>(v)};
      return false;
    }
    if (s.value[v] == 0) assign(s, negative(v), kPaired, pairing_reason(d, region));
  }
  return true;
}

// Applies the pairing rules to every digit that lost places, until none does. Returns false, with
// the conflict, on a contradiction.
bool propagate_pairing(Learner& s, Conflict& conflict) {
  while (s.places_lost != 0) {
    const int d = __builtin_ctz(s.places_lost);
    s.places_lost &= s.places_lost - 1;
    for (int band = 0; band < kBoxSize; ++band) {
      const std::uint32_t kept = places_paired_in_band(s.places[d][band]);
      if (kept == 0) {
        conflict = {kPaired, static_cast<std::uint16_t>(pairing_reason(d, band) | kPairedNow),
                    kVarCount};
        return false;
      }
      if (!falsify_paired(s, d, band, s.places[d][band] & ~kept, band, conflict)) return false;
    }
    for (int stack = 0; stack < kBoxSize; ++stack) {
      std::uint32_t kept[kBoxSize];
      const int region = kStackRegions + stack;
      if (!places_paired_in_stack(s.places[d], stack, kept)) {
        conflict = {kPaired, static_cast<std::uint16_t>(pairing_reason(d, region) | kPairedNow),
                    kVarCount};
        return false;
      }
      const std::uint32_t columns = 07007007u << (kBoxSize * stack);
      for (int band = 0; band < kBoxSize; ++band) {
        const std::uint32_t lost = s.places[d][band] & columns & ~kept[band];
        if (!falsify_paired(s, d, band, lost, region, conflict)) return false;
      }
    }
  }
  return true;
}

// Draws the consequences of every assignment not yet looked at: each assigned variable's rules
// and the clauses watching its false literal, then the pairing rules, until nothing is left to
// draw. Returns false, with the conflict, on a contradiction.
bool propagate_trail(Learner& s, Conflict& conflict) {
  for (;;) {
    while (s.queue_head < s.trail_size) {
      const Lit p = s.trail[s.queue_head++];
      if (!propagate_rules(s, var_of(p), conflict) || !propagate_clauses(s, ~p, conflict)) {
        return false;
      }
    }
    if (!propagate_pairing(s, conflict)) return false;
    if (s.queue_head == s.trail_size) return true;
  }
}

// Analysis: the clause a reason or a conflict stands for, and the clause learned from a conflict.

// Cell t (0 to 2) of entry (line, box) of a pairing region's matrix: in a band, row `line` of the
// band within box `box`; in a stack, the band `line` and the stack's column `box`.
int entry_cell(int region, int line, int box, int t) {
  if (region < kStackRegions) return region * kBandCells + line * kGridSize + box * kBoxSize + t;
  return (line * kBoxSize + t) * kGridSize + (region - kStackRegions) * kBoxSize + box;
}

// The literals of a pairing rule's clause. A conflict's clause is every place the digit has lost
// in the region. A false variable's is the places that left its entry (line, box) of the
// region's matrix in no pairing: in a three-by-three matrix, that is two empty entries among the
// other lines and boxes, one on each diagonal, each of three places lost before it was made
// false.
template <typename Visit>
void visit_paired(const Learner& s, std::uint16_t reason, int implied, Visit visit) {
  const int d = reason & 15;
  const int region = reason >> 4 & 7;
  if (implied < kVarCount) visit(negative(implied));
  if ((reason & kPairedNow) != 0) {
    for (int line = 0; line < kBoxSize; ++line) {
      for (int box = 0; box < kBoxSize; ++box) {
        for (int t = 0; t < kBoxSize; ++t) {
          const Var v = entry_cell(region, line, box, t) * kGridSize + d;
          if (s.value[v] < 0 && v != implied) visit(positive(v));
        }
      }
    }
    return;
  }
  const int cell = implied / kGridSize;
  const int line = region < kStackRegions ? cell % kBandCells / kGridSize : cell / kBandCells;
  const int box = region < kStackRegions ? cell % kGridSize / kBoxSize
                                         : cell % kGridSize - (region - kStackRegions) * kBoxSize;
  const int before = s.trail_place[implied];
  auto empty = [&](int i, int j) {
    for (int t = 0; t < kBoxSize; ++t) {
      const Var v = entry_cell(region, i, j, t) * kGridSize + d;
      if (s.value[v] >= 0 || s.trail_place[v] >= before) return false;
    }
    return true;
  };
  const int a = line == 0 ? 1 : 0;
  const int a2 = line == 2 ? 1 : 2;
  const int b = box == 0 ? 1 : 0;
  const int b2 = box == 2 ? 1 : 2;
  const int pairs[2][2][2] = {{{a, b}, {a2, b2}}, {{a, b2}, {a2, b}}};
  for (const auto& diagonal : pairs) {
    const auto& entry = empty(diagonal[0][0], diagonal[0][1]) ? diagonal[0] : diagonal[1];
    for (int t = 0; t < kBoxSize; ++t) {
      visit(positive(entry_cell(region, entry[0], entry[1], t) * kGridSize + d));
    }
  }
}

// Calls `visit` with each literal of a clause: a reason (kind, reason) of variable `implied`,
// or a conflict (kind, first, second).
template <typename Visit>
void for_each_literal(Learner& s, Reason kind, std::uint16_t reason, int implied, Visit visit) {
  switch (kind) {
    case kExcluded:
      visit(negative(implied));
      visit(negative(reason));
      break;
    case kLastOfRule:
      for (const std::uint16_t v : kRules.vars[reason]) visit(positive(v));
      break;
    case kLearned:
      for (std::uint32_t k = 0; k < clause_size(s, reason); ++k) {
        visit(Lit{clause_literals(s, reason)[k]});
      }
      break;
    case kPaired:
      visit_paired(s, reason, implied, visit);
      break;
    case kChosen:
      break;
  }
}

void bump_activity(Learner& s, Var v) {
  s.activity[v] += s.bump;
  if (s.activity[v] < 1e100) return;
  for (double& activity : s.activity) activity *= 1e-100;
  s.bump *= 1e-100;
}

// A learned clause and where the search goes back to.
struct LearnedClause {
  Lit literals[kVarCount];
  int size;
  int levels;
  int back_to;
};

// Traces the conflict back to the first variable of the current level through which every
// path to it runs, and learns a clause: that variable's literal, which the clause asserts once
// the search has gone back, and the literals of earlier levels that led there.
void analyze(Learner& s, Conflict conflict, LearnedClause& learned) {
  learned.size = 1;
  int pending = 0;
  Var resolved = -1;
  int index = s.trail_size - 1;
  Reason kind = conflict.kind;
  std::uint16_t reason = conflict.first;
  int implied = conflict.second;
  for (;;) {
    for_each_literal(s, kind, reason, implied, [&](Lit p) {
      const Var v = var_of(p);
      if (v == resolved || s.seen[v] != 0 || s.level[v] == 0) return;
      s.seen[v] = 1;
      bump_activity(s, v);
      if (s.level[v] == s.level_now) {
        ++pending;
      } else {
        learned.literals[learned.size++] = p;
      }
    });
    while (s.seen[var_of(s.trail[index])] == 0) --index;
    resolved = var_of(s.trail[index--]);
    s.seen[resolved] = 0;
    if (--pending == 0) break;
    kind = static_cast<Reason>(s.reason_kind[resolved]);
    reason = s.reason[resolved];
    implied = resolved;
  }
  learned.literals[0] = false_literal(s, resolved);

  // A literal whose own reason lies wholly inside the clause adds nothing to it. Such literals
  // are marked 2 first and dropped after, so that each is still seen while the others are judged.
  for (int i = 1; i < learned.size; ++i) {
    const Var v = var_of(learned.literals[i]);
    if (s.reason_kind[v] == kChosen) continue;
    bool redundant = true;
    for_each_literal(s, static_cast<Reason>(s.reason_kind[v]), s.reason[v], v, [&](Lit p) {
      const Var other = var_of(p);
      if (other != v && s.seen[other] == 0 && s.level[other] != 0) redundant = false;
    });
    if (redundant) s.seen[v] = 2;
  }
  int kept = 1;
  for (int i = 1; i < learned.size; ++i) {
    const Var v = var_of(learned.literals[i]);
    if (s.seen[v] == 1) learned.literals[kept++] = learned.literals[i];
    s.seen[v] = 0;
  }
  learned.size = kept;

  // The highest earlier level goes second, to be watched: going back there leaves the clause
  // with its first literal alone unassigned.
  learned.back_to = 0;
  std::uint8_t level_seen[kCellCount + 2] = {};
  learned.levels = 0;
  for (int i = 1; i < learned.size; ++i) {
    const int level = s.level[var_of(learned.literals[i])];
    if (level_seen[level] == 0) {
      level_seen[level] = 1;
      ++learned.levels;
    }
    if (level > learned.back_to) {
      learned.back_to = level;
      const Lit highest = learned.literals[i];
      learned.literals[i] = learned.literals[1];
      learned.literals[1] = highest;
    }
  }
}

// At level 0, reduces the database: drops the clauses spanning more than `keep_levels`
// levels that end at or before `drop_before`, and drops from the rest the literals level 0
// has made false, so that no clause watches a literal whose falsity was already drawn upon (a
// clause left with one literal asserts it, its consequences still to be drawn). Returns false
// if that leaves a clause with no literal: no solution remains.
bool reduce_db(Learner& s, std::uint32_t drop_before, std::uint32_t keep_levels) {
  ++s.reductions;
  clear_watches(s);
  const std::uint32_t end = s.arena_used;
  s.arena_used = 0;
  bool holds = true;
  for (std::uint32_t clause = 0; clause < end;) {
    const std::uint32_t size = clause_size(s, clause);
    const std::uint32_t levels = s.arena[clause + 1];
    const std::uint32_t next = clause + kClauseHeader + size;
    // Copied out first: the clause may move down over itself.
    Lit literals[kVarCount];
    int open = 0;
    bool satisfied = false;
    for (std::uint32_t k = 0; k < size; ++k) {
      const Lit p = Lit{clause_literals(s, clause)[k]};
      satisfied = satisfied || is_true(s, p);
      if (!is_false(s, p)) literals[open++] = p;
    }
    clause = next;
    if (satisfied || (levels > keep_levels && next <= drop_before)) continue;
    if (open == 0) holds = false;
    if (open == 1) assign(s, literals[0], kChosen, 0);
    if (open >= 2) add_clause(s, literals, open, static_cast<int>(levels));
  }
  return holds;
}

// What became of a clause the search learned.
enum Added {
  // Added: the search may go on where it is.
  kAddedHere,
  // The search went back to level 0, where the clause holds: added after reducing the database
  // (the arena was full), or made true if it has one literal.
  kAddedAtLevelZero,
  // Even dropping every learned clause did not make room.
  kNotAdded,
  // Reducing met a clause with no literal left: no solution remains.
  kNoneLeft,
};

// Adds a clause, going back to level 0 and reducing the database if the arena is full: first the
// older ones of those that span more than two levels, which are the least likely to be of use
// again, then every learned one. `clause` gets its place.
Added add_learned_clause(Learner& s, const Lit* literals, int size, int levels,
                         std::uint16_t& clause) {
  clause = add_clause(s, literals, size, levels);
  if (clause != kNoWatch) return kAddedHere;
  cancel_until(s, 0);
  if (!reduce_db(s, s.arena_used / 2, 2)) return kNoneLeft;
  clause = add_clause(s, literals, size, levels);
  if (clause != kNoWatch) return kAddedAtLevelZero;
  if (!kWithSecondReduction) return kNotAdded;
  if (!reduce_db(s, s.arena_used, 0)) return kNoneLeft;
  clause = add_clause(s, literals, size, levels);
  return clause != kNoWatch ? kAddedAtLevelZero : kNotAdded;
}

// Each conflict makes the activity it adds this much larger, so recent conflicts count most: a
// conflict ten back counts a tenth as much. Refuting a branch, the search does best to stay with
// the variables of its latest conflicts (bench/history.md).
constexpr double kActivityDecay = 0.8;

// Learns from a conflict above level 0 and goes back to where the learned clause asserts its
// first literal. Returns false iff no solution remains.
bool learn(Learner& s, const Conflict& conflict, LearnedClause& learned) {
  analyze(s, conflict, learned);
  cancel_until(s, learned.back_to);
  s.bump /= kActivityDecay;
  if (learned.size == 1) {
    assign(s, learned.literals[0], kChosen, 0);
    return true;
  }
  std::uint16_t clause;
  switch (add_learned_clause(s, learned.literals, learned.size, learned.levels, clause)) {
    case kAddedHere:
      assign(s, learned.literals[0], kLearned, clause);
      return true;
    case kNoneLeft:
      return false;
    default:
      // Back at level 0, with the clause added or, for want of room, lost: either way the
      // search goes on soundly, a lost clause being only an inference missed.
      return true;
  }
}

// Choosing.

// What a false variable in one of its rules adds to a variable's activity at the start; a
// conflict adds 1 or more.
constexpr double kInitialActivityScale = 1e-3;
// A variable's four rules have at most eight others false each; leaning either way, no weight may
// fall below the -1 that choose_literal starts from.
static_assert(4 * (kGridSize - 1) * kInitialActivityScale < 1, "initial weights too large");

// Opens the next level with the unassigned variable of the most activity, the one most involved
// in recent conflicts, made true.
void choose_literal(Learner& s) {
  Var best = -1;
  double most = -1;
  for (Var v = 0; v < kVarCount; ++v) {
    if (s.value[v] == 0 && s.activity[v] > most) {
      most = s.activity[v];
      best = v;
    }
  }
  s.level_start[++s.level_now] = static_cast<std::uint16_t>(s.trail_size);
  assign(s, positive(best), kChosen, 0);
}

// Counting, on top of the search.

// Loads the solution the variables now hold, as a grid of all givens.
void copy_solution(const Learner& s, DigitBoards& solution) {
  std::uint8_t value[kCellCount];
  for (Var v = 0; v < kVarCount; ++v) {
    if (s.value[v] > 0) value[v / kGridSize] = v % kGridSize + 1;
  }
  load_givens(solution, value);
}

// Chooses the assumption at level 1, with every variable the assumed grid rules out made false
// because of it.
void assume(LearningSearch& search) {
  Learner& s = search.learner;
  s.level_start[++s.level_now] = static_cast<std::uint16_t>(s.trail_size);
  assign(s, search.assumption, kChosen, 0);
  falsify_ruled_out(s, search.assumed, kExcluded,
                    static_cast<std::uint16_t>(var_of(search.assumption)));
}

// After a solution: goes back to level 0 and blocks it, by a clause that some cell open at
// level 0 holds another digit. The clause is kept forever (its levels are 0): dropping it
// would let the solution be counted again. A count to two blocks one solution at most, so in an
// arena of full size, emptied of all else, its clause always fits: the search never gives up.
static_assert(kClauseArenaWords >= kClauseHeader + kCellCount, "arena too small to block a solution");
Added block_solution(Learner& s) {
  Lit literals[kCellCount];
  int size = 0;
  for (Var v = 0; v < kVarCount; ++v) {
    if (s.value[v] > 0 && s.level[v] > 0) literals[size++] = negative(v);
  }
  cancel_until(s, 0);
  if (size == 0) return kNoneLeft;
  if (size == 1) {
    assign(s, literals[0], kChosen, 0);
    return kAddedAtLevelZero;
  }
  std::uint16_t clause;
  return add_learned_clause(s, literals, size, 0, clause);
}

// Counts the solution the variables now hold, and blocks it if the count goes on.
void count_solution(LearningSearch& search) {
  Learner& s = search.learner;
  if (search.found++ == 0) copy_solution(s, search.first);
  if (search.found == search.limit) {
    search.done = true;
    return;
  }
  if (search.found == 1) {
    // What it learns from here on may rest on the solution being blocked.
    search.blocking.trail = s.level_now > 0 ? s.level_start[1] : s.trail_size;
    search.blocking.arena_used = s.arena_used;
    search.blocking.reductions = s.reductions;
  }
  const Added blocked = block_solution(s);
  if (blocked == kNoneLeft) search.done = true;
  if (blocked == kNotAdded) {
    search.found = kCountUnfinished;
    search.done = true;
  }
}

// Returns true iff `boards` lie within every grid `search` has counted in.
[[maybe_unused]] bool within_counted(const LearningSearch& search, const DigitBoards& boards) {
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      if ((boards.cells[d][band] & ~search.counted_in[d][band]) != 0) return false;
    }
  }
  return true;
}

// The schedule on which the search restarts: Luby's sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...
// Most runs are short, so a start that leads into a long detour costs little, and a run twice as
// long as any before comes round often enough to finish what needs it; the total spent is within
// a logarithmic factor of the best fixed run length, whatever that is. The length of run `round`
// (from 1): 2^(k-1) for round 2^k - 1; the rounds between 2^(k-1) - 1 and 2^k - 1 repeat the
// sequence from its start.
std::uint64_t luby_length(std::uint64_t round) {
  for (;;) {
    int k = 1;
    while ((std::uint64_t{1} << k) - 1 < round) ++k;
    if ((std::uint64_t{1} << k) - 1 == round) return std::uint64_t{1} << (k - 1);
    round -= (std::uint64_t{1} << (k - 1)) - 1;
  }
}

// The search goes back to level 0, keeping what it learned, after a number of conflicts that
// follows Luby's sequence in units of this.
constexpr std::uint64_t kRestartConflicts = 64;

// The loop: propagates, learns from each conflict, counts each solution, restarts when due, and
// chooses, until the count is told or `work` reaches `work_end` at a choice. So a turn goes past
// its end by one choice at most, and by the conflicts that follow it, one per level at most.
void search_until(LearningSearch& search, Work work_end) {
  Learner& s = search.learner;
  const bool assuming = search.assumption != kNoLit;
  LearnedClause learned;
  while (!search.done) {
    Conflict conflict;
    if (!propagate_trail(s, conflict)) {
      if (s.level_now == 0 || !learn(s, conflict, learned)) {
        search.grid_empty = search.grid_empty || s.level_now == 0;
        search.done = true;
      } else {
        ++search.conflicts;
        search.work += kConflictWork;
      }
      continue;
    }
    if (s.trail_size == kVarCount) {
      // Level 0 may settle the whole narrowed grid with the assumption false: no solution is left
      // in the branch.
      if (assuming && !is_true(s, search.assumption)) {
        search.done = true;
      } else {
        count_solution(search);
      }
      continue;
    }
    if (search.conflicts >= search.next_restart) {
      cancel_until(s, 0);
      search.next_restart = search.conflicts + luby_length(++search.restart) * kRestartConflicts;
    }
    if (s.level_now == 0 && assuming && is_false(s, search.assumption)) {
      search.done = true;
      continue;
    }
    if (search.work >= work_end) return;
    ++search.choices;
    search.work += kChoiceWork;
    if (s.level_now == 0 && assuming && !is_true(s, search.assumption)) {
      assume(search);
    } else {
      choose_literal(s);
    }
  }
}

}  // namespace

void start_learning(LearningSearch& search, const DigitBoards& boards, int limit, Leaning leaning,
                    std::uint32_t arena_words) {
  assert(limit >= 1);
  Learner& s = search.learner;
  for (Var v = 0; v < kVarCount; ++v) {
    s.value[v] = 0;
    s.seen[v] = 0;
  }
  for (std::uint8_t& open : s.open) open = kGridSize;
  for (auto& digit_bands : s.places) {
    for (std::uint32_t& band : digit_bands) band = (1u << kBandCells) - 1;
  }
  s.places_lost = (1u << kGridSize) - 1;
  s.trail_size = 0;
  s.queue_head = 0;
  s.level_now = 0;
  s.bump = 1;
  s.arena_used = 0;
  watch_all(s);
  s.reductions = 0;
  s.arena_capacity = arena_words < kClauseArenaWords ? arena_words : kClauseArenaWords;
  // At level 0, every digit `boards` rule out is false.
  falsify_ruled_out(s, boards, kChosen, 0);
  // Until conflicts say otherwise, the search chooses by how many variables of its rules are
  // false already, as `leaning` says. The weights stay far below what one conflict adds.
  const double scale =
      leaning == LeaningConstrained ? kInitialActivityScale : -kInitialActivityScale;
  for (Var v = 0; v < kVarCount; ++v) {
    int falses = 0;
    for (const std::uint16_t rule : kRules.of[v]) falses += kGridSize - s.open[rule];
    s.activity[v] = falses * scale;
  }
  search.limit = limit;
  search.found = 0;
  search.done = false;
  search.grid_empty = false;
  search.choices = 0;
  search.work = 0;
  search.conflicts = 0;
  search.restart = 1;
  search.next_restart = kRestartConflicts;
  search.assumption = kNoLit;
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) search.counted_in[d][band] = boards.cells[d][band];
  }
  search.blocking.trail = -1;
}

bool drop_blocking_clauses(LearningSearch& search) {
  Learner& s = search.learner;
  cancel_until(s, 0);
  search.limit = 1;
  search.found = 0;
  search.done = false;
  if (search.blocking.trail < 0) return true;
  // A conflict at level 0 may have rested on a blocked solution.
  search.grid_empty = false;
  // Reducing the database trims the clauses it keeps by the facts of level 0, which may rest on a
  // blocked solution.
  if (s.reductions != search.blocking.reductions) return false;
  // The level-0 facts before the mark were all drawn, and every clause's watches are as valid
  // with fewer facts.
  cut_trail(s, search.blocking.trail);
  s.places_lost = (1u << kGridSize) - 1;
  s.arena_used = search.blocking.arena_used;
  watch_all(s);
  search.blocking.trail = -1;
  return true;
}

void narrow_learning(LearningSearch& search, const DigitBoards& boards, const DigitBoards& branch,
                     int cell, int digit) {
  assert(search.limit == 1);
  assert(within_counted(search, boards));
  assert(is_branch_of(branch, boards, cell, digit));
  Learner& s = search.learner;
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) search.counted_in[d][band] &= boards.cells[d][band];
  }
  cancel_until(s, 0);
  search.found = 0;
  search.assumption = positive(cell * kGridSize + digit - 1);
  search.assumed = branch;
  // Level 0 in conflict stays so, and its trail cannot be drawn on: every branch is empty.
  search.done = search.grid_empty;
  if (search.grid_empty) return;
  // A variable learned to be true, yet ruled out: no solution is left.
  if (!falsify_ruled_out(s, boards, kChosen, 0)) search.grid_empty = search.done = true;
}

int run_learning(LearningSearch& search, Work work_end, DigitBoards& witness) {
  search_until(search, work_end);
  if (!search.done) return kCountUnfinished;
  if (search.found > 0) witness = search.first;
  assert(search.found <= 0 || search.assumption == kNoLit ||
         lies_within(witness, search.assumed));
  return search.found;
}
