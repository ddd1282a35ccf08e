#include "solver/search.h"

#include "solver/candidates.h"
#include "solver/cell_geometry.h"
#include "solver/digit_sets.h"
#include "solver/free_search.h"
#include "solver/learning_search.h"
#include "solver/propagation.h"
#include "solver/restart_schedule.h"

namespace {

// The grid as the search works on it: cell values and the digits each unit already holds.
struct Board {
  std::uint8_t value[kCellCount];
  // The empty cells, a bit each by band (see cell_band_bit).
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
    const int digit = grid_cell(grid, cell);
    if (digit == 0) continue;
    clash = clash || (~free_digits(board, cell) & digit_bit(digit)) != 0;
    place_digit(board, cell, digit);
  }
  return !clash;
}

void store_board(const Board& board, Grid& grid) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    grid_cell(grid, cell) = board.value[cell];
  }
}

// The propagated boards of a clash-free board's grid. Returns false iff propagation finds no
// solution.
bool propagate_board(const Board& board, DigitBoards& boards) {
  load_givens(boards, board.value);
  return propagate(boards);
}

// Fills the board's empty cells from boards that are all settled.
void take_solution(Board& board, const DigitBoards& boards) {
  for (int d = 0; d < kGridSize; ++d) {
    for (int band = 0; band < kBoxSize; ++band) {
      for (std::uint32_t cells = boards.cells[d][band] & board.empty_cells[band]; cells != 0;
           cells &= cells - 1) {
        place_digit(board, band * kBandCells + __builtin_ctz(cells), d + 1);
      }
    }
  }
}

// The first empty cell in row-major order with the fewest free digits, or -1 if none is empty.
int find_branch_cell(const Board& board) {
  int branch_cell = -1;
  int fewest = kGridSize + 1;
  for (int band = 0; band < kBoxSize && fewest > 1; ++band) {
    for (std::uint32_t empty = board.empty_cells[band]; empty != 0; empty &= empty - 1) {
      const int cell = band * kBandCells + __builtin_ctz(empty);
      const int count = digit_count(free_digits(board, cell));
      if (count < fewest) {
        fewest = count;
        branch_cell = cell;
        if (count == 1) break;
      }
    }
  }
  return branch_cell;
}

// How deciding a grid ended.
enum Decision {
  // The grid has no solution.
  DecidedNone,
  // The witness now holds one of its solutions.
  DecidedWitness,
  // The board now holds the grid's first solution in the fixed order.
  DecidedAnswer,
  // No search finished within its budget.
  DecidedNothing,
};

// What settling one digit in one cell of a grid left.
enum Opening {
  // A contradiction: the digit holds no solution there.
  OpeningFailed,
  // Every cell settled: the board now holds that solution.
  OpeningSolved,
  // Cells still open.
  OpeningOpen,
};

// Settles `digit` in `cell` of `branch`, a copy of the board's grid, and propagates; if that
// settles every cell, the board takes the solution.
Opening open_branch(Board& board, DigitBoards& branch, int cell, int digit) {
  if (!settle_cell(branch, cell, digit) || !propagate(branch)) return OpeningFailed;
  if (!all_settled(branch)) return OpeningOpen;
  take_solution(board, branch);
  return OpeningSolved;
}

// Searches for the board's first solution in the fixed order itself: branch on the first empty
// cell with the fewest free digits, try them in ascending order, skip what propagation rules
// out. Stops when `nodes` reaches `budget_end`. If `refuted` is given, each digit found to hold
// no solution at the first cell branched on is removed from it: the cells placed before that
// one are settled in `known`, so the digit fits no solution of the grid.
// REQUIRES: `known` is the board's grid propagated, not all settled.
Decision search_in_order(Board& board, const DigitBoards& known, std::uint64_t& nodes,
                         std::uint64_t budget_end, DigitBoards* refuted = nullptr) {
  if (nodes == budget_end) return DecidedNothing;
  ++nodes;
  const int cell = find_branch_cell(board);
  const DigitSet possible = cell_digits(known, cell);
  if (is_single_digit(possible)) {
    // Propagation has settled the cell already: nothing to narrow, nothing to copy.
    place_digit(board, cell, lowest_digit(possible));
    const Decision below = search_in_order(board, known, nodes, budget_end, refuted);
    if (below != DecidedAnswer) clear_cell(board, cell);
    return below;
  }
  for (DigitSet left = possible; left != 0; left &= left - 1) {
    const int digit = lowest_digit(left);
    DigitBoards branch = known;
    const Opening opening = open_branch(board, branch, cell, digit);
    if (opening == OpeningSolved) return DecidedAnswer;
    if (opening == OpeningOpen) {
      place_digit(board, cell, digit);
      const Decision below = search_in_order(board, branch, nodes, budget_end);
      if (below == DecidedAnswer) return below;
      clear_cell(board, cell);
      if (below == DecidedNothing) return below;
    }
    if (refuted != nullptr) remove_candidate(*refuted, cell, digit);
  }
  return DecidedNone;
}

