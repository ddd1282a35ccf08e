#include "solver/propagation.h"

namespace {

constexpr int kUnitCount = 3 * kGridSize;

// Which cells make up each unit (rows, then columns, then boxes) and which cells see each cell.
struct Topology {
  std::uint8_t unit_cells[kUnitCount][kGridSize];
  // The other cells of each cell's row, column and box, as bands of cells.
  std::uint32_t peer_bands[kCellCount][kBoxSize];
  // The units that hold each cell: its row, its column and its box; and the same as bits.
  std::uint8_t units_of[kCellCount][3];
  std::uint32_t cell_units[kCellCount];

  constexpr Topology() : unit_cells(), peer_bands(), units_of(), cell_units() {
    int filled[kUnitCount] = {};
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int units[] = {cell_row(cell), kGridSize + cell_column(cell),
                           2 * kGridSize + cell_box(cell)};
      for (int i = 0; i < 3; ++i) {
        const int unit = units[i];
        unit_cells[unit][filled[unit]++] = static_cast<std::uint8_t>(cell);
        units_of[cell][i] = static_cast<std::uint8_t>(unit);
        cell_units[cell] |= 1u << unit;
      }
      for (int other = 0; other < kCellCount; ++other) {
        if (other != cell &&
            (cell_row(other) == cell_row(cell) || cell_column(other) == cell_column(cell) ||
             cell_box(other) == cell_box(cell))) {
          peer_bands[cell][cell_band(other)] |= cell_band_bit(other);
        }
      }
    }
  }
};

constexpr Topology kTopology;

// Forgets that `cell` may hold `digits`, in the digits' bands only.
void drop_band_digits(CellDomains& domains, int cell, DigitSet digits) {
  if (digits == 0) return;
  for (; digits != 0; digits &= digits - 1) {
    domains.digit_cells[lowest_digit(digits) - 1][cell_band(cell)] &= ~cell_band_bit(cell);
  }
}

