// The platform services on Windows, the program's home platform, where the tick is the
// system's. Puzzle files are read in binary mode: the puzzle reader applies the C runtime's
// text-mode rules itself, as it does on POSIX.
//
// File names come from the wide command line and are carried in UTF-8 between the program's
// parts; each one is opened by its UTF-16 name, so that any name opens, whatever the ANSI code
// page can hold.
//
// Standard error is written through its handle, not the C runtime's text stream: the section
// gets its CR LF here, as on POSIX, so the stream must not add a second CR. On a console the
// section is gathered as UTF-16 and written with WriteConsoleW, so the Japanese and every file
// name show whatever the console's code page; files and pipes get the Shift_JIS bytes as they
// are, and each file name in the ANSI code page, the bytes the narrow command line gave it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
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

// A command line, and so any file name on it, holds at most 32767 UTF-16 units; so does a path
// in the \\?\ form. A unit takes at most three bytes in UTF-8 (a surrogate pair four for its
// two) and in any ANSI code page.
constexpr int kMaxNameUnits = 32767;
constexpr int kMaxNameBytes = 3 * kMaxNameUnits;

// The name file_name_from_argument returned last, in UTF-8.
char argument_name[kMaxNameBytes + 1];
// A file name back in UTF-16, as opened or as shown on a console.
wchar_t wide_name[kMaxNameUnits + 1];
// The absolute form of a path too long for the plain open, behind its \\?\UNC\ prefix.
constexpr int kLongPrefixUnits = 8;
wchar_t long_path[kLongPrefixUnits + kMaxNameUnits + 1];
// A file name in the ANSI code page, for a file or a pipe.
char ansi_name[kMaxNameBytes];

// The section for a file or a pipe, in bytes; for a console, in UTF-16. A report section is a
// few hundred characters, and a file name at most kMaxNameUnits: with the section written out
// first, any name fits the UTF-16 room; the byte section takes a long name in several writes.
constexpr std::size_t kSectionCapacity = 16384;
char section[kSectionCapacity];
std::size_t section_size = 0;
constexpr int kWideSectionCapacity = 65536;
wchar_t wide_section[kWideSectionCapacity];
int wide_section_size = 0;

