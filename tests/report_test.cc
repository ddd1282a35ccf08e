#include "app/report.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>

#include "app/report_texts.h"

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

}  // namespace
