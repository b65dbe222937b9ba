# Load reports replayed through the virtual-file core, against packs and against the same files loose on disk.
if(TARGET packvfs_vfs AND TARGET packtool_core)
  add_executable(load_replay ${CMAKE_CURRENT_LIST_DIR}/load_replay.cpp)
  target_link_libraries(load_replay PRIVATE packvfs_vfs packvfs_load_report packtool_core)
  target_compile_definitions(load_replay PRIVATE FROSTVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
