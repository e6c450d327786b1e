# One function per kind of target. A module is a folder whose CMakeLists.txt calls one of them; it owns every .cpp
# file below it, except those below another CMakeLists.txt. Nobody lists folders or files.
#
#   tt_library(Name ...)              a shared library
#   tt_plugin(Name [ORDER n] [AFTER_FIRST_SCREEN] ...)
#                                     a shared library in bin/plugins/, loaded at start-up in ORDER (default 500);
#                                     AFTER_FIRST_SCREEN lets it wait until the first screen has been drawn, once a
#                                     start has seen what it registers (for a plug-in whose windows are not on it)
#   tt_program(Name ...)              an executable in bin/
#   tt_test_library(Name ...)         fixtures shared by tests and benchmarks, included as "support/..."
#   tt_test(Module [PARTS n] ...)     a GoogleTest program: ./dev test Module; CTest runs it whole, or as the tests
#                                     Module/1 to Module/n, which GoogleTest deals its cases out to in turn
#   tt_bench(Module ...)              benchmarks (see bench/harness/Bench.h): ./dev bench Module
#   tt_fuzz(Name ...)                 the fuzz target Name.cpp (see fuzz/driver/Fuzz.h): ./dev fuzz Name
#
# All take:
#   DEPS a b     libraries that this target and its users link
#   USES a b     libraries that only this target's own sources see (Qt, SQLite, zlib)
#   INSIDE a     links the objects of library a, so that a test reaches what a does not export
#   NEEDS a b    plug-ins and programs that are loaded or started at run time
#   QT           the sources include Qt widgets: link them and precompile their headers

set(TT_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <deque> <filesystem> <functional> <map> <memory>
    <mutex> <numeric> <optional> <ranges> <set> <span> <string> <string_view> <thread> <unordered_map> <unordered_set>
    <utility> <variant> <vector>)

# Code that the loader runs before the libraries are bound (the pickers of functions compiled for several
# processors) must not call out to the coverage that guides the fuzz driver.
if(TT_FUZZING)
  add_compile_definitions(TT_COVERAGE_TRACED)
endif()

function(_tt_precompile name)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${TT_STANDARD_HEADERS} ${ARGN})
endfunction()

_tt_precompile(pch_standard)
_tt_precompile(pch_test <gmock/gmock.h> <gtest/gtest.h>)
_tt_precompile(pch_qt <QApplication> <QPainter> <QWidget> <QtEvents> <QBoxLayout> <QTimer>)
target_link_libraries(pch_test PRIVATE GTest::gmock)
target_link_libraries(pch_qt PRIVATE Qt6::Widgets)

