# orvane_library(NAME SOURCES... [DEPS ...]): a static library of one subsystem folder.
# Its public include root is the source tree top, so headers are included as "folder/file.h".
# DEPS are the libraries this folder may use; the layer check allows includes of exactly
# those folders and what they use in turn.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY ORVANE_LAYER_NAMES ${name})
  set_property(GLOBAL PROPERTY ORVANE_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY ORVANE_LAYER_DEPS_${name} "${ARG_DEPS}")
endfunction()

# orvane_write_layers(): writes build/layers.txt, one line per library folder:
# "folder allowed-folder..." with every folder it may include, its own and the ones its
# DEPS reach (transitively). The layer test reads it.
function(orvane_write_layers)
  get_property(names GLOBAL PROPERTY ORVANE_LAYER_NAMES)
  set(out "")
  foreach(name ${names})
    set(todo ${name})
    set(seen "")
    while(todo)
      list(POP_FRONT todo lib)
      if(lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      get_property(deps GLOBAL PROPERTY ORVANE_LAYER_DEPS_${lib})
      foreach(d ${deps})
        if(d MATCHES "^orvane_")
          list(APPEND todo ${d})
        endif()
      endforeach()
    endwhile()
    set(folders "")
    foreach(lib ${seen})
      get_property(f GLOBAL PROPERTY ORVANE_LAYER_FOLDER_${lib})
      if(f)
        list(APPEND folders ${f})
      endif()
    endforeach()
    list(JOIN folders " " line)
    string(APPEND out "${line}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${out}")
endfunction()

# orvane_test(NAME SOURCES... DEPS ...): one GoogleTest executable registered with CTest.
# When ORVANE_TEST_PROGRAMS lists the programs to make (a cross build, see
# tools/windows/tests.cmake), the others are left out of the default build, and each
# listed program is one test, run whole through CMAKE_CROSSCOMPILING_EMULATOR with the
# arguments ORVANE_TEST_ARGS_<name> gives.
function(orvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orvane_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(NOT ORVANE_TEST_PROGRAMS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  elseif(name IN_LIST ORVANE_TEST_PROGRAMS)
    # The tests' own code is not what ships: compiled unoptimised, it builds in a third of
    # the time and still links against the optimised libraries.
    target_compile_options(${name} PRIVATE -O0)
    add_test(NAME ${name} COMMAND ${name} ${ORVANE_TEST_ARGS_${name}})
  else()
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# orvane_add_subfolders(): add_subdirectory for every folder below the current one that
# has a CMakeLists.txt, in name order (test groups, benchmarks, platform sub-layers).
function(orvane_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
