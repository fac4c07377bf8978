# Fails when code outside platform/ and settings_tool/ asks which system it runs on: the
# rest of the engine is the same code on Linux and Windows.
# Run as: cmake -DSRC=<source top> -P check_system_tests.cmake
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(sources "")
foreach(folder ${folders})
  if(IS_DIRECTORY ${SRC}/${folder} AND NOT folder MATCHES "^(build|platform|settings_tool|\\..*)$")
    file(GLOB_RECURSE found RELATIVE ${SRC} ${SRC}/${folder}/*.h ${SRC}/${folder}/*.c ${SRC}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endif()
endforeach()
set(errors 0)
foreach(source ${sources})
  file(STRINGS ${SRC}/${source} hits
       REGEX "(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW32__|__MINGW64__|__CYGWIN__)")
  foreach(hit ${hits})
    message(SEND_ERROR "${source}: asks which system it runs on: ${hit}")
    math(EXPR errors "${errors}+1")
  endforeach()
endforeach()
if(errors GREATER 0)
  message(FATAL_ERROR "${errors} lines outside platform/ and settings_tool/ test the system")
endif()
message(STATUS "system tests: only platform/ and settings_tool/ know which system they run on")
