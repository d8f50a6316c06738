# Shared helpers: warnings, source collection per area, test and benchmark registration.

function(trevix_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Collects every .cpp/.h below the given folders (each area is one folder, so adding a
# class never needs a build-file edit). EXCLUDE drops files by name.
function(trevix_collect_sources out_var)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(result)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.hpp)
    list(APPEND result ${found})
  endforeach()
  foreach(name ${ARG_EXCLUDE})
    list(FILTER result EXCLUDE REGEX "/${name}$")
  endforeach()
  list(SORT result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# One GoogleTest program per test folder. A folder that holds a file named NEEDS_DISPLAY
# runs on the X server the test script starts (Xvfb) instead of the offscreen platform; one
# that holds offscreen-screens.json gets the offscreen screens that file describes.
# A subfolder with test sources of its own is a variant of the area that needs a program
# of its own (another platform, a display): tests/<program>/<area>/<variant>/ becomes
# test_<program>_<area>_<variant>, and its files stay out of the area's program. Other
# subfolders (fixtures, data) belong to the folder's program.
# TREVIX_TEST_LAUNCHER: a command every test program runs under, given the program's name and
# its file (scripts/test-asan.sh keeps each program's sanitizer reports apart with it).
# TREVIX_TEST_TIMEOUT: the seconds ctest gives one program.
set(TREVIX_TEST_LAUNCHER "" CACHE STRING "Command each test program runs under: <command> <name> <file> [arguments]")
set(TREVIX_TEST_TIMEOUT 600 CACHE STRING "Seconds ctest gives one test program")
function(trevix_add_test_folder dir prefix)
  cmake_parse_arguments(ARG "PLAIN_MAIN" "" "LIBS" ${ARGN})
  get_filename_component(area ${dir} NAME)
  set(name test_${prefix}_${area})
  set(main_option)
  if(ARG_PLAIN_MAIN)
    set(main_option PLAIN_MAIN)
  endif()
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  set(variants)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      file(GLOB own_sources CONFIGURE_DEPENDS ${child}/*.cpp)
      if(own_sources)
        list(APPEND variants ${child})
        trevix_add_test_folder(${child} ${prefix}_${area} ${main_option} LIBS ${ARG_LIBS})
      endif()
    endif()
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(sources)
  foreach(source ${found})
    set(in_variant FALSE)
    foreach(variant ${variants})
      string(FIND "${source}" "${variant}/" at)
      if(at EQUAL 0)
        set(in_variant TRUE)
      endif()
    endforeach()
    if(NOT in_variant)
      list(APPEND sources ${source})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_include_directories(${name} PRIVATE ${dir})
  if(ARG_PLAIN_MAIN)
    # Programs without Qt 6 (the OBS module links Qt 5) bring a main of their own in LIBS
    # (tests/support/plaintestmain.cpp). They declare no Qt objects or resources, and Qt 5 is
    # found only in the module's own folder, so they take no automatic moc (which would warn
    # that it finds no Qt here).
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} trevix_testsupport GTest::gtest GTest::gmock)
  endif()
  trevix_set_warnings(${name})
  trevix_refresh_autogen(${name})
  set(env "TREVIX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "TREVIX_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(EXISTS ${dir}/NEEDS_DISPLAY)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    set(labels display)
  elseif(EXISTS ${dir}/offscreen-screens.json)
    # Windows that fit themselves to the screen need the screen of a desktop, not the
    # offscreen platform's 800 x 600.
    list(APPEND env "QT_QPA_PLATFORM=offscreen:configfile=${dir}/offscreen-screens.json")
    set(labels offscreen)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    set(labels offscreen)
  endif()
  # A folder holding SHARDS (a number N) runs its program as N ctest entries, each taking every
  # Nth case (GoogleTest's sharding), so a long program stays inside the time one entry is given.
  set(shards 1)
  if(EXISTS ${dir}/SHARDS)
    file(STRINGS ${dir}/SHARDS shards LIMIT_COUNT 1)
  endif()
  set(entries)
  foreach(index RANGE 1 ${shards})
    if(shards EQUAL 1)
      set(entry ${name})
      set(entry_env ${env})
    else()
      set(entry ${name}_shard${index})
      math(EXPR zero_based "${index} - 1")
      set(entry_env ${env} "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${zero_based}")
    endif()
    if(TREVIX_TEST_LAUNCHER)
      add_test(NAME ${entry} COMMAND ${TREVIX_TEST_LAUNCHER} ${name} $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${entry} COMMAND ${name})
    endif()
    # A program that ran passes or fails on its cases; the cases it skipped are listed by name
    # and reason by the test mains (tests/support/skipreport.h) and at the end of scripts/test.sh.
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${entry_env}" LABELS "${labels}" TIMEOUT ${TREVIX_TEST_TIMEOUT})
    list(APPEND entries ${entry})
  endforeach()
  # Programs on the one X server take turns: windows of one would catch the simulated
  # clicks and keys another sends.
  set(locks)
  if(labels STREQUAL "display")
    list(APPEND locks x_display)
  endif()
  # Programs that play sound, add and remove the sound server's outputs or set its volumes
  # take turns as well: GStreamer can stall a stream being set up while another program
  # changes the outputs, and one program's volume checks would read another's levels.
  if(EXISTS ${dir}/USES_SOUND_SERVER)
    list(APPEND locks sound_server)
  endif()
  # The shares of one program take turns: its cases were written to run one after another on
  # the session bus and servers of the run, never beside each other.
  if(shards GREATER 1)
    list(APPEND locks ${name})
  endif()
  if(locks)
    set_tests_properties(${entries} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()

function(trevix_add_benchmark source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(base ${source} NAME_WE)
  add_executable(bench_${base} ${source})
  set_target_properties(bench_${base} PROPERTIES AUTOMOC ON)
  target_link_libraries(bench_${base} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Ninja does not rerun a target's moc step when a configure-time glob brings in a new
# header, which leaves a new Q_OBJECT class without its meta-object code in an existing
# build folder. When the collected file list changes, drop the moc step's stamp so it runs.
function(trevix_refresh_autogen target)
  get_target_property(sources ${target} SOURCES)
  string(SHA1 digest "${sources}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
  set(record ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.sources.sha1)
  set(previous "")
  if(EXISTS ${record})
    file(READ ${record} previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(REMOVE ${dir}/timestamp)
    file(WRITE ${record} ${digest})
  endif()
endfunction()

# trevix_link_common_libraries_first(<program> [<Qt target>...]): the program names Qt Core,
# the C++ and C run-times, then the Qt targets given, ahead of every other library it needs.
# The dynamic loader looks each symbol up along the loaded libraries in that order (for the
# libraries linked with the program before main, and for every library loaded later, such as
# Qt's plug-ins), and nearly all lookups are for these; a library late in the order costs a
# look into every library before it. libm stays ahead of libc, as before, for the few
# functions both define.
function(trevix_link_common_libraries_first target)
  set(libraries $<TARGET_LINKER_FILE:Qt6::Core> -l:libstdc++.so.6 -l:libm.so.6 -l:libc.so.6)
  foreach(qt ${ARGN})
    list(APPEND libraries $<TARGET_LINKER_FILE:${qt}>)
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${libraries} "LINKER:--pop-state")
endfunction()
