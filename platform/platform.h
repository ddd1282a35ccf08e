// The few services the program takes from its operating system: a puzzle file's bytes, the
// standard error stream the report goes to, a millisecond tick and one key press. Each platform
// implements them in its own file; nothing else in the program is platform code.

#ifndef SUDOKU_PLATFORM_PLATFORM_H_
#define SUDOKU_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>

// Call once at the start of the program, before any other function here.
void start_platform();

constexpr int kInputBlockSize = 4096;

// A file being read, a block of up to kInputBlockSize bytes at a time, exactly as stored: the
// text-mode rules are the puzzle reader's. A small file costs one read.
struct InputFile {
  int descriptor;
  int size;  // number of bytes in `block`
  unsigned char block[kInputBlockSize];
};

// Returns true iff `path` names something that opens for reading and is not a directory; the
// first block is then in `block` (empty at once for an empty file or a failed read).
bool open_input_file(const char* path, InputFile* file);

// Replaces `block` with the next one; `size` is 0 at the end of the file or after a read error,
// and the input is then over.
void read_input_block(InputFile* file);

void close_input_file(InputFile* file);

// Standard error takes the report one section at a time: the append functions gather a section
// in memory, in the form the stream needs, and write_error_section hands it over in one write
// (a section longer than some 16 KB, which only a file name that long can make, goes in several).
// Nothing is written before write_error_section, and nothing is left waiting after it.
//
// Every line feed reaches the stream as CR LF. Where standard error is a file or a pipe, the
// bytes are exactly the ones appended. Where it is a terminal or a console, the program's texts
// are shown converted for it, and each control byte of a file name (0x00 to 0x1F and 0x7F) is
// shown as '?', so that a name cannot drive the terminal.
//
// The whole section is written even if the stream takes it piece by piece or is non-blocking;
// any other failure drops the rest of the section silently: the report is best-effort and never
// changes what the program does.

// Appends the program's own Shift_JIS text (ASCII digits and punctuation included).
void append_error_text(const char* sjis, std::size_t size);
// Appends a file name as the command line gave it.
void append_error_name(const char* name);
void write_error_section();

// Milliseconds elapsed since start_platform, wrapping at 2^32. Only good for measuring elapsed
// time, as the difference of two readings.
std::uint32_t tick_milliseconds();

// Reads one character from standard input and discards it; returns at once at end of input.
void wait_for_key();

#endif  // SUDOKU_PLATFORM_PLATFORM_H_
