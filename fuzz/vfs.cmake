# Mounting an arbitrary pack into the virtual files, then listings, look-ups and reads of what it accepted.
frostvale_add_fuzzer(fuzz_pack_mount ${CMAKE_CURRENT_LIST_DIR}/fuzz_pack_mount.cpp packvfs_vfs)
# Comparisons inside MD5 and the hash tables of the indexes are no values an input can aim at, yet tracing them
# cost a quarter of a run. Their edges stay instrumented; the parsing of the directory, its names, the decoder,
# patterns and listings keep their comparison tracing.
set_source_files_properties(${PROJECT_SOURCE_DIR}/packvfs/format/md5.cpp TARGET_DIRECTORY packvfs_format
  PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
set_source_files_properties(${PROJECT_SOURCE_DIR}/packvfs/vfs/entry_index.cpp
  ${PROJECT_SOURCE_DIR}/packvfs/vfs/folder_index.cpp TARGET_DIRECTORY packvfs_vfs
  PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
