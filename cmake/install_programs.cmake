# Installing the programs: every program that lands in build/bin is either
# installed, with its manual page, through one call of
# marlowen_install_program(), or declared a developer tool with
# marlowen_developer_tool(); benchmarks (bench/) are never installed. The
# configure step refuses a program that is neither, so that a new program
# cannot be left out of the installation and the package by mistake.

include(GNUInstallDirs)

find_program(MARLOWEN_HELP2MAN help2man REQUIRED)
find_program(MARLOWEN_GZIP gzip REQUIRED)

set(MARLOWEN_MANUAL_DIR "${CMAKE_BINARY_DIR}/man")
# One installed program per line, for the install and package tests.
set(MARLOWEN_PROGRAM_LIST "${CMAKE_BINARY_DIR}/installed_programs.txt")

# marlowen_install_program(<target> [MANPAGE | MANPAGE_TEMPLATE <file>]):
# installs the program <target> (its name is the target's name) into bin,
# with its manual page in section 1, and adds a test that renders the page.
#   MANPAGE: the page is made by help2man from the program's --help and
#     --version; the sections of <target>.h2m beside the program's sources
#     (NAME, DESCRIPTION, EXAMPLES, ...) are merged in when that file exists
#     (looked for when CMake configures: run it again after adding one).
#   MANPAGE_TEMPLATE <file>: a page written by hand, in which @PROJECT_VERSION@
#     and @SEE_ALSO@ are filled in.
# Every page gets a SEE ALSO section naming the pages of the other programs.
function(marlowen_install_program target)
  cmake_parse_arguments(ARG "MANPAGE" "MANPAGE_TEMPLATE" "" ${ARGN})
  if(ARG_MANPAGE AND ARG_MANPAGE_TEMPLATE)
    message(FATAL_ERROR "marlowen_install_program(${target}): MANPAGE or MANPAGE_TEMPLATE, not both")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY MARLOWEN_INSTALLED_PROGRAMS ${target})
  if(NOT ARG_MANPAGE AND NOT ARG_MANPAGE_TEMPLATE)
    return()
  endif()

  set(page "${MARLOWEN_MANUAL_DIR}/${target}.1")
  set(see_also "${MARLOWEN_MANUAL_DIR}/${target}.see-also")
  if(ARG_MANPAGE)
    set(sections "${CMAKE_CURRENT_SOURCE_DIR}/${target}.h2m")
    set(includes --include "${see_also}")
    if(EXISTS "${sections}")
      list(PREPEND includes --include "${sections}")
    else()
      set(sections "")
    endif()
    add_custom_command(OUTPUT "${page}" "${page}.gz"
      COMMAND "${MARLOWEN_HELP2MAN}" --no-info ${includes} --output "${page}" "$<TARGET_FILE:${target}>"
      COMMAND "${MARLOWEN_GZIP}" -9nkf "${page}"
      DEPENDS ${target} ${sections} "${see_also}"
      COMMENT "Making the manual page of ${target}"
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY MARLOWEN_HELP2MAN_PROGRAMS ${target})
    set(help_program "$<TARGET_FILE:${target}>")
  else()
    # The page itself is filled in once every program is known.
    get_filename_component(template "${ARG_MANPAGE_TEMPLATE}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY MARLOWEN_MANPAGE_TEMPLATES "${target}=${template}")
    add_custom_command(OUTPUT "${page}.gz"
      COMMAND "${MARLOWEN_GZIP}" -9nkf "${page}"
      DEPENDS "${page}"
      COMMENT "Compressing the manual page of ${target}"
      VERBATIM)
    set(help_program "")
  endif()
  add_custom_target(${target}_manual_page ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  add_test(NAME manual_page_${target}
    COMMAND "${PROJECT_SOURCE_DIR}/packaging/check_manual_page.sh" "${page}" ${target} ${help_program})
endfunction()

# marlowen_developer_tool(<target>): a program for the developers that lands
# in build/bin but is not installed.
function(marlowen_developer_tool target)
  set_property(GLOBAL APPEND PROPERTY MARLOWEN_DEVELOPER_TOOLS ${target})
endfunction()

# The executables of <directory> and the folders below it.
function(marlowen_executables_below directory result)
  set(found "")
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    marlowen_executables_below("${subdirectory}" below)
    list(APPEND found ${below})
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The roff lines that name the pages of <programs> other than <program>, one
# ".BR name (1)," a line.
function(marlowen_see_also program programs result)
  list(REMOVE_ITEM programs ${program})
  set(lines "")
  if(programs)
    list(JOIN programs " (1),\n.BR " joined)
    set(lines ".BR ${joined} (1)\n")
  endif()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Run at the end of the top-level CMakeLists.txt, when every program is known:
# checks that each program of build/bin is installed or a developer tool,
# writes the SEE ALSO sections and the hand-written pages, and the list of
# installed programs.
function(marlowen_finish_programs)
  get_property(programs GLOBAL PROPERTY MARLOWEN_INSTALLED_PROGRAMS)
  get_property(tools GLOBAL PROPERTY MARLOWEN_DEVELOPER_TOOLS)

  marlowen_executables_below("${PROJECT_SOURCE_DIR}" executables)
  foreach(executable IN LISTS executables)
    get_target_property(output_directory ${executable} RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(source_directory ${executable} SOURCE_DIR)
    if(NOT output_directory STREQUAL "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
       OR source_directory STREQUAL "${PROJECT_SOURCE_DIR}/bench"
       OR executable IN_LIST programs OR executable IN_LIST tools)
      continue()
    endif()
    message(FATAL_ERROR "The program ${executable} lands in build/bin but is neither installed "
                        "(marlowen_install_program) nor a developer tool (marlowen_developer_tool).")
  endforeach()

  # help2man takes the SEE ALSO section from an include file of its own.
  get_property(help2man_programs GLOBAL PROPERTY MARLOWEN_HELP2MAN_PROGRAMS)
  foreach(program IN LISTS help2man_programs)
    marlowen_see_also(${program} "${programs}" lines)
    set(section "")
    if(lines)
      set(section "[SEE ALSO]\n${lines}")
    endif()
    file(CONFIGURE OUTPUT "${MARLOWEN_MANUAL_DIR}/${program}.see-also" CONTENT "${section}" @ONLY)
  endforeach()

  get_property(templates GLOBAL PROPERTY MARLOWEN_MANPAGE_TEMPLATES)
  foreach(entry IN LISTS templates)
    string(REGEX REPLACE "=.*" "" program "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" template "${entry}")
    marlowen_see_also(${program} "${programs}" lines)
    set(SEE_ALSO "")
    if(lines)
      set(SEE_ALSO ".SH \"SEE ALSO\"\n${lines}")
    endif()
    configure_file("${template}" "${MARLOWEN_MANUAL_DIR}/${program}.1" @ONLY)
  endforeach()

  list(JOIN programs "\n" program_lines)
  file(CONFIGURE OUTPUT "${MARLOWEN_PROGRAM_LIST}" CONTENT "${program_lines}\n" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL marlowen_finish_programs)
