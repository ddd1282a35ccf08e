#include "solver/propagation.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/instrumentation.h"

namespace {

constexpr std::uint32_t kBandMask = (1u << kBandCells) - 1;
constexpr std::uint32_t kLineMask = (1u << kGridSize) - 1;
constexpr int kPairingCount = 1 << (kBoxSize * kBoxSize);

// Lookup tables for the band and stack rules. Three lines (rows of a band, or columns of a
// stack) and three boxes are described by a nine-bit matrix: bit 3 i + j says that line i
// still has a place for the digit in box j.
struct BandTables {
  // For each matrix, the pairs (i, j) that some one-to-one pairing of lines with boxes uses;
  // 0 if no such pairing exists.
  std::uint16_t pairing[kPairingCount];
  // For the nine bits of one row of a band, bit k set iff box k has a place in it.
  std::uint8_t row_boxes[1 << kGridSize];
  // For a row-box matrix of a band, the cells of its rows and boxes that some pairing uses.
  std::uint32_t row_box_cells[kPairingCount];
  // For a set of columns, their cells in one band.
  std::uint32_t column_cells[1 << kGridSize];
  // For the nine columns a band reaches, stack s's three moved to bit 9 s, so that three bands'
  // shares of one stack, shifted by 3 b for band b, make that stack's band-column matrix.
  std::uint32_t column_stacks[1 << kGridSize];
  // For row r of a band (0 to 2) and its nine bits, the same cells column by column: column c's
  // three rows at bits 3 c to 3 c + 2, this row's at 3 c + r.
  std::uint32_t row_in_columns[kBoxSize][1 << kGridSize];
  // For the nine bits of a row, the bits themselves if there is exactly one, else 0.
  std::uint16_t single_place[1 << kGridSize];
  // For stack s and a band-column matrix of it (bit 3 b + j: band b, the stack's column j), the
  // same pairs moved to bit 9 b + 3 s + j, where band b's columns lie in a word of three bands.
  std::uint32_t stack_pairs[kBoxSize][kPairingCount];

  constexpr BandTables()
      : pairing(),
        row_boxes(),
        row_box_cells(),
        column_cells(),
        column_stacks(),
        row_in_columns(),
        single_place(),
        stack_pairs() {
    constexpr int kOrders[6][kBoxSize] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int matrix = 0; matrix < kPairingCount; ++matrix) {
      for (const auto& order : kOrders) {
        int pairs = 0;
        for (int line = 0; line < kBoxSize; ++line) pairs |= 1 << (kBoxSize * line + order[line]);
        if ((matrix & pairs) == pairs)
          pairing[matrix] = static_cast<std::uint16_t>(pairing[matrix] | pairs);
      }
      for (int pair = 0; pair < kBoxSize * kBoxSize; ++pair) {
        if ((pairing[matrix] >> pair & 1) == 0) continue;
        const int row = pair / kBoxSize;
        const int box = pair % kBoxSize;
        row_box_cells[matrix] |= 7u << (kGridSize * row + kBoxSize * box);
        for (int stack = 0; stack < kBoxSize; ++stack) {
          stack_pairs[stack][matrix] |= 1u << (kGridSize * row + kBoxSize * stack + box);
        }
      }
    }
    for (int row = 0; row < (1 << kGridSize); ++row) {
      for (int box = 0; box < kBoxSize; ++box) {
        if ((row >> (kBoxSize * box) & 7) != 0)
          row_boxes[row] = static_cast<std::uint8_t>(row_boxes[row] | 1 << box);
      }
      const std::uint32_t columns = static_cast<std::uint32_t>(row);
      column_cells[row] = columns | columns << kGridSize | columns << (2 * kGridSize);
      for (int stack = 0; stack < kBoxSize; ++stack) {
        column_stacks[row] |= (columns >> (kBoxSize * stack) & 7) << (kGridSize * stack);
      }
      for (int band_row = 0; band_row < kBoxSize; ++band_row) {
        for (int column = 0; column < kGridSize; ++column) {
          row_in_columns[band_row][row] |= (columns >> column & 1)
                                           << (kBoxSize * column + band_row);
        }
      }
      if (row != 0 && (row & (row - 1)) == 0) single_place[row] = static_cast<std::uint16_t>(row);
    }
  }
};

