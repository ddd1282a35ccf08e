// What both puzzle fuzzers check of every input: the grid the reader must load from its bytes,
// and that an answer the solver gives is a complete, valid grid keeping the puzzle's givens.
// A failed check prints what failed and aborts, which libFuzzer reports as a crash.

#ifndef SUDOKU_TESTS_FUZZ_FUZZ_CHECKS_H_
#define SUDOKU_TESTS_FUZZ_FUZZ_CHECKS_H_

#include <cstddef>
#include <cstdint>

#include "solver/solver_state.h"

void check(bool condition, const char* what);

// Loads `data` through the reader's byte entry and checks the grid against a plain model of the
// reader: the first 81 digit bytes before any 0x1A byte.
void load_checked(SolverState& state, const std::uint8_t* data, std::size_t size);

// Checks that `answer` fills every cell, holds each digit once in every row, column and box,
// and keeps every given of `puzzle`.
void check_answer(const Grid& puzzle, const Grid& answer);

#endif  // SUDOKU_TESTS_FUZZ_FUZZ_CHECKS_H_
