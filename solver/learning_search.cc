#include "solver/learning_search.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/free_search.h"
#include "solver/restart_schedule.h"

namespace {

// Each statement is in four rules (see kRuleCount): its cell's, and its digit's in its row, its
// column and its box.
constexpr int kRulesPerStatement = 4;

struct Rules {
  std::uint16_t statements[kRuleCount][kGridSize];
  std::uint16_t of[kStatementCount][kRulesPerStatement];
  constexpr Rules() : statements(), of() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int row = cell_row(cell);
      const int column = cell_column(cell);
      for (int d = 0; d < kGridSize; ++d) {
        const int statement = cell * kGridSize + d;
        const int rule[kRulesPerStatement] = {cell, kCellCount + row * kGridSize + d,
                                              2 * kCellCount + column * kGridSize + d,
                                              3 * kCellCount + cell_box(cell) * kGridSize + d};
        const int place[kRulesPerStatement] = {d, column, row,
                                               row % kBoxSize * kBoxSize + column % kBoxSize};
        for (int k = 0; k < kRulesPerStatement; ++k) {
          of[statement][k] = static_cast<std::uint16_t>(rule[k]);
          statements[rule[k]][place[k]] = static_cast<std::uint16_t>(statement);
        }
      }
    }
  }
};
constexpr Rules kRules;

// Why a statement has its value.
enum Reason : std::uint8_t {
  // A choice, or the assumption (at level 1); at level 0, a fact of the grid the search started
  // from or was narrowed to, or a clause of one literal it learned.
  kChosen,
  // Denied because statement `reason` holds: the clause {not it, not that}. The two share a rule,
  // or `reason` is the assumption and the assumed grid rules the statement out.
  kExcluded,
  // Asserted because every other statement of rule `reason` is denied: that rule's clause.
  kLastOfRule,
  // Asserted by the learned clause at `reason` in the store.
  kLearned,
  // Denied by a pairing rule (see propagate) on one digit in one region, both named by `reason`
  // (see pairing_reason), from the places the digit had lost there before: the clause {not it,
  // or one of those places}.
  kPaired,
};

// A pairing rule's region: bands 0 to 2, then stacks 0 to 2.
constexpr int kStackRegions = kBoxSize;
// Set in a conflict's reason: the clause is the region's lost places as they all stand.
constexpr std::uint32_t kPairedNow = 1u << 8;

constexpr std::uint32_t pairing_reason(int d, int region) {
  return static_cast<std::uint32_t>(d | region << 4);
}

constexpr std::uint32_t kNoClause = 0xFFFFFFFFu;
// A clause in the store: its size and, from bit 16 up, the number of distinct choice levels among
// its literals after the first (0 for a clause that forbids a solution already found: it is
// never forgotten); the links to the next clause that watches its first and its second literal;
// then its literals. The first two are watched: the clause is looked at only when one of them
// is made false.
constexpr int kClauseHeader = 3;

// The contradiction propagation met, as a clause all of whose literals are false: with kind
// kExcluded, statements `first` and `second` of one rule both hold; with kLastOfRule, rule
// `first` has every statement denied; with kLearned, the clause at `first` is false; with
// kPaired, the region and digit `first` names has no pairing, or statement `second` holds where
// it has none (kStatementCount if none).
struct Conflict {
  Reason kind;
  std::uint32_t first;
  std::uint32_t second;
};

bool literal_true(const Learner& s, int literal) {
  return s.value[literal >> 1] == ((literal & 1) != 0 ? -1 : 1);
}

bool literal_false(const Learner& s, int literal) {
  return s.value[literal >> 1] == ((literal & 1) != 0 ? 1 : -1);
}

// The literal of an assigned statement that its value makes false.
int false_literal(const Learner& s, int statement) {
  return 2 * statement + (s.value[statement] > 0 ? 1 : 0);
}

