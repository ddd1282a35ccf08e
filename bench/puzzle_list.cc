/*
 * Turns a text file into puzzles appended to the caller's list, stopping at the first malformed
 * line; entries appended before it stay there.
 */
#include "bench/puzzle_list.h"

#include <fstream>

namespace {

constexpr std::size_t kPuzzleDigits = 81;

// An empty string counts as blank, as does the lone '\r' that getline leaves from an empty CR LF
// line.
bool is_blank(const std::string& text) {
  return text.find_first_not_of(" \t\r") == std::string::npos;
}

// Returns true iff `text` starts with a puzzle and nothing but whitespace joins it to the rest.
bool read_digits(const std::string& text, std::string* digits) {
  if (text.size() < kPuzzleDigits) return false;
  if (text.size() > kPuzzleDigits) {
    const char next = text[kPuzzleDigits];
    if (next != ' ' && next != '\t' && next != '\r') return false;
  }
  digits->assign(text, 0, kPuzzleDigits);
  for (char& digit : *digits) {
    if (digit == '.') digit = '0';
    if (digit < '0' || digit > '9') return false;
  }
  return true;
}

}  // namespace

bool read_puzzle_list(const std::string& path, std::vector<ListedPuzzle>* puzzles,
                      std::string* error) {
  std::ifstream input(path);
  if (!input) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string text;
  for (int line = 1; std::getline(input, text); ++line) {
    // Only a '#' in the first column marks a comment; after a space it fails read_digits.
    if (is_blank(text) || text[0] == '#') continue;
    ListedPuzzle puzzle;
    puzzle.line = line;
    if (!read_digits(text, &puzzle.digits)) {
      *error = path + ":" + std::to_string(line) + ": not a line of 81 digits";
      return false;
    }
    puzzles->push_back(puzzle);
  }
  return true;
}
