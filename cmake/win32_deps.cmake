# The cross-built libjpeg of the Windows build. When the preset's prefix is still empty, the configure builds it
# with scripts/build-deps.sh; any other missing prefix stops with the command to run.
if(NOT WIN32 OR NOT FROSTVALE_JPEG_PREFIX OR EXISTS ${FROSTVALE_JPEG_PREFIX}/lib/libjpeg.a)
  return()
endif()

set(_build_deps ${PROJECT_SOURCE_DIR}/scripts/build-deps.sh)
if(FROSTVALE_JPEG_PREFIX STREQUAL "${PROJECT_SOURCE_DIR}/build/deps/libjpeg-turbo-win32")
  message(STATUS "Cross-building libjpeg-turbo into ${FROSTVALE_JPEG_PREFIX} (scripts/build-deps.sh, a few minutes)")
  execute_process(COMMAND bash ${_build_deps} RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND EXISTS ${FROSTVALE_JPEG_PREFIX}/lib/libjpeg.a)
    return()
  endif()
  message(FATAL_ERROR "Building libjpeg-turbo for Windows failed (see above). It needs the packages and deb-src "
                      "lines of scripts/setup.sh: run `sudo scripts/setup.sh`, then `scripts/build-deps.sh`, then "
                      "configure again.")
endif()
message(FATAL_ERROR "No cross-built libjpeg in FROSTVALE_JPEG_PREFIX=${FROSTVALE_JPEG_PREFIX}: run "
                    "`scripts/build-deps.sh` (it fills build/deps/libjpeg-turbo-win32) and point the prefix there.")
