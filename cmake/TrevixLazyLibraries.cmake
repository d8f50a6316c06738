# Libraries loaded on first use (platform/lazylibrary): a program links generated stubs in
# place of the library, so the dynamic loader does not load it, nor what only it brings, at
# every start. Only x86-64 has the stubs; elsewhere, or with the option off, programs link
# the libraries as usual.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(trevix_lazy_default ON)
else()
  set(trevix_lazy_default OFF)
endif()
option(TREVIX_LAZY_LIBRARIES "Load the C libraries nothing before the window uses on first use" ${trevix_lazy_default})
if(TREVIX_LAZY_LIBRARIES AND NOT trevix_lazy_default)
  message(FATAL_ERROR "TREVIX_LAZY_LIBRARIES needs x86-64 (the stubs are x86-64 assembly)")
endif()
if(trevix_lazy_default)
  # The tests of the stubs build them whatever the option says.
  enable_language(ASM)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

# trevix_lazy_library(<target> LIBRARY <file or target> PACKAGE <package> [SONAME <name>]
# [ONLY <regex>]): <target> is a static library of stubs for every function <file> exports
# (those whose mangled names match ONLY, when given); their first call loads SONAME (default:
# the file's soname) and every call then goes to the loaded library's function. PACKAGE is the
# system package that installs the library: the user is told to install it when the library
# cannot be loaded.
function(trevix_lazy_library target)
  cmake_parse_arguments(ARG "" "LIBRARY;SONAME;ONLY;PACKAGE" "" ${ARGN})
  if(NOT ARG_PACKAGE)
    message(FATAL_ERROR "trevix_lazy_library(${target}): no PACKAGE names what installs ${ARG_LIBRARY}")
  endif()
  set(file ${ARG_LIBRARY})
  set(depends ${ARG_LIBRARY})
  if(TARGET ${ARG_LIBRARY})
    set(file $<TARGET_FILE:${ARG_LIBRARY}>)
  endif()
  set(soname)
  if(ARG_SONAME)
    set(soname --soname ${ARG_SONAME})
  endif()
  set(only)
  if(ARG_ONLY)
    set(only --only ${ARG_ONLY})
  endif()
  set(script ${CMAKE_SOURCE_DIR}/scripts/lazy-library-stubs.py)
  set(nm nm)
  set(readelf readelf)
  if(CMAKE_NM)
    set(nm ${CMAKE_NM})
  endif()
  if(CMAKE_READELF)
    set(readelf ${CMAKE_READELF})
  endif()
  set(out ${CMAKE_BINARY_DIR}/lazylibraries/${target}.S)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lazylibraries
    COMMAND Python3::Interpreter ${script} --library ${file} --output ${out} --package ${ARG_PACKAGE}
      ${soname} ${only}
      --nm ${nm} --readelf ${readelf}
    DEPENDS ${script} ${depends}
    COMMENT "Stubs for ${target}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PUBLIC trevix_lazylibrary)
endfunction()

# trevix_lazy_package(<library name> <variable>): the package TREVIX_LAZY_PACKAGES gives for
# lib<name>.so (a list of <name>=<package>, kept beside the stubs' declarations); a library
# it does not name stops the configuration.
function(trevix_lazy_package name variable)
  foreach(entry IN LISTS TREVIX_LAZY_PACKAGES)
    if(entry MATCHES "^([^=]+)=(.+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set(${variable} ${CMAKE_MATCH_2} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "lib${name} is loaded on first use, but TREVIX_LAZY_PACKAGES names no package for it")
endfunction()

# trevix_lazy_imported(<imported target> [<library name>...] [ONLY <regex>]): the target's
# shared libraries (those named, as in lib<name>.so; all when none is named) are linked as
# stubs instead (of the functions ONLY matches, when given).
function(trevix_lazy_imported target)
  if(NOT TREVIX_LAZY_LIBRARIES)
    return()
  endif()
  cmake_parse_arguments(ARG "" "ONLY" "" ${ARGN})
  set(only)
  if(ARG_ONLY)
    set(only ONLY ${ARG_ONLY})
  endif()
  set(names ${ARG_UNPARSED_ARGUMENTS})
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  set(linked)
  foreach(library IN LISTS libraries)
    # (A parenthesised condition would run before MATCHES sets CMAKE_MATCH_1: two steps.)
    set(name)
    if(library MATCHES "/lib([^/]+)\\.so$")
      set(name ${CMAKE_MATCH_1})
    endif()
    if(name AND (NOT names OR name IN_LIST names))
      string(MAKE_C_IDENTIFIER "trevix_lazy_${name}" stub)
      if(NOT TARGET ${stub})
        trevix_lazy_package(${name} package)
        trevix_lazy_library(${stub} LIBRARY ${library} PACKAGE ${package} ${only})
      endif()
      list(APPEND linked ${stub})
    else()
      list(APPEND linked ${library})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${linked})
endfunction()
