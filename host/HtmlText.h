#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestor {

// The readable text of a simple HTML page: its title and its body as lines,
// one per paragraph, heading, list item or line break, with the entities
// decoded and runs of blanks made one. Bytes stay in the page's encoding.
struct HtmlText {
    std::string Title;
    std::vector<std::string> Lines;
};

HtmlText ReadHtmlText(std::string_view html);

} // namespace kestor
