#include "tests/corpus.h"

#include <fstream>

std::string corpus_folder() { return SUDOKU_PUZZLE_DIR; }

std::vector<std::string> read_corpus(const std::string& file, int stride) {
  std::vector<std::string> puzzles;
  std::ifstream input(corpus_folder() + "/" + file);
  std::string line;
  for (int index = 0; std::getline(input, line); ++index) {
    if (index % stride == 0 && line.size() >= 81) puzzles.push_back(line.substr(0, 81));
  }
  return puzzles;
}
