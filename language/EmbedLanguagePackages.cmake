# Script mode: writes OUTPUT, a C++ source defining
# qvx::FrameworkLanguagePackages() with the text of every INPUT package
# (install/MultiLanguage/<language>/<name>.Lng).
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/RawLiteral.cmake)
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)
set(delimiter "qvxlng")
set(entries "")
foreach(input IN LISTS inputs)
  get_filename_component(name ${input} NAME_WE)
  get_filename_component(folder ${input} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  file(READ ${input} text)
  qvx_raw_literal(literal "${text}" ${delimiter} ${input})
  string(APPEND entries "        {\"${language}\", \"${name}\", ${literal}},\n")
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