constexpr BandTables kTables;

// Removes `cells` from the board of digit index `d` in `band`, noting whether it changed.
inline void clear_cells(DigitBoards& boards, int d, int band, std::uint32_t cells) {
  const std::uint32_t had = boards.cells[d][band] & cells;
  boards.cells[d][band] ^= had;
  boards.dirty |= static_cast<std::uint32_t>(had != 0) << d;
}

// Which boxes each row of the band reaches: bit 3 r + k for row r and box k.
inline int row_box_matrix(std::uint32_t band) {
  return kTables.row_boxes[band & kLineMask] |
         kTables.row_boxes[band >> kGridSize & kLineMask] << kBoxSize |
         kTables.row_boxes[band >> (2 * kGridSize)] << (2 * kBoxSize);
}

inline std::uint32_t band_columns(std::uint32_t band) {
  return (band | band >> kGridSize | band >> (2 * kGridSize)) & kLineMask;
}

// The places of a band that are the only ones left in their row.
inline std::uint32_t single_places(std::uint32_t band) {
  return kTables.single_place[band & kLineMask] |
         static_cast<std::uint32_t>(kTables.single_place[band >> kGridSize & kLineMask])
             << kGridSize |
         static_cast<std::uint32_t>(kTables.single_place[band >> (2 * kGridSize)])
             << (2 * kGridSize);
}

// Settles digit index `d` in `d_cells[b]` and digit index `e` in `e_cells[b]`, by band: every
// other digit loses those cells, and each of the two loses the other's. Clearing every board and
// giving the cells back to their own is cheaper than skipping boards: the branch would depend on
// the digit. Pairing has already taken each digit from the rest of its cells' rows, boxes and
// columns.
// REQUIRES: d == e and d_cells == e_cells, or the two share no cell.
inline void settle_places(DigitBoards& boards, int d, const std::uint32_t (&d_cells)[kBoxSize],
                          int e, const std::uint32_t (&e_cells)[kBoxSize]) {
  assert((d == e && d_cells[0] == e_cells[0] && d_cells[1] == e_cells[1] &&
          d_cells[2] == e_cells[2]) ||
         ((d_cells[0] & e_cells[0]) | (d_cells[1] & e_cells[1]) | (d_cells[2] & e_cells[2])) == 0);
  const std::uint32_t both[kBoxSize] = {d_cells[0] | e_cells[0], d_cells[1] | e_cells[1],
                                        d_cells[2] | e_cells[2]};
  std::uint32_t d_lost = 0;
  std::uint32_t e_lost = 0;
  for (int band = 0; band < kBoxSize; ++band) {
    d_lost |= boards.cells[d][band] & e_cells[band] & ~d_cells[band];
    e_lost |= boards.cells[e][band] & d_cells[band] & ~e_cells[band];
  }
  std::uint32_t changed = 0;
  for (int digit = 0; digit < kGridSize; ++digit) {
    std::uint32_t had = 0;
    for (int band = 0; band < kBoxSize; ++band) {
      const std::uint32_t here = boards.cells[digit][band] & both[band];
      boards.cells[digit][band] ^= here;
      had |= here;
    }
    changed |= static_cast<std::uint32_t>(had != 0) << digit;
  }
  for (int band = 0; band < kBoxSize; ++band) {
    boards.settled[band] |= both[band];
    boards.cells[d][band] |= d_cells[band];
    boards.cells[e][band] |= e_cells[band];
  }
  const std::uint32_t pair = 1u << d | 1u << e;
  boards.dirty |= (changed & ~pair) | static_cast<std::uint32_t>(d_lost != 0) << d |
                  static_cast<std::uint32_t>(e_lost != 0) << e;
}

// The band rule on one band word of a digit.
inline std::uint32_t pair_rows_with_boxes(std::uint32_t band) {
  return band & kTables.row_box_cells[row_box_matrix(band)];
}

