# Compiled-in resources and version records for programs and shared libraries.
#
# qor_embed_resources(<target> ENTRIES <name> <type> <file> [<name> <type> <file> ...])
#   Compiles the files into <target> as a table of (name, type, bytes) that registers itself at
#   start-up (platform/resource/resource_table.h). The table is regenerated when a file changes.
#   <target> must be a program or a shared library (a static library would drop the table).
#
# qor_version_record(<target> [VERSION <a.b.c.d>] [TRANSLATION <language> <codepage>] [STRINGS <key> <value> ...])
#   Compiles a version record (platform/resource/version_record.h) into <target>. The version defaults
#   to the project version (missing numbers are 0). The string table belongs to one translation, four
#   hexadecimal digits each (default 0409 04B0). Standard strings (CompanyName, FileDescription,
#   FileVersion, ProductName, ProductVersion, BuildDateTime) can be overridden by STRINGS.
#   BuildDateTime is the time of the source, not of the configure, so that two builds of one commit
#   agree and a configure of an unchanged tree rebuilds nothing: SOURCE_DATE_EPOCH when it is set (as
#   reproducible package builds set it), else the time of the checked-out commit, else the time the
#   top CMakeLists.txt was last changed.
include_guard(GLOBAL)

set(QOR_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(_qor_check_final_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE" AND NOT type STREQUAL "SHARED_LIBRARY" AND NOT type STREQUAL "MODULE_LIBRARY")
    message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION}: ${target} must be a program or a shared library")
  endif()
endfunction()

function(qor_embed_resources target)
  cmake_parse_arguments(A "" "" "ENTRIES" ${ARGN})
  _qor_check_final_target(${target})
  list(LENGTH A_ENTRIES n)
  math(EXPR rest "${n} % 3")
  if(n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "qor_embed_resources(${target}): ENTRIES takes triples <name> <type> <file>")
  endif()
  set(manifest "")
  set(files "")
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR t "${i} + 1")
    math(EXPR f "${i} + 2")
    list(GET A_ENTRIES ${i} name)
    list(GET A_ENTRIES ${t} type)
    list(GET A_ENTRIES ${f} file)
    if(NOT name MATCHES "^[A-Za-z0-9_.+-]+$" OR NOT type MATCHES "^[A-Za-z0-9_.+-]+$")
      message(FATAL_ERROR "qor_embed_resources(${target}): names and types use letters, digits and _.+- only")
    endif()
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND manifest "${name}|${type}|${file}\n")
    list(APPEND files "${file}")
  endforeach()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  file(MAKE_DIRECTORY "${dir}")
  _qor_write_if_changed("${dir}/manifest.txt" "${manifest}")
  add_custom_command(
    OUTPUT "${dir}/resources.cpp"
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${dir}/manifest.txt -DOUTPUT=${dir}/resources.cpp
            -P "${QOR_RESOURCE_DIR}/embed_resources.cmake"
    DEPENDS ${files} "${dir}/manifest.txt" "${QOR_RESOURCE_DIR}/embed_resources.cmake"
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${dir}/resources.cpp")
  target_link_libraries(${target} PRIVATE platform_resource)
endfunction()

# Writes a file only when its content changes, so that nothing rebuilds needlessly.
function(_qor_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# Escapes a text for a C string literal; fails on line breaks.
function(_qor_c_literal out text)
  if(text MATCHES "[\r\n]")
    message(FATAL_ERROR "qor_version_record: values must not hold line breaks: ${text}")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "?" "\\?" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The source's time, "YYYY-MM-DD hh:mm:ss" in UTC (see BuildDateTime above).
function(_qor_source_time out)
  get_property(known GLOBAL PROPERTY QOR_SOURCE_TIME)
  if(known)
    set(${out} "${known}" PARENT_SCOPE)
    return()
  endif()
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch "")
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
      if(failed OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
      endif()
    endif()
  endif()
  if(epoch STREQUAL "")
    file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" when "%Y-%m-%d %H:%M:%S" UTC)
  else()
    # string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set: hand it the chosen time that way.
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    string(TIMESTAMP when "%Y-%m-%d %H:%M:%S" UTC)
    if(saved STREQUAL "")
      unset(ENV{SOURCE_DATE_EPOCH})
    else()
      set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    endif()
  endif()
  set_property(GLOBAL PROPERTY QOR_SOURCE_TIME "${when}")
  set(${out} "${when}" PARENT_SCOPE)
endfunction()

function(qor_version_record target)
  cmake_parse_arguments(A "" "VERSION" "STRINGS;TRANSLATION" ${ARGN})
  _qor_check_final_target(${target})
  if(NOT A_TRANSLATION)
    set(A_TRANSLATION 0409 04B0)
  endif()
  list(LENGTH A_TRANSLATION nt)
  if(NOT nt EQUAL 2)
    message(FATAL_ERROR "qor_version_record(${target}): TRANSLATION takes <language> <codepage>")
  endif()
  list(GET A_TRANSLATION 0 language)
  list(GET A_TRANSLATION 1 codepage)
  if(NOT language MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$"
     OR NOT codepage MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR "qor_version_record(${target}): bad translation ${language} ${codepage}")
  endif()
  if(NOT A_VERSION)
    set(A_VERSION "${PROJECT_VERSION}")
  endif()
  string(REPLACE "." ";" parts "${A_VERSION}")
  list(LENGTH parts count)
  if(count GREATER 4)
    message(FATAL_ERROR "qor_version_record(${target}): bad version ${A_VERSION}")
  endif()
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  foreach(p IN LISTS parts)
    if(NOT p MATCHES "^[0-9]+$" OR p GREATER 65535)
      message(FATAL_ERROR "qor_version_record(${target}): bad version ${A_VERSION}")
    endif()
  endforeach()
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  list(GET parts 3 build)
  set(dotted "${major}.${minor}.${patch}.${build}")
  _qor_source_time(built)

  # Readers take the third number from the low word of the second half and the fourth from its high
  # word, so the build number goes first there.
  set(keys CompanyName FileDescription FileVersion ProductName ProductVersion BuildDateTime)
  set(values "Qor" "${target}" "${dotted}" "${PROJECT_NAME}" "${dotted}" "${built}")
  list(LENGTH A_STRINGS ns)
  math(EXPR odd "${ns} % 2")
  if(odd)
    message(FATAL_ERROR "qor_version_record(${target}): STRINGS takes pairs <key> <value>")
  endif()
  if(ns GREATER 0)
    math(EXPR last "${ns} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR v "${i} + 1")
      list(GET A_STRINGS ${i} key)
      list(GET A_STRINGS ${v} value)
      if(NOT key MATCHES "^[A-Za-z0-9_]+$")
        message(FATAL_ERROR "qor_version_record(${target}): bad key ${key}")
      endif()
      list(FIND keys "${key}" at)
      if(at EQUAL -1)
        list(APPEND keys "${key}")
        list(APPEND values "${value}")
      else()
        list(REMOVE_AT values ${at})
        list(INSERT values ${at} "${value}")
      endif()
    endforeach()
  endif()

  set(text "\"VORKVERSION 1\\n\"\n")
  string(APPEND text "    \"FILEVERSION ${major} ${minor} ${build} ${patch}\\n\"\n")
  string(APPEND text "    \"PRODUCTVERSION ${major} ${minor} ${build} ${patch}\\n\"\n")
  string(APPEND text "    \"FILEFLAGSMASK 0x3F\\n\" \"FILEFLAGS 0\\n\" \"FILEOS 0x40004\\n\"\n")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    string(APPEND text "    \"FILETYPE 1\\n\"\n")
  else()
    string(APPEND text "    \"FILETYPE 2\\n\"\n")
  endif()
  string(APPEND text "    \"TRANSLATION ${language} ${codepage}\\n\" \"BLOCK ${language}${codepage}\\n\"\n")
  list(LENGTH keys nk)
  math(EXPR last "${nk} - 1")
  foreach(i RANGE 0 ${last})
    list(GET keys ${i} key)
    list(GET values ${i} value)
    _qor_c_literal(value "${value}")
    string(APPEND text "    \"VALUE ${key} ${value}\\n\"\n")
  endforeach()

  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp")
  _qor_write_if_changed("${out}"
"// Generated by qor_version_record(${target}); do not edit.
namespace {
__attribute__((used, section(\"vork_version\"))) const char versionRecord[] =
    ${text};
} // namespace
")
  target_sources(${target} PRIVATE "${out}")
endfunction()
