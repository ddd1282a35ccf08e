// The report's texts, stored as the Shift_JIS (code page 932) bytes the program writes. They are
// spelled as escapes so that every compiler reads the same bytes whatever its source and
// execution character sets; the Japanese stands beside each. Each holds at most one conversion.

#ifndef SUDOKU_APP_REPORT_TEXTS_H_
#define SUDOKU_APP_REPORT_TEXTS_H_

// 34 equals signs around each file's block.
constexpr char kFrameLine[] = "==================================\n";

// "対象ファイル: %s\n" (the file as named on the command line)
constexpr char kFileHeading[] = "\x91\xce\x8f\xdb\x83\x74\x83\x40\x83\x43\x83\x8b: %s\n";

// "解 - %f秒:\n" (the solve time in seconds)
constexpr char kSolutionHeading[] = "\x89\xf0 - %f\x95\x62:\n";

// "解は見つかりませんでした\n"
constexpr char kNoSolution[] =
    "\x89\xf0\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5"
    "\x82\xbd\n";

// "%sの読み込みに失敗しました\n" (the file as named on the command line)
constexpr char kLoadFailure[] =
    "%s\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\n";

// "Enterキーを押すと終了します", with no line break: the key press ends the line.
constexpr char kEndPrompt[] =
    "Enter\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7";

#endif  // SUDOKU_APP_REPORT_TEXTS_H_
