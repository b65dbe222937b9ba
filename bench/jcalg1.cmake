# JCALG1 codec: sizes against the original compressor and zlib -9, decode speed against libdeflate (level 12)
# and zlib's inflate, with a memcpy floor. Natively with the baselines; in the Windows build, as the DLL ships
# the codec, against the floor only (run under Wine).
if(NOT TARGET packvfs_codec)
  return()
endif()
add_executable(jcalg1_bench ${CMAKE_CURRENT_LIST_DIR}/jcalg1_bench.cpp)
target_link_libraries(jcalg1_bench PRIVATE packvfs_codec)
target_compile_definitions(jcalg1_bench PRIVATE FROSTVALE_SHARED_DIR="${FROSTVALE_SHARED_DIR}"
                                                FROSTVALE_SOURCE_DIR="${FROSTVALE_TEST_SOURCE_DIR}")
if(NOT WIN32)
  find_package(ZLIB REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  target_link_libraries(jcalg1_bench PRIVATE ZLIB::ZLIB PkgConfig::LIBDEFLATE)
  target_compile_definitions(jcalg1_bench PRIVATE FROSTVALE_BENCH_BASELINES)
endif()
