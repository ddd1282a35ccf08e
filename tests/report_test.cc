/*
 * Checks the report's stored texts, its elapsed-time arithmetic, and the exact bytes
 * `report_puzzle_file` writes to standard error. For the last, standard error is redirected to a
 * scratch file, and the solver handed to the report is a wrapper that saves what the file holds
 * before it solves, which shows whether the puzzle came out first. The wrapper finds the file
 * through the global `capture`, which must point to a live redirection by the time the solver
 * runs. Expected reports are built from the same stored texts, still in Shift_JIS, with CRLF line
 * ends.
 */
#include "app/report.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/report_texts.h"
#include "solver/solve.h"

namespace {

// Decodes Shift_JIS (code page 932) to UTF-8; an undecodable text gives "<invalid>".
std::string decode_cp932(const std::string& sjis) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "<no CP932 converter>";
  char output[256];
  char* in = const_cast<char*>(sjis.data());
  size_t in_left = sjis.size();
  char* out = output;
  size_t out_left = sizeof output;
  const size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  // iconv also fails when the output buffer is full, so a text longer than 256 bytes in UTF-8
  // would read as invalid too.
  if (result == static_cast<size_t>(-1) || in_left != 0) return "<invalid>";
  return std::string(output, out - output);
}

TEST(ReportTexts, DecodeToTheJapaneseReport) {
  const struct {
    const char* stored;
    const char* expected;
  } texts[] = {
      {kFrameLine, "==================================\n"},
      {kFileHeading, u8"対象ファイル: %s\n"},
      {kSolutionHeading, u8"解 - %f秒:\n"},
      {kNoSolution, u8"解は見つかりませんでした\n"},
      {kLoadFailure, u8"%sの読み込みに失敗しました\n"},
      {kEndPrompt, u8"Enterキーを押すと終了します"},
  };
  for (const auto& text : texts) EXPECT_EQ(decode_cp932(text.stored), text.expected);
  EXPECT_EQ(std::string(kFrameLine), std::string(34, '=') + "\n");
}

// The unsigned difference is read as signed, which carries it across a wrap: 0x10 - 0xfffffff0 is
// 0x20, or 32 ms. In exchange, a span of 2^31 ms comes out negative, as in the last case.
TEST(ReportTiming, TickDifferenceIsSigned32BitMilliseconds) {
  const struct {
    std::uint32_t start;
    std::uint32_t end;
    const char* printed;
  } cases[] = {
      {1000, 1016, "0.016000"},
      {5, 5, "0.000000"},
      {0, 123456789, "123456.789000"},
      {0xfffffff0u, 0x10u, "0.032000"},  // the tick wrapped between the readings
      {0, 0x7fffffffu, "2147483.647000"},
      {0, 0x80000000u, "-2147483.648000"},
  };
  for (const auto& c : cases) {
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", elapsed_seconds(c.start, c.end));
    EXPECT_STREQ(printed, c.printed) << c.start << " to " << c.end;
  }
}

// Standard error goes to a scratch file for as long as this lives, so a test can read what has
// been written so far.
class CapturedStandardError {
 public:
  CapturedStandardError() {
    char name[] = "/tmp/report_test_stderr_XXXXXX";
    file_ = mkstemp(name);
    // The name goes at once; the open descriptors keep the file itself alive until the destructor
    // lets go of them.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
  }
  ~CapturedStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
  }
  std::string written() const {
    std::string bytes;
    char block[4096];
    ssize_t got;
    // `pread` leaves the file offset alone. Descriptor 2 is a duplicate of `file_` and shares that
    // offset, so a seek and read here could make the report's next write land in the wrong place.
    for (off_t at = 0; (got = pread(file_, block, sizeof block, at)) > 0; at += got) {
      bytes.append(block, got);
    }
    return bytes;
  }

 private:
  int file_ = -1;
  int saved_ = -1;
};

const CapturedStandardError* capture = nullptr;
bool solve_was_called = false;
std::string written_before_solve;

bool record_then_solve(SolverState& state) {
  solve_was_called = true;
  written_before_solve = capture->written();
  return solve(state);
}

std::string with_crlf(const std::string& text) {
  std::string converted;
  for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

// Fills in a single two-character conversion, `%s` or `%f`; without a `%` the replace throws.
// Searching the encoded text works because no second byte of a Shift_JIS character equals `%`.
std::string with_argument(const char* format, const std::string& argument) {
  std::string text = format;
  return text.replace(text.find('%'), 2, argument);
}

// Empty cells print as 0, and a space follows each digit, the ninth included, before the CRLF:
// "530070000" starts "5 3 0 0 7".
std::string rows_of(const std::string& digits) {
  std::string rows;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    rows += digits.substr(i, 1) + (i % 9 == 8 ? " \r\n" : " ");
  }
  return rows;
}

// The solve time is whatever the clock gave; the test sees it as "#".
std::string mask_seconds(std::string report) {
  const std::string before = "\x89\xf0 - ", after = "\x95\x62:";
  const std::size_t start = report.find(before);
  // A report without a solution shows no time and passes through unchanged.
  if (start == std::string::npos) return report;
  const std::size_t end = report.find(after, start);
  return report.replace(start + before.size(), end - start - before.size(), "#");
}

TEST(ReportPuzzleFile, ShowsThePuzzleBeforeTheSolveStarts) {
  const std::string frame = with_crlf(kFrameLine);
  const struct {
    const char* name;
    std::string contents;
    std::string outcome;  // what follows the puzzle section
  } cases[] = {
      {"solvable",
       "530070000600195000098000060800060003400803001700020006060000280000419005000080079",
       with_crlf(with_argument(kSolutionHeading, "#")) +
           rows_of("534678912"
                   "672195348"
                   "198342567"
                   "859761423"
                   "426853791"
                   "713924856"
                   "961537284"
                   "287419635"
                   "345286179") +
           frame},
      {"unsolvable", "11" + std::string(79, '0'), with_crlf(kNoSolution) + frame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char path[] = "/tmp/report_test_puzzle_XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_EQ(write(descriptor, c.contents.data(), c.contents.size()),
              static_cast<ssize_t>(c.contents.size()));
    close(descriptor);
    SolverState state{};
    solve_was_called = false;
    std::string report;
    {
      // The inner scope puts standard error back before the report is checked; the report itself
      // must be read while this object still exists.
      CapturedStandardError captured;
      capture = &captured;
      report_puzzle_file(state, path, record_then_solve);
      report = captured.written();
      capture = nullptr;
    }
    std::remove(path);
    const std::string puzzle =
        frame + with_crlf(with_argument(kFileHeading, path)) + rows_of(c.contents);
    ASSERT_TRUE(solve_was_called);
    // Equality, not a prefix match: nothing beyond the puzzle section may be out when the solve
    // starts.
    EXPECT_EQ(written_before_solve, puzzle);
    EXPECT_EQ(mask_seconds(report), puzzle + c.outcome);
  }
}

// The directory is missing, so opening fails whatever the user's permissions. `capture` is null
// here and `record_then_solve` would dereference it, so the solver must not be reached.
TEST(ReportPuzzleFile, FileThatDoesNotOpenGetsOnlyItsLine) {
  const char* const path = "/nonexistent/puzzle.txt";
  SolverState state{};
  solve_was_called = false;
  std::string report;
  {
    CapturedStandardError captured;
    report_puzzle_file(state, path, record_then_solve);
    report = captured.written();
  }
  EXPECT_FALSE(solve_was_called);
  EXPECT_EQ(report, with_crlf(with_argument(kLoadFailure, path)));
}

}  // namespace