void assign(Learner& s, int literal, Reason kind, std::uint32_t reason) {
  const int statement = literal >> 1;
  s.value[statement] = (literal & 1) != 0 ? -1 : 1;
  s.level[statement] = static_cast<std::uint8_t>(s.level_now);
  s.reason_kind[statement] = kind;
  s.reason[statement] = reason;
  s.trail_place[statement] = static_cast<std::uint16_t>(s.trail_size);
  s.trail[s.trail_size++] = static_cast<std::uint16_t>(statement);
  if ((literal & 1) != 0) {
    for (const std::uint16_t rule : kRules.of[statement]) --s.open[rule];
    const int cell = statement / kGridSize;
    const int d = statement % kGridSize;
    s.places[d][cell_band(cell)] &= ~cell_band_bit(cell);
    s.places_lost |= 1u << d;
  }
}

// Undoes every assignment from place `keep` of the trail on.
void cut_trail(Learner& s, int keep) {
  for (int i = s.trail_size - 1; i >= keep; --i) {
    const int statement = s.trail[i];
    if (s.value[statement] < 0) {
      for (const std::uint16_t rule : kRules.of[statement]) ++s.open[rule];
      const int cell = statement / kGridSize;
      s.places[statement % kGridSize][cell_band(cell)] |= cell_band_bit(cell);
    }
    s.value[statement] = 0;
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

std::uint32_t clause_size(const Learner& s, std::uint32_t clause) {
  return s.store[clause] & 0xFFFF;
}

// Looks at the clauses watching `literal`, just made false: each finds another literal to
// watch, or asserts its other watched literal, or is the conflict.
bool propagate_clauses(Learner& s, int literal, Conflict& conflict) {
  std::uint32_t* link = &s.watch[literal];
  while (*link != kNoClause) {
    const std::uint32_t clause = *link;
    std::uint32_t* const header = &s.store[clause];
    std::uint32_t* const literals = header + kClauseHeader;
    if (literals[0] == static_cast<std::uint32_t>(literal)) {
      literals[0] = literals[1];
      literals[1] = static_cast<std::uint32_t>(literal);
      const std::uint32_t first_link = header[1];
      header[1] = header[2];
      header[2] = first_link;
    }
    // Now the false literal is the second watched one.
    if (literal_true(s, static_cast<int>(literals[0]))) {
      link = &header[2];
      continue;
    }
    const std::uint32_t size = clause_size(s, clause);
    bool moved = false;
    for (std::uint32_t k = 2; k < size; ++k) {
      if (literal_false(s, static_cast<int>(literals[k]))) continue;
      literals[1] = literals[k];
      literals[k] = static_cast<std::uint32_t>(literal);
      *link = header[2];
      header[2] = s.watch[literals[1]];
      s.watch[literals[1]] = clause;
      moved = true;
      break;
    }
    if (moved) continue;
    link = &header[2];
    if (literal_false(s, static_cast<int>(literals[0]))) {
      conflict = {kLearned, clause, 0};
      return false;
    }
    assign(s, static_cast<int>(literals[0]), kLearned, clause);
  }
  return true;
}

// Draws the consequences of every assignment not yet looked at. Returns false, with the
// conflict, on a contradiction.
bool propagate_learner(Learner& s, Conflict& conflict) {
  while (s.queue_head < s.trail_size) {
    const int statement = s.trail[s.queue_head++];
    if (s.value[statement] > 0) {
      for (const std::uint16_t rule : kRules.of[statement]) {
        for (const std::uint16_t other : kRules.statements[rule]) {
          if (other == statement || s.value[other] < 0) continue;
          if (s.value[other] > 0) {
            conflict = {kExcluded, static_cast<std::uint32_t>(statement), other};
            return false;
          }
          assign(s, 2 * other + 1, kExcluded, static_cast<std::uint32_t>(statement));
        }
      }
    } else {
      for (const std::uint16_t rule : kRules.of[statement]) {
        if (s.open[rule] == 0) {
          conflict = {kLastOfRule, rule, 0};
          return false;
        }
        if (s.open[rule] > 1) continue;
        for (const std::uint16_t other : kRules.statements[rule]) {
          if (s.value[other] == 0) assign(s, 2 * other, kLastOfRule, rule);
        }
      }
    }
    if (!propagate_clauses(s, false_literal(s, statement), conflict)) return false;
  }
  return true;
}

// Denies digit index `d` the places of band word `lost` in `band`, by the pairing rule of
// `region`. Returns false, with the conflict, if one of them holds.
bool deny_paired(Learner& s, int d, int band, std::uint32_t lost, int region, Conflict& conflict) {
  for (; lost != 0; lost &= lost - 1) {
    const int statement = (band * kBandCells + __builtin_ctz(lost)) * kGridSize + d;
    if (s.value[statement] > 0) {
      conflict = {kPaired, pairing_reason(d, region) | kPairedNow,
                  static_cast<std::uint32_t>(statement)};
      return false;
    }
    if (s.value[statement] == 0) assign(s, 2 * statement + 1, kPaired, pairing_reason(d, region));
  }
  return true;
}

// Applies the pairing rules to every digit that lost places, until none does. Returns false, with
// the conflict, on a contradiction.
bool pair_places(Learner& s, Conflict& conflict) {
  while (s.places_lost != 0) {
    const int d = __builtin_ctz(s.places_lost);
    s.places_lost &= s.places_lost - 1;
    for (int band = 0; band < kBoxSize; ++band) {
      const std::uint32_t kept = places_paired_in_band(s.places[d][band]);
      if (kept == 0) {
        conflict = {kPaired, pairing_reason(d, band) | kPairedNow, kStatementCount};
        return false;
      }
      if (!deny_paired(s, d, band, s.places[d][band] & ~kept, band, conflict)) return false;
    }
    for (int stack = 0; stack < kBoxSize; ++stack) {
      std::uint32_t kept[kBoxSize];
      const int region = kStackRegions + stack;
      if (!places_paired_in_stack(s.places[d], stack, kept)) {
        conflict = {kPaired, pairing_reason(d, region) | kPairedNow, kStatementCount};
        return false;
      }
      const std::uint32_t columns = 07007007u << (kBoxSize * stack);
      for (int band = 0; band < kBoxSize; ++band) {
        const std::uint32_t lost = s.places[d][band] & columns & ~kept[band];
        if (!deny_paired(s, d, band, lost, region, conflict)) return false;
      }
    }
  }
  return true;
}

// Cell t (0 to 2) of entry (line, box) of a pairing region's matrix: in a band, row `line` of the
// band within box `box`; in a stack, the band `line` and the stack's column `box`.
int entry_cell(int region, int line, int box, int t) {
  if (region < kStackRegions) return region * kBandCells + line * kGridSize + box * kBoxSize + t;
  return (line * kBoxSize + t) * kGridSize + (region - kStackRegions) * kBoxSize + box;
}

// The literals of a pairing rule's clause. A conflict's clause is every place the digit has lost
// in the region. A denial's is the places that left its entry (line, box) of the region's matrix
// in no pairing: in a three-by-three matrix, that is two empty entries among the other lines
// and boxes, one on each diagonal, each of three places lost before the denial.
template <typename Visit>
void visit_paired(const Learner& s, std::uint32_t reason, std::uint32_t implied, Visit visit) {
  const int d = static_cast<int>(reason & 15);
  const int region = static_cast<int>(reason >> 4 & 7);
  if (implied < kStatementCount) visit(static_cast<int>(2 * implied + 1));
  if ((reason & kPairedNow) != 0) {
    for (int line = 0; line < kBoxSize; ++line) {
      for (int box = 0; box < kBoxSize; ++box) {
        for (int t = 0; t < kBoxSize; ++t) {
          const int statement = entry_cell(region, line, box, t) * kGridSize + d;
          if (s.value[statement] < 0 && statement != static_cast<int>(implied)) {
            visit(2 * statement);
          }
        }
      }
    }
    return;
  }
  const int cell = static_cast<int>(implied) / kGridSize;
  const int line = region < kStackRegions ? cell % kBandCells / kGridSize : cell / kBandCells;
  const int box = region < kStackRegions ? cell % kGridSize / kBoxSize
                                         : cell % kGridSize - (region - kStackRegions) * kBoxSize;
  const int before = s.trail_place[implied];
  auto empty = [&](int i, int j) {
    for (int t = 0; t < kBoxSize; ++t) {
      const int statement = entry_cell(region, i, j, t) * kGridSize + d;
      if (s.value[statement] >= 0 || s.trail_place[statement] >= before) return false;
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
      visit(2 * (entry_cell(region, entry[0], entry[1], t) * kGridSize + d));
    }
  }
}

// Calls `visit` with each literal of a clause: a reason (kind, reason) of statement `implied`,
// or a conflict (kind, first, second).
template <typename Visit>
void for_each_literal(const Learner& s, Reason kind, std::uint32_t reason, std::uint32_t implied,
                      Visit visit) {
  switch (kind) {
    case kExcluded:
      visit(static_cast<int>(2 * implied + 1));
      visit(static_cast<int>(2 * reason + 1));
      break;
    case kLastOfRule:
      for (const std::uint16_t statement : kRules.statements[reason]) visit(2 * statement);
      break;
    case kLearned:
      for (std::uint32_t k = 0; k < clause_size(s, reason); ++k) {
        visit(static_cast<int>(s.store[reason + kClauseHeader + k]));
      }
      break;
    case kPaired:
      visit_paired(s, reason, implied, visit);
      break;
    case kChosen:
      break;
  }
}

void bump_activity(Learner& s, int statement) {
  s.activity[statement] += s.bump;
  if (s.activity[statement] < 1e100) return;
  for (double& activity : s.activity) activity *= 1e-100;
  s.bump *= 1e-100;
}

// A learned clause and where the search goes back to.
struct Lesson {
  std::uint16_t literals[kStatementCount];
  int size;
  int levels;
  int back_to;
};

// Traces the conflict back to the first statement of the current level through which every
// path to it runs, and learns a clause: that statement's literal, which the clause asserts once
// the search has gone back, and the literals of earlier levels that led there.
void analyze(Learner& s, Conflict conflict, Lesson& lesson) {
  lesson.size = 1;
  int pending = 0;
  int resolved = -1;
  int index = s.trail_size - 1;
  Reason kind = conflict.kind;
  std::uint32_t reason = conflict.first;
  std::uint32_t implied = conflict.second;
  for (;;) {
    for_each_literal(s, kind, reason, implied, [&](int literal) {
      const int statement = literal >> 1;
      if (statement == resolved || s.seen[statement] != 0 || s.level[statement] == 0) return;
      s.seen[statement] = 1;
      bump_activity(s, statement);
      if (s.level[statement] == s.level_now) {
        ++pending;
      } else {
        lesson.literals[lesson.size++] = static_cast<std::uint16_t>(literal);
      }
    });
    while (s.seen[s.trail[index]] == 0) --index;
    resolved = s.trail[index--];
    s.seen[resolved] = 0;
    if (--pending == 0) break;
    kind = static_cast<Reason>(s.reason_kind[resolved]);
    reason = s.reason[resolved];
    implied = static_cast<std::uint32_t>(resolved);
  }
  lesson.literals[0] = static_cast<std::uint16_t>(false_literal(s, resolved));

  // A literal whose own reason lies wholly inside the clause adds nothing to it. Such literals
  // are marked 2 first and dropped after, so that each is still seen while the others are judged.
  for (int i = 1; i < lesson.size; ++i) {
    const int statement = lesson.literals[i] >> 1;
    if (s.reason_kind[statement] == kChosen) continue;
    bool redundant = true;
    for_each_literal(s, static_cast<Reason>(s.reason_kind[statement]), s.reason[statement],
                     static_cast<std::uint32_t>(statement), [&](int literal) {
                       const int other = literal >> 1;
                       if (other != statement && s.seen[other] == 0 && s.level[other] != 0)
                         redundant = false;
                     });
    if (redundant) s.seen[statement] = 2;
  }
  int kept = 1;
  for (int i = 1; i < lesson.size; ++i) {
    const int statement = lesson.literals[i] >> 1;
    if (s.seen[statement] == 1) lesson.literals[kept++] = lesson.literals[i];
    s.seen[statement] = 0;
  }
  lesson.size = kept;

  // The highest earlier level goes second, to be watched: going back there leaves the clause
  // with its first literal alone open.
  lesson.back_to = 0;
  std::uint8_t level_seen[kCellCount + 2] = {};
  lesson.levels = 0;
  for (int i = 1; i < lesson.size; ++i) {
    const int level = s.level[lesson.literals[i] >> 1];
    if (level_seen[level] == 0) {
      level_seen[level] = 1;
      ++lesson.levels;
    }
    if (level > lesson.back_to) {
      lesson.back_to = level;
      const std::uint16_t highest = lesson.literals[i];
      lesson.literals[i] = lesson.literals[1];
      lesson.literals[1] = highest;
    }
  }
}

// Links the clause at `clause` into the watch lists of its first two literals.
void watch_clause(Learner& s, std::uint32_t clause) {
  std::uint32_t* const header = &s.store[clause];
  const std::uint32_t* const literals = header + kClauseHeader;
  header[1] = s.watch[literals[0]];
  s.watch[literals[0]] = clause;
  header[2] = s.watch[literals[1]];
  s.watch[literals[1]] = clause;
}

// Stores a clause of two or more literals, watching its first two. Returns its place, or
// kNoClause if the store is full.
std::uint32_t store_clause(Learner& s, const std::uint16_t* literals, int size, int levels) {
  if (s.store_used + kClauseHeader + static_cast<std::uint32_t>(size) > s.store_capacity) {
    return kNoClause;
  }
  const std::uint32_t clause = s.store_used;
  std::uint32_t* const header = &s.store[clause];
  header[0] = static_cast<std::uint32_t>(size) | static_cast<std::uint32_t>(levels) << 16;
  for (int k = 0; k < size; ++k) header[kClauseHeader + k] = literals[k];
  watch_clause(s, clause);
  s.store_used += kClauseHeader + static_cast<std::uint32_t>(size);
  return clause;
}

// At level 0, makes room in the store: forgets the clauses spanning more than `keep_levels`
// levels that end at or before `forget_before`, and drops from the rest the literals level 0
// has made false, so that no clause watches a literal whose falsity was already drawn upon (a
// clause left with one literal asserts it, its consequences still to be drawn). Returns false
// if that leaves a clause with no literal: no solution remains.
bool forget_clauses(Learner& s, std::uint32_t forget_before, std::uint32_t keep_levels) {
  ++s.forgettings;
  for (std::uint32_t& head : s.watch) head = kNoClause;
  const std::uint32_t end = s.store_used;
  s.store_used = 0;
  bool holds = true;
  for (std::uint32_t clause = 0; clause < end;) {
    const std::uint32_t size = clause_size(s, clause);
    const std::uint32_t levels = s.store[clause] >> 16;
    const std::uint32_t next = clause + kClauseHeader + size;
    // Copied out first: the clause may move down over itself.
    std::uint16_t literals[kStatementCount];
    int open = 0;
    bool satisfied = false;
    for (std::uint32_t k = 0; k < size; ++k) {
      const int literal = static_cast<int>(s.store[clause + kClauseHeader + k]);
      satisfied = satisfied || literal_true(s, literal);
      if (!literal_false(s, literal)) literals[open++] = static_cast<std::uint16_t>(literal);
    }
    clause = next;
    if (satisfied || (levels > keep_levels && next <= forget_before)) continue;
    if (open == 0) holds = false;
    if (open == 1) assign(s, literals[0], kChosen, 0);
    if (open >= 2) store_clause(s, literals, open, static_cast<int>(levels));
  }
  return holds;
}

// What became of a clause the search learned.
enum Stored {
  // Stored: the search may go on where it is.
  kStoredHere,
  // The search went back to level 0, where the clause holds: stored after forgetting others
  // (the store was full), or asserted if it has one literal.
  kStoredAtLevelZero,
  // Even forgetting every learned clause did not make room.
  kNotStored,
  // Forgetting met a clause with no literal left: no solution remains.
  kNoneLeft,
};

// Stores a clause, going back to level 0 and forgetting clauses if the store is full: first the
// older ones of those that span more than two levels, which are the least likely to be of use
// again, then every learned one. `clause` gets its place.
Stored learn_clause(Learner& s, const std::uint16_t* literals, int size, int levels,
                    std::uint32_t& clause) {
  clause = store_clause(s, literals, size, levels);
  if (clause != kNoClause) return kStoredHere;
  cancel_until(s, 0);
  if (!forget_clauses(s, s.store_used / 2, 2)) return kNoneLeft;
  clause = store_clause(s, literals, size, levels);
  if (clause != kNoClause) return kStoredAtLevelZero;
  if (!forget_clauses(s, s.store_used, 0)) return kNoneLeft;
  clause = store_clause(s, literals, size, levels);
  return clause != kNoClause ? kStoredAtLevelZero : kNotStored;
}

// The search goes back to level 0, keeping what it learned, after a number of conflicts that
// follows Luby's sequence in units of this.
constexpr std::uint64_t kRestartConflicts = 64;

// Each conflict makes the activity it adds this much larger, so recent conflicts count most: a
// conflict ten back counts a tenth as much. Refuting a branch, the search does best to stay with
// the statements of its latest conflicts (bench/README.md).
constexpr double kActivityDecay = 0.8;

// What a denied statement in one of its rules adds to a statement's activity at the start; a
// conflict adds 1 or more.
constexpr double kInitialActivityScale = 1e-3;
// Denied, a statement's four rules have at most eight others denied each; leaning either way, no
// weight may fall below the -1 that choose_statement starts from.
static_assert(4 * (kGridSize - 1) * kInitialActivityScale < 1, "initial weights too large");

// The open statement with the most activity: the one most involved in recent conflicts.
int choose_statement(const Learner& s) {
  int best = -1;
  double most = -1;
  for (int statement = 0; statement < kStatementCount; ++statement) {
    if (s.value[statement] == 0 && s.activity[statement] > most) {
      most = s.activity[statement];
      best = statement;
    }
  }
  return best;
}

// Loads the solution every statement now holds, as a grid of all givens.
void store_solution(const Learner& s, DigitBoards& solution) {
  std::uint8_t value[kCellCount];
  for (int statement = 0; statement < kStatementCount; ++statement) {
    if (s.value[statement] > 0) value[statement / kGridSize] = statement % kGridSize + 1;
  }
  load_givens(solution, value);
}

// Sets up the search on `boards` at level 0: every digit they rule out is denied.
void start(Learner& s, const DigitBoards& boards, Leaning leaning, std::uint32_t store_words) {
  for (int statement = 0; statement < kStatementCount; ++statement) {
    s.value[statement] = 0;
    s.seen[statement] = 0;
  }
  for (std::uint8_t& open : s.open) open = kGridSize;
  for (auto& digit_bands : s.places) {
    for (std::uint32_t& band : digit_bands) band = (1u << kBandCells) - 1;
  }
  s.places_lost = (1u << kGridSize) - 1;
  for (std::uint32_t& head : s.watch) head = kNoClause;
  s.trail_size = 0;
  s.queue_head = 0;
  s.level_now = 0;
  s.bump = 1;
  s.store_used = 0;
  s.forgettings = 0;
  s.store_capacity = store_words < kLearningStoreWords ? store_words : kLearningStoreWords;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const DigitSet digits = cell_digits(boards, cell);
    for (int d = 0; d < kGridSize; ++d) {
      if ((digits & digit_bit(d + 1)) == 0) assign(s, 2 * (cell * kGridSize + d) + 1, kChosen, 0);
    }
  }
  // Until conflicts say otherwise, the search chooses by how many statements of its rules are
  // denied already, as `leaning` says. The weights stay far below what one conflict adds.
  const double scale =
      leaning == LeaningConstrained ? kInitialActivityScale : -kInitialActivityScale;
  for (int statement = 0; statement < kStatementCount; ++statement) {
    int denied = 0;
    for (const std::uint16_t rule : kRules.of[statement]) denied += kGridSize - s.open[rule];
    s.activity[statement] = denied * scale;
  }
}

// Chooses the assumption at level 1, with every statement the assumed grid rules out denied
// because of it.
void assume(LearningSearch& search) {
  Learner& s = search.learner;
  s.level_start[++s.level_now] = static_cast<std::uint16_t>(s.trail_size);
  assign(s, search.assumption, kChosen, 0);
  const std::uint32_t assumed = static_cast<std::uint32_t>(search.assumption >> 1);
  for (int cell = 0; cell < kCellCount; ++cell) {
    const DigitSet digits = cell_digits(search.assumed, cell);
    for (int d = 0; d < kGridSize; ++d) {
      const int statement = cell * kGridSize + d;
      if ((digits & digit_bit(d + 1)) == 0 && s.value[statement] == 0) {
        assign(s, 2 * statement + 1, kExcluded, assumed);
      }
    }
  }
}

// Learns from a conflict above level 0 and goes back to where the learned clause asserts its
// first literal. Returns false iff no solution remains.
bool learn_from(Learner& s, const Conflict& conflict, Lesson& lesson) {
  analyze(s, conflict, lesson);
  cancel_until(s, lesson.back_to);
  s.bump /= kActivityDecay;
  if (lesson.size == 1) {
    assign(s, lesson.literals[0], kChosen, 0);
    return true;
  }
  std::uint32_t clause;
  switch (learn_clause(s, lesson.literals, lesson.size, lesson.levels, clause)) {
    case kStoredHere:
      assign(s, lesson.literals[0], kLearned, clause);
      return true;
    case kNoneLeft:
      return false;
    default:
      // Back at level 0, with the clause stored or, for want of room, lost: either way the
      // search goes on soundly, a lost clause being only an inference missed.
      return true;
  }
}

// After a solution: goes back to level 0 and forbids it, by a clause that some cell open at
// level 0 holds another digit. The clause is kept forever (its levels are 0): forgetting it
// would let the solution be counted again. A count to two forbids one solution at most, so in a
// store of full size, emptied of all else, its clause always fits: the search never gives up.
static_assert(kLearningStoreWords >= kClauseHeader + kCellCount, "store too small to forbid");
Stored forbid_solution(Learner& s) {
  std::uint16_t literals[kCellCount];
  int size = 0;
  for (int statement = 0; statement < kStatementCount; ++statement) {
    if (s.value[statement] > 0 && s.level[statement] > 0) {
      literals[size++] = static_cast<std::uint16_t>(2 * statement + 1);
    }
  }
  cancel_until(s, 0);
  if (size == 0) return kNoneLeft;
  if (size == 1) {
    assign(s, literals[0], kChosen, 0);
    return kStoredAtLevelZero;
  }
  std::uint32_t clause;
  return learn_clause(s, literals, size, 0, clause);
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

}  // namespace

void start_learning(LearningSearch& search, const DigitBoards& boards, int limit, Leaning leaning,
                    std::uint32_t store_words) {
  assert(limit >= 1);
  start(search.learner, boards, leaning, store_words);
  search.limit = limit;
  search.found = 0;
  search.done = false;
  search.choices = 0;
  search.work = 0;
  search.conflicts = 0;
  search.restart = 1;
  search.next_restart = kRestartConflicts;
  search.assumption = -1;
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) search.counted_in[d][band] = boards.cells[d][band];
  }
  search.forbidding.trail = -1;
}