// The stack rule on a digit's three band words: the columns each band may keep. Returns 0 on a
// contradiction.
inline std::uint32_t pair_columns_with_boxes(std::uint32_t band0, std::uint32_t band1,
                                             std::uint32_t band2) {
  // In each stack the boxes of the three bands pair with the stack's three columns.
  const std::uint32_t stacks = kTables.column_stacks[band_columns(band0)] |
                               kTables.column_stacks[band_columns(band1)] << kBoxSize |
                               kTables.column_stacks[band_columns(band2)] << (2 * kBoxSize);
  const std::uint32_t pairs0 = kTables.stack_pairs[0][stacks & kLineMask];
  const std::uint32_t pairs1 = kTables.stack_pairs[1][stacks >> kGridSize & kLineMask];
  const std::uint32_t pairs2 = kTables.stack_pairs[2][stacks >> (2 * kGridSize)];
  if ((pairs0 == 0) | (pairs1 == 0) | (pairs2 == 0)) return 0;
  return pairs0 | pairs1 | pairs2;
}

// Stores the narrowed band words of digit index `d` and sets `singles`, by band, to the places
// left alone in their row and not yet settled: the digit is to be settled there.
inline void store_bands(DigitBoards& boards, int d, std::uint32_t band0, std::uint32_t band1,
                        std::uint32_t band2, std::uint32_t (&singles)[kBoxSize]) {
  std::uint32_t* const bands = boards.cells[d];
  bands[0] = band0;
  bands[1] = band1;
  bands[2] = band2;
  singles[0] = single_places(band0) & ~boards.settled[0];
  singles[1] = single_places(band1) & ~boards.settled[1];
  singles[2] = single_places(band2) & ~boards.settled[2];
}

// Applies the band and stack pairing rules to digit index `d` until they change nothing, then
// settles the digit in every row left with one place for it. Returns false on a contradiction.
// The three bands are worked on together, without branching on which of them changed: on this
// hot path a mispredicted branch costs more than the work it would skip.
bool apply_digit_rules(DigitBoards& boards, int d) {
  std::uint32_t band0 = boards.cells[d][0];
  std::uint32_t band1 = boards.cells[d][1];
  std::uint32_t band2 = boards.cells[d][2];
  for (;;) {
    band0 = pair_rows_with_boxes(band0);
    band1 = pair_rows_with_boxes(band1);
    band2 = pair_rows_with_boxes(band2);
    if ((band0 == 0) | (band1 == 0) | (band2 == 0)) return false;
    const std::uint32_t keep = pair_columns_with_boxes(band0, band1, band2);
    if (keep == 0) return false;
    const std::uint32_t kept0 = band0 & kTables.column_cells[keep & kLineMask];
    const std::uint32_t kept1 = band1 & kTables.column_cells[keep >> kGridSize & kLineMask];
    const std::uint32_t kept2 = band2 & kTables.column_cells[keep >> (2 * kGridSize)];
    if ((kept0 == band0) & (kept1 == band1) & (kept2 == band2)) break;
    band0 = kept0;
    band1 = kept1;
    band2 = kept2;
  }
  std::uint32_t singles[kBoxSize];
  store_bands(boards, d, band0, band1, band2, singles);
  if ((singles[0] | singles[1] | singles[2]) != 0) settle_places(boards, d, singles, d, singles);
  return true;
}

