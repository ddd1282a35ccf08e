// The report written to standard error for each puzzle file: the framed block with the puzzle,
// the solution and its time (or the no-solution line), the load-failure line, the end prompt.
// Each print_ function is one section of the report and one write (see platform.h).

#ifndef SUDOKU_APP_REPORT_H_
#define SUDOKU_APP_REPORT_H_

#include <cstdint>

#include "solver/solver_state.h"

// Loads the file `name`, prints the puzzle, solves it with `solve_puzzle` and prints the
// outcome; or prints the load-failure line. The puzzle is out on standard error before
// `solve_puzzle` is called, so the reader sees it while it is solved. Only the call of
// `solve_puzzle` is timed. The program passes the solver's `solve`; a test can pass one that
// first looks at what standard error holds.
void report_puzzle_file(SolverState& state, const char* name,
                        bool (*solve_puzzle)(SolverState& state));

// The frame line, the file heading and the nine rows of `state.grid`.
void print_puzzle(const char* name, const SolverState& state);
// The solution heading with `seconds`, the nine rows of `state.grid` and the frame line.
void print_solution(double seconds, const SolverState& state);
// The no-solution line and the frame line.
void print_no_solution();
void print_load_failure(const char* name);
void print_end_prompt();

// Seconds between two tick readings: their difference as a signed 32-bit count of
// milliseconds, so a tick that wrapped between them still gives the right span.
double elapsed_seconds(std::uint32_t start_tick, std::uint32_t end_tick);

#endif  // SUDOKU_APP_REPORT_H_
