#include "solver/search.h"

#include "solver/candidates.h"
#include "solver/digit_sets.h"
#include "solver/propagation.h"

namespace {

// The grid as the search works on it: cell values and the digits each unit already holds.
struct Board {
  std::uint8_t value[kCellCount];
  // The empty cells, as bands (see CellDomains::digit_cells).
  std::uint32_t empty_cells[kBoxSize];
  DigitSet row_used[kGridSize];
  DigitSet column_used[kGridSize];
  DigitSet box_used[kGridSize];
};

// Each cell's row, column and box, looked up rather than divided out on the hot path.
struct CellPlaces {
  std::uint8_t row[kCellCount];
  std::uint8_t column[kCellCount];
  std::uint8_t box[kCellCount];
  constexpr CellPlaces() : row(), column(), box() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      row[cell] = static_cast<std::uint8_t>(cell_row(cell));
      column[cell] = static_cast<std::uint8_t>(cell_column(cell));
      box[cell] = static_cast<std::uint8_t>(cell_box(cell));
    }
  }
};
constexpr CellPlaces kPlaces;

DigitSet free_digits(const Board& board, int cell) {
  return static_cast<DigitSet>(kAllDigits & ~(board.row_used[kPlaces.row[cell]] |
                                              board.column_used[kPlaces.column[cell]] |
                                              board.box_used[kPlaces.box[cell]]));
}

void place_digit(Board& board, int cell, int digit) {
  board.value[cell] = static_cast<std::uint8_t>(digit);
  board.empty_cells[cell_band(cell)] &= ~cell_band_bit(cell);
  board.row_used[kPlaces.row[cell]] |= digit_bit(digit);
  board.column_used[kPlaces.column[cell]] |= digit_bit(digit);
  board.box_used[kPlaces.box[cell]] |= digit_bit(digit);
}

void clear_cell(Board& board, int cell) {
  const DigitSet keep = static_cast<DigitSet>(~digit_bit(board.value[cell]));
  board.value[cell] = 0;
  board.empty_cells[cell_band(cell)] |= cell_band_bit(cell);
  board.row_used[kPlaces.row[cell]] &= keep;
  board.column_used[kPlaces.column[cell]] &= keep;
  board.box_used[kPlaces.box[cell]] &= keep;
}

// Loads `grid` into `board`. Returns false iff some unit holds a digit twice.
bool load_board(const Grid& grid, Board& board) {
  board = Board{};
  for (std::uint32_t& band : board.empty_cells) band = (1u << kBandCells) - 1;
  bool clash = false;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const int digit = grid[cell_row(cell) + 1][cell_column(cell) + 1];
    if (digit == 0) continue;
    clash = clash || (~free_digits(board, cell) & digit_bit(digit)) != 0;
    place_digit(board, cell, digit);
  }
  return !clash;
}

void store_board(const Board& board, Grid& grid) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid[cell_row(cell) + 1][cell_column(cell) + 1] = board.value[cell];
  }
}

struct Search {
  Board board;
  std::uint64_t nodes;
};

// Fills the whole board from domains that hold one digit per cell.
void take_single_domains(Board& board, const CellDomains& domains) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (board.value[cell] == 0) place_digit(board, cell, lowest_digit(domains.cell[cell]));
  }
}

