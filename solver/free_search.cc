#include "solver/free_search.h"

namespace {

constexpr std::uint32_t kRowCells = (1u << kGridSize) - 1;
constexpr std::uint32_t kBoxCells = 7u | 7u << kGridSize | 7u << (2 * kGridSize);
constexpr std::uint32_t kColumnCells = 1u | 1u << kGridSize | 1u << (2 * kGridSize);

int count_bits(std::uint32_t bits) {
  bits = bits - (bits >> 1 & 0x55555555u);
  bits = (bits & 0x33333333u) + (bits >> 2 & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((bits * 0x01010101u) >> 24);
}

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

// Finds the unsettled unit with the fewest places for some digit (more than one: a unit with a
// single place is settled). Returns that count, 10 if every unit is settled, with `branch` set
// to its places; stops early at two.
int fewest_places(const DigitBoards& boards, Branch& branch) {
  int fewest = kGridSize + 1;
  for (int d = 0; d < kGridSize; ++d) {
    const std::uint32_t* const bands = boards.cells[d];
    for (int band = 0; band < kBoxSize; ++band) {
      for (int i = 0; i < kBoxSize; ++i) {
        const std::uint32_t units[2] = {kRowCells << (kGridSize * i), kBoxCells << (kBoxSize * i)};
        for (const std::uint32_t unit : units) {
          const std::uint32_t places = bands[band] & unit;
          const int count = count_bits(places);
          if (count > 1 && count < fewest) {
            fewest = count;
            std::uint32_t unit_places[kBoxSize] = {0, 0, 0};
            unit_places[band] = places;
            branch_on_places(d, unit_places, branch);
            if (count == 2) return count;
          }
        }
      }
    }
    for (int column = 0; column < kGridSize; ++column) {
      const std::uint32_t unit = kColumnCells << column;
      const std::uint32_t places[kBoxSize] = {bands[0] & unit, bands[1] & unit, bands[2] & unit};
      const int count = count_bits(places[0]) + count_bits(places[1]) + count_bits(places[2]);
      if (count > 1 && count < fewest) {
        fewest = count;
        branch_on_places(d, places, branch);
        if (count == 2) return count;
      }
    }
  }
  return fewest;
}

// Picks the choice with the fewest options. Returns true iff it is a cell with two digits.
// REQUIRES: the boards are propagated and not all settled.
bool choose_branch(const DigitBoards& boards, Branch& branch) {
  std::uint32_t pairs[kBoxSize];
  for (int band = 0; band < kBoxSize; ++band) {
    std::uint32_t one = 0;
    std::uint32_t two = 0;
    std::uint32_t three = 0;
    for (const auto& digit_bands : boards.cells) {
      three |= two & digit_bands[band];
      two |= one & digit_bands[band];
      one |= digit_bands[band];
    }
    pairs[band] = two & ~three;
  }
  // Cells with two digits are common and cheap to find; nothing has fewer options.
  // Of those, the one that sees the most open cells: settling it tells the most.
  // Ranked by open peers, then by lowest cell; kept without a branch, which would be taken at
  // random.
  const std::uint32_t open[kBoxSize] = {~boards.settled[0], ~boards.settled[1],
                                        ~boards.settled[2]};
  int best = -1;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t left = pairs[band]; left != 0; left &= left - 1) {
      const int cell = band * kBandCells + __builtin_ctz(left);
      const std::uint32_t* const peers = kCellPeers.of[cell];
      const int seen = count_bits(peers[0] & open[0]) + count_bits(peers[1] & open[1]) +
                       count_bits(peers[2] & open[2]);
      const int rank = seen << 7 | (kCellCount - cell);
      best = rank > best ? rank : best;
    }
  }
  if (best >= 0) {
    branch_on_cell(boards, kCellCount - (best & 127), branch);
    return true;
  }
  branch.count = 0;
  if (fewest_places(boards, branch) == 2) return false;
  int fewest = branch.count > 0 ? branch.count : kGridSize + 1;
  for (int band = 0; band < kBoxSize; ++band) {
    for (std::uint32_t open = ~boards.settled[band] & ((1u << kBandCells) - 1); open != 0;
         open &= open - 1) {
      const int cell = band * kBandCells + __builtin_ctz(open);
      const int count = digit_count(cell_digits(boards, cell));
      if (count < fewest) {
        fewest = count;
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
  std::uint64_t nodes;
};

// Counts the solutions below `boards`, which it may overwrite.
void count_below(Count& count, DigitBoards& boards) {
  ++count.nodes;
  Branch branch;
  // A grid so open that no cell is down to two digits is where the other rules see least: a
  // wrong choice there can leave a grid that cannot be filled, yet takes an exponential search
  // to refute. Matching digits to places in every unit refutes most such grids at once.
  if (!choose_branch(boards, branch) && !every_unit_can_be_filled(boards)) return;
  for (int i = 0; i < branch.count && count.found < count.limit; ++i) {
    // The last option needs no copy: nothing is tried after it.
    DigitBoards copy;
    DigitBoards& child = i + 1 < branch.count ? (copy = boards, copy) : boards;
    if (!settle_cell(child, branch.cell[i], branch.digit[i]) || !propagate(child)) continue;
    if (!all_settled(child)) {
      count_below(count, child);
    } else if (count.found++ == 0) {
      *count.witness = child;
    }
  }
}

}  // namespace

int count_solutions(const DigitBoards& boards, int limit, DigitBoards& witness,
                    std::uint64_t& nodes) {
  Count count = {limit, 0, &witness, 0};
  DigitBoards work = boards;
  count_below(count, work);
  nodes += count.nodes;
  return count.found;
}
