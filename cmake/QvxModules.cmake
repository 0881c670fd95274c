# qvx_add_module(<name> SOURCES <main block>... LIBS <program library>...)
#
# A program module lib<name>.so: its main block on its program library and
# the framework library, exporting GetController alone (module.map). The
# shell loads it from an installation's module folder, so besides $ORIGIN
# it finds the framework in the build's library folder.
function(qvx_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_LIBS} qvxframework qvx_options)
  set(exports ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/module.map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
  # A symbol left unresolved would only show when the host loads the module.
  if(NOT QVX_SANITIZE AND NOT QVX_FUZZ)
    target_link_options(${name} PRIVATE "LINKER:-z,defs")
  endif()
  set_target_properties(${name} PROPERTIES
      LINK_DEPENDS ${exports}
      QVX_EXPORT_MAP ${exports}
      BUILD_RPATH "$ORIGIN;$<TARGET_FILE_DIR:qvxframework>")
  set_property(GLOBAL APPEND PROPERTY QVX_MODULES ${name})
endfunction()