// The same for digit indexes `d` and `e` at once: a round's chain of table lookups is long and
// narrow, and two independent chains side by side take little longer than one. A round on a
// digit the rules are done with changes nothing, so both run until both are done. Each digit's
// deductions hold whatever the other settles, so both settle their places in one pass; a cell
// both would settle is a contradiction.
bool apply_two_digits_rules(DigitBoards& boards, int d, int e) {
  std::uint32_t band0 = boards.cells[d][0];
  std::uint32_t band1 = boards.cells[d][1];
  std::uint32_t band2 = boards.cells[d][2];
  std::uint32_t other0 = boards.cells[e][0];
  std::uint32_t other1 = boards.cells[e][1];
  std::uint32_t other2 = boards.cells[e][2];
  for (;;) {
    band0 = pair_rows_with_boxes(band0);
    band1 = pair_rows_with_boxes(band1);
    band2 = pair_rows_with_boxes(band2);
    other0 = pair_rows_with_boxes(other0);
    other1 = pair_rows_with_boxes(other1);
    other2 = pair_rows_with_boxes(other2);
    if ((band0 == 0) | (band1 == 0) | (band2 == 0) | (other0 == 0) | (other1 == 0) | (other2 == 0))
      return false;
    const std::uint32_t keep = pair_columns_with_boxes(band0, band1, band2);
    const std::uint32_t other_keep = pair_columns_with_boxes(other0, other1, other2);
    if ((keep == 0) | (other_keep == 0)) return false;
    const std::uint32_t kept0 = band0 & kTables.column_cells[keep & kLineMask];
    const std::uint32_t kept1 = band1 & kTables.column_cells[keep >> kGridSize & kLineMask];
    const std::uint32_t kept2 = band2 & kTables.column_cells[keep >> (2 * kGridSize)];
    const std::uint32_t other_kept0 = other0 & kTables.column_cells[other_keep & kLineMask];
    const std::uint32_t other_kept1 =
        other1 & kTables.column_cells[other_keep >> kGridSize & kLineMask];
    const std::uint32_t other_kept2 = other2 & kTables.column_cells[other_keep >> (2 * kGridSize)];
    if ((kept0 == band0) & (kept1 == band1) & (kept2 == band2) & (other_kept0 == other0) &
        (other_kept1 == other1) & (other_kept2 == other2))
      break;
    band0 = kept0;
    band1 = kept1;
    band2 = kept2;
    other0 = other_kept0;
    other1 = other_kept1;
    other2 = other_kept2;
  }
  std::uint32_t singles[kBoxSize];
  std::uint32_t other_singles[kBoxSize];
  store_bands(boards, d, band0, band1, band2, singles);
  store_bands(boards, e, other0, other1, other2, other_singles);
  // Both digits cannot hold one cell.
  if (((singles[0] & other_singles[0]) | (singles[1] & other_singles[1]) |
       (singles[2] & other_singles[2])) != 0)
    return false;
  if ((singles[0] | singles[1] | singles[2] | other_singles[0] | other_singles[1] |
       other_singles[2]) != 0)
    settle_places(boards, d, singles, e, other_singles);
  return true;
}

// Settles `cell` on digit index `d`, its only digit: the cell's peers lose the digit.
void settle_lone_digit(DigitBoards& boards, int cell, int d) {
  boards.settled[cell_band(cell)] |= cell_band_bit(cell);
  for (int band = 0; band < kBoxSize; ++band) {
    clear_cells(boards, d, band, kCellPeers.of[cell][band]);
  }
}

// Settles every cell left with a single digit. Returns false iff some cell has none.
bool settle_naked_singles(DigitBoards& boards) {
  for (int band = 0; band < kBoxSize; ++band) {
    std::uint32_t some = 0;
    std::uint32_t several = 0;
    for (const auto& digit_bands : boards.cells) {
      several |= some & digit_bands[band];
      some |= digit_bands[band];
    }
    if (some != kBandMask) return false;
    for (std::uint32_t singles = some & ~several & ~boards.settled[band]; singles != 0;
         singles &= singles - 1) {
      const int cell = band * kBandCells + __builtin_ctz(singles);
      // An earlier settle in this pass may have taken the cell's one digit from it.
      const DigitSet digits = cell_digits(boards, cell);
      if (digits == 0) return false;
      settle_lone_digit(boards, cell, lowest_digit(digits) - 1);
    }
  }
  return true;
}

