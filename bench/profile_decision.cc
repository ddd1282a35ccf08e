// profile_decision: where each puzzle's work and time go, part by part, and what the walk's
// checks did. Built with SUDOKU_DECISION_COUNTERS over its own copy of the solver, like
// decision_counts, so the program never profiles.
//
//   cmake --build build --target profile_decision
//   build/bench/profile_decision [--passes N] [--checks] FILE[:LINE,LINE...]...
//
// For each puzzle (of FILE, or only the lines listed) it solves N times (default 5), pass after
// pass over them all, and keeps the pass whose profiled time is least. It prints three tables, a row per puzzle:
// - spend: units and microseconds of the fixed-order search, the matching, the walk's own steps,
//   the free search and each learning search (their starts, narrowings and turns), and the
//   microseconds outside them all (rest: reading, forced singles, propagation, opening); and
//   the fixed-order search alone on the puzzle, as decide_in_fixed_order runs it;
// - checks: how many branches the walk checked and what came of them, and the units the free
//   search and the learning searches spent on the grid's count to two, on branches then
//   refuted, on branches then entered, and on the check the fixed-order search cut short;
// - path: who gave the answer, how many branching cells the fixed order's path to the answer
//   has and at how many the answer is not the lowest digit, how many the walk passed, the
//   costliest check, and the units the fixed-order search alone spends in the branches it
//   searches before the answer's, with the costliest three, and of those units the ones spent
//   in a branch whose twin (a smaller digit of the same cell, the two absent from the grid) it
//   searched first.
// --checks also prints every check of every puzzle, a line each.
// The parts' units must add up to the work solve reports; a puzzle where they do not is named
// on standard error and the exit status is 1.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/puzzle_list.h"
#include "solver/board.h"
#include "solver/decision.h"
#include "solver/instrumentation.h"
#include "solver/propagation.h"
#include "solver/solve.h"

namespace {

const char* const kPartNames[ProfilePartCount] = {"rest", "order", "matching",
                                                  "walk", "free",  "learner 1",
                                                  "learner 2"};

// What came of a check, read from the counters the walk moved from it to the next.
enum Outcome {
  OutcomeGrid,
  OutcomeRefuted,
  OutcomeEntered,
  OutcomeUnique,
  OutcomeCut,
  OutcomeCount,
};

const char* const kOutcomeNames[OutcomeCount] = {"grid", "refuted", "entered", "unique", "cut"};

struct CheckSummary {
  int cell;
  int digit;
  int depth;
  Outcome outcome;
  ProfilePart last_part;
  ProfileSpend spent;
};

struct PuzzleProfile {
  bool solved;
  std::uint8_t answer[kCellCount];
  std::uint64_t work;
  ProfileSpend spent;
  DecisionCounters counted;
  std::vector<CheckSummary> checks;
  bool checks_unrecorded;
};

std::uint64_t total_ns(const ProfileSpend& spend) {
  std::uint64_t ns = 0;
  for (const std::uint64_t part_ns : spend.ns) ns += part_ns;
  return ns;
}

std::uint64_t total_work(const ProfileSpend& spend) {
  std::uint64_t work = 0;
  for (const std::uint64_t part_work : spend.work) work += part_work;
  return work;
}

ProfileSpend spend_between(const ProfileSpend& from, const ProfileSpend& to) {
  ProfileSpend spend;
  for (int p = 0; p < ProfilePartCount; ++p) {
    spend.work[p] = to.work[p] - from.work[p];
    spend.ns[p] = to.ns[p] - from.ns[p];
  }
  return spend;
}

Outcome outcome_between(const ProfiledCheck& check, const DecisionCounters& to) {
  const DecisionCounters& from = check.counted_before;
  if (to.checks_cut_by_order > from.checks_cut_by_order) return OutcomeCut;
  if (to.walk_unique_answers > from.walk_unique_answers) return OutcomeUnique;
  if (check.cell < 0) return OutcomeGrid;
  if (to.walk_descents > from.walk_descents) return OutcomeEntered;
  return OutcomeRefuted;
}

int walk_depth(const DecisionCounters& counted) {
  return static_cast<int>(counted.walk_descents + counted.witness_entries);
}

PuzzleProfile profile_solve(const std::string& digits) {
  static SolverState state;
  for (int cell = 0; cell < kCellCount; ++cell) {
    state.grid[cell / kGridSize + 1][cell % kGridSize + 1] = digits[cell] - '0';
  }
  PuzzleProfile profile;
  decision_counters = DecisionCounters{};
  open_profile();
  profile.solved = solve(state, &profile.work);
  profile_switch(ProfileRest);
  for (int cell = 0; cell < kCellCount; ++cell) {
    profile.answer[cell] =
        static_cast<std::uint8_t>(state.grid[cell / kGridSize + 1][cell % kGridSize + 1]);
  }
  profile.spent = decision_profile.spent;
  profile.counted = decision_counters;
  const int recorded = decision_profile.check_count < kProfiledCheckCount
                           ? decision_profile.check_count
                           : kProfiledCheckCount;
  profile.checks_unrecorded = decision_profile.check_count > recorded;
  for (int i = 0; i < recorded; ++i) {
    const ProfiledCheck& check = decision_profile.checks[i];
    // With more checks than were recorded, the last recorded one runs to the decision's end.
    const bool last = i + 1 == recorded;
    const ProfileSpend& spent_after = last ? profile.spent : decision_profile.checks[i + 1].spent_before;
    const DecisionCounters& counted_after =
        last ? profile.counted : decision_profile.checks[i + 1].counted_before;
    CheckSummary summary;
    summary.cell = check.cell;
    summary.digit = check.digit;
    summary.depth = walk_depth(check.counted_before);
    summary.outcome = outcome_between(check, counted_after);
    summary.last_part = check.last_part;
    summary.spent = spend_between(check.spent_before, spent_after);
    profile.checks.push_back(summary);
  }
  return profile;
}

// A branch the fixed order searches before the answer's: a digit below the answer's in a cell on
// the answer's path, and the units the fixed-order search alone takes to exhaust it, its try
// included.
struct PathBranch {
  int depth;
  int cell;
  int digit;
  std::uint64_t order_work;
  // Whether a smaller digit's branch of the same cell is its twin: neither digit is settled
  // anywhere in the grid, so swapping the two maps the grid onto itself and one branch onto the
  // other, and both hold solutions or neither does.
  bool twin;
};

bool settled_anywhere(const DigitBoards& known, int digit) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (cell_digits(known, cell) == digit_bit(digit)) return true;
  }
  return false;
}

