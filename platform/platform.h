// The few services the program takes from its operating system: a puzzle file's bytes, the
// standard error stream the report goes to, a millisecond tick and one key press. Each platform
// implements them in its own file; nothing else in the program is platform code.

#ifndef SUDOKU_PLATFORM_PLATFORM_H_
#define SUDOKU_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>

// Call once at the start of the program, before any other function here.
void start_platform();

// The program's entry takes its command line in the platform's own form: bytes on POSIX, UTF-16
// on Windows (the program starts at wmain), where only the wide command line holds every name
// whole, whatever the ANSI code page can hold.
#ifdef _WIN32
using ArgumentChar = wchar_t;
#else
using ArgumentChar = char;
#endif

// Returns a command-line argument as the file name that open_input_file and append_error_name
// take. On POSIX that is the argument itself. On Windows it is the argument in UTF-8, where a
// lone surrogate, which a Windows name may hold, keeps its own three bytes, so that the name
// converts back exactly; it stays valid until the next call.
const char* file_name_from_argument(const ArgumentChar* argument);

constexpr int kInputBlockSize = 4096;

// A file being read, a block of up to kInputBlockSize bytes at a time, exactly as stored: the
// text-mode rules are the puzzle reader's. A small file costs one read.
struct InputFile {
  int descriptor;
  int size;  // number of bytes in `block`
  unsigned char block[kInputBlockSize];
};

// Returns true iff `path` names something that opens for reading and is not a directory; the
// first block is then in `block` (empty at once for an empty file or a failed read). On Windows
// a path too long for the plain call opens as an absolute path in the \\?\ form.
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
// bytes are exactly the ones appended, a file name on Windows in the ANSI code page, with that
// page's replacement for each character it cannot hold (the bytes the narrow command line has
// always given). Where it is a terminal or a console, the program's texts are shown converted
// for it, a file name on a Windows console exactly as named, and each control character of a
// file name (0x00 to 0x1F and 0x7F) is shown as '?', so that a name cannot drive the terminal.
//
// The whole section is written even if the stream takes it piece by piece or is non-blocking;
// any other failure drops the rest of the section silently: the report is best-effort and never
// changes what the program does.

// Appends the program's own Shift_JIS text (ASCII digits and punctuation included).
void append_error_text(const char* sjis, std::size_t size);
// Appends a file name as file_name_from_argument gives it.
void append_error_name(const char* name);
void write_error_section();

// Milliseconds elapsed since start_platform, wrapping at 2^32. Only good for measuring elapsed
// time, as the difference of two readings.
std::uint32_t tick_milliseconds();

// Reads one character from standard input and discards it; returns at once at end of input.
void wait_for_key();

#endif  // SUDOKU_PLATFORM_PLATFORM_H_