// UTF-16 to UTF-8, a surrogate pair as its code point; a lone surrogate, which a Windows name
// may hold and no Unicode conversion keeps, is encoded as if it were a code point of its own.
// REQUIRES: `bytes` has room for 3 bytes per unit of `units`, and one for the closing zero.
void encode_name(const wchar_t* units, char* bytes) {
  for (; *units != L'\0'; ++units) {
    std::uint32_t code = static_cast<std::uint16_t>(*units);
    const std::uint32_t next = static_cast<std::uint16_t>(units[1]);
    if (code >= 0xd800 && code < 0xdc00 && next >= 0xdc00 && next < 0xe000) {
      code = 0x10000 + ((code - 0xd800) << 10) + (next - 0xdc00);
      ++units;
    }
    if (code < 0x80) {
      *bytes++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *bytes++ = static_cast<char>(0xc0 | code >> 6);
      *bytes++ = static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      *bytes++ = static_cast<char>(0xe0 | code >> 12);
      *bytes++ = static_cast<char>(0x80 | (code >> 6 & 0x3f));
      *bytes++ = static_cast<char>(0x80 | (code & 0x3f));
    } else {
      *bytes++ = static_cast<char>(0xf0 | code >> 18);
      *bytes++ = static_cast<char>(0x80 | (code >> 12 & 0x3f));
      *bytes++ = static_cast<char>(0x80 | (code >> 6 & 0x3f));
      *bytes++ = static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  *bytes = '\0';
}

// The inverse of encode_name, into wide_name with a closing zero; returns the number of units.
// A byte that starts no sequence, or a sequence cut short, becomes U+FFFD: only the program's
// own tests could hand such a name in.
int decode_name(const char* name) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  int size = 0;
  while (*bytes != 0 && size < kMaxNameUnits - 1) {
    const unsigned lead = *bytes++;
    int follow = 0;
    std::uint32_t code = 0xfffd;
    if (lead < 0x80) {
      code = lead;
    } else if (lead >= 0xc0 && lead < 0xf8) {
      follow = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
      code = lead & (0x3f >> follow);
    }
    for (; follow > 0; --follow) {
      if ((*bytes & 0xc0) != 0x80) {
        code = 0xfffd;
        break;
      }
      code = code << 6 | (*bytes++ & 0x3f);
    }
    if (code >= 0x10000) {
      wide_name[size++] = static_cast<wchar_t>(0xd800 + ((code - 0x10000) >> 10));
      wide_name[size++] = static_cast<wchar_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
    } else {
      wide_name[size++] = static_cast<wchar_t>(code);
    }
  }
  wide_name[size] = L'\0';
  return size;
}

// Opens wide_name for reading, in binary mode. A path whose absolute form is MAX_PATH units or
// longer fails to open as it is on Windows (without the system's long-path opt-in) and is
// opened through the \\?\ form of that absolute path, which the system takes as it stands: it
// is made by GetFullPathNameW, which settles '/', '.' and '..' as the plain open would have.
int open_wide_name() {
  const int descriptor = _wopen(wide_name, _O_RDONLY | _O_BINARY);
  if (descriptor >= 0) return descriptor;
  wchar_t* const full = long_path + kLongPrefixUnits;
  const DWORD size = GetFullPathNameW(wide_name, kMaxNameUnits + 1, full, nullptr);
  if (size < MAX_PATH || size > kMaxNameUnits) return descriptor;
  const wchar_t* path = nullptr;
  if (full[0] == L'\\' && full[1] == L'\\') {
    // Already \\?\ or \\.\, or a share, \\server\share, which becomes \\?\UNC\server\share.
    if (full[2] == L'?' || full[2] == L'.') return descriptor;
    std::memcpy(full - 6, L"\\\\?\\UNC", 7 * sizeof(wchar_t));
    path = full - 6;
  } else {
    std::memcpy(full - 4, L"\\\\?\\", 4 * sizeof(wchar_t));
    path = full - 4;
  }
  return _wopen(path, _O_RDONLY | _O_BINARY);
}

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

// Returns true iff `size` more units fit the UTF-16 section, once written out if need be.
bool make_wide_room(int size) {
  if (wide_section_size + size > kWideSectionCapacity) write_section_wide();
  return size <= kWideSectionCapacity;
}

// Converts the Shift_JIS text onto the end of the UTF-16 section, line feeds as CR LF.
void put_wide_text(const char* sjis, int size) {
  if (size == 0) return;
  int needed = MultiByteToWideChar(kShiftJisCodePage, 0, sjis, size, nullptr, 0);
  // The text is converted into the far end of the room and moved down from there. Each line
  // feed may take one more unit for its CR.
  if (!make_wide_room(2 * needed)) return;
  wchar_t* converted = wide_section + kWideSectionCapacity - needed;
  needed = MultiByteToWideChar(kShiftJisCodePage, 0, sjis, size, converted, needed);
  for (int i = 0; i < needed; ++i) {
    if (converted[i] == L'\n') wide_section[wide_section_size++] = L'\r';
    wide_section[wide_section_size++] = converted[i];
  }
}

// Appends wide_name to the UTF-16 section, each control character as '?'.
void put_wide_name(int size) {
  if (!make_wide_room(size)) return;
  for (int i = 0; i < size; ++i) {
    const wchar_t character = wide_name[i];
    wide_section[wide_section_size++] = character < 0x20 || character == 0x7f ? L'?' : character;
  }
}

}  // namespace

void start_platform() {
  start_tick = GetTickCount();
  error_handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  error_is_console = GetConsoleMode(error_handle, &mode) != 0;
}

const char* file_name_from_argument(const wchar_t* argument) {
  encode_name(argument, argument_name);
  return argument_name;
}

// Opened in binary mode: the puzzle reader applies the text-mode rules itself, the same way on
// every platform.
bool open_input_file(const char* path, InputFile* file) {
  decode_name(path);
  const int descriptor = open_wide_name();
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
    put_wide_text(sjis, static_cast<int>(size));
  } else {
    put_bytes_with_crlf(sjis, size);
  }
}

void append_error_name(const char* name) {
  const int size = decode_name(name);
  if (error_is_console) {
    put_wide_name(size);
    return;
  }
  // No flags and no default character of our own: the conversion the system's narrow command
  // line makes, best fit and the page's own replacement included.
  const int ansi_size =
      WideCharToMultiByte(CP_ACP, 0, wide_name, size, ansi_name, sizeof ansi_name, nullptr, nullptr);
  put_bytes_with_crlf(ansi_name, ansi_size > 0 ? ansi_size : 0);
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
