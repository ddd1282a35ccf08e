#include "solver/units.h"

namespace {

constexpr int kUnitCount = 3 * kGridSize;

// The cell at `position` (0 to 8) of `unit`: units 0 to 8 are the rows, 9 to 17 the columns,
// 18 to 26 the boxes, each traversed row-major.
void unit_cell(int unit, int position, int* row, int* column) {
  const int index = unit % kGridSize;
  switch (unit / kGridSize) {
    case 0:
      *row = index + 1;
      *column = position + 1;
      break;
    case 1:
      *row = position + 1;
      *column = index + 1;
      break;
    default:
      *row = index / kBoxSize * kBoxSize + position / kBoxSize + 1;
      *column = index % kBoxSize * kBoxSize + position % kBoxSize + 1;
      break;
  }
}

}  // namespace

bool grid_has_clash(const Grid& grid) {
  for (int unit = 0; unit < kUnitCount; ++unit) {
    bool seen[kIndexLimit] = {};
    for (int position = 0; position < kGridSize; ++position) {
      int row;
      int column;
      unit_cell(unit, position, &row, &column);
      const int digit = grid[row][column];
      if (digit == 0) continue;
      if (seen[digit]) return true;
      seen[digit] = true;
    }
  }
  return false;
}
