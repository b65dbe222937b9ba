# JCALG1 codec: arbitrary blocks through the decoder, arbitrary data through encode and decode.
frostvale_add_fuzzer(fuzz_jcalg1_decode ${CMAKE_CURRENT_LIST_DIR}/fuzz_jcalg1_decode.cpp packvfs_codec)
frostvale_add_fuzzer(fuzz_jcalg1_round_trip ${CMAKE_CURRENT_LIST_DIR}/fuzz_jcalg1_round_trip.cpp packvfs_codec)
# The encoder compares prices, and the input against itself: tracing those comparisons gives the fuzzer no
# values to aim at yet costs over half the round trip's time. Its edges stay instrumented, and the decoder keeps
# its comparison tracing (its header and token fields are what the fuzzer aims at). The encoder also runs
# without the undefined-behaviour checks, which cost a fifth of a round trip in its pricing loops (its arithmetic
# is unsigned but for small loop counters); AddressSanitizer still watches every access it makes. The encoder's
# sources are named, so a new decoder source keeps every check. fuzz_jcalg1_round_trip.options lets an input
# reach the largest window: one byte choosing the window, then 64 KB of data.
get_target_property(_codec_sources packvfs_codec SOURCES)
get_target_property(_codec_dir packvfs_codec SOURCE_DIR)
list(FILTER _codec_sources INCLUDE REGEX "(encoder|match_finder|optimal_parser)\\.cpp$")
list(TRANSFORM _codec_sources PREPEND ${_codec_dir}/)
set_source_files_properties(${_codec_sources} TARGET_DIRECTORY packvfs_codec
  PROPERTIES COMPILE_OPTIONS "-fno-sanitize-coverage=trace-cmp;-fno-sanitize=undefined")
