# Cross-building for 64-bit Windows with Debian's mingw-w64 (GCC of the posix thread model, so that
# std::thread and std::mutex work). PB_WIN_DEPS names the folder the Windows libraries were installed
# into (tools/windows/deps.sh prints it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PB_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PB_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${PB_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PB_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to the try-compiles that CMake runs while configuring.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PB_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${PB_MINGW_TRIPLE})
if(PB_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PB_WIN_DEPS})
  list(APPEND CMAKE_PREFIX_PATH ${PB_WIN_DEPS})
  # pkg-config reads only the Windows libraries' descriptions, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${PB_WIN_DEPS}/lib/pkgconfig:${PB_WIN_DEPS}/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs what the build makes for Windows: tests through ctest, and the helpers a build step runs.
find_program(PB_WINE wine)
if(PB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PB_WINE})
endif()
