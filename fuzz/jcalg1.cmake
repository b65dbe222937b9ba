# JCALG1 codec: arbitrary blocks through the decoder, arbitrary data through encode and decode.
frostvale_add_fuzzer(fuzz_jcalg1_decode ${CMAKE_CURRENT_LIST_DIR}/fuzz_jcalg1_decode.cpp packvfs_codec)
frostvale_add_fuzzer(fuzz_jcalg1_round_trip ${CMAKE_CURRENT_LIST_DIR}/fuzz_jcalg1_round_trip.cpp packvfs_codec)
