// POSIX stand-ins for the services the program was written against: the CR LF line ends and
// Shift_JIS console of its home platform, and a tick counted from start-up. Files are read as
// they are stored; the puzzle reader applies the home platform's text-mode rules itself.

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

std::uint64_t monotonic_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

std::uint64_t start_milliseconds = 0;

bool error_is_terminal = false;
// Where standard error is a terminal, the program's Shift_JIS texts are converted to UTF-8 for
// it; (iconv_t)-1 means no conversion, for a file, a pipe, or a C library without CP932.
iconv_t terminal_converter = reinterpret_cast<iconv_t>(-1);

// The section being gathered, already in the bytes standard error gets. A report section is a
// few hundred bytes; the room is for long file names.
constexpr std::size_t kSectionCapacity = 16384;
char section[kSectionCapacity];
std::size_t section_size = 0;

// Writes all of `bytes` to standard error. A short count, an interrupted call and a full
// non-blocking pipe (waited on with poll) all go on where they stopped; any other error (the
// reader gone, the file-size limit, a full disk) gives up on the rest.
void write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{STDERR_FILENO, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void put_byte(char byte) {
  if (section_size == kSectionCapacity) write_error_section();
  section[section_size++] = byte;
}

// The home platform's text stream turns each line feed into CR LF; do the same, so the report's
// bytes do not depend on the platform it was built for.
void put_with_crlf(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') put_byte('\r');
    put_byte(bytes[i]);
  }
}

void put_converted(const char* sjis, std::size_t size) {
  // Each Shift_JIS character becomes at most three UTF-8 bytes; longer texts go in rounds.
  char converted[512];
  char* in = const_cast<char*>(sjis);
  std::size_t in_left = size;
  while (in_left > 0) {
    char* out = converted;
    std::size_t out_left = sizeof converted;
    const std::size_t result = iconv(terminal_converter, &in, &in_left, &out, &out_left);
    put_with_crlf(converted, out - converted);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Not valid Shift_JIS: show the rest as it is rather than lose it.
      put_with_crlf(in, in_left);
      break;
    }
  }
  iconv(terminal_converter, nullptr, nullptr, nullptr, nullptr);
}

// Reads the next block of the file into `block`, and returns what read returned.
ssize_t read_block(InputFile* file) {
  ssize_t got;
  do {
    got = read(file->descriptor, file->block, sizeof file->block);
  } while (got < 0 && errno == EINTR);
  file->size = got > 0 ? static_cast<int>(got) : 0;
  return got;
}

}  // namespace

void start_platform() {
  // A reader that goes away, or a file that reaches the size limit, must not end the run:
  // writes then simply fail.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  start_milliseconds = monotonic_milliseconds();
  error_is_terminal = isatty(STDERR_FILENO);
  if (error_is_terminal) terminal_converter = iconv_open("UTF-8", "CP932");
}

const char* file_name_from_argument(const char* argument) { return argument; }

// The first block is read here, not on the first read_input_block: a directory opens, and only
// its first read tells it apart (EISDIR), which saves a stat on every file.
bool open_input_file(const char* path, InputFile* file) {
  const int descriptor = open(path, O_RDONLY);
  if (descriptor < 0) return false;
  file->descriptor = descriptor;
  if (read_block(file) < 0 && errno == EISDIR) {
    close(descriptor);
    return false;
  }
  return true;
}

void read_input_block(InputFile* file) { read_block(file); }

void close_input_file(InputFile* file) {
  close(file->descriptor);
  file->descriptor = -1;
}

void append_error_text(const char* sjis, std::size_t size) {
  if (terminal_converter == reinterpret_cast<iconv_t>(-1)) {
    put_with_crlf(sjis, size);
  } else {
    put_converted(sjis, size);
  }
}

void append_error_name(const char* name) {
  if (!error_is_terminal) {
    put_with_crlf(name, std::strlen(name));
    return;
  }
  for (; *name != '\0'; ++name) {
    const auto byte = static_cast<unsigned char>(*name);
    put_byte(byte < 0x20 || byte == 0x7f ? '?' : *name);
  }
}

void write_error_section() {
  write_all(section, section_size);
  section_size = 0;
}

std::uint32_t tick_milliseconds() {
  return static_cast<std::uint32_t>(monotonic_milliseconds() - start_milliseconds);
}

void wait_for_key() { std::getchar(); }
