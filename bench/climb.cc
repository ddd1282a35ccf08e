// climb: climbs random grids towards the puzzles the tests need and cannot get from the public
// corpora, whose grids seldom get past the fixed-order search's head start.
//
//   --objective paths  puzzles that take the walk down each of its paths (see kPaths): grids
//                      are climbed towards more work until they pass the head start, and each
//                      grid met on the way that takes a path still short of --per-path puzzles
//                      is kept for it.
//   --objective bound  puzzles whose work comes closest to the bound over the fixed-order
//                      search alone (work_bound) both with the head start and without it: on
//                      those the order-free side concludes nothing before the fixed-order search
//                      does, however early it starts, so the work is all shares and allowances,
//                      and a share or a price paid wrongly shows first. Only grids the
//                      fixed-order search alone decides past kBoundClimbFloor units (see there)
//                      and within --order-limit count, so that the slow test stages can afford
//                      them all.
//
// Built with the decision counters over its own copy of the solver. Prints one puzzle a line,
// followed by what it was kept for; bench/record_answers.sh then gives each its answer.
//
//   cmake --build build --target climb && build/bench/climb --objective paths --seconds 60

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/given_grid.h"
#include "bench/puzzle_list.h"
#include "solver/board.h"
#include "solver/decision.h"
#include "solver/instrumentation.h"
#include "solver/solve.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether a path counts only where the decision's work ends past the head start, or within it.
enum PathWork { PathAnyWork, PathPastHeadStart, PathWithinHeadStart };

// A way down the decision that a puzzle takes if it moves the counter, with its work where
// `work` says.
struct Path {
  const char* name;
  std::uint64_t DecisionCounters::*counter;
  PathWork work = PathAnyWork;
};

constexpr Path kPaths[] = {
    {"walk_unique_answers", &DecisionCounters::walk_unique_answers},
    {"branches_settled", &DecisionCounters::branches_settled},
    {"branches_failed", &DecisionCounters::branches_failed},
    {"branches_refuted", &DecisionCounters::branches_refuted},
    {"walk_descents", &DecisionCounters::walk_descents},
    {"witness_entries", &DecisionCounters::witness_entries},
    {"order_moves", &DecisionCounters::order_moves},
    {"checks_by_free_search", &DecisionCounters::checks_by_free_search},
    {"checks_by_learning", &DecisionCounters::checks_by_learning},
    {"checks_cut_by_order", &DecisionCounters::checks_cut_by_order},
    {"puzzles_by_walk", &DecisionCounters::puzzles_by_walk},
    {"puzzles_by_order_past_head_start", &DecisionCounters::puzzles_by_order, PathPastHeadStart},
    {"puzzles_by_order_within_head_start", &DecisionCounters::puzzles_by_order,
     PathWithinHeadStart},
    {"order_exhausted_past_head_start", &DecisionCounters::order_exhausted, PathPastHeadStart},
};
constexpr int kPathCount = sizeof kPaths / sizeof kPaths[0];

enum Objective { ObjectivePaths, ObjectiveBound };

struct Options {
  std::uint64_t seed = 1;
  double seconds = 60;
  Objective objective = ObjectivePaths;
  int per_path = 3;
  int top = 24;
  Work order_limit = 20000;
  int round_steps = 300;
  GivenLimits limits = {17, 28};
  std::string start_path;
};

struct Kept {
  std::string digits;
  std::string why;
  double score;
};

