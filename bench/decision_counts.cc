// decision_counts: how often each part of the solver's decision concludes, corpus by corpus.
// Built with SUDOKU_DECISION_COUNTERS over its own copy of the solver, so the program and the
// other tools never count.
//
//   cmake --build build --target decision_counts && build/bench/decision_counts FILE...

#include <cstdio>
#include <string>
#include <vector>

#include "bench/puzzle_list.h"
#include "solver/decision_counters.h"
#include "solver/search.h"

namespace {

void print_row(const char* name, std::uint64_t value) {
  std::printf("  %-28s %10llu\n", name, static_cast<unsigned long long>(value));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: decision_counts FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<ListedPuzzle> puzzles;
    std::string error;
    if (!read_puzzle_list(argv[i], &puzzles, &error)) {
      std::fprintf(stderr, "decision_counts: %s\n", error.c_str());
      status = 1;
      continue;
    }
    decision_counters = DecisionCounters{};
    std::uint64_t unsolvable = 0;
    for (const ListedPuzzle& puzzle : puzzles) {
      static SolverState state;
      for (int cell = 0; cell < 81; ++cell) {
        state.grid[cell / 9 + 1][cell % 9 + 1] = puzzle.digits[cell] - '0';
      }
      unsolvable += !solve(state);
    }
    const DecisionCounters& c = decision_counters;
    std::printf("%s: %zu puzzles, %llu without solution\n", argv[i], puzzles.size(),
                static_cast<unsigned long long>(unsolvable));
    print_row("puzzles_by_propagation", c.puzzles_by_propagation);
    print_row("puzzles_by_order", c.puzzles_by_order);
    print_row("puzzles_by_walk", c.puzzles_by_walk);
    print_row("branches_by_propagation", c.branches_by_propagation);
    print_row("checks", c.checks);
    print_row("checks_by_free_search", c.checks_by_free_search);
    print_row("checks_by_learning", c.checks_by_learning);
    print_row("checks_cut_by_order", c.checks_cut_by_order);
    print_row("order_moves", c.order_moves);
  }
  return status;
}
