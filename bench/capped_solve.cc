// A run over its cap is abandoned by a profiling timer whose signal handler jumps back out of
// solve(). That is sound for this engine alone: the solver allocates nothing, takes no lock,
// holds no object with a destructor and keeps all its working state in the frames it is
// jumping out of or in the SolverState, which is thrown away with them; the handler jumps only
// while solve() is running, never out of the hunt's own code.

#include "bench/capped_solve.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/time.h>

#include <chrono>

#include "solver/solve.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 9;

sigjmp_buf abandon_point;
volatile sig_atomic_t solving = 0;

void abandon_solve(int) {
  if (solving) siglongjmp(abandon_point, 1);
}

void set_cap(int cap_ms) {
  itimerval timer{};
  timer.it_value.tv_sec = cap_ms / 1000;
  timer.it_value.tv_usec = (cap_ms % 1000) * 1000;
  setitimer(ITIMER_PROF, &timer, nullptr);
}

// Returns false iff the run was stopped at its cap; then `state` is unusable.
bool solve_under_cap(SolverState& state, int cap_ms, bool* solved, std::uint64_t* nodes) {
  if (sigsetjmp(abandon_point, 1) != 0) {
    solving = 0;
    set_cap(0);
    return false;
  }
  solving = 1;
  set_cap(cap_ms);
  *solved = solve(state, nodes);
  solving = 0;
  set_cap(0);
  return true;
}

}  // namespace

void start_capped_solves() {
  struct sigaction action {};
  action.sa_handler = abandon_solve;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPROF, &action, nullptr);
}

CappedSolve capped_solve(const std::string& digits, int runs, int cap_ms) {
  CappedSolve result{};
  result.finished = true;
  for (int run = 0; run < runs; ++run) {
    SolverState state{};
    for (int cell = 0; cell < kSide * kSide; ++cell) {
      state.grid[cell / kSide + 1][cell % kSide + 1] = digits[cell] - '0';
    }
    bool solved = false;
    std::uint64_t nodes = 0;
    const Clock::time_point start = Clock::now();
    if (!solve_under_cap(state, cap_ms, &solved, &nodes)) {
      result.finished = false;
      return result;
    }
    const double microseconds =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (run == 0 || microseconds < result.microseconds) result.microseconds = microseconds;
    result.solved = solved;
    result.nodes = nodes;
  }
  return result;
}
