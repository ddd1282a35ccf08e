#include "solver/propagation.h"

namespace {

constexpr int kUnitCount = 3 * kGridSize;
constexpr int kPeerCount = 2 * (kGridSize - 1) + (kBoxSize - 1) * (kBoxSize - 1);

// Which cells make up each unit (rows, then columns, then boxes) and which cells see each cell.
struct Topology {
  std::uint8_t unit_cells[kUnitCount][kGridSize];
  std::uint8_t peers[kCellCount][kPeerCount];
  std::uint32_t cell_units[kCellCount];

  constexpr Topology() : unit_cells(), peers(), cell_units() {
    int filled[kUnitCount] = {};
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int units[] = {cell_row(cell), kGridSize + cell_column(cell),
                           2 * kGridSize + cell_box(cell)};
      for (int unit : units) {
        unit_cells[unit][filled[unit]++] = static_cast<std::uint8_t>(cell);
        cell_units[cell] |= 1u << unit;
      }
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

bool remove_singles_from_peers(CellDomains& domains, PendingWork& pending) {
  while (pending.single_count > 0) {
    const int cell = pending.single_cells[--pending.single_count];
    const DigitSet digit = domains.cell[cell];
    for (const std::uint8_t peer : kTopology.peers[cell]) {
      DigitSet& set = domains.cell[peer];
      if ((set & digit) == 0) continue;
      set = static_cast<DigitSet>(set & ~digit);
      if (set == 0) return false;
      pending.changed_units |= kTopology.cell_units[peer];
      // A set shrinks to one digit only once, so no cell is queued twice.
      if (is_single_digit(set)) pending.single_cells[pending.single_count++] = peer;
    }
  }
  return true;
}

// Places every digit that has exactly one possible cell in a changed unit, queueing the cells
// it makes single and marking their units changed in turn.
bool place_hidden_singles(CellDomains& domains, PendingWork& pending) {
  while (pending.changed_units != 0) {
    const int unit = __builtin_ctz(pending.changed_units);
    pending.changed_units &= pending.changed_units - 1;
    const auto& cells = kTopology.unit_cells[unit];
    DigitSet seen_once = 0;
    DigitSet seen_twice = 0;
    DigitSet settled = 0;  // digits of the unit's single-digit cells: nothing to place
    for (const std::uint8_t cell : cells) {
      const DigitSet set = domains.cell[cell];
      seen_twice |= seen_once & set;
      seen_once |= set;
      settled |= is_single_digit(set) ? set : 0;
    }
    if (seen_once != kAllDigits) return false;
    for (DigitSet lonely = seen_once & ~seen_twice & ~settled; lonely != 0; lonely &= lonely - 1) {
      const DigitSet digit = lonely & -lonely;
      bool placed = false;
      for (const std::uint8_t cell : cells) {
        if ((domains.cell[cell] & digit) == 0) continue;
        if (domains.cell[cell] != digit) {
          domains.cell[cell] = digit;
          pending.single_cells[pending.single_count++] = cell;
          pending.changed_units |= kTopology.cell_units[cell];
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

// Removes `digits` from `cell`'s set; false iff the set becomes empty.
bool remove_digits(CellDomains& domains, PendingWork& pending, int cell, DigitSet digits) {
  DigitSet& set = domains.cell[cell];
  if ((set & digits) == 0) return true;
  set = static_cast<DigitSet>(set & ~digits);
  if (set == 0) return false;
  pending.changed_units |= kTopology.cell_units[cell];
  if (is_single_digit(set))
    pending.single_cells[pending.single_count++] = static_cast<std::uint8_t>(cell);
  return true;
}

// Locked candidates, where a row or column crosses a box in a segment of three cells: a digit
// the box has only in the segment leaves the rest of the line, and a digit the line has only in
// the segment leaves the rest of the box. `segment_cell(line, third, k)` is the k-th cell of
// the segment of `line` in its `third`-th box along it.
template <typename SegmentCell>
bool remove_locked_candidates_along(CellDomains& domains, PendingWork& pending,
                                    SegmentCell segment_cell) {
  DigitSet segment[kGridSize][kBoxSize];
  for (int line = 0; line < kGridSize; ++line) {
    for (int third = 0; third < kBoxSize; ++third) {
      segment[line][third] = 0;
      for (int k = 0; k < kBoxSize; ++k)
        segment[line][third] |= domains.cell[segment_cell(line, third, k)];
    }
  }
  for (int line = 0; line < kGridSize; ++line) {
    const int first_line_of_band = line / kBoxSize * kBoxSize;
    for (int third = 0; third < kBoxSize; ++third) {
      DigitSet rest_of_line = 0;
      for (int other = 0; other < kBoxSize; ++other) {
        if (other != third) rest_of_line |= segment[line][other];
      }
      DigitSet rest_of_box = 0;
      for (int other = first_line_of_band; other < first_line_of_band + kBoxSize; ++other) {
        if (other != line) rest_of_box |= segment[other][third];
      }
      const DigitSet pointing = segment[line][third] & ~rest_of_box;
      const DigitSet claiming = segment[line][third] & ~rest_of_line;
      if ((pointing & rest_of_line) != 0) {
        for (int other = 0; other < kBoxSize; ++other) {
          if (other == third) continue;
          for (int k = 0; k < kBoxSize; ++k) {
            if (!remove_digits(domains, pending, segment_cell(line, other, k), pointing))
              return false;
          }
        }
      }
      if ((claiming & rest_of_box) != 0) {
        for (int other = first_line_of_band; other < first_line_of_band + kBoxSize; ++other) {
          if (other == line) continue;
          for (int k = 0; k < kBoxSize; ++k) {
            if (!remove_digits(domains, pending, segment_cell(other, third, k), claiming))
              return false;
          }
        }
      }
    }
  }
  return true;
}

bool remove_locked_candidates(CellDomains& domains, PendingWork& pending) {
  return remove_locked_candidates_along(
             domains, pending,
             [](int row, int third, int k) { return row * kGridSize + third * kBoxSize + k; }) &&
         remove_locked_candidates_along(domains, pending, [](int column, int third, int k) {
           return (third * kBoxSize + k) * kGridSize + column;
         });
}

}  // namespace

std::uint32_t units_of_cell(int cell) { return kTopology.cell_units[cell]; }

bool propagate_singles(CellDomains& domains, PendingWork& pending) {
  for (;;) {
    do {
      if (!remove_singles_from_peers(domains, pending)) return false;
      if (!place_hidden_singles(domains, pending)) return false;
    } while (pending.single_count > 0);
    if (!remove_locked_candidates(domains, pending)) return false;
    if (pending.single_count == 0 && pending.changed_units == 0) return true;
  }
}

bool all_cells_single(const CellDomains& domains) {
  for (const DigitSet set : domains.cell) {
    if (!is_single_digit(set)) return false;
  }
  return true;
}