// Looks for a place for digit index `d` among `places[d]`, taking one from a digit that holds it
// if that digit can move to another place not yet `tried`. `taken` is the places held; a place
// is held by `holder[place]`. Returns true iff it found one.
bool find_place(const std::uint32_t (&places)[kGridSize], int d, int (&holder)[kGridSize],
                std::uint32_t& taken, std::uint32_t& tried) {
  const std::uint32_t free = places[d] & ~taken;
  if (free != 0) {
    const int place = __builtin_ctz(free);
    holder[place] = d;
    taken |= 1u << place;
    return true;
  }
  for (std::uint32_t left = places[d] & ~tried; left != 0; left &= left - 1) {
    const int place = __builtin_ctz(left);
    tried |= 1u << place;
    if (find_place(places, holder[place], holder, taken, tried)) {
      holder[place] = d;
      return true;
    }
  }
  return false;
}

// Returns true iff the nine digits can take nine different places, `places[d]` being digit
// index d's places as nine bits. Most digits take a free place at once; only a digit whose
// places are all held looks for a chain of digits to move.
bool digits_can_share_unit(const std::uint32_t (&places)[kGridSize]) {
  int holder[kGridSize];
  std::uint32_t taken = 0;
  for (int d = 0; d < kGridSize; ++d) {
    std::uint32_t tried = 0;
    if (!find_place(places, d, holder, taken, tried)) return false;
  }
  return true;
}

// Returns true iff every digit that `dirty` does not name is as propagation leaves each digit:
// the rules that look at one digit alone, the pairings in its bands and stacks and the settling
// of a place left alone in its row, meet no contradiction and change nothing. A digit that
// changed since it was last propagated may still pass; one that fails has changed.
[[maybe_unused]] bool clean_digits_hold(const DigitBoards& boards) {
  for (int d = 0; d < kGridSize; ++d) {
    if ((boards.dirty >> d & 1) != 0) continue;
    const std::uint32_t* const bands = boards.cells[d];
    const std::uint32_t keep = pair_columns_with_boxes(bands[0], bands[1], bands[2]);
    for (int band = 0; band < kBoxSize; ++band) {
      if (bands[band] == 0 || pair_rows_with_boxes(bands[band]) != bands[band] ||
          (bands[band] & ~kTables.column_cells[keep >> (kGridSize * band) & kLineMask]) != 0 ||
          (single_places(bands[band]) & ~boards.settled[band]) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::uint32_t places_paired_in_band(std::uint32_t band) { return pair_rows_with_boxes(band); }

bool places_paired_in_stack(const std::uint32_t (&bands)[kBoxSize], int stack,
                            std::uint32_t (&kept)[kBoxSize]) {
  const int shift = kGridSize * stack;
  const std::uint32_t matrix = (kTables.column_stacks[band_columns(bands[0])] >> shift & 7) |
                               (kTables.column_stacks[band_columns(bands[1])] >> shift & 7)
                                   << kBoxSize |
                               (kTables.column_stacks[band_columns(bands[2])] >> shift & 7)
                                   << (2 * kBoxSize);
  const std::uint32_t pairs = kTables.stack_pairs[stack][matrix];
  if (pairs == 0) return false;
  for (int band = 0; band < kBoxSize; ++band) {
    kept[band] = bands[band] & kTables.column_cells[pairs >> (kGridSize * band) & kLineMask];
  }
  return true;
}

bool every_unit_can_be_filled(const DigitBoards& boards) {
  // Each digit's bands turned column by column: bit 3 c + r of by_column[d][b] is row r of
  // band b in column c.
  std::uint32_t by_column[kGridSize][kBoxSize];
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      const std::uint32_t cells = boards.cells[d][band];
      by_column[d][band] = kTables.row_in_columns[0][cells & kLineMask] |
                           kTables.row_in_columns[1][cells >> kGridSize & kLineMask] |
                           kTables.row_in_columns[2][cells >> (2 * kGridSize)];
    }
  }
  for (int unit = 0; unit < kGridSize; ++unit) {
    const int band = unit / kBoxSize;
    const int third = unit % kBoxSize;
    std::uint32_t row[kGridSize];
    std::uint32_t box[kGridSize];
    std::uint32_t column[kGridSize];
    for (int d = 0; d < kGridSize; ++d) {
      row[d] = boards.cells[d][band] >> (kGridSize * third) & kLineMask;
      const std::uint32_t box_rows = boards.cells[d][band] >> (kBoxSize * third);
      box[d] = (box_rows & 7) | (box_rows >> (kGridSize - kBoxSize) & 070) |
               (box_rows >> (2 * kGridSize - 2 * kBoxSize) & 0700);
      const int shift = kBoxSize * unit;
      column[d] = (by_column[d][0] >> shift & 7) | (by_column[d][1] >> shift & 7) << kBoxSize |
                  (by_column[d][2] >> shift & 7) << (2 * kBoxSize);
    }
    if (!digits_can_share_unit(row) || !digits_can_share_unit(box) ||
        !digits_can_share_unit(column)) {
      return false;
    }
  }
  return true;
}

void load_givens(DigitBoards& boards, const std::uint8_t (&value)[kCellCount]) {
  assert(no_unit_repeats_a_digit(value));
  for (auto& digit_bands : boards.cells) {
    for (std::uint32_t& band : digit_bands) band = kBandMask;
  }
  std::uint32_t own[kGridSize][kBoxSize] = {};
  for (std::uint32_t& band : boards.settled) band = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (value[cell] == 0) continue;
    const int d = value[cell] - 1;
    for (int band = 0; band < kBoxSize; ++band) boards.cells[d][band] &= ~kCellPeers.of[cell][band];
    own[d][cell_band(cell)] |= cell_band_bit(cell);
    boards.settled[cell_band(cell)] |= cell_band_bit(cell);
  }
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      boards.cells[d][band] = (boards.cells[d][band] & ~boards.settled[band]) | own[d][band];
    }
  }
  boards.dirty = kAllDigits;
}

