/*
 * Turns text files into lists of puzzle strings, with folders taken from macros that the build
 * must define. Plain lists go through read_puzzles, while hunted files have their own loop because
 * their lines also carry comments and answers. A file that can't be opened gives an empty list and
 * no error, so callers must check for that.
 */
#include "tests/corpus.h"

#include <fstream>

namespace {

// The stride counts lines, not puzzles: with stride 3, a short line at index 3 is dropped and
// index 6 comes next. It must not be 0.
std::vector<std::string> read_puzzles(const std::string& path, int stride) {
  std::vector<std::string> puzzles;
  std::ifstream input(path);
  std::string line;
  for (int index = 0; std::getline(input, line); ++index) {
    if (index % stride == 0 && line.size() >= 81) puzzles.push_back(line.substr(0, 81));
  }
  return puzzles;
}

}  // namespace

std::string corpus_folder() { return SUDOKU_PUZZLE_DIR; }

std::vector<std::string> read_corpus(const std::string& file, int stride) {
  return read_puzzles(corpus_folder() + "/" + file, stride);
}

std::string sample_path(const std::string& name) {
  return std::string(SUDOKU_SAMPLE_DIR) + "/" + name + "_sample.txt";
}

std::vector<std::string> read_sample(const std::string& name) {
  return read_puzzles(sample_path(name), 1);
}

std::vector<HuntedPuzzle> read_hunted(const std::string& file) {
  constexpr char kAnswerKey[] = "answer=";
  std::vector<HuntedPuzzle> puzzles;
  std::ifstream input(std::string(SUDOKU_BENCH_DIR) + "/" + file);
  std::string line;
  // Skipped lines are numbered too, so the number matches the line in the file.
  for (int number = 1; std::getline(input, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::string answer;
    const std::string::size_type at = line.find(kAnswerKey);
    if (at != std::string::npos) {
      // sizeof counts the terminating null, hence the - 1: 8 - 1 skips the seven characters of the
      // key.
      const std::string::size_type from = at + sizeof kAnswerKey - 1;
      // If no blank follows, the search gives npos and the length stays huge, so substr runs to
      // the end of the line.
      answer = line.substr(from, line.find_first_of(" \t", from) - from);
    }
    puzzles.push_back({number, line.substr(0, 81), answer});
  }
  return puzzles;
}
