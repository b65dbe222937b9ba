# Mounting an arbitrary pack into the virtual files, then listings, look-ups and reads of what it accepted.
frostvale_add_fuzzer(fuzz_pack_mount ${CMAKE_CURRENT_LIST_DIR}/fuzz_pack_mount.cpp packvfs_vfs)
