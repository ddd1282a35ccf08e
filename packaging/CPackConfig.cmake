# Packages: a Debian package natively (cpack -G DEB), a zip per architecture from the Windows
# builds (cpack -G ZIP); each with a SHA-256 checksum file beside it.
set(CPACK_PACKAGE_NAME sudoku-solver)
set(CPACK_PACKAGE_VENDOR "sudoku-solver developers")
set(CPACK_PACKAGE_CONTACT "sudoku-solver developers <sudoku-solver@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console Sudoku solver with a Japanese report")
# Debian shows the description as written, so its lines are wrapped here.
set(CPACK_PACKAGE_DESCRIPTION
    "Solves each 9x9 Sudoku puzzle file named on the command line, exactly and
deterministically, and reports the puzzle, the solution and the solve time
in Japanese (Shift_JIS) on standard error.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