bool parse_options(int argc, char** argv, Options* options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--seed") {
      options->seed = std::strtoull(value, nullptr, 10);
    } else if (name == "--seconds") {
      options->seconds = std::atof(value);
    } else if (name == "--objective") {
      if (std::strcmp(value, "paths") == 0) {
        options->objective = ObjectivePaths;
      } else if (std::strcmp(value, "bound") == 0) {
        options->objective = ObjectiveBound;
      } else {
        return false;
      }
    } else if (name == "--per-path") {
      options->per_path = std::atoi(value);
    } else if (name == "--top") {
      options->top = std::atoi(value);
    } else if (name == "--order-limit") {
      options->order_limit = std::strtoull(value, nullptr, 10);
    } else if (name == "--round-steps") {
      options->round_steps = std::atoi(value);
    } else if (name == "--givens") {
      if (std::sscanf(value, "%d-%d", &options->limits.fewest, &options->limits.most) != 2) {
        return false;
      }
    } else if (name == "--start") {
      options->start_path = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && options->per_path > 0 && options->top > 0 && options->round_steps > 0 &&
         options->limits.fewest >= 0 && options->limits.fewest <= options->limits.most &&
         options->limits.most <= kGivenGridCells;
}

SolverState state_of(const GivenGrid& grid) {
  SolverState state{};
  for (int cell = 0; cell < kGivenGridCells; ++cell) {
    state.grid[cell / 9 + 1][cell % 9 + 1] = grid.cells[cell];
  }
  return state;
}

// Solves `grid`, returning its work; `moved` gets the paths it took.
Work solve_counted(const GivenGrid& grid, bool (&moved)[kPathCount]) {
  decision_counters = DecisionCounters{};
  SolverState state = state_of(grid);
  std::uint64_t work = 0;
  solve(state, &work);
  const bool past = work > kOrderHeadStart;
  for (int p = 0; p < kPathCount; ++p) {
    const PathWork where = kPaths[p].work;
    moved[p] = decision_counters.*kPaths[p].counter != 0 &&
               (where == PathAnyWork || (where == PathPastHeadStart) == past);
  }
  return work;
}

// Below this much work of the fixed-order search alone, the bound's fixed allowance outweighs
// the share of the order-free side past the head start, so a grid's distance to the bound says
// little about the shares: from here on that share is twice the allowance.
constexpr Work kBoundClimbFloor = kOrderHeadStart + 2 * kMostUnpaid * kOrderShare / kOthersShare;

// The work the decision spends on `grid` as a share of its bound, the lesser of that with the
// head start and without, over grids that the fixed-order search alone decides past
// kBoundClimbFloor and within `order_limit`; 0 for any other grid.
double bound_share(const GivenGrid& grid, Work order_limit) {
  const SolverState state = state_of(grid);
  Board board;
  if (!load_board(state.grid, board)) return 0;
  DigitBoards known;
  if (!prepare_decision(board, known) || all_settled(known)) return 0;
  Board alone = board;
  Work alone_work = 0;
  if (decide_in_fixed_order(alone, known, alone_work, order_limit) == OrderPaused) return 0;
  if (alone_work < kBoundClimbFloor) return 0;
  double share = 1;
  for (const Work head_start : {kOrderHeadStart, Work{0}}) {
    Board decided = board;
    Work work = 0;
    decide_board(decided, known, work, head_start);
    share = std::min(
        share, static_cast<double>(work) / static_cast<double>(work_bound(alone_work, head_start)));
  }
  return share;
}

bool already_kept(const std::vector<Kept>& kept, const std::string& digits) {
  for (const Kept& k : kept) {
    if (k.digits == digits) return true;
  }
  return false;
}

GivenGrid starting_grid(const Options& options, const std::vector<ListedPuzzle>& starts,
                        Random& random) {
  GivenGrid grid{};
  if (!starts.empty() && random() % 2 == 0 &&
      grid_from_digits(starts[random() % starts.size()].digits, &grid)) {
    fit_grid(options.limits, random, &grid);
    return grid;
  }
  return random_grid(options.limits, random);
}

