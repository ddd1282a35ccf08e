// decision_counts: how often each part of the solver's decision concludes, corpus by corpus.
// Built with SUDOKU_DECISION_COUNTERS over its own copy of the solver, so the program and the
// other tools never count.
//
//   cmake --build build --target decision_counts && build/bench/decision_counts [--each] FILE...
//
// --each also prints, for every puzzle, its line and the counters it moved.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/puzzle_list.h"
#include "solver/instrumentation.h"
#include "solver/solve.h"

namespace {

// Pairs a printed label with a pointer to member rather than a value, so the same entry can read a
// counter from the running totals or from a snapshot of them.
struct NamedCounter {
  const char* name;
  std::uint64_t DecisionCounters::*counter;
};

// Both the per-puzzle and the per-file output walk this table, so its order is the print order,
// and a counter without a row here appears in neither.
constexpr NamedCounter kCounters[] = {
    {"puzzles_by_propagation", &DecisionCounters::puzzles_by_propagation},
    {"puzzles_by_matching", &DecisionCounters::puzzles_by_matching},
    {"puzzles_by_order", &DecisionCounters::puzzles_by_order},
    {"puzzles_by_walk", &DecisionCounters::puzzles_by_walk},
    {"order_exhausted", &DecisionCounters::order_exhausted},
    {"branches_settled", &DecisionCounters::branches_settled},
    {"branches_failed", &DecisionCounters::branches_failed},
    {"checks", &DecisionCounters::checks},
    {"branches_refuted", &DecisionCounters::branches_refuted},
    {"checks_by_free_search", &DecisionCounters::checks_by_free_search},
    {"checks_by_learning", &DecisionCounters::checks_by_learning},
    {"checks_cut_by_order", &DecisionCounters::checks_cut_by_order},
    {"walk_unique_answers", &DecisionCounters::walk_unique_answers},
    {"walk_descents", &DecisionCounters::walk_descents},
    {"witness_entries", &DecisionCounters::witness_entries},
    {"order_moves", &DecisionCounters::order_moves},
};

}  // namespace

int main(int argc, char** argv) {
  bool each = false;
  int first = 1;
  // The flag is recognised only as the first argument; anywhere later it is taken for a file name.
  if (argc > 1 && std::string(argv[1]) == "--each") {
    each = true;
    first = 2;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: decision_counts [--each] FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    std::vector<ListedPuzzle> puzzles;
    std::string error;
    // An unreadable list does not end the run: the remaining files are still counted, and the exit
    // status becomes 1.
    if (!read_puzzle_list(argv[i], &puzzles, &error)) {
      std::fprintf(stderr, "decision_counts: %s\n", error.c_str());
      status = 1;
      continue;
    }
    // Cleared for each file, so the totals printed below belong to that file alone.
    decision_counters = DecisionCounters{};
    std::uint64_t unsolvable = 0;
    for (const ListedPuzzle& puzzle : puzzles) {
      const DecisionCounters before = decision_counters;
      // Static, so it starts zeroed and is reused by every puzzle; only the 81 grid cells are
      // rewritten between solves.
      static SolverState state;
      for (int cell = 0; cell < 81; ++cell) {
        // The grid is indexed from 1: cell 0 goes to [1][1], cell 9 to [2][1] and cell 80 to
        // [9][9].
        state.grid[cell / 9 + 1][cell % 9 + 1] = puzzle.digits[cell] - '0';
      }
      const bool solved = solve(state);
      unsolvable += !solved;
      if (!each) continue;
      std::printf("line %d %s", puzzle.line, solved ? "solved" : "unsolved");
      for (const NamedCounter& c : kCounters) {
        // The totals keep running across the file, so subtracting the snapshot taken before
        // solve() leaves this puzzle's share.
        const std::uint64_t moved = decision_counters.*c.counter - before.*c.counter;
        if (moved != 0) std::printf(" %s=%llu", c.name, static_cast<unsigned long long>(moved));
      }
      std::printf("\n");
    }
    std::printf("%s: %zu puzzles, %llu without solution\n", argv[i], puzzles.size(),
                static_cast<unsigned long long>(unsolvable));
    // Unlike the per-puzzle lines, the totals include counters that stayed at zero.
    for (const NamedCounter& c : kCounters) {
      std::printf("  %-28s %10llu\n", c.name,
                  static_cast<unsigned long long>(decision_counters.*c.counter));
    }
  }
  return status;
}
