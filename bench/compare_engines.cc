// Times two engines, each a shared object built by compare_engines.sh, in one process and checks
// that they give the same answers.
//
// Both engines run in the same process, alternately puzzle by puzzle, because that is the only
// arrangement here whose ratios can be trusted: two processes of one build differ by up to 30 %
// in mean time, two engines alternated in one process agree within 1 %. Which engine goes first
// alternates too, by puzzle and by pass, so neither always finds the caches warmed by the other.
// Each puzzle's time is its best over the passes, which drops the samples that another process
// on the machine has spoiled.
//
// The new engine is held to a bound on every puzzle, not only on average: at most twice the old
// engine's time plus 5 µs. Each corpus line counts the puzzles over it; one pass of one puzzle
// can swing by a third, so those are written out (--over) to be timed again alone, with more
// passes, before any of them counts as over.
//
// --times FILE writes each puzzle's best times, one line each, for compare_engines.sh --plot to
// draw.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/engine_bound.h"
#include "bench/engine_entry.h"
#include "bench/puzzle_list.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEngineCount = 2;
constexpr int kOld = 0;
constexpr int kNew = 1;
constexpr int kDigitCount = 81;
// More differing answers than this in one corpus are counted, not printed.
constexpr int kPrintedMismatches = 5;

const char* const kEngineNames[kEngineCount] = {"old", "new"};

struct Corpus {
  std::string path;
  std::string name;
  int passes;
};

struct Options {
  std::string engine_paths[kEngineCount];
  std::vector<Corpus> corpora;
  bool list_puzzles;
  // Where to write the puzzles over the bound; empty for nowhere.
  std::string over_path;
  // Where to write every puzzle's times; empty for nowhere.
  std::string times_path;
};

// What one engine made of one puzzle.
struct Answer {
  int solved;
  char digits[kDigitCount];
  unsigned long long nodes;
};

struct PuzzleFigures {
  double best_us[kEngineCount];
  Answer answers[kEngineCount];
};

void print_usage() {
  std::fprintf(stderr,
               "usage: compare_engines [--passes N] [--list] [--over FILE] [--times FILE] OLD.so "
               "NEW.so CORPUS[:PASSES]...\n"
               "  --passes N    passes over a corpus that names none (default 5)\n"
               "  --list        also print every puzzle's figures\n"
               "  --over FILE   write the puzzles over the bound to FILE, as a corpus\n"
               "  --times FILE  write every puzzle's best times to FILE, a block per corpus\n");
}

std::string corpus_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind(".txt");
  if (dot != std::string::npos && dot + 4 == name.size()) name.erase(dot);
  return name;
}

bool parse_count(const char* text, int* count) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1000) return false;
  *count = static_cast<int>(value);
  return true;
}

bool parse_options(int argc, char** argv, Options* options) {
  int default_passes = 5;
  std::vector<std::string> operands;
  options->list_puzzles = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) {
      if (!parse_count(argv[++i], &default_passes)) return false;
    } else if (std::strcmp(argv[i], "--list") == 0) {
      options->list_puzzles = true;
    } else if (std::strcmp(argv[i], "--over") == 0 && i + 1 < argc) {
      options->over_path = argv[++i];
    } else if (std::strcmp(argv[i], "--times") == 0 && i + 1 < argc) {
      options->times_path = argv[++i];
    } else if (argv[i][0] == '-') {
      return false;
    } else {
      operands.push_back(argv[i]);
    }
  }
  if (operands.size() < kEngineCount + 1) return false;
  options->engine_paths[kOld] = operands[kOld];
  options->engine_paths[kNew] = operands[kNew];
  for (std::size_t i = kEngineCount; i < operands.size(); ++i) {
    Corpus corpus;
    corpus.path = operands[i];
    corpus.passes = default_passes;
    const std::size_t colon = corpus.path.rfind(':');
    if (colon != std::string::npos) {
      if (!parse_count(corpus.path.c_str() + colon + 1, &corpus.passes)) return false;
      corpus.path.erase(colon);
    }
    corpus.name = corpus_name(corpus.path);
    options->corpora.push_back(corpus);
  }
  return true;
}

