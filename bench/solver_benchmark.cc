// Solve times per corpus, with the plain reference solver timed on a sample in the same run.
//
// Counters: mean_us and max_us are microseconds per puzzle (each puzzle's best of the
// iterations; max_us names the slowest puzzle, worst_line its line in the corpus), nodes the
// search nodes per puzzle, and speedup the reference's time over the fast solver's on the
// sample the reference finished.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/solve.h"
#include "tests/corpus.h"
#include "tests/reference_solver.h"
#include "tests/test_grids.h"

namespace {

using Clock = std::chrono::steady_clock;

// Beyond this the reference is left out of the sample rather than waited for.
constexpr std::int64_t kReferenceNodeLimit = 5000000;

double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double solve_microseconds(const std::string& puzzle, std::uint64_t* nodes) {
  SolverState state = state_from_digits(puzzle);
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(solve(state, nodes));
  return microseconds_since(start);
}

void BM_Solve(benchmark::State& state, const char* file, int reference_stride) {
  const std::vector<std::string> puzzles = read_corpus(file);
  if (puzzles.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  std::vector<double> best(puzzles.size(), 1e300);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      std::uint64_t puzzle_nodes = 0;
      best[i] = std::min(best[i], solve_microseconds(puzzles[i], &puzzle_nodes));
      nodes += puzzle_nodes;
    }
  }
  const auto worst = std::max_element(best.begin(), best.end());
  double total = 0;
  for (double time : best) total += time;

  // The reference on every reference_stride-th puzzle, against the fast solver's best time on
  // the same puzzles.
  double reference_total = 0;
  double fast_total = 0;
  int sampled = 0;
  for (std::size_t i = 0; i < puzzles.size(); i += reference_stride) {
    SolverState reference = state_from_digits(puzzles[i]);
    const Clock::time_point start = Clock::now();
    const ReferenceVerdict verdict = reference_solve(reference, kReferenceNodeLimit);
    const double elapsed = microseconds_since(start);
    if (verdict == ReferenceGaveUp) continue;
    reference_total += elapsed;
    fast_total += best[i];
    ++sampled;
  }

  const double count = static_cast<double>(puzzles.size());
  state.counters["puzzles"] = count;
  state.counters["mean_us"] = total / count;
  state.counters["max_us"] = *worst;
  state.counters["worst_line"] = static_cast<double>(worst - best.begin() + 1);
  state.counters["nodes"] = static_cast<double>(nodes) / count;
  state.counters["ref_sample"] = sampled;
  state.counters["speedup"] = fast_total > 0 ? reference_total / fast_total : 0;
}

// Five passes over each corpus; each puzzle's time is its best of the five.
BENCHMARK_CAPTURE(BM_Solve, sudoku17_first20000, "sudoku17_first20000.txt", 1000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, sudoku17_last29158, "sudoku17_last29158.txt", 1000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, forum_hardest_1106, "forum_hardest_1106.txt", 25)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, magictour_top1465, "magictour_top1465.txt", 50)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, top95, "top95.txt", 5)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, multi_solution_16clue, "multi_solution_16clue.txt", 50)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
