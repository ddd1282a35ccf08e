/*
 * Checks how bytes become a grid, through two entries: load_puzzle_bytes on memory and load_puzzle
 * on a path. Every case starts from a grid already holding digits, so a cell the loader should
 * have cleared, or a grid it should have left alone, shows in the comparison. Grids are compared
 * as strings of 81 digits, where 0 is a blank and counts as a digit read. The block-boundary cases
 * send the same bytes through both entries, which must agree.
 */
#include "solver/puzzle_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "tests/test_grids.h"

namespace {

const std::string kDigits81 =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

// A file in the test's own scratch folder, removed when the test ends.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& contents) {
    char name[] = "/tmp/puzzle_reader_test_XXXXXX";
    // mkstemp replaces the X's in the array itself, so the path is copied only after this call.
    const int descriptor = mkstemp(name);
    path_ = name;
    // A short write fails the test too. EXPECT is used because ASSERT returns from the function,
    // which a constructor does not allow.
    EXPECT_EQ(write(descriptor, contents.data(), contents.size()),
              static_cast<ssize_t>(contents.size()));
    close(descriptor);
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

std::string utf16le_with_bom(const std::string& ascii) {
  std::string bytes = "\xff\xfe";
  for (char c : ascii) {
    bytes += c;
    // Appended as a char: the literal "\0" would count as an empty string and add nothing.
    bytes += '\0';
  }
  return bytes;
}

SolverState loaded_from_bytes(const std::string& bytes, const char* start_digits) {
  SolverState state = state_from_digits(start_digits);
  load_puzzle_bytes(state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return state;
}

struct ReadCase {
  const char* name;
  std::string contents;
  std::string expected;
};

TEST(PuzzleReader, LoadsFirst81DigitsAndSkipsEverythingElse) {
  const std::string nine_lines = [] {
    std::string text;
    for (int row = 0; row < 9; ++row) text += kDigits81.substr(row * 9, 9) + "\n";
    return text;
  }();
  std::string dotted = kDigits81;
  // The character replaced is a 0, so 80 digits remain: the third cell gets the 7 that followed
  // it, and the last cell stays 0.
  dotted[2] = '.';  // a full stop is skipped, so every later digit moves up one cell
  const ReadCase cases[] = {
      {"one line", kDigits81, kDigits81},
      {"nine lines", nine_lines, kDigits81},
      {"digits among junk",
       "Puzzle A:\t" + kDigits81.substr(0, 40) + " \xff\x80 -- " + kDigits81.substr(40) + "\nend",
       kDigits81},
      {"CR LF line ends", "53007\r\n" + kDigits81.substr(5), kDigits81},
      {"empty file", "", std::string(81, '0')},
      {"80 digits", kDigits81.substr(0, 80), kDigits81.substr(0, 80) + "0"},
      {"90 digits", kDigits81 + "123456789", kDigits81},
      {"dots do not mark blanks", dotted, kDigits81.substr(0, 2) + kDigits81.substr(3) + "0"},
      {"Ctrl-Z ends the input", kDigits81.substr(0, 30) + "\x1a" + kDigits81.substr(30),
       kDigits81.substr(0, 30) + std::string(51, '0')},
      {"UTF-16 with a byte-order mark", utf16le_with_bom(kDigits81), kDigits81},
      {"full-width digits are skipped", "\x82\x54\x82\x52 \xef\xbc\x95\xef\xbc\x93 " + kDigits81,
       kDigits81},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid_digits(loaded_from_bytes(c.contents, kValidSolution).grid), c.expected);
  }
}

TEST(PuzzleReader, LeavesGridAndSpareFieldsAloneWhenNothingOpens) {
  // A directory can be opened for reading on POSIX but not read as a file, so /tmp fails at a
  // different step from a missing path.
  const char* const unopenable[] = {"/nonexistent/puzzle.txt", "/tmp", ""};
  for (const char* path : unopenable) {
    SCOPED_TRACE(path);
    SolverState state = state_from_digits(kDigits81);
    state.best_count = 7;
    EXPECT_FALSE(load_puzzle(state, path));
    EXPECT_EQ(grid_digits(state.grid), kDigits81);
    EXPECT_EQ(state.best_count, 7);
  }
}

TEST(PuzzleReader, ClearsOnlyTheGrid) {
  SolverState state = state_from_digits(kValidSolution);
  state.grid[0][0] = 0;
  state.candidates[1][1][0] = 4;
  state.best_count = 3;
  state.best_row = 5;
  state.best_column = 6;
  // The length 2 leaves out the literal's closing zero byte. Input this short must still clear the
  // other 79 cells.
  load_puzzle_bytes(state, reinterpret_cast<const unsigned char*>("12"), 2);
  EXPECT_EQ(grid_digits(state.grid), "12" + std::string(79, '0'));
  EXPECT_EQ(state.candidates[1][1][0], 4);
  EXPECT_EQ(state.best_count, 3);
  EXPECT_EQ(state.best_row, 5);
  EXPECT_EQ(state.best_column, 6);
}

// The path entry reads a file in blocks of kInputBlockSize bytes: digits and the end mark must
// count the same wherever a block boundary falls.
TEST(PuzzleReader, FileReadsLikeItsBytesAcrossBlocks) {
  // Forty bytes short of a block, so digits 1 to 40 end the first block and digit 41 opens the
  // second. In the end mark case, 20 more digits precede the mark there.
  const std::string junk_to_boundary(kInputBlockSize - 40, 'x');
  const std::string whole_block_of_junk(kInputBlockSize, '\r');
  // An end mark must also stop the blocks after it, and a full grid must ignore digits from a
  // later block.
  const ReadCase cases[] = {
      {"digits across the first boundary", junk_to_boundary + kDigits81, kDigits81},
      {"digits in the third block", whole_block_of_junk + whole_block_of_junk + kDigits81,
       kDigits81},
      {"end mark in the second block",
       junk_to_boundary + kDigits81.substr(0, 60) + "\x1a" + kDigits81.substr(60),
       kDigits81.substr(0, 60) + std::string(21, '0')},
      {"end mark in the first block, digits after it", "12\x1a" + whole_block_of_junk + kDigits81,
       "12" + std::string(79, '0')},
      {"81st digit the last byte of a block, more digits in the next",
       std::string(kInputBlockSize - 81, 'x') + kDigits81 + "999", kDigits81},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFile file(c.contents);
    SolverState state = state_from_digits(kValidSolution);
    ASSERT_TRUE(load_puzzle(state, file.path()));
    EXPECT_EQ(grid_digits(state.grid), c.expected);
    EXPECT_EQ(grid_digits(loaded_from_bytes(c.contents, kValidSolution).grid), c.expected);
  }
}

TEST(PuzzleReader, ReadsDevicesLikeFiles) {
  SolverState state = state_from_digits(kDigits81);
  // Opens but yields no bytes, so the load succeeds and empties the grid, unlike a path that fails
  // to open.
  ASSERT_TRUE(load_puzzle(state, "/dev/null"));
  EXPECT_EQ(grid_digits(state.grid), std::string(81, '0'));
}

}  // namespace