// The fixed order's first short turn. It settles most grids with many solutions, and some with
// one, in far fewer nodes than the free search needs to find a second solution or show there is
// none; where it does not finish it costs little.
constexpr std::uint64_t kQuickOrderBudget = 64;

// The decision that a counting search's count of up to `limit` solutions gives; DecidedNothing if
// the search gave up.
Decision count_decision(Board& board, int count, int limit, const DigitBoards& witness) {
  if (count == kCountUnfinished) return DecidedNothing;
  if (count == 0) return DecidedNone;
  if (count == 1 && limit == 2) {
    take_solution(board, witness);
    return DecidedAnswer;
  }
  return DecidedWitness;
}

// Looks for the board's first solution in the fixed order one branching cell deep, deciding each
// branch there by the free search: the branches are taken in ascending order, and the first that
// holds a solution holds the answer, which is that solution if it is the branch's only one. So
// the free search proves a solution unique within its branch alone, not against the cell's
// higher digits. Digits found to hold no solution leave `grid` (unpropagated). Returns
// DecidedWitness if the first branch with solutions has several, DecidedNothing if the free
// searches ran out of the one budget they share. The board is left as it was unless the answer
// is found.
// REQUIRES: `grid` is the board's grid propagated, not all settled.
Decision first_in_order(Board& board, DigitBoards& grid, DigitBoards& witness,
                        std::uint64_t& nodes) {
  std::uint8_t placed[kCellCount];
  int placed_count = 0;
  int cell = find_branch_cell(board);
  for (; is_single_digit(cell_digits(grid, cell)); cell = find_branch_cell(board)) {
    place_digit(board, cell, settled_digit(grid, cell));
    placed[placed_count++] = static_cast<std::uint8_t>(cell);
  }
  Decision result = DecidedNone;
  // The branches share one cheap budget: a grid whose every branch takes nearly a whole budget to
  // refute is left to the rounds, which have the learning search.
  const std::uint64_t budget_end = nodes + kCheapBudget;
  for (DigitSet left = cell_digits(grid, cell); left != 0; left &= left - 1) {
    const int digit = lowest_digit(left);
    DigitBoards branch = grid;
    const Opening opening = open_branch(board, branch, cell, digit);
    if (opening == OpeningSolved) return DecidedAnswer;
    if (opening == OpeningOpen) {
      const Decision below =
          nodes >= budget_end
              ? DecidedNothing
              : count_decision(board,
                               count_solutions(branch, 2, witness, nodes, budget_end - nodes), 2,
                               witness);
      if (below == DecidedAnswer) return below;
      if (below != DecidedNone) {
        result = below;
        break;
      }
    }
    remove_candidate(grid, cell, digit);
  }
  while (placed_count > 0) clear_cell(board, placed[--placed_count]);
  return result;
}

// The free search restarts after 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ... times this many steps (Luby's
// sequence), each time reshuffled by a seed of its own. Most restarts are short, so a start that
// leads into a large branch without solutions costs little, and one of some length comes round
// often enough to finish a grid that needs many steps.
constexpr std::uint64_t kRestartSteps = 128;

// Successive seeds of the reshuffled restarts differ by this odd number, so none is 0.
constexpr std::uint32_t kShuffleSeedStep = 2654435761u;

// The learning search gets its first turn once the restarts have spent this many steps, and
// another each time they have spent twice as many as at its last turn, with as many choices as
// they have spent. Its choices cost some ten steps each, so from then on it takes most of the
// time; but of all the searches its cost grows the least on grids that are hard for the others.
constexpr std::uint64_t kLearningStart = 128;

// The decision on a grid whose every cell is settled: its one solution.
Decision settled_decision(Board& board, const DigitBoards& grid, int limit, DigitBoards& witness) {
  if (limit == 1) {
    witness = grid;
    return DecidedWitness;
  }
  take_solution(board, grid);
  return DecidedAnswer;
}

