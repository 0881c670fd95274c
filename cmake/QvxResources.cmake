# qvx_embed_form_resources(<target> FUNCTION <name> [NAMESPACE <ns>] FILES <file.dfm>...)
#
# Compiles form resources into <target>: at build time each .dfm becomes a
# string in a generated source, and the generated function <ns>::<name>()
# registers every one of them under the class its root object names
# (`object frmX: TfrmX` -> "TfrmX"), with the file's path from the project
# root as the resource name in error messages. Nothing registers itself:
# the target calls <name>() where it registers its classes.
function(qvx_embed_form_resources target)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFormResources.cmake)
  cmake_parse_arguments(E "" "FUNCTION;NAMESPACE" "FILES" ${ARGN})
  if(NOT E_FUNCTION OR NOT E_FILES)
    message(FATAL_ERROR "qvx_embed_form_resources(${target}): FUNCTION and FILES are required")
  endif()
  set(inputs "")
  set(names "")
  foreach(file IN LISTS E_FILES)
    get_filename_component(path ${file} ABSOLUTE)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${path})
    list(APPEND inputs ${path})
    list(APPEND names ${name})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${E_FUNCTION}.cpp)
  string(REPLACE ";" "|" inputs_arg "${inputs}")
  string(REPLACE ";" "|" names_arg "${names}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DFUNCTION=${E_FUNCTION}" "-DNAMESPACE=${E_NAMESPACE}"
            "-DINPUTS=${inputs_arg}" "-DNAMES=${names_arg}" -P ${script}
    DEPENDS ${inputs} ${script}
    COMMENT "Embedding form resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
