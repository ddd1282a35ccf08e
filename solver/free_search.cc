#include "solver/free_search.h"

#include <cassert>

#include "solver/board_checks.h"
#include "solver/ledger.h"

namespace {

constexpr std::uint32_t kRowCells = (1u << kGridSize) - 1;
constexpr std::uint32_t kBoxCells = 7u | 7u << kGridSize | 7u << (2 * kGridSize);
constexpr std::uint32_t kColumnCells = 1u | 1u << kGridSize | 1u << (2 * kGridSize);

// The options of one branching step: place digit[i] in cell[i], for i below count. Exactly one
// of them holds in every solution.
struct Branch {
  int count;
  std::uint8_t cell[kGridSize];
  std::uint8_t digit[kGridSize];
};

void branch_on_cell(const DigitBoards& boards, int cell, Branch& branch) {
  branch.count = 0;
  for (DigitSet digits = cell_digits(boards, cell); digits != 0; digits &= digits - 1) {
    branch.cell[branch.count] = static_cast<std::uint8_t>(cell);
    branch.digit[branch.count] = static_cast<std::uint8_t>(lowest_digit(digits));
    ++branch.count;
  }
}

// `places[b]` are the unit's places for digit index `d` in band b.
void branch_on_places(int d, const std::uint32_t (&places)[kBoxSize], Branch& branch) {
  branch.count = 0;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t left = places[band]; left != 0; left &= left - 1) {
      branch.cell[branch.count] =
          static_cast<std::uint8_t>(band * kBandCells + __builtin_ctz(left));
      branch.digit[branch.count] = static_cast<std::uint8_t>(d + 1);
      ++branch.count;
    }
  }
}

// How many open cells a cell sees: settling it narrows them all.
int open_peers(const DigitBoards& boards, int cell) {
  const std::uint32_t* const peers = kCellPeers.of[cell];
  return count_band_cells(peers[0] & ~boards.settled[0]) +
         count_band_cells(peers[1] & ~boards.settled[1]) +
         count_band_cells(peers[2] & ~boards.settled[2]);
}

// Choices rank by fewer options first, then by how much their options would settle, a count of
// at most 9 x 20, below 1 << 8.
int choice_rank(int options, int seen) { return (kGridSize + 1 - options) << 8 | seen; }

// The best-ranked choice of a place for some digit in some row, column or box, from units
// with more than one place (a unit with one is settled). Returns its rank, or -1 if there is
// none, with `branch` set to it.
int rank_places(const DigitBoards& boards, Branch& branch) {
  int best = -1;
  const auto consider = [&](int d, const std::uint32_t(&places)[kBoxSize]) {
    const int options =
        count_band_cells(places[0]) + count_band_cells(places[1]) + count_band_cells(places[2]);
    if (options < 2 || choice_rank(options, 0xFF) <= best) return;
    // Here a choice weighs the places of its digit it would take away.
    const std::uint32_t* const digit_places = boards.cells[d];
    int seen = 0;
    for (int band = 0; band < kBoxSize; ++band) {
      for (std::uint32_t left = places[band]; left != 0; left &= left - 1) {
        const std::uint32_t* const peers = kCellPeers.of[band * kBandCells + __builtin_ctz(left)];
        seen += count_band_cells(peers[0] & digit_places[0]) +
                count_band_cells(peers[1] & digit_places[1]) +
                count_band_cells(peers[2] & digit_places[2]);
      }
    }
    if (choice_rank(options, seen) <= best) return;
    best = choice_rank(options, seen);
    branch_on_places(d, places, branch);
  };
  for (int d = 0; d < kGridSize; ++d) {
    const std::uint32_t* const bands = boards.cells[d];
    for (int band = 0; band < kBoxSize; ++band) {
      for (int i = 0; i < kBoxSize; ++i) {
        std::uint32_t row[kBoxSize] = {0, 0, 0};
        std::uint32_t box[kBoxSize] = {0, 0, 0};
        row[band] = bands[band] & kRowCells << (kGridSize * i);
        box[band] = bands[band] & kBoxCells << (kBoxSize * i);
        consider(d, row);
        consider(d, box);
      }
    }
    for (int column = 0; column < kGridSize; ++column) {
      const std::uint32_t cells = kColumnCells << column;
      const std::uint32_t places[kBoxSize] = {bands[0] & cells, bands[1] & cells, bands[2] & cells};
      consider(d, places);
    }
  }
  return best;
}

