# Shared by the two Windows toolchain files, which set `triple` first. The -posix compilers give
# std::thread and std::mutex; -static keeps the programs free of MinGW's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")
set(ZENTREL_DLLTOOL ${triple}-dlltool)
set(CMAKE_OBJDUMP ${triple}-objdump CACHE FILEPATH "")

# Libraries come from mingw-w64's own tree and from the prefix that scripts/setup cross-builds.
if(DEFINED ENV{ZENTREL_DEPS})
  set(deps_root $ENV{ZENTREL_DEPS})
else()
  get_filename_component(deps_root ${CMAKE_CURRENT_LIST_DIR}/../build/deps ABSOLUTE)
endif()
set(ZENTREL_DEPS_PREFIX ${deps_root}/${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${ZENTREL_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