bool forget_forbidden_solutions(LearningSearch& search) {
  Learner& s = search.learner;
  cancel_until(s, 0);
  search.limit = 1;
  search.found = 0;
  search.done = false;
  if (search.forbidding.trail < 0) return true;
  // Forgetting trims the clauses it keeps by the facts of level 0, which may rest on a
  // forbidden solution.
  if (s.forgettings != search.forbidding.forgettings) return false;
  // The level-0 facts before the mark were all drawn, and every clause's watches are as valid
  // with fewer facts.
  cut_trail(s, search.forbidding.trail);
  s.places_lost = (1u << kGridSize) - 1;
  s.store_used = search.forbidding.store;
  for (std::uint32_t& head : s.watch) head = kNoClause;
  for (std::uint32_t clause = 0; clause < s.store_used;
       clause += kClauseHeader + clause_size(s, clause)) {
    watch_clause(s, clause);
  }
  search.forbidding.trail = -1;
  return true;
}

void narrow_learning(LearningSearch& search, const DigitBoards& boards, const DigitBoards& branch,
                     int cell, int digit) {
  assert(search.limit == 1);
  assert(within_counted(search, boards));
  // Whether what narrowed `branch` further follows from its grid alone, only the grid's
  // solutions could tell; what is checked is that it lies within that grid propagated.
  assert(lies_within_branch(branch, boards, cell, digit));
  Learner& s = search.learner;
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) search.counted_in[d][band] &= boards.cells[d][band];
  }
  cancel_until(s, 0);
  search.found = 0;
  search.done = false;
  search.assumption = 2 * (cell * kGridSize + digit - 1);
  search.assumed = branch;
  for (int c = 0; c < kCellCount; ++c) {
    const DigitSet digits = cell_digits(boards, c);
    for (int d = 0; d < kGridSize; ++d) {
      const int statement = c * kGridSize + d;
      if ((digits & digit_bit(d + 1)) != 0 || s.value[statement] < 0) continue;
      // Learned to hold, yet ruled out: no solution is left.
      if (s.value[statement] > 0) {
        search.done = true;
        return;
      }
      assign(s, 2 * statement + 1, kChosen, 0);
    }
  }
}

