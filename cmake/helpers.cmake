# Project-wide compiler settings and the test helper shared by every subsystem.

add_compile_options(-Wall -Wextra -Werror)

if(WIN32)
  # Deliverables import only Windows system DLLs: no libgcc_s / libstdc++ DLLs on a user's machine.
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  set(FROSTVALE_OBJDUMP i686-w64-mingw32-objdump)
  if(NOT TARGET gtest_main)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # googletest's own sources are not held to our warning level.
    target_compile_options(gtest PRIVATE -Wno-error)
    target_compile_options(gtest_main PRIVATE -Wno-error)
  endif()
  set(FROSTVALE_GTEST_LIBS gtest_main gtest)
  # Shared read-only test data beside the checkout, as Wine sees it through drive Z:.
  get_filename_component(_shared "${CMAKE_SOURCE_DIR}/../shared" ABSOLUTE)
  set(FROSTVALE_SHARED_DIR "Z:${_shared}")
  set(FROSTVALE_TEST_SOURCE_DIR "Z:${CMAKE_SOURCE_DIR}")
else()
  find_package(GTest REQUIRED)
  set(FROSTVALE_GTEST_LIBS GTest::gtest_main GTest::gtest)
  get_filename_component(FROSTVALE_SHARED_DIR "${CMAKE_SOURCE_DIR}/../shared" ABSOLUTE)
  set(FROSTVALE_TEST_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
endif()

# frostvale_add_test(NAME SOURCES ... [LIBS ...] [WIN_ARGS ...])
# One GoogleTest executable, registered as one CTest test (one Wine start per executable on win32).
# WIN_ARGS are extra arguments for the Windows run only, e.g. a --gtest_filter that leaves out heavy cases.
function(frostvale_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;WIN_ARGS" ${ARGN})
  if(WIN32)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/cmake/wine_debug_string_shim.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${FROSTVALE_GTEST_LIBS})
  target_compile_definitions(${name} PRIVATE FROSTVALE_SHARED_DIR="${FROSTVALE_SHARED_DIR}"
                                             FROSTVALE_SOURCE_DIR="${FROSTVALE_TEST_SOURCE_DIR}")
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name} ${T_WIN_ARGS})
    # A process that dies under the emulator may still exit with 0: success also needs GoogleTest's own
    # closing verdict, and any failed case fails the test whatever the exit code.
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
                                            FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
endfunction()