EngineSolve* load_engine(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "compare_engines: %s\n", dlerror());
    return nullptr;
  }
  void* entry = dlsym(library, "engine_solve");
  if (entry == nullptr) {
    std::fprintf(stderr, "compare_engines: %s: no engine_solve\n", path.c_str());
    return nullptr;
  }
  return reinterpret_cast<EngineSolve*>(entry);
}

double solve_timed(EngineSolve* solve, const std::string& digits, Answer* answer) {
  const Clock::time_point start = Clock::now();
  answer->solved = solve(digits.c_str(), answer->digits, &answer->nodes);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double puzzle_bound_ratio(const PuzzleFigures& puzzle) {
  return bound_ratio(puzzle.best_us[kNew], puzzle.best_us[kOld]);
}

bool answers_agree(const Answer& a, const Answer& b) {
  return a.solved == b.solved && std::memcmp(a.digits, b.digits, kDigitCount) == 0;
}

void print_answer(const char* engine, const Answer& answer) {
  std::printf("    %s: %-9s %.*s\n", engine, answer.solved ? "solved" : "unsolved", kDigitCount,
              answer.digits);
}

void print_mismatch(const Corpus& corpus, const ListedPuzzle& puzzle,
                    const PuzzleFigures& figures) {
  std::printf("  %s:%d: ANSWERS DIFFER\n    puzzle:           %s\n", corpus.path.c_str(),
              puzzle.line, puzzle.digits.c_str());
  print_answer(kEngineNames[kOld], figures.answers[kOld]);
  print_answer(kEngineNames[kNew], figures.answers[kNew]);
}

// Runs both engines over `puzzles` for `passes` passes, keeping each puzzle's best times and
// its last answers. Returns, per puzzle, whether the two answers differed in some pass.
std::vector<bool> time_puzzles(const std::vector<ListedPuzzle>& puzzles, int passes,
                               EngineSolve* const engines[kEngineCount],
                               std::vector<PuzzleFigures>* figures) {
  std::vector<bool> differs(puzzles.size(), false);
  figures->assign(puzzles.size(), PuzzleFigures{});
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      PuzzleFigures& puzzle = (*figures)[i];
      for (int turn = 0; turn < kEngineCount; ++turn) {
        const int engine = static_cast<int>((i + pass + turn) % kEngineCount);
        const double us = solve_timed(engines[engine], puzzles[i].digits, &puzzle.answers[engine]);
        if (pass == 0 || us < puzzle.best_us[engine]) puzzle.best_us[engine] = us;
      }
      if (!answers_agree(puzzle.answers[kOld], puzzle.answers[kNew])) differs[i] = true;
    }
  }
  return differs;
}

void print_puzzle_figures(const std::vector<ListedPuzzle>& puzzles,
                          const std::vector<PuzzleFigures>& figures) {
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const PuzzleFigures& puzzle = figures[i];
    const double ratio = puzzle_bound_ratio(puzzle);
    std::printf(
        "  line %6d  %-8s old %12.1f us %12llu nodes   new %12.1f us %12llu nodes   "
        "bound %6.3f%s\n",
        puzzles[i].line, puzzle.answers[kOld].solved ? "solved" : "unsolved", puzzle.best_us[kOld],
        puzzle.answers[kOld].nodes, puzzle.best_us[kNew], puzzle.answers[kNew].nodes, ratio,
        ratio > 1 ? " OVER" : "");
  }
}

