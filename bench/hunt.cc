// hunt: a simulated-annealing search for the puzzles that cost the linked engine the most, by
// search nodes or by solve time, so that a slow tail shows up before a user meets it; or, with
// --objective ratio, for the puzzles on which a new engine comes closest to its bound against a
// base engine (engine_bound.h), both loaded as shared objects built by build_engines.sh.
//
// The walk works on log cost, so a step from 1 000 to 2 000 nodes counts as much as one from
// 1 M to 2 M and the temperature means the same at every scale. Each round cools from
// kHotTemperature to kColdTemperature and then restarts, from one of the worst puzzles found so
// far, from a puzzle of the --start list, or from a fresh random grid, so one hill does not hold
// the whole budget. A candidate that runs over the cap is recorded as a find but never stepped
// onto: its neighbours would be as slow, and the walk would stall at one candidate per cap.
//
// The ratio objective caps the base engine too, at --base-cap-ms, and passes over the puzzles
// that take it longer: the bound there is over twice that cap, so the new engine could break it
// only by being slow outright, which is what the time objective hunts for. Both engines' answers
// are compared on every candidate; a difference, or an engine that crashes, is a fault, reported
// at once and at the top of the report, and makes the hunt exit with status 1.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/capped_solve.h"
#include "bench/engine_bound.h"
#include "bench/engine_pair.h"
#include "bench/given_grid.h"
#include "bench/puzzle_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// A candidate e times cheaper than the current one is accepted with probability exp(-1 / T):
// 1/e when a round starts, practically never when it ends.
constexpr double kHotTemperature = 1.0;
constexpr double kColdTemperature = 0.02;
constexpr double kProgressSeconds = 10.0;

enum Objective { ObjectiveNodes, ObjectiveTime, ObjectiveRatio };

struct Options {
  std::uint64_t seed;
  double seconds;
  Objective objective;
  int runs;
  int cap_ms;
  int base_cap_ms;
  int recheck_cap_ms;
  int top;
  int round_steps;
  double round_seconds;
  GivenLimits limits;
  std::string start_path;
  std::string out_path;
  // The shared objects of the ratio objective, indexed by PairEngine.
  std::string engine_paths[kPairEngines];
};

struct Find {
  std::string digits;
  int givens;
  // The hunted engine's figures: the linked engine's, or with --objective ratio the new one's.
  CappedSolve measure;
  // With --objective ratio, the base engine's best time.
  double base_microseconds;
  double cost;
};

// A puzzle on which the two engines of the ratio objective answered differently, or one crashed.
struct Fault {
  std::string digits;
  int givens;
  // What went wrong, as the rest of its line in the report.
  std::string what;
};

struct Hunt {
  Options options;
  Random random;
  std::vector<ListedPuzzle> starts;
  // The worst puzzles so far, worst first; those over the cap rank above all others.
  std::vector<Find> finds;
  std::vector<Fault> faults;
  std::uint64_t candidates;
  std::uint64_t over_cap;
  std::uint64_t base_over_cap;
};

void print_usage() {
  std::fprintf(stderr,
               "usage: hunt [--seed N] [--seconds S] [--objective nodes|time|ratio] [--runs N]\n"
               "            [--cap-ms N] [--recheck-cap-ms N] [--top N] [--round-steps N]\n"
               "            [--round-seconds S] [--givens MIN-MAX] [--start FILE] [--out FILE]\n"
               "            [--base-engine FILE --new-engine FILE [--base-cap-ms N]]\n"
               "  --seed N         random seed (1)\n"
               "  --seconds S      time budget (60)\n"
               "  --objective X    maximise search nodes, solve time, or the new engine's time\n"
               "                   over its bound 2 x base + 5 us (nodes)\n"
               "  --runs N         solves per candidate and engine, the fastest counting\n"
               "                   (nodes: 1, time and ratio: 3)\n"
               "  --cap-ms N       processor time after which a solve of the hunted engine is\n"
               "                   stopped (1000)\n"
               "  --recheck-cap-ms N  at the end, solve the finds that were stopped again\n"
               "                   under this longer cap (0: leave them unmeasured)\n"
               "  --top N          how many of the worst puzzles to report (20)\n"
               "  --round-steps N  candidates per annealing round at most (2000)\n"
               "  --round-seconds S  seconds per annealing round at most (30)\n"
               "  --givens MIN-MAX givens a puzzle may have (12-30)\n"
               "  --start FILE     also start rounds from the puzzles of FILE\n"
               "  --out FILE       append the report to FILE too\n"
               "  --base-engine FILE, --new-engine FILE  the engines of the ratio objective,\n"
               "                   shared objects built by build_engines.sh\n"
               "  --base-cap-ms N  processor time after which a solve of the base engine is\n"
               "                   stopped and its puzzle passed over (50)\n");
}