bool settle_cell(DigitBoards& boards, int cell, int digit) {
  const int d = digit - 1;
  const int band = cell_band(cell);
  const std::uint32_t bit = cell_band_bit(cell);
  if ((boards.cells[d][band] & bit) == 0) return false;
  if ((boards.settled[band] & bit) != 0) return true;
  // The cell's other digits go; as in settle_places, every board loses the bit and the
  // digit's own gets it back.
  std::uint32_t changed = 0;
  for (int other = 0; other < kGridSize; ++other) {
    changed |= (boards.cells[other][band] >> (cell % kBandCells) & 1u) << other;
    boards.cells[other][band] &= ~bit;
  }
  boards.cells[d][band] |= bit;
  boards.dirty |= changed & ~(1u << d);
  settle_lone_digit(boards, cell, d);
  return true;
}

void remove_candidate(DigitBoards& boards, int cell, int digit) {
  clear_cells(boards, digit - 1, cell_band(cell), cell_band_bit(cell));
}

bool propagate(DigitBoards& boards) {
  assert(clean_digits_hold(boards));
  for (;;) {
    while (boards.dirty != 0) {
      const int d = __builtin_ctz(boards.dirty);
      boards.dirty &= boards.dirty - 1;
      if (!kWithTwoDigitRules || boards.dirty == 0) {
        if (!apply_digit_rules(boards, d)) return false;
        continue;
      }
      const int e = __builtin_ctz(boards.dirty);
      boards.dirty &= boards.dirty - 1;
      if (!apply_two_digits_rules(boards, d, e)) return false;
    }
    if (!settle_naked_singles(boards)) return false;
    if (boards.dirty == 0) return true;
  }
}

DigitSet cell_digits(const DigitBoards& boards, int cell) {
  const int band = cell_band(cell);
  const std::uint32_t bit = cell_band_bit(cell);
  DigitSet digits = 0;
  for (int d = 0; d < kGridSize; ++d) {
    if ((boards.cells[d][band] & bit) != 0) digits = static_cast<DigitSet>(digits | 1u << d);
  }
  return digits;
}

int settled_digit(const DigitBoards& boards, int cell) {
  const DigitSet digits = cell_digits(boards, cell);
  assert(digits != 0 && is_single_digit(digits));
  return lowest_digit(digits);
}
