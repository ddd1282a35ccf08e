#include "solver/puzzle_reader.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr unsigned char kEndOfFileMark = 0x1A;

// Stores the digits of `bytes` into the grid from cell `filled` on, counting `filled` up: the
// one place both entries apply the text-mode rules. A carriage return needs no rule of its own,
// since only digits are kept. Returns true once the input is over for the grid: 81 digits
// stored, or the end mark reached.
bool take_text_bytes(Grid& grid, int& filled, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = bytes[i];
    if (byte == kEndOfFileMark) return true;
    if (byte >= '0' && byte <= '9') {
      grid[filled / kGridSize + 1][filled % kGridSize + 1] = byte ^ '0';
      if (++filled == kCellCount) return true;
    }
  }
  return false;
}

}  // namespace

bool load_puzzle(SolverState& state, const char* path) {
  InputFile file;
  if (!open_input_file(path, &file)) return false;
  std::memset(state.grid, 0, sizeof state.grid);
  int filled = 0;
  while (file.size > 0 &&
         !take_text_bytes(state.grid, filled, file.block, static_cast<std::size_t>(file.size))) {
    read_input_block(&file);
  }
  close_input_file(&file);
  return true;
}

void load_puzzle_bytes(SolverState& state, const unsigned char* bytes, std::size_t size) {
  std::memset(state.grid, 0, sizeof state.grid);
  int filled = 0;
  take_text_bytes(state.grid, filled, bytes, size);
}
