// The tree's layers: the check itself on small trees made for each case, then the project's own
// sources against layers.txt.
#include "testing/layer_check.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// Each small case writes a tree of files into a scratch folder, runs checkLayers over it and
// compares the problem lines, joined into one text, so their order and wording count as well. The
// link check is tested on a written graph: readLinkGraph parses it and checkLinkLayers judges the
// targets against a layers file. The last two tests run both checks on the project's own tree and
// link graph, named by QOR_ macros, and expect no problems.
struct TreeCase
{
    const char* name;
    // The text of layers.txt, lowest layer first. Only lines that name folders count: "# lowest
    // first\nlow\n\nhigh\n" makes low layer 1 and high layer 2.
    const char* layers;
    std::map<std::string, std::string> files;
    // In the order checkLayers returns them: upward includes come before the circle they are part
    // of. A circle is one entry of several lines.
    std::vector<std::string> problems;
};

// Ends each entry with a newline, so an empty list gives an empty text. A line break inside an
// entry looks the same as the end of one.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(LayerCheck, SmallTrees)
{
    const std::vector<TreeCase> cases = {
        { "an include into an earlier line passes", "low\nhigh\n",
            { { "low/a.h", "#pragma once\n" }, { "high/b.cpp", "#include \"high/b.h\"\n#include \"low/a.h\"\n" },
                { "high/b.h", "#pragma once\n" } },
            {} },
        { "an include into a later line fails naming file and line", "# lowest first\nlow\n\nhigh\n",
            { { "low/a.cpp", "// the low one\n  #  include \"high/b.h\"\n#include <vector>\n#include\"high/b.h\"\n * include \"high/b.h\"\n" },
                { "high/b.h", "#pragma once\n" } },
            { "low/a.cpp:2: low (layer 1) includes high/b.h of high (layer 2)",
                "low/a.cpp:4: low (layer 1) includes high/b.h of high (layer 2)" } },
        { "folders on one line may include each other one way", "low\nleft right # same line\n",
            { { "left/l.cpp", "#include \"right/r.h\"\n#include \"low/x.h\"\n" }, { "right/r.h", "\n" },
                { "low/x.h", "\n" } },
            {} },
        { "a circle on one line fails with one include per edge", "left right\n",
            { { "left/l.cpp", "#include \"right/r.h\"\n" }, { "left/l.h", "\n" },
                { "right/r.cpp", "\n\n#include \"left/l.h\"\n#include \"left/l.h\"\n" }, { "right/r.h", "\n" } },
            { "circle: left right\n  left -> right: left/l.cpp:1 (1 includes)\n  right -> left: right/r.cpp:3 (2 includes)" } },
        { "a circle across lines names the upward include and the circle", "a\nb\n",
            { { "a/x.cpp", "#include \"b/y.h\"\n" }, { "a/x.h", "\n" }, { "b/y.h", "#include \"a/x.h\"\n" } },
            { "a/x.cpp:1: a (layer 1) includes b/y.h of b (layer 2)",
                "circle: a b\n  a -> b: a/x.cpp:1 (1 includes)\n  b -> a: b/y.h:1 (1 includes)" } },
        { "tests, benchmarks, fuzz targets and the test support are not checked", "low\nhigh\n",
            { { "low/tests/t.cpp", "#include \"high/b.h\"\n" }, { "low/bench/b.cpp", "#include \"high/b.h\"\n" },
                { "low/part/fuzz/f.cpp", "#include \"high/b.h\"\n" }, { "testing/s.cpp", "#include \"high/b.h\"\n" },
                { "bench/m.cpp", "#include \"high/b.h\"\n" }, { "build-x/g.cpp", "#include \"high/b.h\"\n" },
                { ".ci/c.cpp", "#include \"high/b.h\"\n" }, { "high/b.h", "\n" } },
            {} },
        { "the longest listed folder owns a file", "app/core\napp\n",
            { { "app/core/c.h", "#include \"app/ui.h\"\n" }, { "app/ui.h", "#include \"app/core/c.h\"\n" } },
            { "app/core/c.h:1: app/core (layer 1) includes app/ui.h of app (layer 2)",
                "circle: app app/core\n  app -> app/core: app/ui.h:1 (1 includes)\n  app/core -> app: app/core/c.h:1 (1 includes)" } },
        { "a folder's own sub-folders belong to it", "low\nhigh\n",
            { { "high/internal/i.h", "#include \"low/gui/g.h\"\n" }, { "low/gui/g.h", "#include \"low/a.h\"\n" },
                { "low/a.h", "\n" } },
            {} },
        { "folders of sources in no layer fail", "low\n",
            { { "low/a.h", "\n" }, { "extra/e.cpp", "#include \"low/a.h\"\n" }, { "extra/more/m.h", "\n" },
                { "extra/notes.txt", "#include \"low/a.h\"\n" } },
            { "extra: in no layer", "extra/more: in no layer" } },
        { "an include resolves beside its file first", "low\nhigh\n",
            { { "low/a.cpp", "#include \"high/b.h\"\n#include \"../low/c.h\"\n" }, { "low/high/b.h", "\n" },
                { "low/c.h", "\n" }, { "high/b.h", "\n" } },
            {} },
        { "a relative include into a higher folder fails", "low\nhigh\n",
            { { "low/sub/a.cpp", "#include \"../../high/b.h\"\n" }, { "high/b.h", "\n" } },
            { "low/sub/a.cpp:1: low (layer 1) includes ../../high/b.h of high (layer 2)" } },
        { "headers outside the tree and unlisted targets are left alone", "low\n",
            { { "low/a.cpp", "#include \"generated/version.h\"\n#include \"testing/testsupport.h\"\n#include <wx/app.h>\n" },
                { "testing/testsupport.h", "\n" } },
            {} },
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = scratchFolder() / "tree";
        // Empties the tree, so that no file of an earlier case is checked along with this one's.
        fs::remove_all(root);
        fs::create_directories(root);
        // Only the root was made above; the folders below it, such as low/sub, are left to
        // writeFile.
        for (const auto& [path, text] : c.files)
            writeFile(root / path, text);
        writeFile(root / "layers.txt", c.layers);
        EXPECT_EQ(joined(checkLayers(root, root / "layers.txt")), joined(c.problems));
    }
}

