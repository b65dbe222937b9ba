# Lays out a release and packs it twice, as the NSIS installer and as a zip:
#   cmake -DLAYOUT=... -DNAME=... -DVERSION=... -DOUT_DIR=... -DNSI=... -DMAKENSIS=... -DICON=...
#         -DRUNTIME_FILES=a|b -P make_release.cmake
# LAYOUT is a file of "source|destination" lines (destination relative to the install folder, "/" separated).
# The folder OUT_DIR/NAME receives the layout and becomes the zip's top folder; the installer puts the saver
# into the system folder and the rest into the install folder. RUNTIME_FILES are the names of files the programs
# write at the top of the install folder while they run, which the uninstaller removes too.
cmake_policy(SET CMP0057 NEW)
string(REPLACE "|" ";" RUNTIME_FILES "${RUNTIME_FILES}")
set(saver frostvale3d.scr)
set(stage ${OUT_DIR}/${NAME})

file(REMOVE_RECURSE ${stage})
file(STRINGS ${LAYOUT} entries)
set(destinations "")
set(saver_source "")
foreach(entry ${entries})
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 source)
  list(GET pair 1 destination)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "release file missing: ${source}")
  endif()
  if(destination IN_LIST destinations)
    message(FATAL_ERROR "two release files go to ${destination}")
  endif()
  list(APPEND destinations ${destination})
  get_filename_component(folder ${stage}/${destination} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${source} ${stage}/${destination})
  if(destination STREQUAL saver)
    set(saver_source ${stage}/${saver})
  endif()
endforeach()
if(NOT saver_source)
  message(FATAL_ERROR "the release layout has no ${saver}")
endif()

# The install-folder part of the installer: one File per file, and the matching removal, folders last and
# deepest first (the uninstaller removes the runtime files before).
set(install "")
set(remove "")
set(folders "")
list(REMOVE_ITEM destinations ${saver})
foreach(destination ${destinations})
  string(REPLACE "/" "\\" windows_path "${destination}")
  get_filename_component(folder "${destination}" DIRECTORY)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  if(NOT DEFINED out_path OR NOT out_path STREQUAL "${windows_folder}")
    set(out_path "${windows_folder}")
    if(folder)
      string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    else()
      string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    endif()
  endif()
  string(APPEND install "  File \"${stage}/${destination}\"\n")
  string(APPEND remove "  Delete /REBOOTOK \"$INSTDIR\\${windows_path}\"\n")
  while(folder AND NOT folder IN_LIST folders)
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(SORT folders)
list(REVERSE folders)
foreach(folder ${folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
# The runtime files, in a folder given to the macro.
set(remove_runtime "")
foreach(name ${RUNTIME_FILES})
  string(APPEND remove_runtime "  Delete /REBOOTOK \"\${FOLDER}\\${name}\"\n")
endforeach()
set(payload ${OUT_DIR}/${NAME}-payload.nsh)
file(WRITE ${payload} "!macro InstallFolderFiles\n${install}!macroend\n"
                      "!macro RemoveFolderFiles\n${remove}!macroend\n"
                      "!macro RemoveRuntimeFiles FOLDER\n${remove_runtime}!macroend\n")

string(REPLACE "." "," version_commas "${VERSION}")
set(setup ${OUT_DIR}/${NAME}-setup.exe)
execute_process(
  COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DVERSION_COMMAS=${version_commas} -DPAYLOAD=${payload}
          -DSAVER_SOURCE=${saver_source} -DICON=${ICON} -DOUTFILE=${setup} ${NSI}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()

file(REMOVE ${OUT_DIR}/${NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME} WORKING_DIRECTORY ${OUT_DIR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipping ${stage} failed")
endif()
