// sudoku-solver: solves each puzzle file named on the command line and reports on standard
// error, then waits for the Enter key. The exit status is always 0.

#include "app/report.h"
#include "platform/platform.h"
#include "solver/solve.h"

namespace {

// One state serves every file in turn; it is too large to want on the stack.
SolverState state;

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return 0;
  start_platform();
  for (int i = 1; i < argc; ++i) {
    report_puzzle_file(state, argv[i], [](SolverState& puzzle) { return solve(puzzle); });
  }
  print_end_prompt();
  wait_for_key();
  return 0;
}
