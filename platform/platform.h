// The few services the program takes from its operating system: a puzzle file read in text
// mode, the standard error stream the report goes to, a millisecond tick and one key press.
// Each platform implements them in its own file; nothing else in the program is platform code.

#ifndef SUDOKU_PLATFORM_PLATFORM_H_
#define SUDOKU_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Call once at the start of the program, before any other function here.
void start_platform();

// A file opened for reading in text mode: carriage returns never reach the reader, and a 0x1A
// byte ends the input for good.
struct TextFile {
  std::FILE* stream;
  bool ended;
};

// Returns true iff `path` names something that opens for reading and is not a directory.
bool open_text_file(const char* path, TextFile* file);

// Returns the next byte (0 to 255), or -1 at the end of the input or after a read error; once it
// has returned -1 it keeps doing so.
int read_text_byte(TextFile* file);

void close_text_file(TextFile* file);

// Writes to standard error, unbuffered. Every line feed reaches the stream as CR LF.
// write_error_text is for the program's own texts, which are Shift_JIS; where standard error is
// a terminal that cannot show Shift_JIS, they are shown converted. write_error_bytes writes
// other bytes (file names, numbers) exactly as given. Failures are ignored: the report is
// best-effort and never changes what the program does.
void write_error_text(const char* sjis, std::size_t size);
void write_error_bytes(const char* bytes, std::size_t size);

// Milliseconds elapsed since start_platform, wrapping at 2^32. Only good for measuring elapsed
// time, as the difference of two readings.
std::uint32_t tick_milliseconds();

// Reads one character from standard input and discards it; returns at once at end of input.
void wait_for_key();

#endif  // SUDOKU_PLATFORM_PLATFORM_H_
