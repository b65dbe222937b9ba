# JCALG1 codec: sizes against the original compressor and zlib -9, encode/decode throughput against inflate.
if(NOT TARGET packvfs_codec)
  return()
endif()
find_package(ZLIB REQUIRED)
add_executable(jcalg1_bench ${CMAKE_CURRENT_LIST_DIR}/jcalg1_bench.cpp)
target_link_libraries(jcalg1_bench PRIVATE packvfs_codec ZLIB::ZLIB)
target_compile_definitions(jcalg1_bench PRIVATE FROSTVALE_SHARED_DIR="${FROSTVALE_SHARED_DIR}")
