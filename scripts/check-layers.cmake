# The layer check: every #include "folder/Name.h" in src/ and tools/ must name
# a folder that the including file's folder may use (cmake/Layers.cmake), and
# every folder below src/ must be in that table.
#
#   cmake -DROOT=<source folder> -P scripts/check-layers.cmake
#       checks the tree; fails listing every include that goes the wrong way
#   cmake -DSELF_TEST=ON -DWORK=<scratch folder> -P scripts/check-layers.cmake
#       checks the check on two small trees: one that keeps the layers, one
#       with upward includes and a folder the table does not know
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Layers.cmake)

# The layer a path below src/ belongs to ("platform/linux/X.cpp" is in
# platform/linux): the longest layer folder that holds it directly; "" for none.
function(layer_of relative out)
  set(best "")
  string(LENGTH "${best}" best_length)
  foreach(layer ${GLYPHORA_LAYERS})
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${relative}" 0 ${n} head)
    if(head STREQUAL "${layer}/")
      string(SUBSTRING "${relative}" ${n} -1 rest)
      if(NOT rest MATCHES "/" AND n GREATER best_length)
        set(best "${layer}")
        set(best_length ${n})
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Appends to the list named by OUT one line per include of FILE (path relative
# to ROOT) that its layer FROM may not use.
function(check_file root file from out)
  set(found ${${out}})
  file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" first "${included}")
    if(NOT included MATCHES "/" OR NOT IS_DIRECTORY "${root}/src/${first}")
      continue() # a header beside the file, or outside src/
    endif()
    layer_of("${included}" to)
    if(to STREQUAL "")
      list(APPEND found "${file}: includes ${included}, which lies in no layer")
    elseif(NOT to IN_LIST GLYPHORA_MAY_INCLUDE_${from})
      list(APPEND found "${file}: ${from} may not include ${included} (${to})")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sets OUT to the list of problems of the tree at ROOT.
function(check_tree root out)
  set(problems "")
  file(GLOB_RECURSE sources RELATIVE "${root}/src" "${root}/src/*.h" "${root}/src/*.cpp")
  foreach(relative ${sources})
    layer_of("${relative}" from)
    if(from STREQUAL "")
      list(APPEND problems "src/${relative}: its folder is in no layer (cmake/Layers.cmake)")
      continue()
    endif()
    check_file("${root}" "src/${relative}" "${from}" problems)
  endforeach()
  file(GLOB_RECURSE tools RELATIVE "${root}" "${root}/tools/*.h" "${root}/tools/*.cpp")
  foreach(relative ${tools})
    string(REGEX MATCH "^tools/[^/]+" tool "${relative}")
    if(NOT DEFINED GLYPHORA_MAY_INCLUDE_${tool})
      set(tool tools)
    endif()
    check_file("${root}" "${relative}" ${tool} problems)
  endforeach()
  set(${out} ${problems} PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  if(NOT WORK)
    message(FATAL_ERROR "SELF_TEST needs -DWORK=<scratch folder>")
  endif()
  file(REMOVE_RECURSE "${WORK}")
  # A tree that keeps the layers.
  file(WRITE "${WORK}/good/src/core/A.h" "#pragma once\n#include <string>\n")
  file(WRITE "${WORK}/good/src/ui/B.h" "#include \"core/A.h\"\n#include \"ui/C.h\"\n")
  file(WRITE "${WORK}/good/src/ui/C.h" "#pragma once\n")
  file(WRITE "${WORK}/good/src/platform/linux/D.cpp" "#include \"platform/linux/D.h\"\n#include \"platform/P.h\"\n")
  file(WRITE "${WORK}/good/src/platform/P.h" "#pragma once\n")
  file(WRITE "${WORK}/good/tools/t/main.cpp" "#include \"Local.h\"\n#include \"files/F.h\"\n")
  file(WRITE "${WORK}/good/src/files/F.h" "#pragma once\n")
  file(WRITE "${WORK}/good/tools/preview/main.cpp" "#include \"ui/C.h\"\n") # a tool with its own entry
  check_tree("${WORK}/good" good)
  if(good)
    message(FATAL_ERROR "self-test: a tree that keeps the layers was refused:\n${good}")
  endif()
  # The same with four faults.
  file(COPY "${WORK}/good/" DESTINATION "${WORK}/bad")
  file(WRITE "${WORK}/bad/src/core/A.h" "#pragma once\n  #  include \"ui/C.h\" // upward\n")
  file(WRITE "${WORK}/bad/src/platform/P.h" "#include \"platform/linux/D.h\"\n")
  file(WRITE "${WORK}/bad/tools/t/main.cpp" "#include \"ui/C.h\"\n")
  file(WRITE "${WORK}/bad/src/extra/E.cpp" "\n")
  check_tree("${WORK}/bad" bad)
  list(LENGTH bad n)
  if(NOT n EQUAL 4 OR NOT bad MATCHES "core may not include ui/C.h"
     OR NOT bad MATCHES "platform may not include platform/linux/D.h"
     OR NOT bad MATCHES "tools may not include ui/C.h" OR NOT bad MATCHES "src/extra/E.cpp")
    message(FATAL_ERROR "self-test: expected four problems, found ${n}:\n${bad}")
  endif()
  message(STATUS "layer check self-test passed")
  return()
endif()

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check-layers.cmake")
endif()
check_tree("${ROOT}" problems)
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "includes against the layers:\n${text}")
endif()
message(STATUS "every include keeps the layers")