// The fixed order's path to `answer` from the puzzle: its branching cells, how many of them the
// answer fills with a digit other than the cell's lowest, and the branches it searches before.
void answer_path(const std::string& digits, const std::uint8_t (&answer)[kCellCount],
                 int* branching, int* not_lowest, std::vector<PathBranch>* before) {
  *branching = 0;
  *not_lowest = 0;
  before->clear();
  Grid grid;
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid[cell / kGridSize + 1][cell % kGridSize + 1] = digits[cell] - '0';
  }
  Board board;
  if (!load_board(grid, board)) return;
  DigitBoards known;
  if (!prepare_decision(board, known)) return;
  for (;;) {
    const int cell = find_branch_cell(board);
    if (cell < 0) return;
    const DigitSet digits_left = cell_digits(known, cell);
    const int digit = answer[cell];
    if (!is_single_digit(digits_left)) {
      if (lowest_digit(digits_left) != digit) ++*not_lowest;
      for (DigitSet left = digits_left & (digit_bit(digit) - 1); left != 0; left &= left - 1) {
        PathBranch branch = {*branching, cell, lowest_digit(left), 1, false};
        for (DigitSet smaller = digits_left & (digit_bit(branch.digit) - 1); smaller != 0;
             smaller &= smaller - 1) {
          branch.twin = branch.twin || (!settled_anywhere(known, lowest_digit(smaller)) &&
                                        !settled_anywhere(known, branch.digit));
        }
        DigitBoards branch_known = known;
        if (settle_cell(branch_known, cell, branch.digit) && propagate(branch_known)) {
          Board branch_board = board;
          place_digit(branch_board, cell, branch.digit);
          Work spent = 0;
          decide_in_fixed_order(branch_board, branch_known, spent, ~Work{0});
          branch.order_work += spent;
        }
        before->push_back(branch);
      }
      ++*branching;
    }
    settle_cell(known, cell, digit);
    propagate(known);
    place_digit(board, cell, digit);
  }
}

// The fixed-order search alone on the puzzle, as solve would start it: its units and its
// nanoseconds (the propagation before it included).
void order_alone(const std::string& digits, std::uint64_t* work, std::uint64_t* ns) {
  Grid grid;
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid[cell / kGridSize + 1][cell % kGridSize + 1] = digits[cell] - '0';
  }
  const std::int64_t start = profile_clock_ns();
  Board board;
  Work spent = 0;
  if (load_board(grid, board)) {
    DigitBoards known;
    if (prepare_decision(board, known)) decide_in_fixed_order(board, known, spent, ~Work{0});
  }
  *ns = static_cast<std::uint64_t>(profile_clock_ns() - start);
  *work = spent;
}

double us(std::uint64_t ns) { return static_cast<double>(ns) / 1000.0; }

unsigned long long ull(std::uint64_t value) { return static_cast<unsigned long long>(value); }

