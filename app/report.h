// The report written to standard error for each puzzle file: the framed block with the puzzle,
// the solution and its time (or the no-solution line), the load-failure line, the end prompt.

#ifndef SUDOKU_APP_REPORT_H_
#define SUDOKU_APP_REPORT_H_

#include <cstdint>

#include "solver/solver_state.h"

void print_frame_line();
void print_file_heading(const char* name);
// The nine rows of `state.grid`, each cell as its digit and a space, empty cells as 0.
void print_grid(const SolverState& state);
void print_solution_heading(double seconds);
void print_no_solution();
void print_load_failure(const char* name);
void print_end_prompt();

// Seconds between two tick readings: their difference as a signed 32-bit count of
// milliseconds, so a tick that wrapped between them still gives the right span.
double elapsed_seconds(std::uint32_t start_tick, std::uint32_t end_tick);

#endif  // SUDOKU_APP_REPORT_H_