bool parse_number(const char* text, double lowest, double highest, double* number) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value >= lowest && value <= highest)) return false;
  *number = value;
  return true;
}

bool parse_int(const char* text, int lowest, int highest, int* number) {
  double value = 0;
  if (!parse_number(text, lowest, highest, &value) || value != std::floor(value)) return false;
  *number = static_cast<int>(value);
  return true;
}

bool parse_givens(const char* text, GivenLimits* limits) {
  const char* dash = std::strchr(text, '-');
  if (dash == nullptr) return false;
  const std::string fewest(text, dash);
  return parse_int(fewest.c_str(), 0, kGivenGridCells, &limits->fewest) &&
         parse_int(dash + 1, limits->fewest, kGivenGridCells, &limits->most);
}

bool parse_options(int argc, char** argv, Options* options) {
  *options = Options{1, 60, ObjectiveNodes, 0, 1000, 50, 0, 20, 2000, 30, {12, 30}, "", "", {}};
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    double number = 0;
    bool valid = true;
    if (std::strcmp(name, "--seed") == 0) {
      valid = parse_number(value, 0, 1e18, &number);
      options->seed = static_cast<std::uint64_t>(number);
    } else if (std::strcmp(name, "--seconds") == 0) {
      valid = parse_number(value, 0, 1e7, &options->seconds);
    } else if (std::strcmp(name, "--objective") == 0) {
      if (std::strcmp(value, "nodes") == 0) {
        options->objective = ObjectiveNodes;
      } else if (std::strcmp(value, "time") == 0) {
        options->objective = ObjectiveTime;
      } else if (std::strcmp(value, "ratio") == 0) {
        options->objective = ObjectiveRatio;
      } else {
        valid = false;
      }
    } else if (std::strcmp(name, "--runs") == 0) {
      valid = parse_int(value, 1, 100, &options->runs);
    } else if (std::strcmp(name, "--cap-ms") == 0) {
      valid = parse_int(value, 1, 3600000, &options->cap_ms);
    } else if (std::strcmp(name, "--base-cap-ms") == 0) {
      valid = parse_int(value, 1, 3600000, &options->base_cap_ms);
    } else if (std::strcmp(name, "--recheck-cap-ms") == 0) {
      valid = parse_int(value, 0, 3600000, &options->recheck_cap_ms);
    } else if (std::strcmp(name, "--top") == 0) {
      valid = parse_int(value, 1, 10000, &options->top);
    } else if (std::strcmp(name, "--round-steps") == 0) {
      valid = parse_int(value, 1, 100000000, &options->round_steps);
    } else if (std::strcmp(name, "--round-seconds") == 0) {
      valid = parse_number(value, 0.001, 1e7, &options->round_seconds);
    } else if (std::strcmp(name, "--givens") == 0) {
      valid = parse_givens(value, &options->limits);
    } else if (std::strcmp(name, "--start") == 0) {
      options->start_path = value;
    } else if (std::strcmp(name, "--out") == 0) {
      options->out_path = value;
    } else if (std::strcmp(name, "--base-engine") == 0) {
      options->engine_paths[PairEngineBase] = value;
    } else if (std::strcmp(name, "--new-engine") == 0) {
      options->engine_paths[PairEngineNew] = value;
    } else {
      valid = false;
    }
    if (!valid) return false;
  }
  // The engines are needed for the ratio objective and meaningless for the others.
  const bool ratio = options->objective == ObjectiveRatio;
  for (const std::string& path : options->engine_paths) {
    if (path.empty() == ratio) return false;
  }
  if (options->runs == 0) options->runs = options->objective == ObjectiveNodes ? 1 : 3;
  return true;
}

