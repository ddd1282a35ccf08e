#include "solver/puzzle_reader.h"

#include <cstring>

#include "platform/platform.h"

bool load_puzzle(SolverState& state, const char* path) {
  TextFile file;
  if (!open_text_file(path, &file)) return false;
  std::memset(state.grid, 0, sizeof state.grid);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      // Once the input has ended every read returns -1 at once, so the remaining cells stay 0.
      int byte;
      do {
        byte = read_text_byte(&file);
      } while (byte != -1 && (byte < '0' || byte > '9'));
      if (byte != -1) state.grid[row][column] = byte ^ '0';
    }
  }
  close_text_file(&file);
  return true;
}
