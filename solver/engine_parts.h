// The parts of the decision that a build can leave out, each with a macro of its own, so that
// the benchmarks can measure what each part buys by timing the engine without it
// (bench/ablate.sh). The program and its tests build every part.

#ifndef SUDOKU_SOLVER_ENGINE_PARTS_H_
#define SUDOKU_SOLVER_ENGINE_PARTS_H_

#ifdef SUDOKU_WITHOUT_FREE_SEARCH
constexpr bool kWithFreeSearch = false;
#else
constexpr bool kWithFreeSearch = true;
#endif

#ifdef SUDOKU_WITHOUT_MATCHING
constexpr bool kWithMatching = false;
#else
constexpr bool kWithMatching = true;
#endif

#ifdef SUDOKU_WITHOUT_SECOND_LEARNER
constexpr bool kWithSecondLearner = false;
#else
constexpr bool kWithSecondLearner = true;
#endif

#ifdef SUDOKU_WITHOUT_TWO_DIGIT_RULES
constexpr bool kWithTwoDigitRules = false;
#else
constexpr bool kWithTwoDigitRules = true;
#endif

#ifdef SUDOKU_WITHOUT_KEPT_LEARNERS
constexpr bool kWithKeptLearners = false;
#else
constexpr bool kWithKeptLearners = true;
#endif

#ifdef SUDOKU_WITHOUT_SECOND_FORGETTING
constexpr bool kWithSecondForgetting = false;
#else
constexpr bool kWithSecondForgetting = true;
#endif

#endif  // SUDOKU_SOLVER_ENGINE_PARTS_H_