double elapsed_seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double random_unit(Random& random) { return static_cast<double>(random() >> 11) * 0x1.0p-53; }

const char* objective_name(Objective objective) {
  if (objective == ObjectiveTime) return "time";
  if (objective == ObjectiveRatio) return "ratio";
  return "nodes";
}

double cost_of(const Options& options, const Find& find) {
  if (!find.measure.finished) return HUGE_VAL;
  if (options.objective == ObjectiveTime) return std::log(find.measure.microseconds);
  if (options.objective == ObjectiveRatio) {
    return std::log(bound_ratio(find.measure.microseconds, find.base_microseconds));
  }
  return std::log(static_cast<double>(find.measure.nodes) + 1);
}

// Keeps `find` if it is among the worst `top` seen, each puzzle once.
void record_find(Hunt* hunt, const Find& find) {
  std::vector<Find>& finds = hunt->finds;
  const bool full = static_cast<int>(finds.size()) >= hunt->options.top;
  if (full && find.cost <= finds.back().cost) return;
  for (const Find& kept : finds) {
    if (kept.digits == find.digits) return;
  }
  auto place = std::upper_bound(finds.begin(), finds.end(), find,
                                [](const Find& a, const Find& b) { return a.cost > b.cost; });
  finds.insert(place, find);
  if (static_cast<int>(finds.size()) > hunt->options.top) finds.pop_back();
}

std::string answer_text(const PairAnswer& answer) {
  return (answer.solved ? "solved:" : "unsolved:") + std::string(answer.digits, kPairDigits);
}

// Reports at once, and keeps for the report, a puzzle on which the engines answered differently
// or one of them crashed; each puzzle once.
void record_fault(Hunt* hunt, const Find& find, const PairSolve& pair) {
  for (const Fault& kept : hunt->faults) {
    if (kept.digits == find.digits) return;
  }
  std::string what;
  if (pair.outcome == PairOutcomeDiffered) {
    what = "ANSWERS-DIFFER  base=" + answer_text(pair.answers[PairEngineBase]) +
           "  new=" + answer_text(pair.answers[PairEngineNew]);
  } else {
    what = pair.stopped == PairEngineBase ? "BASE-ENGINE-" : "NEW-ENGINE-";
    what += pair.signal == 0 ? "EXITED" : "CRASHED  signal=" + std::to_string(pair.signal);
  }
  hunt->faults.push_back(Fault{find.digits, find.givens, what});
  std::fprintf(stderr, "hunt: FAULT: %s  givens=%d  %s\n", find.digits.c_str(), find.givens,
               what.c_str());
}

// Measures `find`'s puzzle with the hunted engine capped at `cap_ms` and sets its figures and
// cost. Returns false iff it is not to be recorded: with --objective ratio, when the base engine
// went over its cap, or when the engines answered differently or one crashed, which is recorded
// as a fault instead.
bool measure_find(Hunt* hunt, int cap_ms, Find* find) {
  const Options& options = hunt->options;
  if (options.objective != ObjectiveRatio) {
    find->measure = capped_solve(find->digits, options.runs, cap_ms);
    find->cost = cost_of(options, *find);
    return true;
  }
  const int caps[kPairEngines] = {options.base_cap_ms, cap_ms};
  PairSolve pair;
  if (!solve_pair(find->digits, options.runs, caps, &pair)) {
    std::fprintf(stderr, "hunt: cannot start the engines' worker process\n");
    std::exit(2);
  }
  if (pair.outcome == PairOutcomeDiffered || pair.outcome == PairOutcomeCrashed) {
    record_fault(hunt, *find, pair);
    return false;
  }
  if (pair.outcome == PairOutcomeOverCap && pair.stopped == PairEngineBase) {
    ++hunt->base_over_cap;
    return false;
  }
  const PairAnswer& answer = pair.answers[PairEngineNew];
  find->measure = CappedSolve{pair.outcome == PairOutcomeAgreed, answer.solved, answer.nodes,
                              answer.microseconds};
  find->base_microseconds = pair.answers[PairEngineBase].microseconds;
  find->cost = cost_of(options, *find);
  return true;
}

