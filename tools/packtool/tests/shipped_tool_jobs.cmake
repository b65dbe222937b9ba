# The Windows pack tool as it ships, run under Wine with one job and with two (real threads): both packs of
# the sample folder must be byte for byte the reference pack, which the native tool's tests also reproduce.
#   cmake -DEMULATOR=... -DTOOL=... -DSAMPLES=... -DREFERENCE=... -DWORK=... -P shipped_tool_jobs.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(jobs 1 2)
  set(pack "${WORK}/samples-jobs${jobs}.pak")
  execute_process(COMMAND ${EMULATOR} ${TOOL} create "Z:${pack}" "Z:${SAMPLES}" --level 9 --key Fv3dPack
                          --jobs ${jobs}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "packvfs.exe create --jobs ${jobs} exited with ${code}:\n${out}\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${pack}" "${REFERENCE}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "packvfs.exe --jobs ${jobs} made a pack that differs from the reference pack")
  endif()
  message(STATUS "--jobs ${jobs}: the reference pack, byte for byte")
endforeach()
file(REMOVE_RECURSE "${WORK}")
