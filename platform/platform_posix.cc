// POSIX stand-ins for the services the program was written against: the text-mode file reading,
// CR LF line ends and Shift_JIS console of its home platform, and a tick counted from start-up.

#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kEndOfFileMark = 0x1A;

std::uint64_t monotonic_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

std::uint64_t start_milliseconds = 0;

// Where standard error is a terminal, the program's Shift_JIS texts are converted to UTF-8 for
// it; (iconv_t)-1 means no conversion, for a file, a pipe, or a C library without CP932.
iconv_t terminal_converter = reinterpret_cast<iconv_t>(-1);

void write_raw(const char* bytes, std::size_t size) {
  if (size > 0) std::fwrite(bytes, 1, size, stderr);
}

// The home platform's text stream turns each line feed into CR LF; do the same, so the report's
// bytes do not depend on the platform it was built for.
void write_with_crlf(const char* bytes, std::size_t size) {
  const char* const end = bytes + size;
  while (bytes < end) {
    const char* line_feed = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
    if (line_feed == nullptr) {
      write_raw(bytes, end - bytes);
      return;
    }
    write_raw(bytes, line_feed - bytes);
    write_raw("\r\n", 2);
    bytes = line_feed + 1;
  }
}

}  // namespace

void start_platform() {
  // A reader that goes away must not end the run: writes then simply fail.
  signal(SIGPIPE, SIG_IGN);
  start_milliseconds = monotonic_milliseconds();
  if (isatty(STDERR_FILENO)) terminal_converter = iconv_open("UTF-8", "CP932");
}

bool open_text_file(const char* path, TextFile* file) {
  std::FILE* stream = std::fopen(path, "r");
  if (stream == nullptr) return false;
  struct stat info {};
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return false;
  }
  file->stream = stream;
  file->ended = false;
  return true;
}

int read_text_byte(TextFile* file) {
  while (!file->ended) {
    const int byte = std::getc(file->stream);
    if (byte == EOF || byte == kEndOfFileMark) {
      file->ended = true;
    } else if (byte != '\r') {
      return byte;
    }
  }
  return -1;
}

void close_text_file(TextFile* file) {
  std::fclose(file->stream);
  file->stream = nullptr;
}

void write_error_text(const char* sjis, std::size_t size) {
  if (terminal_converter == reinterpret_cast<iconv_t>(-1)) {
    write_with_crlf(sjis, size);
    return;
  }
  // The texts are a few dozen bytes; each Shift_JIS character becomes at most three UTF-8 bytes.
  char converted[512];
  char* in = const_cast<char*>(sjis);
  std::size_t in_left = size;
  while (in_left > 0) {
    char* out = converted;
    std::size_t out_left = sizeof converted;
    const std::size_t result = iconv(terminal_converter, &in, &in_left, &out, &out_left);
    write_with_crlf(converted, out - converted);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Not valid Shift_JIS: show the rest as it is rather than lose it.
      write_with_crlf(in, in_left);
      break;
    }
  }
  iconv(terminal_converter, nullptr, nullptr, nullptr, nullptr);
}

void write_error_bytes(const char* bytes, std::size_t size) { write_with_crlf(bytes, size); }

std::uint32_t tick_milliseconds() {
  return static_cast<std::uint32_t>(monotonic_milliseconds() - start_milliseconds);
}

void wait_for_key() { std::getchar(); }
