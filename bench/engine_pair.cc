// The worker is forked from this process once both engines are loaded, so it holds them without
// loading them again, and replacing it costs one fork. The two processes share one page, the
// exchange: this side writes the puzzle there and wakes the worker with a byte on one pipe; the
// worker writes its figures there as each solve ends and answers with a byte on the other pipe.
// Before each solve the worker notes there which engine is solving and sets a profiling timer to
// that engine's cap. The timer's signal, left to its default action, ends the worker; this side
// then reads the end of the pipe instead of a byte, and learns from the exchange which engine was
// stopped and what the other had finished. Times are taken in the worker, where both engines run
// side by side, as compare_engines takes them.

#include "bench/engine_pair.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "bench/engine_entry.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Exchange {
  // Written before the worker is woken.
  char digits[kPairDigits];
  int runs;
  int cap_ms[kPairEngines];
  // Written by the worker, the figures cleared before it is woken: the engine whose solve runs or
  // ran last, and the figures so far.
  PairEngine solving;
  PairSolve solve;
};

EngineSolve* engines[kPairEngines];
Exchange* exchange = nullptr;
// 0 while there is no worker; then the two descriptors are closed.
pid_t worker = 0;
int request_fd = -1;
int response_fd = -1;

void set_cap(int cap_ms) {
  itimerval timer{};
  timer.it_value.tv_sec = cap_ms / 1000;
  timer.it_value.tv_usec = (cap_ms % 1000) * 1000;
  setitimer(ITIMER_PROF, &timer, nullptr);
}

bool answers_agree(const PairAnswer& a, const PairAnswer& b) {
  return a.solved == b.solved && std::memcmp(a.digits, b.digits, kPairDigits) == 0;
}

// In the worker: solves the exchange's puzzle, writing the figures there as it goes. The base
// engine goes first in even runs, the new one in odd runs, so neither always finds the caches
// warmed by the other; the first run starts with the base engine because its cap is the one
// expected to end a run, and then the new engine's solve is not spent for nothing.
void solve_in_worker() {
  PairSolve& solve = exchange->solve;
  for (int run = 0; run < exchange->runs; ++run) {
    for (int turn = 0; turn < kPairEngines; ++turn) {
      const PairEngine engine = static_cast<PairEngine>((run + turn) % kPairEngines);
      PairAnswer& answer = solve.answers[engine];
      unsigned long long nodes = 0;
      exchange->solving = engine;
      set_cap(exchange->cap_ms[engine]);
      const Clock::time_point start = Clock::now();
      const int solved = engines[engine](exchange->digits, answer.digits, &nodes);
      const Clock::time_point end = Clock::now();
      set_cap(0);
      const double microseconds = std::chrono::duration<double, std::micro>(end - start).count();
      answer.solved = solved != 0;
      answer.nodes = nodes;
      if (run == 0 || microseconds < answer.microseconds) answer.microseconds = microseconds;
    }
    if (!answers_agree(solve.answers[PairEngineBase], solve.answers[PairEngineNew])) {
      solve.outcome = PairOutcomeDiffered;
      return;
    }
  }
}

[[noreturn]] void run_worker(int request_in, int response_out) {
  signal(SIGPROF, SIG_DFL);
  char byte = 0;
  while (read(request_in, &byte, 1) == 1) {
    solve_in_worker();
    if (write(response_out, &byte, 1) != 1) break;
  }
  _exit(0);
}

bool start_worker() {
  int to_worker[2];
  int from_worker[2];
  if (pipe(to_worker) != 0) return false;
  if (pipe(from_worker) != 0) {
    close(to_worker[0]);
    close(to_worker[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(to_worker[1]);
    close(from_worker[0]);
    run_worker(to_worker[0], from_worker[1]);
  }
  close(to_worker[0]);
  close(from_worker[1]);
  if (pid < 0) {
    close(to_worker[1]);
    close(from_worker[0]);
    return false;
  }
  worker = pid;
  request_fd = to_worker[1];
  response_fd = from_worker[0];
  return true;
}

// Returns the wait status of the worker, which has ended or is about to.
int reap_worker() {
  close(request_fd);
  close(response_fd);
  int status = 0;
  while (waitpid(worker, &status, 0) < 0 && errno == EINTR) {
  }
  worker = 0;
  return status;
}

}  // namespace

bool start_engine_pair(const std::string& base_path, const std::string& new_path,
                       std::string* error) {
  const std::string* paths[kPairEngines] = {&base_path, &new_path};
  for (int engine = 0; engine < kPairEngines; ++engine) {
    void* library = dlopen(paths[engine]->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      *error = dlerror();
      return false;
    }
    void* entry = dlsym(library, "engine_solve");
    if (entry == nullptr) {
      *error = *paths[engine] + ": no engine_solve";
      return false;
    }
    engines[engine] = reinterpret_cast<EngineSolve*>(entry);
  }
  if (engines[PairEngineBase] == engines[PairEngineNew]) {
    *error = "both names load the same engine";
    return false;
  }
  void* page =
      mmap(nullptr, sizeof(Exchange), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    *error = "cannot map a page to share with the worker";
    return false;
  }
  exchange = static_cast<Exchange*>(page);
  // A worker gone before it was woken shows as the end of its pipe, not as a signal here.
  signal(SIGPIPE, SIG_IGN);
  if (!start_worker()) {
    *error = "cannot start the worker process";
    return false;
  }
  return true;
}

bool solve_pair(const std::string& digits, int runs, const int cap_ms[kPairEngines],
                PairSolve* solve) {
  if (worker == 0 && !start_worker()) return false;
  std::memcpy(exchange->digits, digits.data(), kPairDigits);
  exchange->runs = runs;
  for (int engine = 0; engine < kPairEngines; ++engine) exchange->cap_ms[engine] = cap_ms[engine];
  exchange->solve = PairSolve{};
  exchange->solve.outcome = PairOutcomeAgreed;
  char byte = 1;
  ssize_t answered = write(request_fd, &byte, 1);
  if (answered == 1) {
    do {
      answered = read(response_fd, &byte, 1);
    } while (answered < 0 && errno == EINTR);
  }
  *solve = exchange->solve;
  if (answered == 1) return true;
  const int status = reap_worker();
  solve->stopped = exchange->solving;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF) {
    solve->outcome = PairOutcomeOverCap;
  } else {
    solve->outcome = PairOutcomeCrashed;
    solve->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return true;
}
