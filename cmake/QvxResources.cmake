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
  _qvx_embed(${target} ${script} ${E_FUNCTION} "${E_NAMESPACE}" "Embedding form resources into ${target}"
             ${E_FILES})
endfunction()

# qvx_embed_record_declarations(<target> FUNCTION <name> [NAMESPACE <ns>] FILES <file.rec>...)
#
# Compiles record declarations into <target>: the generated function
# <ns>::<name>() returns them parsed (std::vector<plat::TRecordDeclaration>),
# each named by its path from the project root in error messages.
function(qvx_embed_record_declarations target)
  cmake_parse_arguments(E "" "FUNCTION;NAMESPACE" "FILES" ${ARGN})
  if(NOT E_FUNCTION)
    message(FATAL_ERROR "qvx_embed_record_declarations(${target}): FUNCTION is required")
  endif()
  _qvx_embed(${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedRecordDeclarations.cmake ${E_FUNCTION}
             "${E_NAMESPACE}" "Embedding record declarations into ${target}" ${E_FILES})
endfunction()

# qvx_program_records(<target> FUNCTION <name> [NAMESPACE <ns>] FILES <file.rec>...)
#
# A program's own declared tables: embedded into its library like
# qvx_embed_record_declarations, and added to the list the application
# server is built with, so that the server serves and creates them too.
# Programs are added to the build before the server.
function(qvx_program_records target)
  cmake_parse_arguments(E "" "FUNCTION;NAMESPACE" "FILES" ${ARGN})
  qvx_embed_record_declarations(${target} FUNCTION ${E_FUNCTION} NAMESPACE "${E_NAMESPACE}" FILES ${E_FILES})
  foreach(file IN LISTS E_FILES)
    get_filename_component(path ${file} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QVX_DECLARED_RECORDS ${path})
  endforeach()
endfunction()

# Generates ${target}_${function}.cpp from the files by the given script.
function(_qvx_embed target script function namespace comment)
  set(inputs "")
  set(names "")
  foreach(file IN LISTS ARGN)
    get_filename_component(path ${file} ABSOLUTE)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${path})
    list(APPEND inputs ${path})
    list(APPEND names ${name})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${function}.cpp)
  string(REPLACE ";" "|" inputs_arg "${inputs}")
  string(REPLACE ";" "|" names_arg "${names}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DFUNCTION=${function}" "-DNAMESPACE=${namespace}"
            "-DINPUTS=${inputs_arg}" "-DNAMES=${names_arg}" -P ${script}
    DEPENDS ${inputs} ${script}
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
