# Particle update: ns per live particle at 1k to 1M particles against the scalar math floor of the same run.
if(TARGET sparkbank_core)
  add_executable(sparkbank_bench ${CMAKE_CURRENT_LIST_DIR}/sparkbank_update_bench.cpp)
  target_link_libraries(sparkbank_bench PRIVATE sparkbank_core benchmark::benchmark)
endif()
