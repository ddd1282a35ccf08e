// The one measure of effort shared by every search, so that a scheduler can give each its share
// of the time. A unit is about the time of one propagation after settling a digit: each search
// counts its own steps in units by what they cost.

#ifndef SUDOKU_SOLVER_WORK_H_
#define SUDOKU_SOLVER_WORK_H_

#include <cstdint>

using Work = std::uint64_t;

#endif  // SUDOKU_SOLVER_WORK_H_
