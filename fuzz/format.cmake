# Opening an arbitrary pack: trailer, directory block and records, then every entry it accepts.
frostvale_add_fuzzer(fuzz_pack_directory ${CMAKE_CURRENT_LIST_DIR}/fuzz_pack_directory.cpp packvfs_format)