// Decides whether the board's grid has a solution, looking for up to `limit` of them (1 or 2).
// After a quick turn of the fixed order, whose refuted digits leave the grid, a search for two
// solutions (the one for the answer) goes one fixed-order branch deep (see first_in_order). Then
// the searches take turns until one finishes: the free search restarted with reshuffled choices
// on a schedule of mostly short rounds (see kRestartSteps), the first as the guide leads, which
// finds solutions that one search order meets only after a long detour; the learning search
// (see kLearningStart), which refutes at once what the others refute branch by branch; and,
// whenever the restarts have spent as much as their next budget, the free search as the guide
// leads and the search in the fixed order, budgets doubling. Each has inputs on which it needs
// far more time than some other, and together they cost a bounded factor (some tens at most)
// over the one that finishes first. Before the second round the grid's failing digits are dropped.
// With a limit of 2 and exactly one solution the counting searches' witness is that answer too.
// REQUIRES: `known` is the board's grid propagated, not all settled.
// `guide`, if given, guides the free search's unshuffled rounds (see count_solutions).
Decision decide(Board& board, const DigitBoards& known, int limit, DigitBoards& witness,
                const DigitBoards* guide, std::uint64_t& nodes) {
  DigitBoards grid = known;
  const Decision quick = search_in_order(board, known, nodes, nodes + kQuickOrderBudget, &grid);
  if (quick != DecidedNothing) return quick;
  if (!propagate(grid)) return DecidedNone;
  if (all_settled(grid)) return settled_decision(board, grid, limit, witness);
  if (limit == 2) {
    const Decision split = first_in_order(board, grid, witness, nodes);
    if (split != DecidedNothing) return split;
    if (!propagate(grid)) return DecidedNone;
  }
  std::uint64_t shuffled_steps = 0;
  std::uint64_t long_budget = kCheapBudget;
  std::uint64_t learning_budget = kLearningStart;
  for (std::uint64_t round = 1;; ++round) {
    // The first round did not settle it: before the others, the digits that fail at once go,
    // which refutes at the root what every search would meet only deep down.
    if (round == 2 && !drop_failing_digits(grid, nodes)) return DecidedNone;
    if (all_settled(grid)) return settled_decision(board, grid, limit, witness);
    const std::uint64_t budget = luby_length(round) * kRestartSteps;
    const int count = round == 1
                          ? count_solutions(grid, limit, witness, nodes, budget, guide)
                          : count_solutions(grid, limit, witness, nodes, budget, nullptr,
                                            static_cast<std::uint32_t>(round) * kShuffleSeedStep);
    const Decision restarted = count_decision(board, count, limit, witness);
    if (restarted != DecidedNothing) return restarted;
    shuffled_steps += budget;
    if (shuffled_steps >= learning_budget) {
      const Decision learned = count_decision(
          board, count_with_learning(grid, limit, witness, nodes, learning_budget), limit, witness);
      if (learned != DecidedNothing) return learned;
      learning_budget *= 2;
    }
    if (shuffled_steps < long_budget) continue;
    // Restarts do not add up to a long refutation: the two searches that never restart get as
    // many steps, in rounds of doubling budgets.
    const Decision whole = count_decision(
        board, count_solutions(grid, limit, witness, nodes, long_budget, guide), limit, witness);
    if (whole != DecidedNothing) return whole;
    const Decision in_order = search_in_order(board, grid, nodes, nodes + long_budget);
    if (in_order != DecidedNothing) return in_order;
    long_budget *= 2;
  }
}

// Completes the board with the first solution of the fixed order. The walk enters only branches
// known to hold a solution, so it never backs up: at each cell the digits below the witness's
// are refuted or confirmed by `decide`, and the first that holds a solution is placed.
// REQUIRES: `known` is the board's grid propagated, and `witness` a solution that fits it.
void walk_fixed_order(Board& board, DigitBoards& known, DigitBoards& witness,
                      std::uint64_t& nodes) {
  for (;;) {
    const int cell = find_branch_cell(board);
    if (cell < 0) return;
    const DigitSet possible = cell_digits(known, cell);
    int chosen = settled_digit(witness, cell);
    if (!is_single_digit(possible)) {
      ++nodes;
      // Digits propagation ruled out hold no solution: the fixed order would find none there.
      for (DigitSet below = possible & (digit_bit(chosen) - 1); below != 0; below &= below - 1) {
        const int digit = lowest_digit(below);
        DigitBoards branch = known;
        const Opening opening = open_branch(board, branch, cell, digit);
        if (opening == OpeningSolved) return;
        if (opening == OpeningOpen) {
          // The witness differs from this branch in one cell: it guides the free search.
          place_digit(board, cell, digit);
          const DigitBoards guide = witness;
          const Decision decision = decide(board, branch, 1, witness, &guide, nodes);
          if (decision == DecidedAnswer) return;
          if (decision == DecidedWitness) {
            known = branch;
            chosen = digit;
            break;
          }
          clear_cell(board, cell);
        }
        // Refuted: what that teaches narrows the remaining digits. The witness still fits.
        remove_candidate(known, cell, digit);
        propagate(known);
      }
      if (board.value[cell] != 0) continue;
      settle_cell(known, cell, chosen);
      propagate(known);
      if (all_settled(known)) {
        take_solution(board, known);
        return;
      }
    }
    place_digit(board, cell, chosen);
  }
}

// Completes a clash-free board. Returns false, with the board unchanged, iff it has no
// solution.
bool solve_board(Board& board, std::uint64_t& nodes) {
  DigitBoards known;
  if (!propagate_board(board, known)) return false;
  if (all_settled(known)) {
    take_solution(board, known);
    return true;
  }
  DigitBoards witness;
  switch (decide(board, known, 2, witness, nullptr, nodes)) {
    case DecidedNone:
      return false;
    case DecidedWitness:
      walk_fixed_order(board, known, witness, nodes);
      return true;
    default:
      return true;
  }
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

bool solve(SolverState& state, std::uint64_t* nodes) {
  Board board;
  std::uint64_t count = 0;
  bool solved = false;
  if (load_board(state.grid, board)) {
    place_forced_singles(board);
    store_board(board, state.grid);
    solved = solve_board(board, count);
    if (solved) store_board(board, state.grid);
  }
  if (nodes != nullptr) *nodes = count;
  return solved;
}
