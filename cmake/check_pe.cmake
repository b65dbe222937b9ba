# Checks a Windows binary's tables with objdump -p:
#   cmake -DOBJDUMP=... -DFILE=... [-DEXPORTS=a;b;c] -P check_pe.cmake
# Every imported DLL must be one that every Windows has; with EXPORTS, the export names must be exactly
# those (undecorated: "_X@12" or "X@12" would not match).
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${FILE}")
endif()

set(system_dlls kernel32.dll user32.dll gdi32.dll shell32.dll advapi32.dll msvcrt.dll comctl32.dll uxtheme.dll ole32.dll
                msimg32.dll ntdll.dll)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no import table found in ${FILE}")
endif()
set(imported "")
foreach(entry ${imports})
  string(REGEX REPLACE "DLL Name: *" "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${FILE} imports ${dll}, which a user's Windows does not have")
  endif()
  list(APPEND imported ${dll})
endforeach()

if(DEFINED EXPORTS)
  include(${CMAKE_CURRENT_LIST_DIR}/pe_exports.cmake)
  frostvale_pe_exports("${dump}" names)
  set(expected ${EXPORTS})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${FILE} exports '${names}', expected '${expected}'")
  endif()
  message(STATUS "exports: ${names}")
endif()
message(STATUS "imports: ${imported}")
