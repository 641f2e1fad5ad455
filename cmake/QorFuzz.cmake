# Builds the libFuzzer targets with clang in a side build and registers two timed tests per target:
# fuzz.<name> (label fuzz) in every test run, where all targets share QOR_FUZZ_TOTAL_SECONDS, and
# fuzz-long.<name> (label fuzz-long) for "make fuzz", run only by "ctest -C fuzz".
include_guard(GLOBAL)
set(QOR_FUZZ_TOTAL_SECONDS 300 CACHE STRING "Fuzzing time that all fuzz targets share in a test run")
set(QOR_FUZZ_MIN_SECONDS 10 CACHE STRING "Least fuzzing time of one target in a test run")
set(QOR_FUZZ_LONG_SECONDS 600 CACHE STRING "Fuzzing time of each target in make fuzz")
# A test run fuzzes from a fixed seed, so that a run repeats what an earlier one did (a slower
# machine runs a prefix of it); make fuzz draws a new seed each time. 0: a new seed in test runs too.
set(QOR_FUZZ_SEED 1 CACHE STRING "libFuzzer seed of the fuzz targets in a test run (0: random)")

get_property(fuzz_tests GLOBAL PROPERTY QOR_FUZZ_TESTS_LIST)
find_program(QOR_CLANGXX NAMES clang++ clang++-14)
find_program(QOR_CLANG NAMES clang clang-14)

# Splits total seconds among the targets by weight; a target whose share would fall below the
# least time gets the least time and leaves the rest to the others. Sets <name>_SECONDS.
function(_qor_fuzz_shares names weights total least)
  set(pool ${names})
  set(left ${total})
  while(pool)
    set(sum 0)
    foreach(name IN LISTS pool)
      list(FIND names ${name} i)
      list(GET weights ${i} w)
      math(EXPR sum "${sum} + ${w}")
    endforeach()
    set(small)
    foreach(name IN LISTS pool)
      list(FIND names ${name} i)
      list(GET weights ${i} w)
      math(EXPR share "${left} * ${w} / ${sum}")
      if(share LESS least)
        list(APPEND small ${name})
      endif()
    endforeach()
    if(NOT small)
      foreach(name IN LISTS pool)
        list(FIND names ${name} i)
        list(GET weights ${i} w)
        math(EXPR share "${left} * ${w} / ${sum}")
        set(${name}_SECONDS ${share} PARENT_SCOPE)
      endforeach()
      return()
    endif()
    foreach(name IN LISTS small)
      set(${name}_SECONDS ${least} PARENT_SCOPE)
      list(REMOVE_ITEM pool ${name})
      math(EXPR left "${left} - ${least}")
    endforeach()
    if(left LESS 0)
      set(left 0)
    endif()
  endwhile()
endfunction()

if(fuzz_tests AND QOR_CLANGXX AND QOR_CLANG)
  include(ExternalProject)
  set(fuzz_bin ${PROJECT_BINARY_DIR}/fuzz-build)
  set(targets)
  set(weights)
  foreach(entry IN LISTS fuzz_tests)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 weight)
    list(APPEND targets ${name})
    list(APPEND weights ${weight})
  endforeach()
  _qor_fuzz_shares("${targets}" "${weights}" ${QOR_FUZZ_TOTAL_SECONDS} ${QOR_FUZZ_MIN_SECONDS})

  # The side build is configured again whenever the set of fuzz targets changes, so a target added
  # later is known there (this file is rewritten only when its content changes).
  string(REPLACE ";" "\n" target_lines "${targets}")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets.txt CONTENT "${target_lines}\n")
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
      -DQOR_UNITY=${QOR_UNITY}
      -DQOR_SHARED_DIR=${QOR_SHARED_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_bin} --target ${targets_arg}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  ExternalProject_Add_StepDependencies(qor_fuzz_build configure ${PROJECT_BINARY_DIR}/fuzz-targets.txt)

  set(total 0)
  foreach(entry IN LISTS fuzz_tests)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(LENGTH parts n)
    set(seeds)
    if(n GREATER 2)
      list(SUBLIST parts 2 -1 seeds)
    endif()
    set(seconds ${${name}_SECONDS})
    math(EXPR total "${total} + ${seconds}")
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/testing/lsan.supp QOR_FUZZ_SEED=${QOR_FUZZ_SEED}
        ${PROJECT_SOURCE_DIR}/cmake/run_fuzz.sh ${fuzz_bin} ${name} ${seconds} ${seeds})
    math(EXPR limit "${seconds} + 120")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
    add_test(NAME fuzz-long.${name} CONFIGURATIONS fuzz
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/testing/lsan.supp
        ${PROJECT_SOURCE_DIR}/cmake/run_fuzz.sh ${fuzz_bin} ${name} ${QOR_FUZZ_LONG_SECONDS} ${seeds})
    math(EXPR limit "${QOR_FUZZ_LONG_SECONDS} + 120")
    set_tests_properties(fuzz-long.${name} PROPERTIES LABELS fuzz-long TIMEOUT ${limit})
  endforeach()
  list(LENGTH targets count)
  message(STATUS "Fuzz targets: ${count}, ${total} s in the test run, ${QOR_FUZZ_LONG_SECONDS} s each in make fuzz")
endif()
