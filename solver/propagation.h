// Propagation over the digits each cell may still hold: every narrowing follows from the rules,
// so all solutions of a grid fit the narrowed boards. The search uses it to settle what is
// forced, and to prove a branch empty before (or instead of) searching it.
//
// Layout: one 27-bit word per digit and band. The grid is three bands of three rows; in the
// word of digit d and band b, bit 9 r + c stands for the cell in row r of the band (0 to 2)
// and column c (0 to 8) and is set iff that cell may still hold d. A row of the band is nine
// adjacent bits, a box three runs of three, a column three bits nine apart; a column's other
// two thirds lie in the same bit positions of the digit's other two bands.

#ifndef SUDOKU_SOLVER_PROPAGATION_H_
#define SUDOKU_SOLVER_PROPAGATION_H_

#include <cassert>
#include <cstdint>

#include "solver/cell_geometry.h"
#include "solver/digit_sets.h"

struct DigitBoards {
  // [digit - 1][band]: the cells that may still hold the digit.
  std::uint32_t cells[kGridSize][kBoxSize];
  // Per band, the cells whose digit is fixed and already gone from all their peers.
  std::uint32_t settled[kBoxSize];
  // Bit d - 1 is set iff a board of digit d changed since propagation last looked at it.
  std::uint32_t dirty;
};

// Sets up the boards of a grid, `value` giving each cell's digit or 0: a given cell is settled
// on its digit, an empty one may hold every digit none of its peers holds.
// REQUIRES: no row, column or box holds a digit twice.
void load_givens(DigitBoards& boards, const std::uint8_t (&value)[kCellCount]);

// Fixes `digit` in `cell`: the cell loses every other digit and its 20 peers lose this one.
// Returns false iff the cell cannot hold the digit. A cell settled on this digit already is
// left as it is.
bool settle_cell(DigitBoards& boards, int cell, int digit);

// Forgets that `cell` may hold `digit`.
void remove_candidate(DigitBoards& boards, int cell, int digit);

// Narrows the boards until no rule applies:
// - a cell left with one digit is settled on it;
// - within each band, a digit's three rows and three boxes pair off one to one (each row of the
//   band holds the digit once, in one of the boxes, and each box once, in one of the rows): a
//   cell whose row and box can pair in no such way loses the digit. Pointing and claiming are
//   the simplest cases; a digit with one place left in a row or box is then settled there;
// - within each stack, a digit's three columns and three boxes pair off in the same way.
// REQUIRES: `dirty` names every digit whose boards changed since they were last propagated.
// Returns false iff it meets a contradiction: a cell without a digit, a digit without a place
// in some row, column or box, or two digits that each need the same cell; the boards are then
// left part-way.
bool propagate(DigitBoards& boards);

// The pairing rules of propagate, one digit and one region at a time, for a search that must
// name the places each deduction rests on: those of the digit in the region.
// Band rule: of `band`, a digit's word for one band, the places that some pairing of the band's
// rows with its boxes uses; 0 if there is no such pairing.
std::uint32_t places_paired_in_band(std::uint32_t band);
// Stack rule: sets `kept`, by band, to the places of a digit's band words `bands` that lie in
// the columns of stack `stack` and that some pairing of those columns with the stack's boxes
// uses. Returns false if there is no such pairing.
bool places_paired_in_stack(const std::uint32_t (&bands)[kBoxSize], int stack,
                            std::uint32_t (&kept)[kBoxSize]);

// Returns false if some row, column or box cannot give its nine digits nine different cells
// among the places the boards leave them (a check, by matching, that the other rules only
// approximate). Changes nothing.
bool every_unit_can_be_filled(const DigitBoards& boards);

// The cells of a band word, three table lookups: cheaper than arithmetic, and a popcount builtin
// may become a library call.
// REQUIRES: band < 1 << 27.
inline int count_band_cells(std::uint32_t band) {
  assert(band < 1u << kBandCells);
  return digit_count(static_cast<DigitSet>(band & kAllDigits)) +
         digit_count(static_cast<DigitSet>(band >> kGridSize & kAllDigits)) +
         digit_count(static_cast<DigitSet>(band >> (2 * kGridSize)));
}

// How many of nine digits' band words hold each cell of band `band`, counted bit by bit up to
// three: a cell's bit is set in `some` if at least one word holds it, in `two` if at least two,
// in `three` if at least three.
struct BandCellCounts {
  std::uint32_t some;
  std::uint32_t two;
  std::uint32_t three;
};
inline BandCellCounts count_band_digits(const std::uint32_t (&digit_bands)[kGridSize][kBoxSize],
                                        int band) {
  BandCellCounts counts = {0, 0, 0};
  for (const auto& bands : digit_bands) {
    counts.three |= counts.two & bands[band];
    counts.two |= counts.some & bands[band];
    counts.some |= bands[band];
  }
  return counts;
}

// Returns true iff every cell is settled: the boards then hold a solution.
inline bool all_settled(const DigitBoards& boards) {
  return (boards.settled[0] & boards.settled[1] & boards.settled[2]) == (1u << kBandCells) - 1;
}

// The digits `cell` may still hold.
DigitSet cell_digits(const DigitBoards& boards, int cell);

// The digit of a settled `cell`.
// REQUIRES: the cell holds exactly one digit.
int settled_digit(const DigitBoards& boards, int cell);

#endif  // SUDOKU_SOLVER_PROPAGATION_H_
