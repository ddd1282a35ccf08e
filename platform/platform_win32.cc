// The platform services on Windows, the program's home platform, where the tick is the
// system's. Puzzle files are read in binary mode: the puzzle reader applies the C runtime's
// text-mode rules itself, as it does on POSIX.
//
// Standard error is written through its handle, not the C runtime's text stream: the section
// gets its CR LF here, as on POSIX, so the stream must not add a second CR. On a console the
// section is gathered as UTF-16 and written with WriteConsoleW, so the Japanese shows whatever
// the console's code page; files and pipes get the Shift_JIS bytes as they are.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

// Arguments are taken as given: the runtime's start-up code must not expand wildcards.
int _dowildcard = 0;

namespace {

constexpr UINT kShiftJisCodePage = 932;

DWORD start_tick = 0;
HANDLE error_handle = INVALID_HANDLE_VALUE;
bool error_is_console = false;

// The section for a file or a pipe, in bytes; for a console, in UTF-16. A report section is a
// few hundred characters. A command line holds at most 32767 UTF-16 units, so a file name from
// it is at most 65534 bytes in the ANSI code page and never more characters than bytes: with
// the section written out first, any name fits the UTF-16 room.
constexpr std::size_t kSectionCapacity = 16384;
char section[kSectionCapacity];
std::size_t section_size = 0;
constexpr int kWideSectionCapacity = 65536;
wchar_t wide_section[kWideSectionCapacity];
int wide_section_size = 0;

// Writes all of the section to standard error; a failed write gives up on the rest.
void write_section_bytes() {
  const char* bytes = section;
  std::size_t left = section_size;
  section_size = 0;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(error_handle, bytes, static_cast<DWORD>(left), &written, nullptr) ||
        written == 0) {
      return;
    }
    bytes += written;
    left -= written;
  }
}

void write_section_wide() {
  // Some consoles refuse one very long write; a report section is far below this.
  constexpr int kConsoleWriteLimit = 8192;
  const wchar_t* characters = wide_section;
  int left = wide_section_size;
  wide_section_size = 0;
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(left < kConsoleWriteLimit ? left : kConsoleWriteLimit);
    if (!WriteConsoleW(error_handle, characters, chunk, &written, nullptr) || written == 0) {
      return;
    }
    characters += written;
    left -= static_cast<int>(written);
  }
}

void put_byte(char byte) {
  if (section_size == kSectionCapacity) write_section_bytes();
  section[section_size++] = byte;
}

void put_bytes_with_crlf(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') put_byte('\r');
    put_byte(bytes[i]);
  }
}

// Converts `bytes` from `code_page` onto the end of the UTF-16 section, line feeds as CR LF,
// and with `escape_controls` each control character as '?'.
void put_wide(UINT code_page, const char* bytes, int size, bool escape_controls) {
  if (size == 0) return;
  int needed = MultiByteToWideChar(code_page, 0, bytes, size, nullptr, 0);
  // The text is converted into the far end of the room and moved down from there. Each line
  // feed may take one more unit for its CR, except in a name, where it shows as '?'.
  const int room = escape_controls ? needed : 2 * needed;
  if (wide_section_size + room > kWideSectionCapacity) write_section_wide();
  if (room > kWideSectionCapacity) return;
  wchar_t* converted = wide_section + kWideSectionCapacity - needed;
  needed = MultiByteToWideChar(code_page, 0, bytes, size, converted, needed);
  for (int i = 0; i < needed; ++i) {
    wchar_t character = converted[i];
    if (escape_controls && (character < 0x20 || character == 0x7f)) {
      character = L'?';
    } else if (character == L'\n') {
      wide_section[wide_section_size++] = L'\r';
    }
    wide_section[wide_section_size++] = character;
  }
}

}  // namespace

void start_platform() {
  start_tick = GetTickCount();
  error_handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  error_is_console = GetConsoleMode(error_handle, &mode) != 0;
}

// Opened in binary mode: the puzzle reader applies the text-mode rules itself, the same way on
// every platform.
bool open_input_file(const char* path, InputFile* file) {
  const int descriptor = _open(path, _O_RDONLY | _O_BINARY);
  if (descriptor < 0) return false;
  file->descriptor = descriptor;
  read_input_block(file);
  return true;
}

void read_input_block(InputFile* file) {
  const int got = _read(file->descriptor, file->block, sizeof file->block);
  file->size = got > 0 ? got : 0;
}

void close_input_file(InputFile* file) {
  _close(file->descriptor);
  file->descriptor = -1;
}

void append_error_text(const char* sjis, std::size_t size) {
  if (error_is_console) {
    put_wide(kShiftJisCodePage, sjis, static_cast<int>(size), false);
  } else {
    put_bytes_with_crlf(sjis, size);
  }
}

void append_error_name(const char* name) {
  if (error_is_console) {
    put_wide(CP_ACP, name, static_cast<int>(std::strlen(name)), true);
  } else {
    put_bytes_with_crlf(name, std::strlen(name));
  }
}

void write_error_section() {
  if (error_is_console) {
    write_section_wide();
  } else {
    write_section_bytes();
  }
}

std::uint32_t tick_milliseconds() { return GetTickCount() - start_tick; }

void wait_for_key() { std::getchar(); }