double elapsed(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps every grid met that takes a path still short of puzzles. Each round climbs one grid
// towards more work, taking any step that does not lower it, until it passes four head starts.
void climb_paths(const Options& options, const std::vector<ListedPuzzle>& starts, Random& random,
                 std::vector<Kept>& kept) {
  int taken[kPathCount] = {};
  const Clock::time_point start = Clock::now();
  auto short_of_puzzles = [&]() {
    for (const int count : taken) {
      if (count < options.per_path) return true;
    }
    return false;
  };
  while (elapsed(start) < options.seconds && short_of_puzzles()) {
    GivenGrid current = starting_grid(options, starts, random);
    bool moved[kPathCount];
    Work current_work = solve_counted(current, moved);
    for (int step = 0; step < options.round_steps && current_work <= 4 * kOrderHeadStart; ++step) {
      GivenGrid candidate = current;
      mutate_grid(options.limits, random, &candidate);
      const Work work = solve_counted(candidate, moved);
      const std::string digits = grid_digits(candidate);
      std::string why;
      for (int p = 0; p < kPathCount; ++p) {
        if (!moved[p] || taken[p] >= options.per_path) continue;
        ++taken[p];
        why += (why.empty() ? "" : ",") + std::string(kPaths[p].name);
      }
      if (!why.empty() && !already_kept(kept, digits)) {
        kept.push_back({digits, "paths=" + why + " work=" + std::to_string(work), 0});
      }
      if (work >= current_work) {
        current = candidate;
        current_work = work;
      }
    }
  }
  for (int p = 0; p < kPathCount; ++p) {
    if (taken[p] < options.per_path) {
      std::fprintf(stderr, "climb: only %d puzzles for %s\n", taken[p], kPaths[p].name);
    }
  }
}

// Keeps the `top` grids closest to the bound. Each round climbs one grid towards a larger share,
// taking any step that does not lower it.
void climb_bound(const Options& options, const std::vector<ListedPuzzle>& starts, Random& random,
                 std::vector<Kept>& kept) {
  const Clock::time_point start = Clock::now();
  while (elapsed(start) < options.seconds) {
    GivenGrid current = starting_grid(options, starts, random);
    double current_share = bound_share(current, options.order_limit);
    for (int step = 0; step < options.round_steps && elapsed(start) < options.seconds; ++step) {
      GivenGrid candidate = current;
      mutate_grid(options.limits, random, &candidate);
      const double share = bound_share(candidate, options.order_limit);
      if (share < current_share) continue;
      current = candidate;
      current_share = share;
      const std::string digits = grid_digits(current);
      if (share == 0 || already_kept(kept, digits)) continue;
      char why[64];
      std::snprintf(why, sizeof why, "bound-share=%.4f", share);
      kept.push_back({digits, why, share});
      std::sort(kept.begin(), kept.end(),
                [](const Kept& a, const Kept& b) { return a.score > b.score; });
      if (static_cast<int>(kept.size()) > options.top) kept.pop_back();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: climb [--objective paths|bound] [--seed N] [--seconds S] [--per-path N]\n"
                 "             [--top N] [--order-limit UNITS] [--round-steps N]\n"
                 "             [--givens MIN-MAX] [--start FILE]\n");
    return 2;
  }
  std::vector<ListedPuzzle> starts;
  std::string error;
  if (!options.start_path.empty() && !read_puzzle_list(options.start_path, &starts, &error)) {
    std::fprintf(stderr, "climb: %s\n", error.c_str());
    return 2;
  }
  Random random(options.seed);
  std::vector<Kept> kept;
  if (options.objective == ObjectivePaths) {
    climb_paths(options, starts, random, kept);
  } else {
    climb_bound(options, starts, random, kept);
  }
  std::printf("# climb --objective %s --seed %llu --seconds %g --givens %d-%d%s%s\n",
              options.objective == ObjectivePaths ? "paths" : "bound",
              static_cast<unsigned long long>(options.seed), options.seconds, options.limits.fewest,
              options.limits.most, options.start_path.empty() ? "" : " --start ",
              options.start_path.c_str());
  for (const Kept& k : kept) std::printf("%s  %s\n", k.digits.c_str(), k.why.c_str());
  return 0;
}