bool remove_singles_from_peers(CellDomains& domains, PendingWork& pending) {
  while (pending.single_count > 0) {
    const int cell = pending.single_cells[--pending.single_count];
    const DigitSet digit = domains.cell[cell];
    std::uint32_t* const bands = domains.digit_cells[lowest_digit(digit) - 1];
    // Only the peers that still hold the digit, found a band at a time.
    for (int band = 0; band < kBoxSize; ++band) {
      std::uint32_t holders = bands[band] & kTopology.peer_bands[cell][band];
      bands[band] &= ~holders;
      for (; holders != 0; holders &= holders - 1) {
        const int peer = band * kBandCells + __builtin_ctz(holders);
        DigitSet& set = domains.cell[peer];
        set = static_cast<DigitSet>(set & ~digit);
        if (set == 0) return false;
        pending.changed_units |= kTopology.cell_units[peer];
        // A set shrinks to one digit only once, so no cell is queued twice.
        if (is_single_digit(set)) settle_cell(domains, pending, peer, set);
      }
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
    pending.locked_units |= 1u << unit;
    const auto& cells = kTopology.unit_cells[unit];
    DigitSet seen_once = 0;
    DigitSet seen_twice = 0;
    for (const std::uint8_t cell : cells) {
      const DigitSet set = domains.cell[cell];
      seen_twice |= seen_once & set;
      seen_once |= set;
    }
    if (seen_once != kAllDigits) return false;
    for (DigitSet lonely = seen_once & ~seen_twice & ~domains.unit_settled[unit]; lonely != 0;
         lonely &= lonely - 1) {
      const DigitSet digit = lonely & -lonely;
      bool placed = false;
      for (const std::uint8_t cell : cells) {
        if ((domains.cell[cell] & digit) == 0) continue;
        if (domains.cell[cell] != digit) {
          settle_cell(domains, pending, cell, digit);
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
  drop_band_digits(domains, cell, set & digits);
  set = static_cast<DigitSet>(set & ~digits);
  if (set == 0) return false;
  pending.changed_units |= kTopology.cell_units[cell];
  if (is_single_digit(set)) settle_cell(domains, pending, cell, set);
  return true;
}

// The two positions of a row, column or box of three that are not the given one.
constexpr int kOtherTwo[kBoxSize][kBoxSize - 1] = {{1, 2}, {0, 2}, {0, 1}};

// Locked candidates, where a row or column (a line) crosses a box in a segment of three cells:
// a digit the box has only in the segment leaves the rest of the line, and a digit the line has
// only in the segment leaves the rest of the box. Lines come in three bands of three; a band is
// looked at again only if one of its lines or boxes changed since it was last looked at.
// `segment_cell(line, third, k)` is the k-th cell of `line` in its `third`-th box along it,
// `line_unit(line)` and `box_unit(band, third)` the unit numbers of the line and the box.
template <typename SegmentCell, typename LineUnit, typename BoxUnit>
bool remove_locked_candidates_along(CellDomains& domains, PendingWork& pending,
                                    std::uint32_t changed, SegmentCell segment_cell,
                                    LineUnit line_unit, BoxUnit box_unit) {
  for (int band = 0; band < kBoxSize; ++band) {
    const int first_line = band * kBoxSize;
    std::uint32_t band_units = 0;
    for (int i = 0; i < kBoxSize; ++i) {
      band_units |= (1u << line_unit(first_line + i)) | (1u << box_unit(band, i));
    }
    if ((changed & band_units) == 0) continue;

    DigitSet segment[kBoxSize][kBoxSize];  // [line in band][third]
    for (int line = 0; line < kBoxSize; ++line) {
      for (int third = 0; third < kBoxSize; ++third) {
        segment[line][third] = 0;
        for (int k = 0; k < kBoxSize; ++k) {
          segment[line][third] |= domains.cell[segment_cell(first_line + line, third, k)];
        }
      }
    }
    // Deductions are rare: find them all without branching first.
    DigitSet pointing[kBoxSize][kBoxSize];
    DigitSet claiming[kBoxSize][kBoxSize];
    DigitSet found = 0;
    for (int line = 0; line < kBoxSize; ++line) {
      for (int third = 0; third < kBoxSize; ++third) {
        const DigitSet here = segment[line][third];
        const DigitSet rest_of_line =
            segment[line][kOtherTwo[third][0]] | segment[line][kOtherTwo[third][1]];
        const DigitSet rest_of_box =
            segment[kOtherTwo[line][0]][third] | segment[kOtherTwo[line][1]][third];
        pointing[line][third] = here & ~rest_of_box & rest_of_line;
        claiming[line][third] = here & ~rest_of_line & rest_of_box;
        found |= pointing[line][third] | claiming[line][third];
      }
    }
    if (found == 0) continue;
    for (int line = 0; line < kBoxSize; ++line) {
      for (int third = 0; third < kBoxSize; ++third) {
        for (int other : kOtherTwo[third]) {
          for (int k = 0; k < kBoxSize && pointing[line][third] != 0; ++k) {
            const int cell = segment_cell(first_line + line, other, k);
            if (!remove_digits(domains, pending, cell, pointing[line][third])) return false;
          }
        }
        for (int other : kOtherTwo[line]) {
          for (int k = 0; k < kBoxSize && claiming[line][third] != 0; ++k) {
            const int cell = segment_cell(first_line + other, third, k);
            if (!remove_digits(domains, pending, cell, claiming[line][third])) return false;
          }
        }
      }
    }
  }
  return true;
}

bool remove_locked_candidates(CellDomains& domains, PendingWork& pending) {
  const std::uint32_t changed = pending.locked_units;
  pending.locked_units = 0;
  return remove_locked_candidates_along(
             domains, pending, changed,
             [](int row, int third, int k) { return row * kGridSize + third * kBoxSize + k; },
             [](int row) { return row; },
             [](int band, int third) { return 2 * kGridSize + band * kBoxSize + third; }) &&
         remove_locked_candidates_along(
             domains, pending, changed,
             [](int column, int third, int k) {
               return (third * kBoxSize + k) * kGridSize + column;
             },
             [](int column) { return kGridSize + column; },
             [](int stack, int third) { return 2 * kGridSize + third * kBoxSize + stack; });
}

}  // namespace

std::uint32_t units_of_cell(int cell) { return kTopology.cell_units[cell]; }

void settle_cell(CellDomains& domains, PendingWork& pending, int cell, DigitSet digit) {
  drop_band_digits(domains, cell, domains.cell[cell] & ~digit);
  domains.cell[cell] = digit;
  for (const std::uint8_t unit : kTopology.units_of[cell]) domains.unit_settled[unit] |= digit;
  ++domains.settled_count;
  pending.single_cells[pending.single_count++] = static_cast<std::uint8_t>(cell);
}

void index_digit_cells(CellDomains& domains) {
  for (auto& bands : domains.digit_cells) {
    for (std::uint32_t& band : bands) band = 0;
  }
  for (int cell = 0; cell < kCellCount; ++cell) {
    for (DigitSet digits = domains.cell[cell]; digits != 0; digits &= digits - 1) {
      domains.digit_cells[lowest_digit(digits) - 1][cell_band(cell)] |= cell_band_bit(cell);
    }
  }
}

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
