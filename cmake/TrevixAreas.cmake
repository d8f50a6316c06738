# One static library per area of trevix/: trevix_<area>. Each area's CMakeLists.txt declares
# the areas it uses, PUBLIC (its headers include theirs) or PRIVATE (only its sources do):
#
#   trevix_area(keys
#     PUBLIC model devicemodels
#     PRIVATE scenes)
#
# Include isolation: an area's headers are reachable only as "<area>/<file>.h" through the
# folder ${TREVIX_AREA_INCLUDE_ROOT}/<area>, which holds nothing but a link named after the
# area. A target sees that folder only when it links the area, so including a header of an
# area that is not declared fails to compile; declaring a back-edge (an area using one above
# it) closes a cycle, which trevix_check_area_cycles refuses at configure time.
#
# MODULE marks an area that goes into a module the program loads at run time instead of into
# trevix_core (the browser's, trevix/webengine; Qt Multimedia's, trevix/multimedia), built by
# trevix_area_module below: its objects are position independent and
# nothing links it but the module and the programs that link its implementation directly.
#
# STARTUP names sources that install an area's answers into an area below it at program
# start (hooks a lower area calls). They are compiled into an object library whose objects go
# into every program that links trevix_core, so they are never dropped by the archive.
set(TREVIX_AREA_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/trevix-areas)
set_property(GLOBAL PROPERTY TREVIX_AREAS "")
set_property(GLOBAL PROPERTY TREVIX_MODULE_AREAS "")
set_property(GLOBAL PROPERTY TREVIX_STARTUP_OBJECTS "")

function(trevix_area name)
  cmake_parse_arguments(ARG "MODULE" "" "PUBLIC;PRIVATE;STARTUP" ${ARGN})
  set(target trevix_${name})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  trevix_collect_sources(sources DIRS ${dir})
  foreach(startup ${ARG_STARTUP})
    list(REMOVE_ITEM sources ${dir}/${startup})
  endforeach()
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON)
  if(ARG_MODULE)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set_property(GLOBAL APPEND PROPERTY TREVIX_MODULE_AREAS ${name})
  endif()

  set(include_dir ${TREVIX_AREA_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${include_dir})
  set(link ${include_dir}/${name})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} linked)
    if(NOT linked STREQUAL dir)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${dir} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${include_dir})

  set(public)
  foreach(area ${ARG_PUBLIC})
    list(APPEND public trevix_${area})
  endforeach()
  set(private)
  foreach(area ${ARG_PRIVATE})
    list(APPEND private trevix_${area})
  endforeach()
  target_link_libraries(${target} PUBLIC trevix_thirdparty ${public} PRIVATE ${private})
  trevix_set_warnings(${target})
  trevix_refresh_autogen(${target})

  # A module area's STARTUP sources stay out of its archive; its own CMakeLists.txt builds them
  # into the module and into what the linking programs take.
  if(ARG_STARTUP AND NOT ARG_MODULE)
    set(startup_sources)
    foreach(startup ${ARG_STARTUP})
      list(APPEND startup_sources ${dir}/${startup})
    endforeach()
    add_library(${target}_startup OBJECT ${startup_sources})
    target_link_libraries(${target}_startup PRIVATE ${target} ${private})
    trevix_set_warnings(${target}_startup)
    set_property(GLOBAL APPEND PROPERTY TREVIX_STARTUP_OBJECTS ${target}_startup)
  endif()
  set_property(GLOBAL APPEND PROPERTY TREVIX_AREAS ${name})
  set_property(GLOBAL PROPERTY TREVIX_AREA_DEPENDS_${name} ${ARG_PUBLIC} ${ARG_PRIVATE})
endfunction()

# The module of a MODULE area, trevix_<area>.so in lib/trevix beside the program's folder (built
# and installed alike): the area's archive whole, its ENTRY source (the entry point the program
# looks up) and the LIBS given, nothing else of ours; what it uses of the program (the areas'
# code) it takes from the program, which exports exactly that (trevix/CMakeLists.txt).
# Programs that link the implementation instead of loading the module (the test programs)
# link trevix_<area>_linked, whose LINKED source installs the implementation at start.
#   trevix_area_module(webengine ENTRY entry.cpp LINKED linked.cpp INCLUDES pluginmanager LIBS Qt6::WebEngineWidgets)
function(trevix_area_module name)
  cmake_parse_arguments(ARG "" "ENTRY;LINKED" "INCLUDES;LIBS" ${ARGN})
  set(area trevix_${name})
  add_library(${area}_module MODULE ${ARG_ENTRY})
  set_target_properties(${area}_module PROPERTIES OUTPUT_NAME ${area} PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/trevix)
  target_link_libraries(${area}_module PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${area}> -Wl,--no-whole-archive ${ARG_LIBS})
  set(includes ${TREVIX_AREA_INCLUDE_ROOT}/${name})
  foreach(used ${ARG_INCLUDES})
    list(APPEND includes ${TREVIX_AREA_INCLUDE_ROOT}/${used})
  endforeach()
  target_include_directories(${area}_module PRIVATE ${includes})
  add_dependencies(${area}_module ${area})
  trevix_set_warnings(${area}_module)
  install(TARGETS ${area}_module LIBRARY DESTINATION lib/trevix)

  add_library(${area}_linked_startup OBJECT ${ARG_LINKED})
  target_link_libraries(${area}_linked_startup PRIVATE ${area})
  trevix_set_warnings(${area}_linked_startup)
  add_library(${area}_linked INTERFACE)
  target_link_libraries(${area}_linked INTERFACE ${area})
  target_sources(${area}_linked INTERFACE $<TARGET_OBJECTS:${area}_linked_startup>)
endfunction()

function(_trevix_visit_area name path)
  get_property(state GLOBAL PROPERTY TREVIX_AREA_VISIT_${name})
  if(state STREQUAL "open")
    list(APPEND path ${name})
    string(REPLACE ";" " -> " shown "${path}")
    message(FATAL_ERROR "The areas of trevix/ depend on each other in a cycle: ${shown}. "
      "Move what the lower area needs down, or give it an interface the higher area installs.")
  elseif(state STREQUAL "done")
    return()
  endif()
  set_property(GLOBAL PROPERTY TREVIX_AREA_VISIT_${name} open)
  get_property(areas GLOBAL PROPERTY TREVIX_AREAS)
  get_property(depends GLOBAL PROPERTY TREVIX_AREA_DEPENDS_${name})
  set(next ${path} ${name})
  foreach(used ${depends})
    if(NOT used IN_LIST areas)
      message(FATAL_ERROR "trevix/${name}/CMakeLists.txt declares \"${used}\", which is no area.")
    endif()
    _trevix_visit_area(${used} "${next}")
  endforeach()
  set_property(GLOBAL PROPERTY TREVIX_AREA_VISIT_${name} done)
endfunction()

# Fails the configuration when the declared dependencies between areas have a cycle (CMake
# itself would link a cycle of static libraries silently).
function(trevix_check_area_cycles)
  get_property(areas GLOBAL PROPERTY TREVIX_AREAS)
  foreach(area ${areas})
    _trevix_visit_area(${area} "")
  endforeach()
endfunction()
