# The layers of the program: which folders below src/ each folder may include
# (its own included). The layer check (scripts/check-layers.cmake) compares
# every #include "folder/..." in src/ and tools/ with this table; the libraries
# made by glyphora_library() expose only their own folder's headers, so that
# the compiler refuses most upward includes already.
set(GLYPHORA_LAYERS core platform files platform/linux platform/win ui ui/win fonts fonts/win samples samples/win order order/win app app/win)
set(GLYPHORA_MAY_INCLUDE_core           core)
set(GLYPHORA_MAY_INCLUDE_platform       core platform)
set(GLYPHORA_MAY_INCLUDE_files          core files)
set(GLYPHORA_MAY_INCLUDE_platform/linux core platform platform/linux)
set(GLYPHORA_MAY_INCLUDE_platform/win   core platform platform/win)
set(GLYPHORA_MAY_INCLUDE_ui             core platform files ui)
set(GLYPHORA_MAY_INCLUDE_fonts          core platform files ui fonts)
set(GLYPHORA_MAY_INCLUDE_samples        core platform files ui samples)
set(GLYPHORA_MAY_INCLUDE_order          core platform ui order)
set(GLYPHORA_MAY_INCLUDE_app            core platform files platform/linux platform/win ui fonts samples order app)
# The Windows program's native windows: the same logic, drawn with Win32 and
# GDI. Of ui they use the plain units only (the picture choice and rules).
set(GLYPHORA_MAY_INCLUDE_ui/win         core platform files ui ui/win)
set(GLYPHORA_MAY_INCLUDE_fonts/win      core platform files ui ui/win fonts fonts/win)
set(GLYPHORA_MAY_INCLUDE_samples/win    core platform files ui ui/win samples samples/win)
set(GLYPHORA_MAY_INCLUDE_order/win      core platform ui ui/win order order/win)
set(GLYPHORA_MAY_INCLUDE_app/win        core platform files platform/win ui ui/win fonts fonts/win samples samples/win order order/win app app/win)
# Command-line tools use the plain C++ layers only; a tool with an entry of
# its own (tools/NAME) uses what that entry lists.
set(GLYPHORA_MAY_INCLUDE_tools          core platform files fonts)
# The window preview runs the program's own start-up.
# On Windows it runs the native windows instead of the Qt ones.
set(GLYPHORA_MAY_INCLUDE_tools/preview  ${GLYPHORA_MAY_INCLUDE_app} ${GLYPHORA_MAY_INCLUDE_app/win})

# The implementations of the platform interface, one per system; a build
# makes the one of its system.
set(GLYPHORA_SYSTEM_LAYERS platform/linux platform/win)
# The native Windows windows, built on Windows only.
set(GLYPHORA_WIN32_LAYERS ui/win fonts/win samples/win order/win app/win)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(WIN32)
    set(GLYPHORA_SYSTEM_LAYER platform/win)
    set(GLYPHORA_PLATFORM_LIBRARY glyphora_platform_win)
  elseif(GLYPHORA_GUI)
    set(GLYPHORA_SYSTEM_LAYER platform/linux)
    set(GLYPHORA_PLATFORM_LIBRARY glyphora_platform_linux)
  else()
    set(GLYPHORA_SYSTEM_LAYER "") # the Linux platform needs Qt
    set(GLYPHORA_PLATFORM_LIBRARY "")
  endif()

  # glyphora_library(TARGET FOLDER [QT] [SOURCES file...] [DEPENDS target...])
  #
  # A library of the sources of src/FOLDER. Its users see the headers of
  # FOLDER (as "FOLDER/Name.h") and, through DEPENDS, those of the libraries
  # below it; nothing else of src/. Without QT the library must build without
  # Qt (plain C++ for every platform). Without sources it is an interface
  # library that only passes its headers and dependencies on, so that the
  # first source file turns it into a real one. A build without the GUI
  # (GLYPHORA_GUI off) makes no QT library.
  function(glyphora_library target folder)
    cmake_parse_arguments(L "QT" "" "SOURCES;DEPENDS" ${ARGN})
    if(L_QT AND NOT GLYPHORA_GUI)
      return()
    endif()
    string(REPLACE "/" "_" key "${folder}")
    set(include_root ${CMAKE_BINARY_DIR}/layers/${key})
    if(NOT TARGET glyphora_headers_${key})
      # One folder of links per layer, to the headers of src/FOLDER only (not
      # to its subfolders, which are layers of their own).
      file(REMOVE_RECURSE ${include_root})
      file(MAKE_DIRECTORY ${include_root}/${folder})
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
      foreach(h ${headers})
        get_filename_component(name ${h} NAME)
        file(CREATE_LINK ${h} ${include_root}/${folder}/${name} COPY_ON_ERROR SYMBOLIC)
      endforeach()
      add_library(glyphora_headers_${key} INTERFACE)
      target_include_directories(glyphora_headers_${key} INTERFACE ${include_root})
    endif()
    if(NOT L_QT)
      foreach(dep ${L_DEPENDS})
        set(dep_qt OFF)
        if(TARGET ${dep})
          get_target_property(dep_qt ${dep} GLYPHORA_QT)
        endif()
        if(dep MATCHES "^Qt6::" OR dep_qt)
          message(FATAL_ERROR "${target} is plain C++ and cannot use ${dep}")
        endif()
      endforeach()
    endif()
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/${folder}/)
    if(L_SOURCES)
      add_library(${target} STATIC ${L_SOURCES})
      target_link_libraries(${target} PUBLIC glyphora_headers_${key} ${L_DEPENDS})
      if(NOT L_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      endif()
    else()
      add_library(${target} INTERFACE)
      target_link_libraries(${target} INTERFACE glyphora_headers_${key} ${L_DEPENDS})
    endif()
    set_target_properties(${target} PROPERTIES GLYPHORA_QT "${L_QT}")
  endfunction()
endif()
