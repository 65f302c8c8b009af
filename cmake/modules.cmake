# The engine's modules, one static library each, and who may include whom.
#
# Each module compiles against an include root of its own, generated/include/<module>/, which holds
# links to its own headers and to those of the modules it may include, and nothing else: a module
# that includes a header of any other module does not compile. The platform's implementations
# (sdl/, fake/, web/) see only the platform; the modules see only its common interface
# (KORVANE_PLATFORM_INTERFACE), and each program picks its platform when it links. Tests, tools and
# benchmarks include the whole tree (korvane_whole_tree).
#
# Used by the desktop build and by the web edition's (tools/web/CMakeLists.txt); both set
# KORVANE_ROOT (the source tree) before including this file.

set(KORVANE_MODULES content render music intro reader core)
set(KORVANE_MODULE_INCLUDES_content "")
set(KORVANE_MODULE_INCLUDES_render content)
set(KORVANE_MODULE_INCLUDES_music content platform)
set(KORVANE_MODULE_INCLUDES_intro render content platform)
set(KORVANE_MODULE_INCLUDES_reader render content music platform)
set(KORVANE_MODULE_INCLUDES_core intro reader music render content platform)
# The platform's headers the modules may include.
set(KORVANE_PLATFORM_INTERFACE platform.h players.h)

set(KORVANE_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/generated/include")

# Makes the include root NAME: a link to each folder of src/ named in the list that follows (such as
# render or platform/web), where "platform" stands for the platform's interface headers alone and
# "platform/*" for the whole of it.
# Sets korvane_root_NAME to the root's path.
function(korvane_include_root name)
  set(root "${KORVANE_INCLUDE_ROOTS}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder ${ARGN})
    if(folder STREQUAL "platform")
      file(MAKE_DIRECTORY "${root}/platform")
      foreach(header ${KORVANE_PLATFORM_INTERFACE})
        file(CREATE_LINK "${KORVANE_ROOT}/src/platform/${header}" "${root}/platform/${header}" SYMBOLIC)
      endforeach()
    elseif(folder STREQUAL "platform/*")
      file(CREATE_LINK "${KORVANE_ROOT}/src/platform" "${root}/platform" SYMBOLIC)
    else()
      get_filename_component(parent "${root}/${folder}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${KORVANE_ROOT}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(korvane_root_${name} "${root}" PARENT_SCOPE)
endfunction()

foreach(module ${KORVANE_MODULES})
  korvane_include_root(${module} ${module} ${KORVANE_MODULE_INCLUDES_${module}})
endforeach()
korvane_include_root(platform "platform/*")

# Tests, tools and benchmarks may include any header.
if(NOT TARGET korvane_whole_tree)
  add_library(korvane_whole_tree INTERFACE)
  target_include_directories(korvane_whole_tree INTERFACE "${KORVANE_ROOT}/src")
endif()

# The modules' sources: every .cpp of the module's folder but the programs' entry points.
foreach(module ${KORVANE_MODULES})
  file(GLOB KORVANE_SOURCES_${module} CONFIGURE_DEPENDS "${KORVANE_ROOT}/src/${module}/*.cpp")
endforeach()
# The issue folder read at run time (issue_folder.cpp) needs the issue compiler's checks, which the
# program and korvane-shot link beside the modules (korvane_issue_folder); the web edition has none.
list(REMOVE_ITEM KORVANE_SOURCES_core "${KORVANE_ROOT}/src/core/main.cpp" "${KORVANE_ROOT}/src/core/web_main.cpp"
  "${KORVANE_ROOT}/src/core/issue_folder.cpp" "${KORVANE_ROOT}/src/core/folder_watch.cpp")

# One library per module, korvane_<module><suffix>, each linked to the modules it may include;
# content links the compiled issue (korvane_issue). The options after the suffix go to every one.
# The platform is not linked here: the program links the implementation it runs on.
function(korvane_add_modules suffix)
  foreach(module ${KORVANE_MODULES})
    set(name korvane_${module}${suffix})
    add_library(${name} STATIC ${KORVANE_SOURCES_${module}})
    target_include_directories(${name} PRIVATE "${korvane_root_${module}}")
    target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS} ${ARGN})
    foreach(used ${KORVANE_MODULE_INCLUDES_${module}})
      if(NOT used STREQUAL "platform")
        target_link_libraries(${name} PUBLIC korvane_${used}${suffix})
      endif()
    endforeach()
  endforeach()
  target_link_libraries(korvane_content${suffix} PUBLIC korvane_issue)
  # Everything the modules make, for the tests, tools and benchmarks (which see the whole tree).
  add_library(korvane_engine${suffix} INTERFACE)
  target_link_libraries(korvane_engine${suffix} INTERFACE korvane_core${suffix} korvane_whole_tree)
endfunction()