// Prints the corpus's line of the table. Returns how many of its puzzles are over the bound.
int print_corpus_row(const Corpus& corpus, const std::vector<ListedPuzzle>& puzzles,
                     const std::vector<PuzzleFigures>& figures, double seconds) {
  double total_us[kEngineCount] = {0, 0};
  double total_nodes[kEngineCount] = {0, 0};
  std::size_t worst[kEngineCount] = {0, 0};
  std::size_t worst_bound = 0;
  int over_bound = 0;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    for (int engine = 0; engine < kEngineCount; ++engine) {
      total_us[engine] += figures[i].best_us[engine];
      total_nodes[engine] += static_cast<double>(figures[i].answers[engine].nodes);
      if (figures[i].best_us[engine] > figures[worst[engine]].best_us[engine]) worst[engine] = i;
    }
    if (puzzle_bound_ratio(figures[i]) > 1) ++over_bound;
    if (puzzle_bound_ratio(figures[i]) > puzzle_bound_ratio(figures[worst_bound])) worst_bound = i;
  }
  const double count = static_cast<double>(puzzles.size());
  const double worst_old = figures[worst[kOld]].best_us[kOld];
  const double worst_new = figures[worst[kNew]].best_us[kNew];
  std::printf("%-24s %7zu %6d %10.2f %10.2f %7.3f %11.1f %7d %11.1f %7d %7.3f %11.1f %11.1f",
              corpus.name.c_str(), puzzles.size(), corpus.passes, total_us[kOld] / count,
              total_us[kNew] / count, total_us[kOld] / total_us[kNew], worst_old,
              puzzles[worst[kOld]].line, worst_new, puzzles[worst[kNew]].line,
              worst_old / worst_new, total_nodes[kOld] / count, total_nodes[kNew] / count);
  std::printf(" %8.1f %5d %8.3f %7d\n", seconds, over_bound,
              puzzle_bound_ratio(figures[worst_bound]), puzzles[worst_bound].line);
  return over_bound;
}

// Opens `path` for writing into `file`, or leaves `file` null if `path` is empty. Returns false,
// having said why, if the file cannot be opened.
bool open_output(const std::string& path, std::FILE** file) {
  *file = nullptr;
  if (path.empty()) return true;
  *file = std::fopen(path.c_str(), "w");
  if (*file == nullptr) std::fprintf(stderr, "compare_engines: cannot write %s\n", path.c_str());
  return *file != nullptr;
}

// Writes the puzzles over the bound to `over` as corpus lines, each with where it came from.
void write_over_bound(const Corpus& corpus, const std::vector<ListedPuzzle>& puzzles,
                      const std::vector<PuzzleFigures>& figures, std::FILE* over) {
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const PuzzleFigures& puzzle = figures[i];
    if (puzzle_bound_ratio(puzzle) <= 1) continue;
    std::fprintf(over, "%s  %s:%d  old-us=%.1f  new-us=%.1f  bound=%.3f\n",
                 puzzles[i].digits.c_str(), corpus.name.c_str(), puzzles[i].line,
                 puzzle.best_us[kOld], puzzle.best_us[kNew], puzzle_bound_ratio(puzzle));
  }
  std::fflush(over);
}

// Writes each puzzle's corpus, line and best times to `times`, tab-separated, as one block after
// two blank lines: gnuplot reads each block as a data set of its own (index) and skips the blank
// lines before the first.
void write_times(const Corpus& corpus, const std::vector<ListedPuzzle>& puzzles,
                 const std::vector<PuzzleFigures>& figures, std::FILE* times) {
  std::fputs("\n\n", times);
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    std::fprintf(times, "%s\t%d\t%.3f\t%.3f\n", corpus.name.c_str(), puzzles[i].line,
                 figures[i].best_us[kOld], figures[i].best_us[kNew]);
  }
  std::fflush(times);
}

