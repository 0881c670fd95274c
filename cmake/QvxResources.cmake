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

# qvx_embed_texts(<target> FUNCTION <name> [NAMESPACE <ns>] FILES <file>...)
#
# Compiles text files into <target>: the generated function <ns>::<name>()
# returns std::vector<std::pair<std::string_view, std::string_view>>, each
# file's path from the project root (for error messages) and its text.
function(qvx_embed_texts target)
  cmake_parse_arguments(E "" "FUNCTION;NAMESPACE" "FILES" ${ARGN})
  if(NOT E_FUNCTION)
    message(FATAL_ERROR "qvx_embed_texts(${target}): FUNCTION is required")
  endif()
  _qvx_embed(${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedTexts.cmake ${E_FUNCTION}
             "${E_NAMESPACE}" "Embedding texts into ${target}" ${E_FILES})
endfunction()

# qvx_program(<target> FUNCTION <name> [NAMESPACE <ns>] ENTRY <file.prg> RECORDS <file.rec>...)
#
# A program's own declarations: its record tables, embedded into its
# library (<ns>::<name>() lists them, see qvx_embed_texts), and, with its
# entry in the program catalog, added to the lists the application server
# and the installer are built with, so that the server creates and serves
# the tables and the installer registers the program. Programs are added
# to the build before the server.
function(qvx_program target)
  cmake_parse_arguments(E "" "FUNCTION;NAMESPACE;ENTRY" "RECORDS" ${ARGN})
  qvx_embed_texts(${target} FUNCTION ${E_FUNCTION} NAMESPACE "${E_NAMESPACE}" FILES ${E_RECORDS})
  foreach(file IN LISTS E_RECORDS)
    get_filename_component(path ${file} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QVX_DECLARED_RECORDS ${path})
  endforeach()
  get_filename_component(entry ${E_ENTRY} ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY QVX_PROGRAM_ENTRIES ${entry})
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
    DEPENDS ${inputs} ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RawLiteral.cmake
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