function(tt_add_modules)
  list(TRANSFORM ARGN APPEND /*/CMakeLists.txt OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${patterns})
  list(TRANSFORM lists REPLACE "/CMakeLists.txt$" "" OUTPUT_VARIABLE TT_MODULE_FOLDERS)
  foreach(folder IN LISTS TT_MODULE_FOLDERS)
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(_tt_own_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  foreach(folder IN LISTS TT_MODULE_FOLDERS)
    string(FIND "${folder}" "${CMAKE_CURRENT_SOURCE_DIR}/" position)
    if(position EQUAL 0)
      file(GLOB_RECURSE foreign ${folder}/*.cpp)
      list(REMOVE_ITEM sources ${foreign})
    endif()
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

macro(_tt_parse)
  cmake_parse_arguments(ARG "QT;AFTER_FIRST_SCREEN" "ORDER;PARTS" "DEPS;USES;INSIDE;NEEDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "Unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  _tt_own_sources(sources)
endmacro()

# Applies the parsed arguments to the target that compiles the sources.
function(_tt_compile target pch)
  if(ARG_QT)
    list(APPEND ARG_USES Qt6::Widgets)
    if(pch STREQUAL pch_standard)
      set(pch pch_qt)
    endif()
  endif()
  list(TRANSFORM ARG_INSIDE APPEND _objects)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_USES} ${ARG_INSIDE})
  set_property(GLOBAL APPEND PROPERTY TT_LINKED ${ARG_DEPS} ${ARG_USES})
  target_precompile_headers(${target} REUSE_FROM ${pch})
  if(ARG_NEEDS)
    add_dependencies(${target} ${ARG_NEEDS})
  endif()
  if(TT_FUZZING)
    target_compile_options(${target} PRIVATE -fsanitize-coverage=trace-pc,trace-cmp)
    target_link_libraries(${target} PRIVATE FuzzCoverage)
  endif()
endfunction()

function(tt_library name)
  _tt_parse(${ARGN})
  if(NOT name STREQUAL Base)
    list(APPEND ARG_DEPS Base)
  endif()
  add_library(${name}_objects OBJECT ${sources})
  _tt_compile(${name}_objects pch_standard)
  add_library(${name} SHARED)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${name}_objects)
endfunction()

function(tt_plugin name)
  tt_library(${name} ${ARGN})
  cmake_parse_arguments(ARG "AFTER_FIRST_SCREEN" "ORDER" "" ${ARGN})
  if(NOT ARG_ORDER)
    set(ARG_ORDER 500)
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin/plugins)
  set_property(GLOBAL APPEND PROPERTY TT_PLUGINS "${ARG_ORDER} ${name}")
  if(ARG_AFTER_FIRST_SCREEN)
    set_property(GLOBAL APPEND PROPERTY TT_PLUGINS_AFTER_FIRST_SCREEN ${name})
  endif()
endfunction()

function(tt_program name)
  _tt_parse(${ARGN} DEPS Base)
  add_executable(${name} ${sources})
  _tt_compile(${name} pch_standard)
  set_property(GLOBAL APPEND PROPERTY TT_PROGRAMS ${name})
endfunction()

function(tt_test_library name)
  _tt_parse(${ARGN} DEPS Base GTest::gmock)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  _tt_compile(${name} pch_test)
endfunction()

function(tt_test module)
  _tt_parse(${ARGN} DEPS TestMain)
  add_executable(test_${module} ${sources})
  _tt_compile(test_${module} pch_test)
  if(NOT ARG_PARTS)
    add_test(NAME ${module} COMMAND test_${module} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${module} PROPERTIES TIMEOUT 900)
    return()
  endif()
  foreach(part RANGE 1 ${ARG_PARTS})
    math(EXPR shard "${part} - 1")
    add_test(NAME ${module}/${part} COMMAND test_${module} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${module}/${part} PROPERTIES TIMEOUT 900 ENVIRONMENT
                                                      "GTEST_TOTAL_SHARDS=${ARG_PARTS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

function(tt_bench module)
  _tt_parse(${ARGN} DEPS BenchHarness)
  add_executable(bench_${module} ${sources})
  _tt_compile(bench_${module} pch_standard)
endfunction()

# Outside the fuzz build a target is a test that feeds it its seeds, cut and altered.
function(tt_fuzz name)
  _tt_parse(${ARGN} DEPS FuzzDriver)
  add_executable(fuzz_${name} ${name}.cpp)
  _tt_compile(fuzz_${name} pch_standard)
  add_test(NAME fuzz_${name} COMMAND fuzz_${name})
endfunction()

# Writes bin/plugins/plugins.list (one file name a line, "after-first-screen" after those that may wait) and adds the
# target "terminal": all that a user runs.
# A plug-in that no module links shows the loader its entry points alone, so that it binds its own symbols itself.
function(tt_write_plugin_list)
  get_property(plugins GLOBAL PROPERTY TT_PLUGINS)
  get_property(programs GLOBAL PROPERTY TT_PROGRAMS)
  get_property(linked GLOBAL PROPERTY TT_LINKED)
  get_property(waiting GLOBAL PROPERTY TT_PLUGINS_AFTER_FIRST_SCREEN)
  list(SORT plugins COMPARE NATURAL)
  list(TRANSFORM plugins REPLACE "^[0-9]+ " "")
  foreach(plugin IN LISTS plugins)
    if(NOT plugin IN_LIST linked)
      target_link_options(${plugin} PRIVATE LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/PluginEntries.map)
      set_property(TARGET ${plugin} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/PluginEntries.map)
    endif()
  endforeach()
  add_custom_target(terminal)
  add_dependencies(terminal Base ${plugins} ${programs})
  set(lines "")
  foreach(plugin IN LISTS plugins)
    if(plugin IN_LIST waiting)
      string(APPEND lines "lib${plugin}.so after-first-screen\n")
    else()
      string(APPEND lines "lib${plugin}.so\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/bin/plugins/plugins.list CONTENT "${lines}")
endfunction()
