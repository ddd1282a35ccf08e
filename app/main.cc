// sudoku-solver: solves each puzzle file named on the command line and reports on standard
// error, then waits for the Enter key. The exit status is always 0.

#include <cstdint>

#include "app/report.h"
#include "platform/platform.h"
#include "solver/puzzle_reader.h"
#include "solver/search.h"

namespace {

// One state serves every file in turn; it is too large to want on the stack.
SolverState state;

void report_puzzle_file(const char* name) {
  if (!load_puzzle(state, name)) {
    print_load_failure(name);
    return;
  }
  print_frame_line();
  print_file_heading(name);
  print_grid(state);
  const std::uint32_t start_tick = tick_milliseconds();
  if (solve(state)) {
    const std::uint32_t end_tick = tick_milliseconds();
    print_solution_heading(elapsed_seconds(start_tick, end_tick));
    print_grid(state);
  } else {
    print_no_solution();
  }
  print_frame_line();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return 0;
  start_platform();
  for (int i = 1; i < argc; ++i) report_puzzle_file(argv[i]);
  print_end_prompt();
  wait_for_key();
  return 0;
}
