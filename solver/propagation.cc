#include "solver/propagation.h"

namespace {

constexpr int kUnitCount = 3 * kGridSize;
constexpr int kPeerCount = 2 * (kGridSize - 1) + (kBoxSize - 1) * (kBoxSize - 1);

// Which cells make up each unit (rows, then columns, then boxes) and which cells see each cell.
struct Topology {
  std::uint8_t unit_cells[kUnitCount][kGridSize];
  std::uint8_t peers[kCellCount][kPeerCount];

  constexpr Topology() : unit_cells(), peers() {
    int filled[kUnitCount] = {};
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int units[] = {cell_row(cell), kGridSize + cell_column(cell),
                           2 * kGridSize + cell_box(cell)};
      for (int unit : units) unit_cells[unit][filled[unit]++] = static_cast<std::uint8_t>(cell);
      int peer_count = 0;
      for (int other = 0; other < kCellCount; ++other) {
        if (other != cell &&
            (cell_row(other) == cell_row(cell) || cell_column(other) == cell_column(cell) ||
             cell_box(other) == cell_box(cell))) {
          peers[cell][peer_count++] = static_cast<std::uint8_t>(other);
        }
      }
    }
  }
};

constexpr Topology kTopology;

bool remove_singles_from_peers(CellDomains& domains, SingleQueue& pending) {
  while (pending.length > 0) {
    const int cell = pending.cell[--pending.length];
    const DigitSet digit = domains.cell[cell];
    for (const std::uint8_t peer : kTopology.peers[cell]) {
      DigitSet& set = domains.cell[peer];
      if ((set & digit) == 0) continue;
      set = static_cast<DigitSet>(set & ~digit);
      if (set == 0) return false;
      // A set shrinks to one digit only once, so no cell is queued twice.
      if (is_single_digit(set)) pending.cell[pending.length++] = peer;
    }
  }
  return true;
}

// Places every digit that has exactly one possible cell in some unit, queueing the cells it
// makes single.
bool place_hidden_singles(CellDomains& domains, SingleQueue& pending) {
  for (const auto& cells : kTopology.unit_cells) {
    DigitSet seen_once = 0;
    DigitSet seen_twice = 0;
    for (const std::uint8_t cell : cells) {
      seen_twice |= seen_once & domains.cell[cell];
      seen_once |= domains.cell[cell];
    }
    if (seen_once != kAllDigits) return false;
    for (DigitSet lonely = seen_once & ~seen_twice; lonely != 0; lonely &= lonely - 1) {
      const DigitSet digit = lonely & -lonely;
      bool placed = false;
      for (const std::uint8_t cell : cells) {
        if ((domains.cell[cell] & digit) == 0) continue;
        if (domains.cell[cell] != digit) {
          domains.cell[cell] = digit;
          pending.cell[pending.length++] = cell;
        }
        placed = true;
        break;
      }
      // An earlier lonely digit of this unit took the only cell this one had.
      if (!placed) return false;
    }
  }
  return true;
}

}  // namespace

bool propagate_singles(CellDomains& domains, SingleQueue& pending) {
  do {
    if (!remove_singles_from_peers(domains, pending)) return false;
    if (!place_hidden_singles(domains, pending)) return false;
  } while (pending.length > 0);
  return true;
}

bool all_cells_single(const CellDomains& domains) {
  for (const DigitSet set : domains.cell) {
    if (!is_single_digit(set)) return false;
  }
  return true;
}
