// The platform services on Windows, where the program's own platform provides them all: the C
// runtime's text mode drops carriage returns before line feeds and ends input at a 0x1A byte,
// standard error is an unbuffered text stream that writes each line feed as CR LF, and the
// console shows the Shift_JIS texts under code page 932.

#include <windows.h>

#include "platform/platform.h"

// Arguments are taken as given: the runtime's start-up code must not expand wildcards.
int _dowildcard = 0;

namespace {

DWORD start_tick = 0;

}  // namespace

void start_platform() { start_tick = GetTickCount(); }

bool open_text_file(const char* path, TextFile* file) {
  std::FILE* stream = std::fopen(path, "r");
  if (stream == nullptr) return false;
  file->stream = stream;
  file->ended = false;
  return true;
}

int read_text_byte(TextFile* file) {
  if (file->ended) return -1;
  const int byte = std::getc(file->stream);
  if (byte != EOF) return byte;
  file->ended = true;
  return -1;
}

void close_text_file(TextFile* file) {
  std::fclose(file->stream);
  file->stream = nullptr;
}

void write_error_text(const char* sjis, std::size_t size) {
  if (size > 0) std::fwrite(sjis, 1, size, stderr);
}

void write_error_bytes(const char* bytes, std::size_t size) {
  if (size > 0) std::fwrite(bytes, 1, size, stderr);
}

std::uint32_t tick_milliseconds() { return GetTickCount() - start_tick; }

void wait_for_key() { std::getchar(); }
