#include "language/DOMDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace qvx {
namespace {

// Each element says where it stands, so a test reads which one was found.
constexpr const char* kNested = R"(<Root At="root">
  <Group At="group 1">
    <lblDeep At="deep, first in document order"/>
  </Group>
  <lblDeep At="shallow, later"/>
  <Root At="inner root"/>
  <Group At="group 2"><lblLast At="last"/></Group>
</Root>
)";

std::string At(const pugi::xml_node& node)
{
    return node ? node.attribute("At").value() : "(none)";
}

TEST(DOMDocumentTest, FirstElementNamedAgreesWithTheXPathQuery)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(kNested, "nested.Lng"));
    const struct {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"lblDeep", "deep, first in document order"},
        {"Root", "root"},  // the root element itself counts
        {"Group", "group 1"},
        {"lblLast", "last"},
        {"lblNone", "(none)"},
        {"lbldeep", "(none)"},  // element names match exactly, case included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(At(document.FirstElementNamed(c.Name)), c.Expected);
        EXPECT_EQ(At(TDOMDocument::SelectSingleNode(document.DocumentElement(), std::string("//") + c.Name).node()),
                  c.Expected);
    }
}

TEST(DOMDocumentTest, ANewLoadReplacesTheIndex)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(kNested, "nested.Lng"));
    ASSERT_EQ(At(document.FirstElementNamed("lblDeep")), "deep, first in document order");

    ASSERT_TRUE(document.LoadXML(R"(<Other><lblNew At="new"/></Other>)", "other.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("lblNew")), "new");
    EXPECT_EQ(At(document.FirstElementNamed("lblDeep")), "(none)");

    EXPECT_FALSE(document.LoadXML("<Broken>", "broken.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("Broken")), "(none)");
    EXPECT_FALSE(document.Load("/nonexistent/package.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("lblNew")), "(none)");
}

TEST(DOMDocumentTest, NamesThatAreNoIdentifierGoThroughTheQuery)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(R"(<Root><a.b At="dotted"/><lbl At="plain"/></Root>)", "odd.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("a.b")), "dotted");
    // "lbl[1]" is a predicate to XPath, not an element name.
    EXPECT_EQ(At(document.FirstElementNamed("lbl[1]")), "plain");
    EXPECT_THROW(document.FirstElementNamed("lbl]"), pugi::xpath_exception);
}

// A package of more than 64 KB, its last element the one asked for.
std::string LargePackage()
{
    std::string xml = "<Root>";
    for (int i = 0; i < 2000; ++i)
        xml += "<lbl" + std::to_string(i) + " Caption=\"a caption long enough to fill the file\"/>";
    return xml + "<lblLast At=\"last\"/></Root>";
}

// A file's size is only a hint to the read: a pipe has none, and a file
// bigger than the first buffer must still be read to its end.
TEST(DOMDocumentTest, LoadsAFileOfNoSizeToItsEnd)
{
    const std::string xml = LargePackage();
    ASSERT_GT(xml.size(), 64u * 1024u);
    const auto folder = std::filesystem::temp_directory_path() / ("qvx-dom-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string regular = (folder / "large.Lng").string();
    std::ofstream(regular) << xml;
    const std::string pipe = (folder / "pipe.Lng").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe) << xml; });

    for (const std::string& name : {regular, pipe}) {
        SCOPED_TRACE(name);
        TDOMDocument document;
        ASSERT_TRUE(document.Load(name)) << document.Reason();
        EXPECT_EQ(At(document.FirstElementNamed("lblLast")), "last");
    }
    writer.join();
    std::filesystem::remove_all(folder);
}

// A file is parsed where it was read, which changes its bytes (values
// decoded, line ends and blanks in values normalised) before the place a
// parse stops: the reason must still count the lines and quote the text
// of the file as it is, as for the same text in memory.
TEST(DOMDocumentTest, AFileFailsWithTheReasonOfItsText)
{
    const char* broken[] = {
        "<Root A=\"one\ntwo\r\nthree\">\n<lbl B=\"&amp;&lt;\"/>\n</Wrong>\n",
        "<Root>\r\n<lbl\tA=\"x\ny\"\r\n",
        "",
        "<Root A=\"1\"\n B=2/>",
    };
    const auto folder = std::filesystem::temp_directory_path() / ("qvx-dom-broken-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "broken.Lng").string();
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        std::ofstream(name, std::ios::binary) << text;
        TDOMDocument fromFile;
        TDOMDocument fromText;
        EXPECT_FALSE(fromFile.Load(name));
        EXPECT_FALSE(fromText.LoadXML(text, name));
        EXPECT_EQ(fromFile.ErrorCode(), fromText.ErrorCode());
        EXPECT_EQ(fromFile.Reason(), fromText.Reason());
        EXPECT_FALSE(fromFile.DocumentElement());
    }
    std::filesystem::remove_all(folder);
}

// A folder opens but cannot be read: a failed load like a missing file,
// not an exception of the read.
TEST(DOMDocumentTest, AFolderIsAFileThatCannotBeRead)
{
    TDOMDocument document;
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(document.Load(folder));
    EXPECT_LT(document.ErrorCode(), 0);
    EXPECT_EQ(document.Reason(), folder + ": the file cannot be read");
    EXPECT_FALSE(document.DocumentElement());
}

} // namespace
} // namespace qvx
