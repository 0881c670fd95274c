// The folders' layers, lowest first: an include may name its own folder or a
// folder below it, never one above. Qt is for platform/ui/qt alone. And the
// folders whose tests run in one product line only hold no code of a line.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder relative to the source root and its height; a file may include from its own rank or a
// smaller one.
struct Layer {
    std::string_view Folder;
    int Rank;
};

// Folders of one rank do not include each other's code except where the
// order says so; the tools stand on the server's storage to install it.
constexpr std::array kLayers{
    Layer{"translator", 0},
    Layer{"glyphs", 0},
    Layer{"platform/core", 1},
    Layer{"platform/rtti", 2},
    Layer{"platform/automation", 3},
    Layer{"platform/classes", 4},
    Layer{"platform/db", 5},
    Layer{"platform/ui", 6},
    Layer{"environment", 7},
    Layer{"language", 8},
    Layer{"controls", 9},
    Layer{"data", 10},
    Layer{"forms", 11},
    Layer{"module", 12},
    Layer{"program", 13},
    Layer{"examples", 14},
    Layer{"appserver", 15},
    Layer{"host", 16},
    Layer{"tools", 17},
};

// Finds the layer of a path by its longest matching folder. A path outside the table, such as a
// header named without its folder, gives no value, and its include is then not judged.
std::optional<Layer> LayerOf(std::string_view path)
{
    std::optional<Layer> best;
    for (const Layer& layer : kLayers) {
        // The folder's name must end the path or be followed by a slash: platform/db/Good.h is
        // inside platform/db, platform/dbx/Good.h is not.
        const bool inside = path.starts_with(layer.Folder)
                            && (path.size() == layer.Folder.size() || path[layer.Folder.size()] == '/');
        // The longest match wins, so an entry for a nested folder would beat its parent whatever
        // their order in the table.
        if (inside && (!best || layer.Folder.size() > best->Folder.size()))
            best = layer;
    }
    return best;
}

// The comparison is exact, so files with other extensions are not scanned at all.
bool IsSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// Every offending line as "file:line: text", so that a failure says where.
std::vector<std::string> Offences(const fs::path& root)
{
    // The first capture is the path between the quotes, which is what LayerOf expects.
    static const std::regex projectInclude(R"(^\s*#\s*include\s+"([^"]+)\")");
    // Matches both <QWidget> and <QtCore/QString>: letters after the Q, up to a closing bracket or
    // a slash.
    static const std::regex qtInclude(R"(^\s*#\s*include\s+<Q[A-Za-z]*[>/])");
    std::vector<std::string> offences;
    for (const Layer& layer : kLayers) {
        const fs::path folder = root / layer.Folder;
        // Skipping absent folders lets the check run on the small tree that the second test
        // builds.
        if (!fs::exists(folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            // The layer comes from the file's path, not from the loop, so a file in a nested
            // folder with its own entry would be judged by that entry.
            const std::optional<Layer> own = LayerOf(file);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                const std::string where = file + ":" + std::to_string(number) + ": " + line;
                if (std::regex_search(line, match, projectInclude)) {
                    const std::optional<Layer> target = LayerOf(match[1].str());
                    // From platform/db (5) to platform/ui (6) is an offence; the other way round,
                    // or within one rank, is not.
                    if (target && own && target->Rank > own->Rank)
                        offences.push_back(where);
                } else if (std::regex_search(line, qtInclude) && !file.starts_with("platform/ui/qt/")) {
                    offences.push_back(where);
                }
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report stable and lets a test
    // compare the whole list.
    std::sort(offences.begin(), offences.end());
    return offences;
}

TEST(IncludeLayers, NoIncludeNamesAHigherFolder)
{
    const std::vector<std::string> offences = Offences(QVX_SOURCE_DIR);
    std::string report;
    for (const std::string& offence : offences)
        report += "\n  " + offence;
    EXPECT_TRUE(offences.empty()) << "includes that point up a layer, or Qt outside platform/ui/qt:" << report;
}

// Runs the check on a tree with known offences, so that an empty result for the real sources means
// something.
TEST(IncludeLayers, TheCheckSeesAnIncludeThatPointsUp)
{
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("qvx-layers-" + std::to_string(::getpid()));
    fs::create_directories(root / "platform/db");
    fs::create_directories(root / "platform/ui/qt");
    std::ofstream(root / "platform/db/Bad.cpp") << "#include \"platform/db/Good.h\"\n#include \"platform/ui/Form.h\"\n";
    std::ofstream(root / "platform/db/Toolkit.h") << "#include <QWidget>\n";
    std::ofstream(root / "platform/ui/qt/Peer.cpp") << "#include <QWidget>\n#include \"platform/db/DataSet.h\"\n";
    const std::vector<std::string> offences = Offences(root);
    fs::remove_all(root);
    EXPECT_EQ(offences, (std::vector<std::string>{"platform/db/Bad.cpp:2: #include \"platform/ui/Form.h\"",
                                                  "platform/db/Toolkit.h:1: #include <QWidget>"}));
}

// The folders the build counts as the same in both product lines.
std::vector<std::string> LineNeutralFolders()
{
    std::vector<std::string> folders;
    std::istringstream list(QVX_LINE_NEUTRAL_FOLDERS);
    // An empty list gives no folders, since the first read already fails.
    for (std::string folder; std::getline(list, folder, ',');)
        folders.push_back(folder);
    return folders;
}

TEST(IncludeLayers, LineNeutralFoldersHoldNoCodeOfALine)
{
    const fs::path root = QVX_SOURCE_DIR;
    const std::vector<std::string> folders = LineNeutralFolders();
    // Without this an empty list would pass with no file looked at.
    ASSERT_FALSE(folders.empty());
    std::string report;
    for (const std::string& folder : folders) {
        // The iterator below would throw on a missing folder; the assertion names the folder
        // instead.
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            // A plain text search, so a mention in a comment counts as well.
            for (int number = 1; std::getline(in, line); ++number)
                if (line.find("QVX_LINE7") != std::string::npos)
                    report += "\n  " + fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(number);
        }
    }
    EXPECT_TRUE(report.empty()) << "code of one product line in a folder tested in the 9.x line only:" << report;
}

} // namespace
