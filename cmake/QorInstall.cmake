# Where the programs, libraries, plug-ins and data live, in the build folder and when installed.
#
# Installed (GNUInstallDirs): each program lives in a folder of its own below ${libdir}/qor with
# what it finds beside itself (Trelliq's sim/, Sigbase's PlugIns/ and provider); the shared
# libraries are in ${libdir}/qor itself; ${bindir} holds a link to every program; data files are in
# ${datadir}/qor/<folder>, where the installed program finds them (qor_shipped_data); the menu
# entries and icons are in ${datadir}/applications and ${datadir}/icons/hicolor. The build folder
# has the same program folders: a target that a program finds beside itself is built there.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(QOR_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/qor)
set(QOR_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/qor)
set(QOR_PACKAGE_NAME qor-tools)
set(QOR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${QOR_PACKAGE_NAME})
set(QOR_PACKAGE_CONTACT "Qor tools maintainers <maintainers@qor-tools.invalid>" CACHE STRING
  "The maintainer named in the Debian package")
# Installing builds nothing ("ninja install" would build every test): "make install" and
# "make package" build the target "programs" first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# Every program and plug-in with its folder below ${libdir}/qor; "bin" puts a link in ${bindir}.
# A program or plug-in of the target "programs" that is missing here stops the configuration.
set(QOR_INSTALL_PLACES
  "Trelliq|trelliq|bin"
  "Simrunner|trelliq/sim|bin"
  "Qor_Vx.15x10|trelliq/sim|"
  "Sigbase|sigbase|bin"
  "J1939SigbasePlugIn|sigbase/PlugIns|"
  "Register|tools|bin"
  "LinFetch|tools|bin"
  "linconv|tools|bin"
  "clonedefs|tools|bin"
  "add_marrow_attributes|tools|bin"
  "add_tolkgen_basic_attributes|tools|bin"
  "add_tolkgen_extended_attributes|tools|bin"
  "add_burster_attributes|tools|bin")
# Shared libraries that programs load from their own folder: links to the one in ${libdir}/qor.
set(QOR_INSTALL_LINKS
  "SigbasePrv|sigbase,tools")

# The folder below ${libdir}/qor of a program or plug-in of the table; empty when it has none.
function(qor_install_folder out target)
  set(folder)
  foreach(entry IN LISTS QOR_INSTALL_PLACES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    if(name STREQUAL target)
      list(GET fields 1 folder)
    endif()
  endforeach()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# qor_beside_program(target PROGRAM program [FOLDER sub]): builds the target into the program's
# build folder (or a folder below it), where the program looks for it.
function(qor_beside_program target)
  cmake_parse_arguments(A "" "PROGRAM;FOLDER" "" ${ARGN})
  if(NOT TARGET ${target} OR NOT TARGET ${A_PROGRAM})
    return()
  endif()
  get_target_property(dir ${A_PROGRAM} BINARY_DIR)
  if(A_FOLDER)
    set(dir ${dir}/${A_FOLDER})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir} LIBRARY_OUTPUT_DIRECTORY ${dir})
endfunction()

# qor_program_data(program [FOLDER sub] FILES file... | DIRECTORY dir...): data files the program
# reads, such as a template or a help book: copied beside the program (or into a folder below it) in
# the build folder, installed into ${datadir}/qor/<program folder>[/sub] alone; the program finds them
# through qor_shipped_data. A directory is installed beside the program itself (firmware shells).
function(qor_program_data program)
  cmake_parse_arguments(A "" "FOLDER" "FILES;DIRECTORY" ${ARGN})
  if(QOR_FUZZ_BUILD OR NOT TARGET ${program})
    return()
  endif()
  set(sub "")
  if(A_FOLDER)
    set(sub "/${A_FOLDER}")
  endif()
  foreach(file IN LISTS A_FILES)
    get_filename_component(path "${file}" ABSOLUTE)
    get_filename_component(name "${file}" NAME)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${program}>${sub}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${path} $<TARGET_FILE_DIR:${program}>${sub}/${name}
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY QOR_PROGRAM_DATA "${program}|${A_FOLDER}|${path}")
  endforeach()
  foreach(dir IN LISTS A_DIRECTORY)
    get_filename_component(path "${dir}" ABSOLUTE)
    get_filename_component(name "${dir}" NAME)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${path} $<TARGET_FILE_DIR:${program}>${sub}/${name}
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY QOR_PROGRAM_DIRECTORIES "${program}|${A_FOLDER}|${path}")
  endforeach()
endfunction()

