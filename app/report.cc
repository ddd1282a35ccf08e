#include "app/report.h"

#include <cstdio>
#include <cstring>

#include "app/report_texts.h"
#include "platform/platform.h"
#include "solver/puzzle_reader.h"

namespace {

// Appends `format` up to its one conversion and returns the text after the conversion, for the
// caller to append once it has appended the argument. No Shift_JIS byte is 0x25, so the first
// '%' is the conversion.
const char* append_up_to_conversion(const char* format) {
  const char* conversion = std::strchr(format, '%');
  append_error_text(format, conversion - format);
  return conversion + 2;
}

void append_text(const char* text) { append_error_text(text, std::strlen(text)); }

// The nine rows, each nine cells of "%d " (the digit and a space, 0 for an empty cell) and a
// line break, set down directly: values are 0 to 9, so a cell is always two bytes.
void append_grid(const SolverState& state) {
  constexpr int kRowLength = 2 * kGridSize + 1;
  char rows[kGridSize * kRowLength];
  char* out = rows;
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      *out++ = static_cast<char>('0' + state.grid[row][column]);
      *out++ = ' ';
    }
    *out++ = '\n';
  }
  append_error_text(rows, sizeof rows);
}

}  // namespace

void report_puzzle_file(SolverState& state, const char* name,
                        bool (*solve_puzzle)(SolverState& state)) {
  if (!load_puzzle(state, name)) {
    print_load_failure(name);
    return;
  }
  print_puzzle(name, state);
  const std::uint32_t start_tick = tick_milliseconds();
  if (solve_puzzle(state)) {
    const std::uint32_t end_tick = tick_milliseconds();
    print_solution(elapsed_seconds(start_tick, end_tick), state);
  } else {
    print_no_solution();
  }
}

void print_puzzle(const char* name, const SolverState& state) {
  append_text(kFrameLine);
  const char* after_name = append_up_to_conversion(kFileHeading);
  append_error_name(name);
  append_text(after_name);
  append_grid(state);
  write_error_section();
}

void print_solution(double seconds, const SolverState& state) {
  // "%f" of a 32-bit count of milliseconds needs at most 15 characters.
  char number[32];
  std::snprintf(number, sizeof number, "%f", seconds);
  const char* after_number = append_up_to_conversion(kSolutionHeading);
  append_text(number);
  append_text(after_number);
  append_grid(state);
  append_text(kFrameLine);
  write_error_section();
}

void print_no_solution() {
  append_text(kNoSolution);
  append_text(kFrameLine);
  write_error_section();
}

void print_load_failure(const char* name) {
  const char* after_name = append_up_to_conversion(kLoadFailure);
  append_error_name(name);
  append_text(after_name);
  write_error_section();
}

void print_end_prompt() {
  append_text(kEndPrompt);
  write_error_section();
}

double elapsed_seconds(std::uint32_t start_tick, std::uint32_t end_tick) {
  const auto milliseconds = static_cast<std::int32_t>(end_tick - start_tick);
  // Formed in extended precision, as the program has always done, then passed on as a double.
  return static_cast<double>(static_cast<long double>(milliseconds) *
                             static_cast<long double>(0.001));
}
