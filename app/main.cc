// sudoku-solver: solves each puzzle file named on the command line and reports on standard
// error, then waits for the Enter key. The exit status is always 0.

#include "app/report.h"
#include "platform/platform.h"
#include "solver/solve.h"

namespace {

// One state serves every file in turn; it is too large to want on the stack.
SolverState state;

}  // namespace

// On Windows the program starts at the wide entry (linked with -municode), which gets the
// command line as UTF-16, split by the C runtime's usual rules.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  if (argc <= 1) return 0;
  start_platform();
  for (int i = 1; i < argc; ++i) {
    report_puzzle_file(state, file_name_from_argument(argv[i]),
                       [](SolverState& puzzle) { return solve(puzzle); });
  }
  print_end_prompt();
  wait_for_key();
  return 0;
}
