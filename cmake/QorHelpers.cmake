# Small functions every module uses to declare its libraries, programs, tests and benchmarks.
include_guard(GLOBAL)

# Shared test data and bench scripts live beside the checkout; a clone elsewhere finds the usual place.
set(_qor_shared_default "${PROJECT_SOURCE_DIR}/../shared")
if(NOT EXISTS "${_qor_shared_default}/testdata" AND EXISTS "/work/shared/testdata")
  set(_qor_shared_default "/work/shared")
endif()
set(QOR_SHARED_DIR "${_qor_shared_default}" CACHE PATH "Folder with shared test data and bench scripts")
get_filename_component(QOR_SHARED_DIR "${QOR_SHARED_DIR}" ABSOLUTE)
if(NOT EXISTS "${QOR_SHARED_DIR}/testdata")
  message(WARNING "No shared test data in ${QOR_SHARED_DIR}: the corpus tests will fail")
endif()

function(qor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# True when every target among the given names that looks like ours exists (qor_wx is absent in the fuzz build).
function(_qor_deps_available out)
  set(ok TRUE)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^qor_wx" AND NOT TARGET ${dep})
      set(ok FALSE)
    endif()
  endforeach()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# qor_component(name [SHARED|MODULE] SOURCES ... [PUBLIC libs...] [PRIVATE libs...])
# A static library by default; headers are included from the project root ("vork/base/string.h").
function(qor_component name)
  cmake_parse_arguments(A "SHARED;MODULE;OBJECT" "OUTPUT_NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  _qor_deps_available(ok ${A_PUBLIC} ${A_PRIVATE})
  if(NOT ok)
    return()
  endif()
  if(QOR_FUZZ_BUILD)
    # Fuzz programs link everything statically with the sanitizer runtime.
    add_library(${name} STATIC ${A_SOURCES})
  elseif(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  elseif(A_MODULE)
    add_library(${name} MODULE ${A_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  qor_warnings(${name})
  if(QOR_FUZZ_BUILD)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()

# qor_program(name SOURCES ... LIBS ...): a deliverable program, listed by "make run".
function(qor_program name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(QOR_FUZZ_BUILD)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  qor_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY QOR_PROGRAMS ${name})
endfunction()

# qor_test(name SOURCES ... LIBS ... [GUI|WX|NO_MAIN] [LABELS ...] [TIMEOUT s])
# Every test runs with HOME and XDG_* pointed at a fresh temporary folder.
# WX tests get a console wx application (event loop, no display); GUI tests a full wx application
# (their own when a source has wxIMPLEMENT_APP_NO_MAIN), the ctest label "gui", and each test process
# an X server of its own (testing/with_display.sh), so they need no xvfb-run around ctest.
function(qor_test name)
  cmake_parse_arguments(A "GUI;WX;NO_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT QOR_BUILD_TESTS OR QOR_FUZZ_BUILD)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  if(A_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${A_LIBS} qor_testsupport GTest::gtest GTest::gmock)
  elseif(A_GUI)
    target_link_libraries(${name} PRIVATE ${A_LIBS} qor_testmain_gui)
  elseif(A_WX)
    target_link_libraries(${name} PRIVATE ${A_LIBS} qor_testmain_wx)
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} qor_testmain)
  endif()
  target_compile_definitions(${name} PRIVATE
    QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QOR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QOR_SHARED_TESTDATA="${QOR_SHARED_DIR}/testdata"
    QOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qor_warnings(${name})
  set(labels ${A_LABELS})
  if(A_GUI)
    list(APPEND labels gui)
  endif()
  if("gui" IN_LIST labels)
    # gtest_discover_tests runs the tests (not the listing) through this launcher.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/testing/with_display.sh)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(props TIMEOUT ${A_TIMEOUT})
  if(labels)
    list(APPEND props LABELS "${labels}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${name}."
    PROPERTIES ${props})
endfunction()

# qor_bench(name SOURCES ... LIBS ...): a Google Benchmark program, built but not run by the tests.
function(qor_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QOR_BUILD_BENCH OR QOR_FUZZ_BUILD)
    return()
  endif()
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE QOR_SHARED_DIR="${QOR_SHARED_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# qor_fuzz(name SOURCES ... LIBS ... [SEEDS dir...] [SECONDS n])
# In the normal build this registers the tests that run the fuzzer (built by clang in a side build,
# see QorFuzz.cmake); in the side build (QOR_FUZZ_BUILD) it builds the libFuzzer program.
# SECONDS is the target's weight in the fuzzing time that all targets share in a test run (60 when
# not given); "make fuzz" runs every target for the same longer time.
function(qor_fuzz name)
  cmake_parse_arguments(A "" "SECONDS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT A_SECONDS)
    set(A_SECONDS 60)
  endif()
  if(QOR_FUZZ_BUILD)
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_property(GLOBAL APPEND PROPERTY QOR_FUZZ_TARGETS ${name})
  elseif(QOR_BUILD_TESTS AND QOR_FUZZ_TESTS)
    string(REPLACE ";" "|" seeds "${A_SEEDS}")
    set_property(GLOBAL APPEND PROPERTY QOR_FUZZ_TESTS_LIST "${name}|${A_SECONDS}|${seeds}")
  endif()
endfunction()

function(qor_print_programs)
  if(QOR_FUZZ_BUILD)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY QOR_PROGRAMS)
  string(REPLACE ";" " " programs "${programs}")
  file(WRITE ${PROJECT_BINARY_DIR}/programs.txt "${programs}\n")
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
function(qor_add_subdirectories)
  # CONFIGURE_DEPENDS: a folder added later is found by the next build, here and in the fuzz build.
  file(GLOB children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
