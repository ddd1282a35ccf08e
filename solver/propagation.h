// Singles propagation over sets of possible digits, one set per cell: the search uses it to
// prove that a branch holds no solution before entering it. Every narrowing is a consequence of
// the rules, so a grid's solutions all fit the narrowed sets; only an empty set, or a digit left
// without a place in some row, column or box, is reported, and it means there is no solution.

#ifndef SUDOKU_SOLVER_PROPAGATION_H_
#define SUDOKU_SOLVER_PROPAGATION_H_

#include "solver/digit_sets.h"

// The digits each cell (0 to 80, row-major) may still hold; a filled cell holds its one digit.
struct CellDomains {
  DigitSet cell[kCellCount];
};

// Cells whose single digit is still to be removed from their peers.
struct SingleQueue {
  std::uint8_t cell[kCellCount];
  int length;
};

// Narrows `domains` until neither rule applies: a cell holding a single digit removes it from
// the 20 cells sharing its row, column or box (those queued in `pending` first, then every cell
// that becomes single), and a digit with one place left in a row, column or box goes there.
// REQUIRES: every single-digit cell whose digit is still in a peer's set is in `pending`, and
//           no cell is queued twice.
// Returns false iff some cell's set became empty or some digit lost its last place in a unit.
bool propagate_singles(CellDomains& domains, SingleQueue& pending);

// Returns true iff every cell holds exactly one digit.
bool all_cells_single(const CellDomains& domains);

#endif  // SUDOKU_SOLVER_PROPAGATION_H_