# qor_shipped_data(target PROGRAM program): gives the target's sources QOR_SHIPPED_DATA, the path
# from the installed program's folder to its data folder in ${datadir}/qor, for
# platform::dynlib::shippedDataFolder.
function(qor_shipped_data target)
  cmake_parse_arguments(A "" "PROGRAM" "" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  qor_install_folder(folder ${A_PROGRAM})
  if(folder STREQUAL "")
    message(FATAL_ERROR "qor_shipped_data: ${A_PROGRAM} has no install place")
  endif()
  file(RELATIVE_PATH relative "/prefix/${QOR_INSTALL_LIBDIR}/${folder}" "/prefix/${QOR_INSTALL_DATADIR}/${folder}")
  target_compile_definitions(${target} PRIVATE QOR_SHIPPED_DATA="${relative}")
endfunction()

# qor_desktop_entry(program DESKTOP file ICON svg [MIME xml MIME_ICONS svg...]): the program's menu
# entry and its icon; the file types it opens (shared-mime-info XML, named in the entry's MimeType)
# with an icon each, named as the type with "-" for "/".
function(qor_desktop_entry program)
  cmake_parse_arguments(A "" "DESKTOP;ICON;MIME" "MIME_ICONS" ${ARGN})
  if(QOR_FUZZ_BUILD OR NOT TARGET ${program})
    return()
  endif()
  install(FILES ${A_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(A_ICON)
    install(FILES ${A_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
  if(A_MIME)
    install(FILES ${A_MIME} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES ${A_MIME_ICONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
  endif()
endfunction()

# qor_manual_page(program PAGE file.1): the program's manual page, installed compressed into
# ${mandir}/man1. Every program with a link in ${bindir} needs one.
function(qor_manual_page program)
  cmake_parse_arguments(A "" "PAGE" "" ${ARGN})
  if(QOR_FUZZ_BUILD OR NOT TARGET ${program})
    return()
  endif()
  get_filename_component(path "${A_PAGE}" ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY QOR_MANUAL_PAGES "${program}|${path}")
endfunction()

# A file installed compressed as distributions ship them (gzip -9n: no name, no time stamp).
function(_qor_install_gzipped source folder)
  get_filename_component(name "${source}" NAME)
  install(CODE "
    set(_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    file(MAKE_DIRECTORY \"\${_dir}\")
    message(STATUS \"Installing: \${_dir}/${name}.gz\")
    execute_process(COMMAND gzip -9nc \"${source}\" OUTPUT_FILE \"\${_dir}/${name}.gz\" RESULT_VARIABLE _failed)
    if(_failed)
      message(FATAL_ERROR \"gzip ${source} failed\")
    endif()
    file(CHMOD \"\${_dir}/${name}.gz\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
endfunction()

# A relative symbolic link at install time: link (below the prefix) to target (below the prefix).
function(_qor_install_link link target)
  install(CODE "
    set(_prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    get_filename_component(_dir \"\${_prefix}/${link}\" DIRECTORY)
    file(RELATIVE_PATH _to \"\${_dir}\" \"\${_prefix}/${target}\")
    file(MAKE_DIRECTORY \"\${_dir}\")
    message(STATUS \"Linking: \${_prefix}/${link} -> \${_to}\")
    file(CREATE_LINK \"\${_to}\" \"\${_prefix}/${link}\" SYMBOLIC)")
endfunction()

# The shared libraries of ${libdir}/qor as seen from the installed program or plug-in.
function(_qor_install_rpath target destination)
  file(RELATIVE_PATH up "/${destination}" "/${QOR_INSTALL_LIBDIR}")
  if(up STREQUAL "")
    set(rpath "$ORIGIN")
  else()
    set(rpath "$ORIGIN/${up}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
endfunction()

# Called once after every module is added: the install rules of everything "programs" builds.
function(qor_install_layout)
  if(QOR_FUZZ_BUILD)
    return()
  endif()
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}"
      OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
    message(FATAL_ERROR "The install folders must lie below the prefix (relative CMAKE_INSTALL_LIBDIR, BINDIR, DATADIR)")
  endif()
  get_target_property(deliverables programs MANUALLY_ADDED_DEPENDENCIES)
  foreach(target IN LISTS deliverables)
    get_target_property(type ${target} TYPE)
    qor_install_folder(folder ${target})
    if(type STREQUAL "SHARED_LIBRARY")
      install(TARGETS ${target} LIBRARY DESTINATION ${QOR_INSTALL_LIBDIR})
      # Also when loaded through its link in a program folder ($ORIGIN is the link's folder).
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
      continue()
    endif()
    if(folder STREQUAL "")
      message(FATAL_ERROR "${target} has no install place: add it to QOR_INSTALL_PLACES (cmake/QorInstall.cmake)")
    endif()
    set(destination ${QOR_INSTALL_LIBDIR}/${folder})
    _qor_install_rpath(${target} ${destination})
    if(type STREQUAL "EXECUTABLE")
      install(TARGETS ${target} RUNTIME DESTINATION ${destination})
    else()
      install(TARGETS ${target} LIBRARY DESTINATION ${destination})
    endif()
  endforeach()
  get_property(pages GLOBAL PROPERTY QOR_MANUAL_PAGES)
  foreach(entry IN LISTS QOR_INSTALL_PLACES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 folder)
    list(GET fields 2 link)
    if(link STREQUAL "bin" AND TARGET ${target})
      _qor_install_link(${CMAKE_INSTALL_BINDIR}/${target} ${QOR_INSTALL_LIBDIR}/${folder}/${target})
      set(page)
      foreach(candidate IN LISTS pages)
        if(candidate MATCHES "^${target}\\|(.*)$")
          set(page "${CMAKE_MATCH_1}")
        endif()
      endforeach()
      if(NOT page)
        message(FATAL_ERROR "${target} has a link in ${CMAKE_INSTALL_BINDIR} but no manual page: qor_manual_page(${target} PAGE ...)")
      endif()
      _qor_install_gzipped("${page}" ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
  # What a distribution's package carries beside the programs.
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/copyright DESTINATION ${QOR_INSTALL_DOCDIR})
  _qor_install_gzipped("${PROJECT_SOURCE_DIR}/cmake/package/changelog" ${QOR_INSTALL_DOCDIR})
  # Installed in place ("make install": no DESTDIR, not cpack's staging folder in the build folder):
  # the file types and menu entries are registered at once, as a package's triggers register them.
  install(CODE "
    string(FIND \"\${CMAKE_INSTALL_PREFIX}/\" \"${CMAKE_BINARY_DIR}/\" _staged)
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND NOT _staged EQUAL 0)
      foreach(_step \"update-mime-database|mime\" \"update-desktop-database|applications\")
        string(REPLACE \"|\" \";\" _step \"\${_step}\")
        list(GET _step 0 _tool)
        list(GET _step 1 _folder)
        find_program(_found \${_tool})
        if(_found)
          execute_process(COMMAND \${_found} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/\${_folder}\")
        endif()
        unset(_found CACHE)
      endforeach()
    endif()")
  foreach(entry IN LISTS QOR_INSTALL_LINKS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 folders)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
    set(file ${CMAKE_SHARED_LIBRARY_PREFIX}${name}${CMAKE_SHARED_LIBRARY_SUFFIX})
    string(REPLACE "," ";" folders "${folders}")
    foreach(folder IN LISTS folders)
      _qor_install_link(${QOR_INSTALL_LIBDIR}/${folder}/${file} ${QOR_INSTALL_LIBDIR}/${file})
    endforeach()
  endforeach()

  get_property(data GLOBAL PROPERTY QOR_PROGRAM_DATA)
  foreach(entry IN LISTS data)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 program)
    list(GET fields 1 sub)
    list(GET fields 2 path)
    qor_install_folder(folder ${program})
    set(place ${folder})
    if(sub)
      set(place ${folder}/${sub})
    endif()
    install(FILES ${path} DESTINATION ${QOR_INSTALL_DATADIR}/${place})
  endforeach()
  get_property(dirs GLOBAL PROPERTY QOR_PROGRAM_DIRECTORIES)
  foreach(entry IN LISTS dirs)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 program)
    list(GET fields 1 sub)
    list(GET fields 2 path)
    qor_install_folder(folder ${program})
    set(place ${folder})
    if(sub)
      set(place ${folder}/${sub})
    endif()
    install(DIRECTORY ${path} DESTINATION ${QOR_INSTALL_LIBDIR}/${place})
  endforeach()
  _qor_package()
endfunction()

# cpack -G DEB: one package of everything installed; its library dependencies from dpkg-shlibdeps.
# The programs and libraries in it are stripped; their debug information goes into the package
# qor-tools-dbgsym (files below /usr/lib/debug/.build-id/), as distributions ship it.
function(_qor_package)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/package/changelog top LIMIT_COUNT 1)
  if(NOT top MATCHES "^${QOR_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/package/changelog begins with \"${top}\": its first entry must be version ${PROJECT_VERSION}")
  endif()
  set(CPACK_PACKAGE_NAME "${QOR_PACKAGE_NAME}")
  set(CPACK_PACKAGE_VENDOR "Qor")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Display design program Trelliq and CAN database editor Sigbase with their tools")
  set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/cmake/package/description.txt)
  set(CPACK_PACKAGE_CONTACT "${QOR_PACKAGE_CONTACT}")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_GENERATOR "DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/platform/ui ${CMAKE_BINARY_DIR}/platform/com ${CMAKE_BINARY_DIR}/calbrin
    ${CMAKE_BINARY_DIR}/dialogs/splashbox ${CMAKE_BINARY_DIR}/dialogs/disclaim ${CMAKE_BINARY_DIR}/provider
    ${CMAKE_BINARY_DIR}/zorov/lib)
  # Stripped by the debug information split; crash reports and backtraces name functions and lines
  # once qor-tools-dbgsym is installed.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/finish_packages.cmake)
  include(CPack)
  # The packages of the test run's build, checked by lintian (package lintian, "make deps"); not in
  # the sanitizer build, whose instrumented programs are never packaged.
  find_program(QOR_LINTIAN lintian)
  if(QOR_BUILD_TESTS AND QOR_LINTIAN AND NOT QOR_SANITIZE)
    add_test(NAME package_lint
      COMMAND ${PROJECT_SOURCE_DIR}/cmake/package/check_package.sh ${PROJECT_BINARY_DIR}
        ${PROJECT_BINARY_DIR}/package-lint)
    set_tests_properties(package_lint PROPERTIES LABELS package TIMEOUT 900)
  endif()
endfunction()