struct Row {
  std::string file;
  int line;
  std::string digits;
  PuzzleProfile profile;
  int branching;
  int not_lowest;
  std::uint64_t order_alone_work;
  std::uint64_t order_alone_ns;
  std::vector<PathBranch> before_answer;
};

void print_spend(const std::vector<Row>& rows) {
  std::printf("\nspend: units / us of each part (best pass)\n\n");
  std::printf("| line | total | order | matching | walk | free | learner 1 | learner 2 | rest us "
              "| order alone |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& row : rows) {
    const ProfileSpend& s = row.profile.spent;
    std::printf("| %d | %llu / %.0f |", row.line, ull(row.profile.work), us(total_ns(s)));
    for (int p = ProfileOrder; p < ProfilePartCount; ++p) {
      std::printf(" %llu / %.0f |", ull(s.work[p]), us(s.ns[p]));
    }
    std::printf(" %.0f | %llu / %.0f |\n", us(s.ns[ProfileRest]), ull(row.order_alone_work),
                us(row.order_alone_ns));
  }
}

std::uint64_t learner_work(const ProfileSpend& s) {
  return s.work[ProfileLearner] + s.work[ProfileLearner + 1];
}

void print_checks(const std::vector<Row>& rows) {
  std::printf("\nchecks: how many of each outcome, and the units free search + learners spent on "
              "them\n\n");
  std::printf("| line | checks | grid | refuted | entered | cut | told by free / L1 / L2 |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& row : rows) {
    int count[OutcomeCount] = {};
    std::uint64_t free_work[OutcomeCount] = {};
    std::uint64_t learned[OutcomeCount] = {};
    int told[ProfilePartCount] = {};
    for (const CheckSummary& check : row.profile.checks) {
      ++count[check.outcome];
      free_work[check.outcome] += check.spent.work[ProfileFree];
      learned[check.outcome] += learner_work(check.spent);
      if (check.outcome != OutcomeCut) ++told[check.last_part];
    }
    std::printf("| %d | %zu%s |", row.line, row.profile.checks.size(),
                row.profile.checks_unrecorded ? "+" : "");
    for (int o = OutcomeGrid; o < OutcomeCount; ++o) {
      if (o == OutcomeUnique) continue;
      const int n = count[o] + (o == OutcomeGrid ? count[OutcomeUnique] : 0);
      const std::uint64_t f = free_work[o] + (o == OutcomeGrid ? free_work[OutcomeUnique] : 0);
      const std::uint64_t l = learned[o] + (o == OutcomeGrid ? learned[OutcomeUnique] : 0);
      std::printf(" %d: %llu + %llu |", n, ull(f), ull(l));
    }
    std::printf(" %d / %d / %d |\n", told[ProfileFree], told[ProfileLearner],
                told[ProfileLearner + 1]);
  }
}

void print_paths(const std::vector<Row>& rows) {
  std::printf("\npath: who answered, the answer's path, how far the walk got, costliest check\n\n");
  std::printf("| line | answer by | branching cells (not lowest) | walk passed | branches "
              "refuted / failed | order moves | costliest check: units, outcome, depth | "
              "order alone before the answer: units, the costliest branches | of them in twins |\n");
  std::printf("|---:|---|---:|---:|---:|---:|---|---|---:|\n");
  for (const Row& row : rows) {
    const DecisionCounters& c = row.profile.counted;
    const char* by = c.puzzles_by_walk       ? "walk"
                     : c.puzzles_by_order    ? "order"
                     : c.puzzles_by_matching ? "matching"
                                             : "propagation";
    const CheckSummary* costliest = nullptr;
    for (const CheckSummary& check : row.profile.checks) {
      const std::uint64_t w = check.spent.work[ProfileFree] + learner_work(check.spent);
      if (costliest == nullptr ||
          w > costliest->spent.work[ProfileFree] + learner_work(costliest->spent)) {
        costliest = &check;
      }
    }
    std::printf("| %d | %s | %d (%d) | %d | %llu / %llu | %llu |", row.line, by, row.branching,
                row.not_lowest, walk_depth(c), ull(c.branches_refuted), ull(c.branches_failed),
                ull(c.order_moves));
    if (costliest != nullptr) {
      std::printf(" %llu, %s, %d |",
                  ull(costliest->spent.work[ProfileFree] + learner_work(costliest->spent)),
                  kOutcomeNames[costliest->outcome], costliest->depth);
    } else {
      std::printf(" - |");
    }
    std::vector<PathBranch> branches = row.before_answer;
    std::sort(branches.begin(), branches.end(), [](const PathBranch& a, const PathBranch& b) {
      return a.order_work > b.order_work;
    });
    std::uint64_t before = 0;
    std::uint64_t in_twins = 0;
    for (const PathBranch& branch : branches) {
      before += branch.order_work;
      if (branch.twin) in_twins += branch.order_work;
    }
    std::printf(" %llu", ull(before));
    for (std::size_t i = 0; i < branches.size() && i < 3; ++i) {
      std::printf("%s r%dc%d=%d (depth %d) %llu", i == 0 ? ":" : ",",
                  branches[i].cell / kGridSize + 1, branches[i].cell % kGridSize + 1,
                  branches[i].digit, branches[i].depth, ull(branches[i].order_work));
    }
    std::printf(" | %llu |\n", ull(in_twins));
  }
}

