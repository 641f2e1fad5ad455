# Builds the libFuzzer targets with clang in a side build and registers one timed test per target.
include_guard(GLOBAL)
get_property(fuzz_tests GLOBAL PROPERTY QOR_FUZZ_TESTS_LIST)
find_program(QOR_CLANGXX NAMES clang++ clang++-14)
find_program(QOR_CLANG NAMES clang clang-14)
if(fuzz_tests AND QOR_CLANGXX AND QOR_CLANG)
  include(ExternalProject)
  set(fuzz_bin ${PROJECT_BINARY_DIR}/fuzz-build)
  set(targets)
  foreach(entry IN LISTS fuzz_tests)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(APPEND targets ${name})
  endforeach()
  string(REPLACE ";" "|" targets_arg "${targets}")
  ExternalProject_Add(qor_fuzz_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${fuzz_bin}
    LIST_SEPARATOR |
    CMAKE_ARGS -G Ninja
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DCMAKE_C_COMPILER=${QOR_CLANG}
      -DCMAKE_CXX_COMPILER=${QOR_CLANGXX}
      -DQOR_FUZZ_BUILD=ON
      -DQOR_BUILD_TESTS=OFF
      -DQOR_BUILD_BENCH=OFF
      -DQOR_FUZZ_TESTS=OFF
      -DQOR_SHARED_DIR=${QOR_SHARED_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_bin} --target ${targets_arg}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  foreach(entry IN LISTS fuzz_tests)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 seconds)
    list(LENGTH parts n)
    set(seeds)
    if(n GREATER 2)
      list(SUBLIST parts 2 -1 seeds)
    endif()
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
        ${PROJECT_SOURCE_DIR}/cmake/run_fuzz.sh ${fuzz_bin} ${name} ${seconds} ${seeds})
    math(EXPR limit "${seconds} + 120")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
  endforeach()
endif()
