# Cross build for Windows with Debian's mingw-w64 toolchains, for the architecture named in
# SUDOKU_MINGW_ARCH (i686 or x86_64) by the toolchain file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SUDOKU_MINGW_ARCH})
set(CMAKE_C_COMPILER ${SUDOKU_MINGW_ARCH}-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER ${SUDOKU_MINGW_ARCH}-w64-mingw32-g++)
set(CMAKE_RC_COMPILER ${SUDOKU_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SUDOKU_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The program's tests run under Wine. Debian's wine64 has no command on the PATH; its loader
# runs the program, in the Wine prefix SUDOKU_WINE_PREFIX (by default one of the build's own),
# made by the tests' setup step. One prefix serves both programs, so two build folders can share
# one. The 32-bit program runs in the same loader's WoW64 mode, which needs Wine's 32-bit DLLs:
# with -DSUDOKU_WINE_I386_DLLS=FOLDER naming them, it gets the same emulator, and without them
# none.
set(SUDOKU_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
  "Wine prefix the tests run the program in; both Windows builds can share one")
if(SUDOKU_MINGW_ARCH STREQUAL "i686")
  set(wine_dlls WINEDLLPATH=${SUDOKU_WINE_I386_DLLS})
endif()
if(EXISTS /usr/lib/wine/wine64 AND
   (SUDOKU_MINGW_ARCH STREQUAL "x86_64" OR IS_DIRECTORY "${SUDOKU_WINE_I386_DLLS}"))
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${SUDOKU_WINE_PREFIX} WINEDEBUG=-all ${wine_dlls} /usr/lib/wine/wine64)
endif()
