// Propagation over sets of possible digits, one set per cell (naked and hidden singles, locked
// candidates): the search uses it to prove that a branch holds no solution before entering it.
// Every narrowing is a consequence of the rules, so a grid's solutions all fit the narrowed
// sets; only an empty set, or a digit left without a place in some row, column or box, is
// reported, and it means there is no solution.

#ifndef SUDOKU_SOLVER_PROPAGATION_H_
#define SUDOKU_SOLVER_PROPAGATION_H_

#include "solver/digit_sets.h"

// Cells 27 b to 27 b + 26 (rows 3 b to 3 b + 2) make band b.
constexpr int kBandCells = kBoxSize * kGridSize;

constexpr int cell_band(int cell) { return cell / kBandCells; }

// The cell's bit within its band.
constexpr std::uint32_t cell_band_bit(int cell) { return 1u << (cell % kBandCells); }

// The digits each cell (0 to 80, row-major) may still hold; a filled cell holds its one digit.
struct CellDomains {
  DigitSet cell[kCellCount];
  // The same sets by digit: bit i of digit_cells[d - 1][b] is set iff cell 27 b + i may hold d.
  std::uint32_t digit_cells[kGridSize][kBoxSize];
  // For each unit (rows 0 to 8, columns 9 to 17, boxes 18 to 26), the digits of its cells that
  // hold a single digit.
  DigitSet unit_settled[3 * kGridSize];
  // How many cells hold a single digit.
  int settled_count;
};

// What propagation has still to look at: cells whose single digit is still to be removed from
// their peers, and the units (bit u for unit u: rows 0 to 8, columns 9 to 17, boxes 18 to 26)
// in which some set has shrunk since they were last searched for hidden singles, or for locked
// candidates.
struct PendingWork {
  std::uint8_t single_cells[kCellCount];
  int single_count;
  std::uint32_t changed_units;
  std::uint32_t locked_units;
};

// Rebuilds `digit_cells` from `cell`.
void index_digit_cells(CellDomains& domains);

// Makes `cell` hold only `digit`, records the digit as settled in the cell's units and queues
// the cell.
// REQUIRES: the cell holds `digit` (alone or among others) or is still being filled in, and it
//           has not been queued since it held a single digit.
void settle_cell(CellDomains& domains, PendingWork& pending, int cell, DigitSet digit);

// Units 0 to 26 all changed, for domains nothing has been learned from yet.
constexpr std::uint32_t kAllUnits = (1u << (3 * kGridSize)) - 1;

// Bits of the three units that hold `cell`.
std::uint32_t units_of_cell(int cell);

// Narrows `domains` until no rule applies: a cell holding a single digit removes it from the 20
// cells sharing its row, column or box; a digit with one place left in a row, column or box
// goes there; and a digit that a box holds only where a row or column crosses it leaves the
// rest of that line, and the other way round.
// REQUIRES: `pending` lists every single-digit cell whose digit may still be in a peer's set,
//           each once, and every unit a set of which shrank since it was last searched (in
//           changed_units, or in locked_units if only locked candidates are still to be looked
//           for there).
// Returns false iff some cell's set became empty or some digit lost its last place in a unit.
bool propagate_singles(CellDomains& domains, PendingWork& pending);

// Returns true iff every cell holds exactly one digit.
inline bool all_cells_single(const CellDomains& domains) {
  return domains.settled_count == kCellCount;
}

#endif  // SUDOKU_SOLVER_PROPAGATION_H_
