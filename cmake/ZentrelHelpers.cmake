# Build settings shared by every module, and the functions that declare tests.
include_guard(GLOBAL)

set(ZENTREL_WIN32 ${CMAKE_CROSSCOMPILING})

# Our own code compiles clean with g++ (native and Windows trees); the dependencies are built
# outside this project by scripts/setup.
if(ZENTREL_FUZZ)
  # Everything the fuzzers reach is instrumented for coverage and checked by the sanitizers.
  add_compile_options(-Wall -Wextra -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
else()
  add_compile_options(-Wall -Wextra -Werror)
endif()

if(ZENTREL_SANITIZE AND NOT ZENTREL_WIN32)
  # The sanitised tree is there for its tests, and compiling them is most of its build: at -Og a
  # test file compiles in about a third of the time it takes at -O2, and the reports stay exact.
  add_compile_options(-Og -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZENTREL_WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
  set(ZENTREL_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run)
  # Import libraries that a mingw-w64 target lacks are made from our own .def files.
  set(importlibs ${CMAKE_BINARY_DIR}/importlibs)
  file(MAKE_DIRECTORY ${importlibs})
  foreach(lib d3d8)
    find_library(have_${lib} ${lib})
    if(NOT have_${lib})
      execute_process(COMMAND ${ZENTREL_DLLTOOL} -d ${CMAKE_SOURCE_DIR}/cmake/importlibs/${lib}.def
                              -l ${importlibs}/lib${lib}.a COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
  link_directories(${importlibs})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTREL_WINE_RUN})
endif()

if(NOT ZENTREL_FUZZ)
  find_package(GTest REQUIRED)
endif()

# zentrel_test(name SOURCES ... [LIBS ...] [TIMEOUT s] [LABELS ...] [OWN_MAIN])
# OWN_MAIN: the program brings its own main (for instance to act as its own child process).
# A GoogleTest program run by ctest; in the win32 tree ctest runs it under Wine through
# cmake/wine-run, which gives every run a private prefix, a display and a time limit.
function(zentrel_test name)
  cmake_parse_arguments(T "OWN_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ZENTREL_FUZZ)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  zentrel_wine_env(${name} ${T_TIMEOUT})
endfunction()

# Every Windows test of a build tree shares that tree's own Wine prefix, so two trees (or two
# developers' trees) never see each other's registry or files. Within a tree the Windows tests take
# turns: they share one display, one registry and one-instance checks, and a test that reads the
# screen must not see another test's windows.
function(zentrel_wine_env test timeout)
  if(ZENTREL_WIN32)
    set_property(TEST ${test} PROPERTY RESOURCE_LOCK wine)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "WINE_RUN_TIMEOUT=${timeout}" "ZENTREL_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
      "ZENTREL_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
  endif()
endfunction()

# zentrel_fuzz_target(name SOURCES ... [LIBS ...] [CORPUS dir] [SECONDS n] [DICT file] [DEPENDS targets ...])
# DEPENDS: targets that must be built first, such as the one that writes the seed corpus.
# In the fuzz tree: a libFuzzer program, and a test that fuzzes it for a bounded time from a copy
# of its seed corpus. In the native tree: the same entry point driven by a replay main over the
# seed corpus, so every fixture and every past crash stays a regression test under the sanitizers.
function(zentrel_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS;DICT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(ZENTREL_WIN32)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  if(ZENTREL_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    set(dict "")
    if(F_DICT)
      set(dict -dict=${F_DICT})
    endif()
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
              ${CMAKE_SOURCE_DIR}/cmake/fuzz-run $<TARGET_FILE:${name}> ${work} ${F_CORPUS}
              -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -max_len=1048576 -timeout=10 ${dict})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
    if(F_DEPENDS)
      add_dependencies(${name} ${F_DEPENDS})
    endif()
  else()
    add_executable(${name}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${F_CORPUS})
    set_tests_properties(${name}_replay PROPERTIES TIMEOUT 300)
    if(F_DEPENDS)
      add_dependencies(${name}_replay ${F_DEPENDS})
    endif()
  endif()
endfunction()

# The 32-bit tree is what ships: there each shipped file's debug information moves into
# <file>.debug beside it, which a debugger finds through the file's debug link, and the file itself
# goes out stripped. The 64-bit tree keeps it inside, for the backtraces of failing Windows tests.
if(ZENTREL_WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(split_debug_default ON)
else()
  set(split_debug_default OFF)
endif()
option(ZENTREL_SPLIT_DEBUG "Strip the shipped files, keeping their debug information beside them"
       ${split_debug_default})

# zentrel_ship(target): a program or DLL that ships; with ZENTREL_SPLIT_DEBUG it is stripped
# as soon as it is linked, so that whatever embeds it (the audio DLL) takes the stripped file.
function(zentrel_ship target)
  if(NOT ZENTREL_SPLIT_DEBUG)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_STRIP} --strip-all ${file}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    COMMENT "Moving the debug information of ${target} into ${target}.debug"
    VERBATIM)
endfunction()

# A shipped file that is stripped holds no debug section, not even in a DLL it embeds, and
# links to its debug information, which lies beside it with the check value the link names.
function(zentrel_check_stripped target)
  if(NOT ZENTREL_SPLIT_DEBUG)
    return()
  endif()
  add_test(NAME ${target}_ships_without_debug_info
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-stripped ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>)
  set_tests_properties(${target}_ships_without_debug_info PROPERTIES LABELS no-wine)
endfunction()

# A shipped program must start on a bare Windows: it may import only DLLs that Windows has.
function(zentrel_check_imports target)
  if(NOT ZENTREL_WIN32 OR ZENTREL_FUZZ)
    return()
  endif()
  add_test(NAME ${target}_imports_system_dlls_only
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-imports ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>)
  # Runs without Wine, so it runs in the shipped tree even where that tree's Wine tests cannot.
  set_tests_properties(${target}_imports_system_dlls_only PROPERTIES LABELS no-wine)
endfunction()

# zentrel_scene_media(TARGET target ENTRIES NAME=PATH ...): files that a media tool's custom target
# makes, under the names the scene extracts them by. resources/zentrel packs the entries of every
# tool into the scene's archive, "MediaData" 453, so each tool lists only its own files.
function(zentrel_scene_media)
  cmake_parse_arguments(M "" "TARGET" "ENTRIES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZENTREL_SCENE_MEDIA_ENTRIES ${M_ENTRIES})
  set_property(GLOBAL APPEND PROPERTY ZENTREL_SCENE_MEDIA_TARGETS ${M_TARGET})
endfunction()

# zentrel_selects_a_test(test): the test runs a GoogleTest program with --gtest_filter, and fails when
# the filter selects nothing, which this GoogleTest (1.12) passes with exit code 0.
function(zentrel_selects_a_test test)
  set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
endfunction()

# zentrel_clock(test "YYYY-MM-DD HH:MM"): the test and every Windows program it starts see that local
# time, running on from there: the whole clock where libfaketime works (64-bit Wine), the hour and
# minute by the time zone elsewhere (cmake/wine-run says how). The monotonic clock stays real, so
# frame times and time-outs are not disturbed.
function(zentrel_clock test start)
  if(ZENTREL_WIN32)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZENTREL_CLOCK=${start}")
  endif()
endfunction()
