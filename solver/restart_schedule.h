// The schedule on which the searches restart: Luby's sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...
// Most runs are short, so a start that leads into a long detour costs little, and a run twice as
// long as any before comes round often enough to finish what needs it; the total spent is within
// a logarithmic factor of the best fixed run length, whatever that is.

#ifndef SUDOKU_SOLVER_RESTART_SCHEDULE_H_
#define SUDOKU_SOLVER_RESTART_SCHEDULE_H_

#include <cstdint>

// The length of run `round` (from 1): 2^(k-1) for round 2^k - 1; the rounds between
// 2^(k-1) - 1 and 2^k - 1 repeat the sequence from its start.
inline std::uint64_t luby_length(std::uint64_t round) {
  for (;;) {
    int k = 1;
    while ((std::uint64_t{1} << k) - 1 < round) ++k;
    if ((std::uint64_t{1} << k) - 1 == round) return std::uint64_t{1} << (k - 1);
    round -= (std::uint64_t{1} << (k - 1)) - 1;
  }
}

#endif  // SUDOKU_SOLVER_RESTART_SCHEDULE_H_
