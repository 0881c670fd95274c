# For the scripts that compile files into C++ sources.
# qvx_raw_literal(<out> <text> <delimiter> <what>): <text> as a C++ raw string
# literal; a text holding the literal's end is refused, named by <what>.
function(qvx_raw_literal out text delimiter what)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${what}: the text contains the delimiter )${delimiter}\"")
  endif()
  set(${out} "R\"${delimiter}(${text})${delimiter}\"" PARENT_SCOPE)
endfunction()