// Searches below the board's current grid, `known` being what propagation proved of it: every
// solution extending the grid fits `known`, and each empty cell's set lies within its free
// digits and is not empty. Returns true with the board completed, or false with it unchanged.
bool search_below(Search& search, const CellDomains& known) {
  ++search.nodes;
  Board& board = search.board;
  // Every set in `known` is non-empty, so no empty cell lacks a free digit and the first cell
  // with a single one is the first with the fewest.
  int branch_cell = -1;
  DigitSet branch_digits = 0;
  int fewest = kGridSize + 1;
  for (int band = 0; band < kBoxSize && fewest > 1; ++band) {
    for (std::uint32_t empty = board.empty_cells[band]; empty != 0; empty &= empty - 1) {
      const int cell = band * kBandCells + __builtin_ctz(empty);
      const DigitSet digits = free_digits(board, cell);
      const int count = digit_count(digits);
      if (count < fewest) {
        fewest = count;
        branch_cell = cell;
        branch_digits = digits;
        if (count == 1) break;
      }
    }
  }
  // Every digit placed was free, so a full board is a solution.
  if (branch_cell < 0) return true;

  for (DigitSet untried = branch_digits; untried != 0; untried &= untried - 1) {
    const DigitSet digit = untried & -untried;
    // A digit propagation ruled out here leads to no solution: skipping it changes nothing.
    if ((known.cell[branch_cell] & digit) == 0) continue;
    place_digit(board, branch_cell, lowest_digit(digit));
    if (known.cell[branch_cell] == digit) {
      // Propagation already placed this digit, so nothing new is known below.
      if (search_below(search, known)) return true;
    } else {
      CellDomains narrowed = known;
      PendingWork pending;
      pending.single_count = 0;
      pending.changed_units = units_of_cell(branch_cell);
      pending.locked_units = 0;
      settle_cell(narrowed, pending, branch_cell, digit);
      if (propagate_singles(narrowed, pending)) {
        // One digit per cell left: the branch has exactly one solution, which any order finds.
        if (all_cells_single(narrowed)) {
          take_single_domains(board, narrowed);
          return true;
        }
        if (search_below(search, narrowed)) return true;
      }
    }
    clear_cell(board, branch_cell);
  }
  return false;
}

// Runs the search from a clash-free board. Returns true with the board completed.
bool search_board(Search& search) {
  CellDomains known = {};
  PendingWork pending = {};
  pending.changed_units = kAllUnits;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const DigitSet digits = search.board.value[cell] != 0 ? digit_bit(search.board.value[cell])
                                                          : free_digits(search.board, cell);
    if (digits == 0) return false;
    if (is_single_digit(digits)) {
      // Filled cells too: their digits are already gone from their empty peers, and no
      // filled peer repeats them.
      settle_cell(known, pending, cell, digits);
    } else {
      known.cell[cell] = digits;
    }
  }
  index_digit_cells(known);
  if (!propagate_singles(known, pending)) return false;
  if (all_cells_single(known)) {
    take_single_domains(search.board, known);
    return true;
  }
  return search_below(search, known);
}

// Places, one at a time, the only free digit of the first empty cell in row-major order that
// has just one, until no cell has a single free digit or some cell has none. Returns the last
// cell placed, or -1 if none was.
int place_forced_singles(Board& board) {
  int last_placed = -1;
  for (;;) {
    int first_single = -1;
    bool dead = false;
    for (int cell = 0; cell < kCellCount && !dead; ++cell) {
      if (board.value[cell] != 0) continue;
      const DigitSet digits = free_digits(board, cell);
      dead = digits == 0;
      if (first_single < 0 && digits != 0 && is_single_digit(digits)) first_single = cell;
    }
    if (dead || first_single < 0) return last_placed;
    place_digit(board, first_single, lowest_digit(free_digits(board, first_single)));
    last_placed = first_single;
  }
}

}  // namespace

void fill_forced_singles(SolverState& state) {
  Board board;
  load_board(state.grid, board);
  const int last_placed = place_forced_singles(board);
  store_board(board, state.grid);
  // Leave the state as the fill's last scan would. Before the last placement came an open scan
  // whose best cell was the one placed, with one candidate; the last scan overwrites what it
  // writes and keeps the rest.
  if (last_placed >= 0) {
    state.best_count = 1;
    state.best_row = cell_row(last_placed) + 1;
    state.best_column = cell_column(last_placed) + 1;
  }
  scan_candidates(state);
}

bool search(SolverState& state, std::uint64_t* nodes) {
  Search search = {};
  const bool solved = load_board(state.grid, search.board) && search_board(search);
  if (solved) store_board(search.board, state.grid);
  if (nodes != nullptr) *nodes = search.nodes;
  return solved;
}

bool solve(SolverState& state, std::uint64_t* nodes) {
  Search search = {};
  bool solved = false;
  if (load_board(state.grid, search.board)) {
    place_forced_singles(search.board);
    store_board(search.board, state.grid);
    solved = search_board(search);
    if (solved) store_board(search.board, state.grid);
  }
  if (nodes != nullptr) *nodes = search.nodes;
  return solved;
}