int run_learning(LearningSearch& search, Work budget, DigitBoards& witness) {
  Learner& s = search.learner;
  Lesson lesson;
  while (!search.done) {
    Conflict conflict;
    if (!propagate_learner(s, conflict) || !pair_places(s, conflict)) {
      if (s.level_now == 0 || !learn_from(s, conflict, lesson)) {
        search.done = true;
      } else {
        ++search.conflicts;
        search.work += kConflictWork;
      }
      continue;
    }
    if (s.queue_head < s.trail_size) continue;
    if (s.trail_size == kStatementCount) {
      // Level 0 may settle the whole narrowed grid with the assumption false: no solution is left
      // in the branch.
      if (search.assumption >= 0 && !literal_true(s, search.assumption)) {
        search.done = true;
        continue;
      }
      if (search.found++ == 0) store_solution(s, search.first);
      if (search.found == search.limit) {
        search.done = true;
        continue;
      }
      if (search.found == 1) {
        // What it learns from here on may rest on the solution being forbidden.
        search.forbidding.trail = s.level_now > 0 ? s.level_start[1] : s.trail_size;
        search.forbidding.store = s.store_used;
        search.forbidding.forgettings = s.forgettings;
      }
      const Stored forbidden = forbid_solution(s);
      if (forbidden == kNoneLeft) search.done = true;
      if (forbidden == kNotStored) {
        search.found = kCountUnfinished;
        search.done = true;
      }
      continue;
    }
    if (search.conflicts >= search.next_restart) {
      cancel_until(s, 0);
      search.next_restart = search.conflicts + luby_length(++search.restart) * kRestartConflicts;
    }
    if (s.level_now == 0 && search.assumption >= 0 && literal_false(s, search.assumption)) {
      search.done = true;
      continue;
    }
    if (search.work >= budget) return kCountUnfinished;
    ++search.choices;
    search.work += kChoiceWork;
    if (s.level_now == 0 && search.assumption >= 0 && !literal_true(s, search.assumption)) {
      assume(search);
      continue;
    }
    const int statement = choose_statement(s);
    s.level_start[++s.level_now] = static_cast<std::uint16_t>(s.trail_size);
    assign(s, 2 * statement, kChosen, 0);
  }
  if (search.found > 0) witness = search.first;
  return search.found;
}
