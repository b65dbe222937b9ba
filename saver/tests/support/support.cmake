# Test fixtures shared by the saver's and the settings dialog's tests: the settings files' default texts and an
# in-memory profile store. Included from both folders, so a build of either alone still has them.
if(NOT TARGET saver_test_support)
  add_library(saver_test_support INTERFACE)
  target_include_directories(saver_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR})
endif()
