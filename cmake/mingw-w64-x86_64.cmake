# Cross-building the Windows console program with mingw-w64 on Debian. The
# posix thread model is the one whose C++ library has std::mutex, which
# GoogleTest needs. Everything links statically, so tamrik.exe imports only
# system DLLs. Test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The test programs run under wine; wine's own diagnostics (no display, no
# sound) would bury their output. A build without the tests needs no wine.
find_program(TAMRIK_WINE NAMES wine)
if(TAMRIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${TAMRIK_WINE})
endif()
