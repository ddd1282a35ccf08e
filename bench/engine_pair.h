// Solves puzzles with two engines, each a shared object built by build_engines.sh: the base
// engine and the new one. Both are loaded into one worker process, which times them alternately
// on each puzzle and compares their answers. Every solve runs under a cap on processor time; a
// solve over its cap ends the worker, so an engine stopped midway leaves nothing behind, whatever
// state it keeps between calls, and the next puzzle gets a fresh worker.

#ifndef SUDOKU_BENCH_ENGINE_PAIR_H_
#define SUDOKU_BENCH_ENGINE_PAIR_H_

#include <cstdint>
#include <string>

enum PairEngine { PairEngineBase, PairEngineNew };
constexpr int kPairEngines = 2;
constexpr int kPairDigits = 81;

// What one engine made of a puzzle over the runs it finished.
struct PairAnswer {
  bool solved;
  // The grid the engine's solve() left in its last run, '0'-'9', not terminated.
  char digits[kPairDigits];
  std::uint64_t nodes;
  // Wall-clock microseconds of the fastest run.
  double microseconds;
};

enum PairOutcome {
  // Both engines finished every run, with the same answers every time.
  PairOutcomeAgreed,
  // Both engines finished a run and their answers differ (solved flag or digits); `answers` are
  // that run's, and no run follows it.
  PairOutcomeDiffered,
  // The engine `stopped` used more than its cap in some run.
  PairOutcomeOverCap,
  // The engine `stopped` ended the worker otherwise: by the signal `signal`, or by exiting when
  // that is 0.
  PairOutcomeCrashed,
};

struct PairSolve {
  PairOutcome outcome;
  PairEngine stopped;
  int signal;
  // Indexed by PairEngine. After PairOutcomeOverCap or PairOutcomeCrashed only the other
  // engine's answer is meaningful, over the runs it finished: the base engine solves first in
  // the first run, so when the new engine is stopped the base engine has finished once.
  PairAnswer answers[kPairEngines];
};

// Call once before solve_pair: loads both engines and starts the worker. Returns true iff both
// loaded; otherwise `error` says why. The worker ends when this process does.
bool start_engine_pair(const std::string& base_path, const std::string& new_path,
                       std::string* error);

// Solves `digits` (81 characters '0'-'9') `runs` times with each engine, alternating which goes
// first, each solve capped at `cap_ms[engine]` milliseconds of processor time. Returns false iff
// no worker process could be started; otherwise `solve` holds the outcome.
bool solve_pair(const std::string& digits, int runs, const int cap_ms[kPairEngines],
                PairSolve* solve);

#endif  // SUDOKU_BENCH_ENGINE_PAIR_H_