// Runs both engines over `corpus` and prints its line of the table, after the puzzles whose
// answers differed; adds the puzzles over the bound to `over_bound` and writes them to `over`,
// and every puzzle's times to `times`, each unless null. Returns how many answers differed, or
// -1 if the corpus could not be read.
int compare_corpus(const Corpus& corpus, EngineSolve* const engines[kEngineCount],
                   bool list_puzzles, std::FILE* over, std::FILE* times, int* over_bound) {
  std::vector<ListedPuzzle> puzzles;
  std::string error;
  if (!read_puzzle_list(corpus.path, &puzzles, &error) || puzzles.empty()) {
    std::printf("%-24s %s\n", corpus.name.c_str(), error.empty() ? "no puzzles" : error.c_str());
    return -1;
  }
  const Clock::time_point start = Clock::now();
  std::vector<PuzzleFigures> figures;
  const std::vector<bool> differs = time_puzzles(puzzles, corpus.passes, engines, &figures);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  int mismatches = 0;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    if (differs[i] && ++mismatches <= kPrintedMismatches) {
      print_mismatch(corpus, puzzles[i], figures[i]);
    }
  }
  if (list_puzzles) print_puzzle_figures(puzzles, figures);
  *over_bound += print_corpus_row(corpus, puzzles, figures, seconds);
  if (over != nullptr) write_over_bound(corpus, puzzles, figures, over);
  if (times != nullptr) write_times(corpus, puzzles, figures, times);
  if (mismatches > 0) std::printf("%-24s ANSWERS DIFFER on %d puzzles\n", "", mismatches);
  std::fflush(stdout);
  return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, &options)) {
    print_usage();
    return 2;
  }
  EngineSolve* engines[kEngineCount];
  for (int engine = 0; engine < kEngineCount; ++engine) {
    engines[engine] = load_engine(options.engine_paths[engine]);
    if (engines[engine] == nullptr) return 2;
  }
  if (engines[kOld] == engines[kNew]) {
    std::fprintf(stderr, "compare_engines: both names load the same engine\n");
    return 2;
  }
  std::FILE* over = nullptr;
  std::FILE* times = nullptr;
  if (!open_output(options.over_path, &over) || !open_output(options.times_path, &times)) return 2;
  if (over != nullptr) {
    std::fprintf(over, "# Over the bound new <= %g x old + %g us in one run of compare_engines\n",
                 kBoundFactor, kBoundSlackUs);
  }
  if (times != nullptr) std::fputs("# corpus\tline\told us\tnew us\n", times);

  std::printf(
      "Times in microseconds, each puzzle's best of its passes; ratios are old/new, so\n"
      "above 1 means the new engine is faster. Worst: the slowest puzzle and its line.\n"
      "Bound: new <= %g x old + %g us on each puzzle; over: the puzzles past it; to bound:\n"
      "the largest new / (%g x old + %g us) and its line.\n\n",
      kBoundFactor, kBoundSlackUs, kBoundFactor, kBoundSlackUs);
  std::printf("%-24s %7s %6s %10s %10s %7s %11s %7s %11s %7s %7s %11s %11s %8s %5s %8s %7s\n",
              "corpus", "puzzles", "passes", "mean old", "mean new", "ratio", "worst old", "line",
              "worst new", "line", "ratio", "nodes old", "nodes new", "seconds", "over", "to bound",
              "line");
  int differing = 0;
  int unreadable = 0;
  int over_bound = 0;
  for (const Corpus& corpus : options.corpora) {
    const int mismatches =
        compare_corpus(corpus, engines, options.list_puzzles, over, times, &over_bound);
    if (mismatches < 0) {
      ++unreadable;
    } else {
      differing += mismatches;
    }
  }
  std::printf("\n%d puzzles over the bound", over_bound);
  if (over != nullptr) {
    std::fclose(over);
    std::printf(", written to %s", options.over_path.c_str());
  }
  std::printf(".\n");
  if (times != nullptr) std::fclose(times);
  if (differing > 0) {
    std::printf("\nFAILED: the engines gave different answers on %d puzzles.\n", differing);
    return 1;
  }
  if (unreadable > 0) {
    std::printf("\nFAILED: %d corpora could not be read.\n", unreadable);
    return 1;
  }
  std::printf("\nEvery answer identical (solved flag and all 81 digits).\n");
  return 0;
}