// Measures a candidate and keeps it if it is among the worst. The walk must not step onto it
// when its measure is not finished: over a cap, or not recorded at all.
Find measure_grid(Hunt* hunt, const GivenGrid& grid) {
  Find find{};
  find.digits = grid_digits(grid);
  find.givens = grid.givens;
  ++hunt->candidates;
  if (measure_find(hunt, hunt->options.cap_ms, &find)) {
    if (!find.measure.finished) ++hunt->over_cap;
    record_find(hunt, find);
  }
  return find;
}

// A grid to begin a round from, each source a third of the time: one of the worst finds measured
// so far, a --start puzzle, or a random grid; a source with nothing to offer gives a random grid.
GivenGrid starting_grid(Hunt* hunt) {
  GivenGrid grid{};
  const int source = static_cast<int>(hunt->random() % 3);
  if (source == 0) {
    std::vector<const Find*> finished;
    for (const Find& find : hunt->finds) {
      if (find.measure.finished) finished.push_back(&find);
    }
    if (!finished.empty() &&
        grid_from_digits(finished[hunt->random() % finished.size()]->digits, &grid)) {
      return grid;
    }
  }
  if (source == 1 && !hunt->starts.empty()) {
    const ListedPuzzle& start = hunt->starts[hunt->random() % hunt->starts.size()];
    if (grid_from_digits(start.digits, &grid)) {
      fit_grid(hunt->options.limits, hunt->random, &grid);
      return grid;
    }
  }
  return random_grid(hunt->options.limits, hunt->random);
}

void print_progress(const Hunt& hunt, double seconds) {
  std::fprintf(stderr, "hunt: %5.0f s, %llu candidates, %llu over the cap", seconds,
               static_cast<unsigned long long>(hunt.candidates),
               static_cast<unsigned long long>(hunt.over_cap));
  const bool ratio = hunt.options.objective == ObjectiveRatio;
  if (ratio) {
    std::fprintf(stderr, ", %llu over the base engine's, %zu faults",
                 static_cast<unsigned long long>(hunt.base_over_cap), hunt.faults.size());
  }
  if (!hunt.finds.empty() && hunt.finds.front().measure.finished) {
    const Find& worst = hunt.finds.front();
    std::fprintf(stderr, "; worst %llu nodes, %.0f us",
                 static_cast<unsigned long long>(worst.measure.nodes), worst.measure.microseconds);
    if (ratio) {
      std::fprintf(stderr, ", base %.0f us, ratio %.3f", worst.base_microseconds,
                   bound_ratio(worst.measure.microseconds, worst.base_microseconds));
    }
  }
  std::fprintf(stderr, "\n");
}

// How far the current round has gone, from 0 to 1: by steps or by time, whichever is further.
double round_progress(const Options& options, int step, Clock::time_point round_start) {
  return std::max(static_cast<double>(step) / options.round_steps,
                  elapsed_seconds(round_start) / options.round_seconds);
}

void run_hunt(Hunt* hunt) {
  const Options& options = hunt->options;
  const Clock::time_point start = Clock::now();
  double next_progress = kProgressSeconds;
  GivenGrid current{};
  double current_cost = 0;
  Clock::time_point round_start = start;
  int step = 0;
  bool in_round = false;
  while (elapsed_seconds(start) < options.seconds) {
    if (!in_round) {
      current = starting_grid(hunt);
      const Find find = measure_grid(hunt, current);
      if (!find.measure.finished) continue;
      current_cost = find.cost;
      round_start = Clock::now();
      step = 0;
      in_round = true;
    }
    const double progress = round_progress(options, step, round_start);
    const double temperature =
        kHotTemperature * std::pow(kColdTemperature / kHotTemperature, std::min(progress, 1.0));
    ++step;
    in_round = progress < 1;
    GivenGrid candidate = current;
    mutate_grid(options.limits, hunt->random, &candidate);
    const Find find = measure_grid(hunt, candidate);
    if (elapsed_seconds(start) >= next_progress) {
      print_progress(*hunt, elapsed_seconds(start));
      next_progress += kProgressSeconds;
    }
    if (!find.measure.finished) continue;
    if (find.cost >= current_cost ||
        random_unit(hunt->random) < std::exp((find.cost - current_cost) / temperature)) {
      current = candidate;
      current_cost = find.cost;
    }
  }
}

