#include "app/report.h"

#include <cstdio>
#include <cstring>

#include "app/report_texts.h"
#include "platform/platform.h"

namespace {

// Writes `format` with `argument` in place of its one conversion. The text around it is the
// program's own; the argument (a file name, or a number already formatted) goes out verbatim.
// No Shift_JIS byte is 0x25, so the first '%' is the conversion.
void write_with_argument(const char* format, const char* argument) {
  const char* conversion = std::strchr(format, '%');
  write_error_text(format, conversion - format);
  write_error_bytes(argument, std::strlen(argument));
  const char* rest = conversion + 2;
  write_error_text(rest, std::strlen(rest));
}

void write_text(const char* text) { write_error_text(text, std::strlen(text)); }

}  // namespace

void print_frame_line() { write_text(kFrameLine); }

void print_file_heading(const char* name) { write_with_argument(kFileHeading, name); }

void print_grid(const SolverState& state) {
  for (int row = 1; row <= kGridSize; ++row) {
    // Nine "%d " cells and a line break; each cell is two bytes since values are 0 to 9.
    char line[2 * kGridSize + 2];
    int length = 0;
    for (int column = 1; column <= kGridSize; ++column) {
      length += std::snprintf(line + length, sizeof line - length, kCell, state.grid[row][column]);
    }
    line[length++] = '\n';
    write_error_bytes(line, length);
  }
}

void print_solution_heading(double seconds) {
  // "%f" of a 32-bit count of milliseconds needs at most 15 characters.
  char number[32];
  std::snprintf(number, sizeof number, "%f", seconds);
  write_with_argument(kSolutionHeading, number);
}

void print_no_solution() { write_text(kNoSolution); }

void print_load_failure(const char* name) { write_with_argument(kLoadFailure, name); }

void print_end_prompt() { write_text(kEndPrompt); }

double elapsed_seconds(std::uint32_t start_tick, std::uint32_t end_tick) {
  const auto milliseconds = static_cast<std::int32_t>(end_tick - start_tick);
  // Formed in extended precision, as the program has always done, then passed on as a double.
  return static_cast<double>(static_cast<long double>(milliseconds) *
                             static_cast<long double>(0.001));
}
