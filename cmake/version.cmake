# The release version shown in each shipped file: one VERSIONINFO template, configured per file.

# frostvale_version_resource(TARGET FILE_NAME DESCRIPTION)
# Adds a version resource to TARGET, whose built file is named FILE_NAME, with the project's version.
function(frostvale_version_resource target file_name description)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "SHARED_LIBRARY")
    set(_file_type VFT_DLL)
  else()
    set(_file_type VFT_APP)
  endif()
  set(_description "${description}")
  set(_file_name "${file_name}")
  get_filename_component(_internal_name "${file_name}" NAME_WE)
  set(_rc ${CMAKE_BINARY_DIR}/version/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${_rc} @ONLY)
  target_sources(${target} PRIVATE ${_rc})
endfunction()
