# The demo engine: one 1280x720 frame of the scene with 20,000 live particles, the particle update included.
if(TARGET engine_native_host)
  add_executable(engine_frame_bench ${CMAKE_CURRENT_LIST_DIR}/engine_frame_bench.cpp)
  target_link_libraries(engine_frame_bench PRIVATE engine_native_host benchmark::benchmark)
  target_compile_definitions(engine_frame_bench PRIVATE ENGINE_ASSET_DIR="${PROJECT_SOURCE_DIR}/engine/assets/pack")
endif()
