# Script mode: writes OUTPUT, a C++ source defining
# qvx::FrameworkLanguagePackages() with the text of every INPUT package
# (install/MultiLanguage/<language>/<name>.Lng).
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)
set(delimiter "qvxlng")
set(entries "")
foreach(input IN LISTS inputs)
  get_filename_component(name ${input} NAME_WE)
  get_filename_component(folder ${input} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  file(READ ${input} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${input}: the text contains the delimiter )${delimiter}\"")
  endif()
  string(APPEND entries "        {\"${language}\", \"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(source "// Generated from install/MultiLanguage by EmbedLanguagePackages.cmake; edit the packages instead.
#include \"language/LanguagePackages.h\"

namespace qvx {

const std::vector<TLanguagePackage>& FrameworkLanguagePackages()
{
    static const std::vector<TLanguagePackage> packages = {
${entries}    };
    return packages;
}

} // namespace qvx
")
# Replaced only on change, so that the library does not rebuild for nothing.
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