// Measures again, under the longer recheck cap, the finds the walk stopped at its cap, so the
// report can give their nodes and times; those still over it stay at the top unmeasured.
void recheck_finds(Hunt* hunt) {
  const Options& options = hunt->options;
  if (options.recheck_cap_ms <= options.cap_ms) return;
  for (Find& find : hunt->finds) {
    if (find.measure.finished) continue;
    Find recheck = find;
    if (measure_find(hunt, options.recheck_cap_ms, &recheck)) find = recheck;
  }
  std::stable_sort(hunt->finds.begin(), hunt->finds.end(),
                   [](const Find& a, const Find& b) { return a.cost > b.cost; });
}

void write_report(const Hunt& hunt, std::FILE* out) {
  const Options& options = hunt.options;
  const bool ratio = options.objective == ObjectiveRatio;
  const int cap_ms = std::max(options.cap_ms, options.recheck_cap_ms);
  std::fprintf(out,
               "# hunt --seed %llu --seconds %g --objective %s --runs %d --cap-ms %d "
               "--round-steps %d --round-seconds %g --givens %d-%d",
               static_cast<unsigned long long>(options.seed), options.seconds,
               objective_name(options.objective), options.runs, options.cap_ms, options.round_steps,
               options.round_seconds, options.limits.fewest, options.limits.most);
  if (ratio) std::fprintf(out, " --base-cap-ms %d", options.base_cap_ms);
  std::fprintf(out, ": %llu candidates, %llu over the cap",
               static_cast<unsigned long long>(hunt.candidates),
               static_cast<unsigned long long>(hunt.over_cap));
  if (ratio) {
    std::fprintf(out, ", %llu over the base engine's, %zu faults",
                 static_cast<unsigned long long>(hunt.base_over_cap), hunt.faults.size());
  }
  std::fprintf(out, "\n");
  for (const Fault& fault : hunt.faults) {
    std::fprintf(out, "%s  givens=%d  %s\n", fault.digits.c_str(), fault.givens,
                 fault.what.c_str());
  }
  for (const Find& find : hunt.finds) {
    if (find.measure.finished) {
      std::fprintf(out, "%s  nodes=%llu  us=%.1f", find.digits.c_str(),
                   static_cast<unsigned long long>(find.measure.nodes), find.measure.microseconds);
      if (ratio) {
        std::fprintf(out, "  base-us=%.1f  ratio=%.3f", find.base_microseconds,
                     bound_ratio(find.measure.microseconds, find.base_microseconds));
      }
      std::fprintf(out, "  givens=%d  %s\n", find.givens,
                   find.measure.solved ? "solvable" : "unsolvable");
    } else {
      std::fprintf(out, "%s  nodes=?  cpu-ms>%d", find.digits.c_str(), cap_ms);
      if (ratio) {
        std::fprintf(out, "  base-us=%.1f  ratio>%.1f", find.base_microseconds,
                     bound_ratio(cap_ms * 1000.0, find.base_microseconds));
      }
      std::fprintf(out, "  givens=%d  over-cap\n", find.givens);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Hunt hunt{};
  if (!parse_options(argc, argv, &hunt.options)) {
    print_usage();
    return 2;
  }
  hunt.random.seed(hunt.options.seed);
  if (!hunt.options.start_path.empty()) {
    std::string error;
    if (!read_puzzle_list(hunt.options.start_path, &hunt.starts, &error)) {
      std::fprintf(stderr, "hunt: %s\n", error.c_str());
      return 2;
    }
  }
  if (hunt.options.objective == ObjectiveRatio) {
    std::string error;
    if (!start_engine_pair(hunt.options.engine_paths[PairEngineBase],
                           hunt.options.engine_paths[PairEngineNew], &error)) {
      std::fprintf(stderr, "hunt: %s\n", error.c_str());
      return 2;
    }
  } else {
    start_capped_solves();
  }
  run_hunt(&hunt);
  recheck_finds(&hunt);
  write_report(hunt, stdout);
  if (!hunt.options.out_path.empty()) {
    std::FILE* out = std::fopen(hunt.options.out_path.c_str(), "a");
    if (out == nullptr) {
      std::fprintf(stderr, "hunt: cannot append to %s\n", hunt.options.out_path.c_str());
      return 1;
    }
    write_report(hunt, out);
    std::fclose(out);
  }
  return hunt.faults.empty() ? 0 : 1;
}
