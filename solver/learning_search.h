// A search that learns from its dead ends (conflict-driven clause learning). The grid becomes
// 729 statements "cell c holds digit d" under 324 rules, each "exactly one of these nine": one
// digit per cell, one place per digit in each row, column and box. When the search meets a
// contradiction it traces it back through the deductions that led there to the few choices that
// caused it, and keeps a clause that forbids that combination. A pattern that a search without
// memory refutes again in each of thousands of branches is then refuted once: on sparse grids
// with few solutions or none, this decides in a few hundred choices what the free search needs
// up to hundreds of thousands of steps for. Each choice costs some ten of those steps, so the
// solver turns to it only when the other searches are slow to finish. Like the free search it
// answers "how many", with a witness, and never decides which solution the solver reports.

#ifndef SUDOKU_SOLVER_LEARNING_SEARCH_H_
#define SUDOKU_SOLVER_LEARNING_SEARCH_H_

#include <cstdint>

#include "solver/propagation.h"

// The words of the store that holds the learned clauses. The hardest grids known need less than
// a third of it; when it fills, the search forgets the clauses least likely to be of use again.
constexpr std::uint32_t kLearningStoreWords = 12288;

// Counts the solutions that fit `boards`, stopping at `limit` (1 or 2), or gives up after
// `budget` choices. Returns the count, or kCountUnfinished; if it returns 1 or 2, `witness`
// holds one of the solutions, all cells settled. `nodes` grows by the choices made. Needs no
// allocation: its state lives on the stack, some 70 KB. `store_words` caps the store (at most
// kLearningStoreWords); a store too small for the clauses a grid needs makes the search forget
// more often, or drop a clause it cannot fit, so that it learns less and may give up; one too
// small for the clause that forbids a found solution (up to 84 words) makes it give up then.
// REQUIRES: `boards` has been propagated, did not fail, and is not all settled; limit >= 1.
int count_with_learning(const DigitBoards& boards, int limit, DigitBoards& witness,
                        std::uint64_t& nodes, std::uint64_t budget,
                        std::uint32_t store_words = kLearningStoreWords);

#endif  // SUDOKU_SOLVER_LEARNING_SEARCH_H_
