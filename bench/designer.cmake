# The particle designer: the update natively on each math path over the page's bank; the page's own time in
# Chromium comes from designer_page_bench.py, which runs this too.
if(TARGET designer_core)
  add_executable(designer_update_bench ${CMAKE_CURRENT_LIST_DIR}/designer_update_bench.cpp)
  target_link_libraries(designer_update_bench PRIVATE designer_core)
endif()