TEST(LayerCheck, AFolderListedTwiceIsAnErrorOfTheLayersFile)
{
    const fs::path root = scratchFolder() / "twice";
    fs::create_directories(root);
    writeFile(root / "layers.txt", "low\n# comment\nhigh low/\n");
    try {
        checkLayers(root, root / "layers.txt");
        // Reached only when checkLayers returns. The try block stands in for EXPECT_THROW because
        // the message is compared too.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), (root / "layers.txt").string() + ":3: low is listed twice");
    }
    EXPECT_THROW(checkLayers(root, root / "missing.txt"), std::runtime_error);
}

TEST(LayerCheck, LinksOfLibraries)
{
    const fs::path folder = scratchFolder();
    const fs::path layers = folder / "layers.txt";
    // Low is layer 1, mid and left are layer 2, high is layer 3; allow-link lines are no layers.
    // Nothing in the graph below uses the first allowance, so it becomes a problem itself. The
    // second covers low_shared linking high_lib and stays silent.
    writeFile(layers, "low\nmid left\nhigh\n allow-link low_lib high_lib  # gone\nallow-link low_shared high_lib\n");
    // Name, kind, links and folder are the first, second, fourth and sixth fields. Several targets
    // link high_lib without a problem expected: an executable, a library under low/tests, one in
    // testing, an object library and one in a folder of no layer. left_lib and mid_lib link each
    // other within layer 2, which passes as well.
    writeFile(folder / "link_graph.txt",
        "low_lib|STATIC_LIBRARY|/b/liblow.a|mid_lib,ext::lib|mid_lib|low/core\n"
        "low_shared|SHARED_LIBRARY|/b/libs.so|high_lib||low\n"
        "left_lib|STATIC_LIBRARY|/b/libleft.a|mid_lib,low_lib|mid_lib|left\n"
        "mid_lib|STATIC_LIBRARY|/b/libmid.a|low_lib,left_lib|low_lib|mid/gui\n"
        "high_lib|MODULE_LIBRARY|/b/high.so|low_lib,mid_lib||high\n"
        "high_tests|EXECUTABLE|/b/t|high_lib||high\n"
        "low_tests|EXECUTABLE|/b/t|high_lib||low\n"
        "low_helper|STATIC_LIBRARY|/b/libh.a|high_lib||low/tests\n"
        "test_main|STATIC_LIBRARY|/b/libm.a|high_lib||testing\n"
        "objects|OBJECT_LIBRARY||high_lib||low\n"
        "loose|STATIC_LIBRARY|/b/libx.a|high_lib||extra\n"
        "short line|STATIC_LIBRARY\n");
    const std::vector<LinkedTarget> targets = readLinkGraph(folder / "link_graph.txt");
    // Twelve lines were written and the one with two fields is dropped. An assertion, since
    // targets[0] is read next.
    ASSERT_EQ(targets.size(), 11u);
    EXPECT_EQ(targets[0].name, "low_lib");
    EXPECT_EQ(targets[0].folder, "low/core");
    // ext::lib is no target of the graph; it is kept as a link but leads to no problem below.
    EXPECT_EQ(targets[0].links, (std::vector<std::string> { "mid_lib", "ext::lib" }));
    EXPECT_EQ(joined(checkLinkLayers(targets, layers)),
        joined({ "low_lib (low, layer 1) links mid_lib (mid, layer 2)",
            "allow-link low_lib high_lib: no such link to a later layer" }));
    // the include check takes no notice of the allowances
    fs::create_directories(folder / "empty");
    EXPECT_EQ(joined(checkLayers(folder / "empty", layers)), "");
    EXPECT_THROW(readLinkGraph(folder / "missing.txt"), std::runtime_error);
    // An allowance needs two libraries; with one the layers file is refused.
    writeFile(layers, "low\nallow-link low_lib\n");
    EXPECT_THROW(checkLinkLayers(targets, layers), std::runtime_error);
}

// The project's own tree: one line per problem.
TEST(Layers, TheTreeKeepsItsLayers)
{
    const std::vector<std::string> problems = checkLayers(QOR_SOURCE_DIR, QOR_LAYERS_FILE);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The build's libraries link no library of a later layer (what includes alone do not show: a link
// made for a test's sake, say).
TEST(Layers, TheLibrariesLinkNoLaterLayer)
{
    // A missing graph file makes readLinkGraph throw, so the test fails then instead of passing
    // with nothing to check.
    const std::vector<std::string> problems = checkLinkLayers(readLinkGraph(QOR_LINK_GRAPH_FILE), QOR_LAYERS_FILE);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

} // namespace
} // namespace qor::testing
