# Script mode: writes OUTPUT, a C++ source defining kestor::BuiltInHelpPages()
# with every INPUT page (install/Help/<language>/<key>.html), each as the
# hexadecimal bytes of its file, so that no text of a page can end the literal.
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)
set(entries "")
foreach(input IN LISTS inputs)
  get_filename_component(file ${input} NAME)
  get_filename_component(folder ${input} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  file(READ ${input} bytes HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${bytes}")
  string(APPEND entries "        {\"${language}\", \"${file}\", \"${escaped}\"},\n")
endforeach()
set(source "// Generated from install/Help by EmbedHelpPages.cmake; edit the pages instead.
#include \"host/HelpPages.h\"

namespace kestor {

const std::vector<HelpPage>& BuiltInHelpPages()
{
    static const std::vector<HelpPage> pages = {
${entries}    };
    return pages;
}

} // namespace kestor
")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
