// The one measure of effort shared by every search, so that the ledger (ledger.h) can give each
// its share of the time. A unit is about the time of one propagation after settling a digit:
// each search counts its own steps in units by what they cost.
//
// A budget is always relative: the most a run may spend from where it starts, whatever it spent
// before. A point on a search's own running count of work, where a turn is to stop, is its end
// (`work_end`).

#ifndef SUDOKU_SOLVER_WORK_H_
#define SUDOKU_SOLVER_WORK_H_

#include <cstdint>

using Work = std::uint64_t;

#endif  // SUDOKU_SOLVER_WORK_H_
