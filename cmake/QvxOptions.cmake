# Warnings, sanitizers and the product-line definition, applied to every target
# of the project through one interface library.
add_library(qvx_options INTERFACE)
target_compile_options(qvx_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# GCC 12's optimiser warns about overlapping copies inside libstdc++'s own
# std::string code (operator+ and append inlined at -O2 and above, GCC bug
# 105329, fixed in GCC 13); none of these points at our code, and the
# warning stays on in the unoptimised builds that turn warnings into errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qvx_options INTERFACE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict>)
endif()
# Inline functions (member functions defined in headers, template instances)
# stay out of the shared libraries' export tables: each library binds its own
# copy, and the dynamic loader neither exports nor looks them up at every
# start. Their static locals stay shared between libraries (GCC and clang
# leave those visible).
option(QVX_HIDE_INLINES "Keep inline functions out of the shared libraries' exports" ON)
if(QVX_HIDE_INLINES)
  target_compile_options(qvx_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
endif()
# The shared libraries bind calls to their own functions at link time
# (their exports are for the others, not for interposing), which leaves the
# dynamic loader no symbol to look up for them and turns their vtables' and
# function pointers' relocations into relative ones, packed into a compact
# table. Data stays interposable: a program's copy of a library's variable
# is the one the library uses too.
set(qvx_shared_library $<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>)
option(QVX_BIND_OWN_FUNCTIONS "Bind the shared libraries' calls to their own functions at link time" ON)
if(QVX_BIND_OWN_FUNCTIONS)
  target_link_options(qvx_options INTERFACE
      $<${qvx_shared_library}:LINKER:-Bsymbolic-functions>
      LINKER:-z,pack-relative-relocs)
endif()
# Two thirds of the UI library's exports were the type information of the
# lambdas in its class tables, and their mangled names most of its string
# table: every process mapped and searched them at its start. A library with
# an export list of its own (QVX_EXPORT_MAP, a program module) leaves them
# out already.
option(QVX_LOCAL_TYPEINFO "Keep local classes' type information out of the shared libraries' exports" ON)
if(QVX_LOCAL_TYPEINFO)
  set(qvx_default_exports $<AND:${qvx_shared_library},$<NOT:$<BOOL:$<TARGET_PROPERTY:QVX_EXPORT_MAP>>>>)
  target_link_options(qvx_options INTERFACE
      $<${qvx_default_exports}:LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/LocalTypeinfo.map>)
endif()
# The user interface's code (the controls and forms on Qt, the framework's
# controls, data-aware parts and forms, the shell) runs no loop whose speed a
# user could see, and every start maps it whole: the optimised builds make it
# small instead of fast. Targets and sources name it in their compile options.
set(QVX_OPTIMIZE_FOR_SIZE $<$<CONFIG:Release,RelWithDebInfo>:-Os>)
# The optimised builds put every function and variable in a section of its
# own and link only those reached: a library that exports a few entries (the
# in-process server, the drivers, a program module) drops the code of its
# static libraries that none of them reaches.
target_compile_options(qvx_options INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo>:-ffunction-sections;-fdata-sections>")
target_link_options(qvx_options INTERFACE $<$<CONFIG:Release,RelWithDebInfo>:LINKER:--gc-sections>)
# The kernel maps the neighbours of every page of code a process runs, and
# the shell's start ran a few functions on nearly every page of our
# libraries: the optimised builds' shared libraries place the functions it
# runs first in their code (cmake/StartOrder.ld, written by
# bench/shell/start-order.sh). The list goes into the linker's own script
# for shared libraries, so the code stays one .text section, as profilers
# expect.
option(QVX_START_ORDER "Place the functions the shell's start runs together" ON)
if(QVX_START_ORDER)
  execute_process(COMMAND ${CMAKE_LINKER} --verbose -shared OUTPUT_VARIABLE qvx_ld_script ERROR_QUIET)
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" qvx_ld_script "${qvx_ld_script}")
  if(qvx_ld_script)
    set(qvx_ld_script "${CMAKE_MATCH_1}")
  endif()
  set(qvx_sorted_text "*(SORT(.text.sorted.*))")
  string(FIND "${qvx_ld_script}" "${qvx_sorted_text}" qvx_sorted_at)
  if(qvx_sorted_at LESS 0)
    message(STATUS "The linker shows no script to place the start's functions in: QVX_START_ORDER has no effect")
  else()
    # A new list makes a script of another name, so that the libraries are
    # linked again.
    set(qvx_start_order ${CMAKE_CURRENT_LIST_DIR}/StartOrder.ld)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qvx_start_order})
    file(SHA1 ${qvx_start_order} qvx_start_order_hash)
    string(SUBSTRING ${qvx_start_order_hash} 0 12 qvx_start_order_hash)
    set(qvx_shared_script ${CMAKE_BINARY_DIR}/SharedStartOrder-${qvx_start_order_hash}.ld)
    string(REPLACE "${qvx_sorted_text}" "${qvx_sorted_text}\n    INCLUDE ${qvx_start_order}"
           qvx_ld_script "${qvx_ld_script}")
    file(GLOB qvx_old_scripts ${CMAKE_BINARY_DIR}/SharedStartOrder-*.ld)
    if(qvx_old_scripts)
      file(REMOVE ${qvx_old_scripts})
    endif()
    file(WRITE ${qvx_shared_script} "${qvx_ld_script}\n")
    target_link_options(qvx_options INTERFACE
        $<$<AND:$<CONFIG:Release,RelWithDebInfo>,${qvx_shared_library}>:LINKER:-T,${qvx_shared_script}>)
  endif()
endif()
# The builds of the test command compile their sources in batches: each
# batch parses the headers and emits the shared inline code once, which takes
# about 40 % off a build on few cores. A name that two sources of one target
# both define in an unnamed namespace then clashes, so such helpers get names
# of their own. Fixtures of unnamed namespaces are the base of gtest's test
# classes; GCC takes a source included into a batch for a header and warns.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(qvx_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
if(QVX_WERROR)
  target_compile_options(qvx_options INTERFACE -Werror)
endif()
if(QVX_PRODUCT_LINE STREQUAL "7")
  target_compile_definitions(qvx_options INTERFACE QVX_LINE7=1)
endif()
if(QVX_SANITIZE)
  # Without the null and alignment checks, which take a third of the build's
  # compile time at -O0: the address sanitizer reports a null access as it
  # happens, and misaligned loads are no fault on the machines we build for.
  # The fuzzing builds keep every check.
  target_compile_options(qvx_options INTERFACE -fsanitize=address,undefined -fno-sanitize=null,alignment
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qvx_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(qvx_options INTERFACE ${PROJECT_SOURCE_DIR})
# Fuzzing builds instrument every target for coverage and the sanitizers;
# only the fuzzer programs link the libFuzzer driver (fuzz/CMakeLists.txt).
if(QVX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QVX_FUZZ needs clang (use the fuzz preset)")
  endif()
  target_compile_options(qvx_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(qvx_options INTERFACE -fsanitize=address,undefined)
endif()
# A symbol a shared library cannot resolve on its own is a layering fault,
# so the platform libraries link with --no-undefined. Clang links the
# sanitizer runtimes into executables only: the fuzzing build leaves the
# libraries' references to them open.
set(QVX_SELF_CONTAINED_LINK -Wl,--no-undefined)
if(QVX_FUZZ)
  set(QVX_SELF_CONTAINED_LINK "")
endif()