void print_check_log(const Row& row) {
  std::printf("\n%s line %d: every check (units / us: free, learner 1, learner 2; order and "
              "walk up to the next check)\n",
              row.file.c_str(), row.line);
  int index = 0;
  for (const CheckSummary& check : row.profile.checks) {
    const ProfileSpend& s = check.spent;
    if (check.cell < 0) {
      std::printf("  %4d grid      depth %2d", index, check.depth);
    } else {
      std::printf("  %4d r%dc%d=%d   depth %2d", index, check.cell / kGridSize + 1,
                  check.cell % kGridSize + 1, check.digit, check.depth);
    }
    std::printf("  %-8s by %-9s  free %5llu / %6.1f  L1 %6llu / %7.1f  L2 %6llu / %7.1f  "
                "order %5llu  walk %3llu\n",
                kOutcomeNames[check.outcome], kPartNames[check.last_part],
                ull(s.work[ProfileFree]), us(s.ns[ProfileFree]), ull(s.work[ProfileLearner]),
                us(s.ns[ProfileLearner]), ull(s.work[ProfileLearner + 1]),
                us(s.ns[ProfileLearner + 1]), ull(s.work[ProfileOrder]), ull(s.work[ProfileWalk]));
    ++index;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 5;
  bool log = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--passes" && i + 1 < argc) {
      passes = std::atoi(argv[++i]);
    } else if (arg == "--checks") {
      log = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty() || passes < 1) {
    std::fprintf(stderr,
                 "usage: profile_decision [--passes N] [--checks] FILE[:LINE,LINE...]...\n");
    return 2;
  }
  int status = 0;
  std::vector<Row> rows;
  for (const std::string& file_and_lines : files) {
    const std::size_t colon = file_and_lines.find(':');
    const std::string path = file_and_lines.substr(0, colon);
    std::vector<int> lines;
    if (colon != std::string::npos) {
      for (const char* p = file_and_lines.c_str() + colon + 1; *p != '\0';) {
        char* end;
        lines.push_back(static_cast<int>(std::strtol(p, &end, 10)));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p != '\0') break;
      }
    }
    std::vector<ListedPuzzle> puzzles;
    std::string error;
    if (!read_puzzle_list(path, &puzzles, &error)) {
      std::fprintf(stderr, "profile_decision: %s\n", error.c_str());
      status = 1;
      continue;
    }
    for (const ListedPuzzle& puzzle : puzzles) {
      bool wanted = lines.empty();
      for (const int line : lines) wanted = wanted || line == puzzle.line;
      if (!wanted) continue;
      Row row;
      row.file = path;
      row.line = puzzle.line;
      row.digits = puzzle.digits;
      row.order_alone_ns = 0;
      rows.push_back(std::move(row));
    }
  }
  // Pass after pass over all the puzzles, so that none is timed only while the machine warms up.
  for (int pass = 0; pass < passes; ++pass) {
    for (Row& row : rows) {
      PuzzleProfile profile = profile_solve(row.digits);
      if (total_work(profile.spent) != profile.work) {
        std::fprintf(stderr, "profile_decision: %s line %d: parts spend %llu units, solve %llu\n",
                     row.file.c_str(), row.line, ull(total_work(profile.spent)),
                     ull(profile.work));
        status = 1;
      }
      if (pass == 0 || total_ns(profile.spent) < total_ns(row.profile.spent)) {
        row.profile = std::move(profile);
      }
      std::uint64_t alone_ns;
      order_alone(row.digits, &row.order_alone_work, &alone_ns);
      if (pass == 0 || alone_ns < row.order_alone_ns) row.order_alone_ns = alone_ns;
    }
  }
  for (Row& row : rows) {
    row.branching = 0;
    row.not_lowest = 0;
    if (row.profile.solved) answer_path(row.digits, row.profile.answer, &row.branching, &row.not_lowest,
                                         &row.before_answer);
  }
  print_spend(rows);
  print_checks(rows);
  print_paths(rows);
  if (log) {
    for (const Row& row : rows) print_check_log(row);
  }
  return status;
}
