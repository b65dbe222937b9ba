# frostvale_pe_exports(OBJDUMP_DUMP OUT_VAR): the names of the export table in the text of `objdump -p`, sorted.
function(frostvale_pe_exports dump out_var)
  # Rows of the name pointer table look like "\t[   0] AddBank_tm". Square brackets would upset CMake's list
  # splitting, so they become angle brackets first.
  string(REPLACE "[" "<" dump "${dump}")
  string(REPLACE "]" ">" dump "${dump}")
  string(REGEX MATCH "<Ordinal/Name Pointer> Table[^\n]*\n(([ \t]+<[^\n]*\n)+)" _ "${dump}")
  string(REGEX MATCHALL "\t< *[0-9]+> [^ \r\n]+" rows "${CMAKE_MATCH_1}")
  set(names "")
  foreach(row ${rows})
    string(REGEX REPLACE ".*> " "" name "${row}")
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()
