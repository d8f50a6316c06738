# What a module loaded at run time takes from the program: its undefined symbols that carry
# no version (most of the system's libraries version theirs). Writes OUT.list, a dynamic list
# the program exports exactly these with, and OUT.rsp, linker options that link them into the
# program even where nothing of its own calls them. A listed symbol the program does not define
# (Qt WebEngine's, which Debian builds unversioned) is neither linked nor exported: the linker
# passes over it. Files are rewritten only when they change.
#   cmake -DMODULE=<module.so> -DNM=<nm> -DOUT=<prefix> -P ModuleExports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(list_text "{\n")
set(options_text "")
foreach(line ${lines})
  if(line MATCHES "^ *U ([^@ ]+)$")
    string(APPEND list_text "  ${CMAKE_MATCH_1};\n")
    string(APPEND options_text "-Wl,-u,${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND list_text "};\n")
foreach(kind list rsp)
  if(kind STREQUAL "list")
    set(text "${list_text}")
  else()
    set(text "${options_text}")
  endif()
  file(WRITE ${OUT}.${kind}.new "${text}")
  file(COPY_FILE ${OUT}.${kind}.new ${OUT}.${kind} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.${kind}.new)
endforeach()
