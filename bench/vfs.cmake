# Virtual files: open cost against the number of mounted entries, and packed vs. real open+read.
if(TARGET packvfs_vfs)
  add_executable(bench_vfs ${CMAKE_CURRENT_LIST_DIR}/vfs_lookup.cpp)
  target_link_libraries(bench_vfs PRIVATE packvfs_vfs packvfs_format_test_support benchmark::benchmark)
endif()