// Picks the choice with the fewest options and, among those, the one whose options would
// settle the most. Returns true iff it is a cell with two digits.
// REQUIRES: the boards are propagated and not all settled.
bool choose_branch(const DigitBoards& boards, Branch& branch) {
  assert(is_propagated(boards));
  assert(!all_settled(boards));
  branch.count = 0;
  std::uint32_t pairs[kBoxSize];
  for (int band = 0; band < kBoxSize; ++band) {
    const BandCellCounts counts = count_band_digits(boards.cells, band);
    pairs[band] = counts.two & ~counts.three;
  }
  // Cells with two digits are common and cheap to find, and nothing has fewer options. Their
  // ranks, then the lowest cell, are compared without a branch, which would go either way at
  // random.
  int best = -1;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t left = pairs[band]; left != 0; left &= left - 1) {
      const int cell = band * kBandCells + __builtin_ctz(left);
      const int rank = open_peers(boards, cell) << 7 | (kCellCount - cell);
      best = rank > best ? rank : best;
    }
  }
  if (best >= 0) {
    branch_on_cell(boards, kCellCount - (best & 127), branch);
    return true;
  }
  // A grid this open is rare; every choice is weighed.
  int best_rank = rank_places(boards, branch);
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t open = ~boards.settled[band] & ((1u << kBandCells) - 1); open != 0;
         open &= open - 1) {
      const int cell = band * kBandCells + __builtin_ctz(open);
      const int rank =
          choice_rank(digit_count(cell_digits(boards, cell)), open_peers(boards, cell));
      if (rank > best_rank) {
        best_rank = rank;
        branch_on_cell(boards, cell, branch);
      }
    }
  }
  return false;
}

struct Count {
  int limit;
  int found;
  DigitBoards* witness;
  Work work;
  Work budget;
  bool gave_up;
};

// Counts a solution; the first one found is kept as the witness.
void record_solution(Count& count, const DigitBoards& solution) {
  if (count.found++ == 0) *count.witness = solution;
}

// Counts the solutions below `boards`, which it may overwrite; `depth` is the number of steps
// taken to reach them. The budget is looked at here alone, on entering a grid: what that grid
// then spends on its choice and its options, and what the grids above it spend on their options
// left, goes past the budget, by kFreeSearchOvershoot at most (ledger.h has the derivation).
void count_below(Count& count, DigitBoards& boards, int depth) {
  if (count.work >= count.budget) {
    count.gave_up = true;
    return;
  }
  count.work += kFreeChoiceWork;
  Branch branch;
  // Matching digits to places in every unit sees what the other rules miss: a grid that cannot
  // be filled, yet would take an exponential search to refute. It costs about two choices, and
  // several on grids so open that no cell is down to two digits, so it runs only on the grid a
  // search starts from. Below that, what it would catch is left to the searches this one takes
  // turns with, the learning searches among them: at every step even of a long refutation it cut
  // a fifth of the steps but made them cost two and a half times as much.
  if (!choose_branch(boards, branch)) count.work += kOpenChoiceWork - kFreeChoiceWork;
  if (depth == 0 && !every_unit_can_be_filled(boards)) return;
  for (int i = 0; i < branch.count && count.found < count.limit && !count.gave_up; ++i) {
    // The last option needs no copy: nothing is tried after it.
    DigitBoards copy;
    DigitBoards& child = i + 1 < branch.count ? (copy = boards, copy) : boards;
    count.work += kFreeOptionWork;
    if (!settle_cell(child, branch.cell[i], branch.digit[i]) || !propagate(child)) continue;
    if (!all_settled(child)) {
      count_below(count, child, depth + 1);
    } else {
      record_solution(count, child);
    }
  }
}

}  // namespace

int count_solutions(const DigitBoards& boards, int limit, DigitBoards& witness, Work& work,
                    Work budget) {
  assert(is_propagated(boards));
  assert(!propagation_fails(boards));
  assert(!all_settled(boards));
  assert(limit >= 1);
  Count count = {limit, 0, &witness, 0, budget, false};
  DigitBoards copy = boards;
  count_below(count, copy, 0);
  // The matching on the grid it starts from, if it got that far, comes outside the budget.
  work += count.work + (budget > 0 ? kMatchingWork : 0);
  return count.gave_up ? kCountUnfinished : count.found;
}
