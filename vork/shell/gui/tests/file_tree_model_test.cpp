// The folder tree over a folder tree made below Documents: the Desktop row, lazy listing one folder
// per pass of the GUI loop, the sub-folder check, refresh, moving nodes and finding a path.
#include "vork/shell/gui/file_tree_model.h"

#include "vork/files/paths.h"
#include "vork/shell/gui/file_info.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace vork {
namespace {

namespace fs = std::filesystem;
using qor::testing::pumpUntil;

// Converts through the wide form, so that disk paths can be compared directly with the String
// paths the model gives.
String str(const fs::path& p)
{
    return String(p.wstring());
}

// $HOME/Documents/tree with alpha/deep/deeper, beta/b1, gamma/g1 and files-only folders.
class FileTree : public ::testing::Test
{
protected:
    // Needs HOME and XDG_CONFIG_HOME to be set, since a path cannot be built from a null pointer.
    // The disk is prepared first and the model is made last, so the model never sees a half-built
    // tree.
    void SetUp() override
    {
        const fs::path home(std::getenv("HOME"));
        qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
            "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        // The running test's name is part of the folder name, for example tree-MovingNodes, so
        // tests do not meet each other's folders.
        tree = home / "Documents"
            / ("tree-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left behind. Nothing is removed at the end of a test, and a
        // missing folder is no error here.
        fs::remove_all(tree);
        fs::create_directories(tree / "alpha" / "deep" / "deeper");
        fs::create_directories(tree / "beta" / "b1");
        fs::create_directories(tree / "gamma" / "g1");
        // A plain file beside the folders. The tests expect only alpha, beta and gamma as rows, so
        // a file turning up in the tree would fail them.
        qor::testing::writeFile(tree / "readme.txt", "x");
        model.reset(new FileTreeModel(nullptr));
    }

    /// Asks the row count of the node (queueing it) and runs the loop until it is listed and the
    /// sub-folder check is done.
    FileTreeNode* load(FileTreeNode* node)
    {
        // The count itself is not used: asking for it is what puts the node in the queue. The node
        // must not be null, as the wait below reads it.
        model->rowCount(model->indexOf(node));
        // Both conditions are needed: the node itself must be listed, and no other request may be
        // left in the queue.
        EXPECT_TRUE(pumpUntil([&] { return node->value.populated && model->pendingCount() == 0; }));
        settle();
        return node;
    }
    // Waits for the sub-folder check as well as for the queue, because expanders are only final
    // once the check has ended. The short run afterwards handles events that are still waiting in
    // the loop.
    void settle()
    {
        EXPECT_TRUE(pumpUntil([&] { return !model->checkRunning() && model->pendingCount() == 0; }));
        qor::testing::pumpFor(20);
    }
    // Returns a pointer that the parent's child list owns, or null if no child has that name. Some
    // tests keep this pointer to prove that a node survives a refresh or a move.
    static FileTreeNode* child(FileTreeNode* node, const char* name)
    {
        for (const auto& c : node->children)
            if (c->value.displayName == String(name))
                return c.get();
        return nullptr;
    }
    /// The tree folder, listed with its ancestors.
    FileTreeNode* treeNode()
    {
        // Loads the Desktop and then Documents, but makes no request for the node it returns, so a
        // test can still watch that node's first listing.
        FileTreeNode* documents = child(load(model->topItem()), "Documents");
        // ASSERT_NE works only in functions that return void, so the failure is recorded here and
        // null is returned by hand. Callers then assert on the result.
        EXPECT_NE(documents, nullptr);
        if (!documents)
            return nullptr;
        FileTreeNode* found = child(load(documents), tree.filename().string().c_str());
        EXPECT_NE(found, nullptr);
        return found;
    }
    /// Checks that each named child of the node has or lacks its expander, and that the check listed
    /// none of their entries.
    void expectExpanders(FileTreeNode* node, std::initializer_list<std::pair<const char*, bool>> cases)
    {
        for (const auto& [name, expander] : cases) {
            SCOPED_TRACE(name);
            FileTreeNode* folder = child(node, name);
            // The assertion leaves only this helper, so the remaining cases are skipped while the
            // calling test goes on.
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(model->hasChildren(model->indexOf(folder)), expander);
            EXPECT_TRUE(folder->children.empty()) << "the check lists nothing";
        }
    }
    /// The children's names in row order.
    static std::vector<std::string> rows(const FileTreeNode* node)
    {
        std::vector<std::string> out;
        for (const auto& c : node->children)
            out.push_back(c->value.displayName.utf8_string());
        return out;
    }
    /// The children's names sorted: a folder lists its entries in no particular order.
    static std::vector<std::string> names(const FileTreeNode* node)
    {
        std::vector<std::string> out = rows(node);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The folder on disk that belongs to the running test.
    fs::path tree;
    RefCountedGuardedPtr<FileTreeModel> model;
};

TEST_F(FileTree, ANewModelHasTheDesktopAsItsOneRow)
{
    // Without an argument the count is that of the invisible root, whose single child is the
    // Desktop.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(model->hasChildren(ModelIndex()));
    const ModelIndex top = model->index(0, 0);
    EXPECT_EQ(model->valueAt(top), model->topItem());
    EXPECT_EQ(model->text(top, RoleDisplay), String("Desktop"));
    EXPECT_TRUE(model->hasChildren(top)); // not listed yet
    EXPECT_TRUE(model->pathAt(top).isDesktop());
    gui::wx::Icon icon;
    EXPECT_TRUE(model->data(top, RoleIcon).getIcon(icon));
    EXPECT_FALSE(icon.isNull()) << "the icon theme's desktop icon";
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_TRUE(model->columnTitle(0).empty());
    // an index that refers to no node
    EXPECT_EQ(model->rowCount(ModelIndex(3, 0)), 0);
    EXPECT_FALSE(model->hasChildren(ModelIndex(3, 0)));
    EXPECT_FALSE(model->pathAt(ModelIndex(3, 0)).isValid());
}

// The handlers are connected after treeNode() has loaded the ancestors, so the log holds only what
// listing this one folder causes.
TEST_F(FileTree, AFolderIsListedOnDemandOncePerRequestRun)
{
    FileTreeNode* node = treeNode();
    ASSERT_NE(node, nullptr);
    const ModelIndex index = model->indexOf(node);
    std::vector<std::string> log;
    model->rowsInserted.connect(nullptr, [&](const ModelIndex& parent, int first, int last) {
        log.push_back((model->valueAt(parent) == node ? "ins " : "ins elsewhere ") + std::to_string(first)
            + "-" + std::to_string(last));
    });
    // An empty selection stands for the whole model and is logged as "all changed".
    model->dataChanged.connect(nullptr,
        [&](const ModelSelection& cells) { log.push_back(cells.isEmpty() ? "all changed" : "changed"); });
    // two requests before the loop runs: queued once, listed once
    EXPECT_EQ(model->rowCount(index), 0);
    EXPECT_EQ(model->rowCount(index), 0);
    // Two requests for the same node leave one entry in the queue, and both were answered with 0
    // rows at once instead of waiting for the disk.
    EXPECT_EQ(model->pendingCount(), 1);
    EXPECT_TRUE(log.empty()) << "nothing is listed before the loop runs";
    settle();
    EXPECT_EQ(names(node), (std::vector<std::string> { "alpha", "beta", "gamma" }));
    EXPECT_EQ(model->rowCount(index), 3);
    // Each folder is inserted and announced by itself, so three folders give 0-0, 1-1 and 2-2,
    // followed by a single change signal for everything. The file readme.txt adds no entry.
    EXPECT_EQ(log, (std::vector<std::string> { "ins 0-0", "ins 1-1", "ins 2-2", "all changed" }));
    // children keep the order the folder gives; their own icons came with them
    gui::wx::Icon open;
    EXPECT_TRUE(model->data(model->indexOf(child(node, "alpha")), RoleStateIcon).getIcon(open));
    EXPECT_FALSE(open.isNull());
}

// The extra folders are made before treeNode() runs, so they are part of the first listing. A
// folder with one file and a folder with nothing must both end without an expander, while alpha
// keeps its own because of deep.
TEST_F(FileTree, AFolderHoldingOnlyFilesLosesItsExpander)
{
    fs::create_directories(tree / "files-only");
    qor::testing::writeFile(tree / "files-only" / "a.txt", "a");
    fs::create_directories(tree / "empty");
    FileTreeNode* node = treeNode();
    ASSERT_NE(node, nullptr);
    load(node);
    expectExpanders(node, { { "alpha", true }, { "files-only", false }, { "empty", false } });
}

// Prepares one folder per kind of file system, links it into the tree and compares the expanders
// after loading. Places that this machine does not offer are passed over, and the test is skipped
// only if none could be used.
TEST_F(FileTree, FoldersOnAFixedAndOnARamDiskAreBothCheckedForSubFolders)
{
    // Each place is a folder of its own kind of file system, linked into the tree.
    const struct
    {
        const char* name;
        const char* base;
        std::uint32_t type;
    } places[] = { { "on-disk", "/var/tmp", DriveFixed }, { "in-ram", "/dev/shm", DriveRamDisk } };
    // Removes the made folders when the test ends, also when an assertion returns early. They lie
    // outside the test tree, so SetUp would not clear them. The error code overload is used so
    // that a failed removal does not throw from a destructor.
    struct Made
    {
        std::vector<fs::path> folders;
        ~Made()
        {
            std::error_code ignored;
            for (const fs::path& f : folders)
                fs::remove_all(f, ignored);
        }
    } made;
    int checked = 0;
    for (const auto& p : places) {
        // mkdtemp replaces the six X characters in place, so afterwards pattern holds the real
        // name. That is why it must be a writable string.
        std::string pattern = std::string(p.base) + "/qortree-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::cout << "no folder can be made in " << p.base << "\n";
            continue;
        }
        const fs::path place(pattern);
        made.folders.push_back(place);
        // The same path may be on another kind of file system elsewhere, for example /var/tmp in
        // memory. The folder is already recorded for removal, but no link is made, so the second
        // loop passes it over.
        if (driveTypeOf(str(place)) != p.type) {
            std::cout << p.base << " is not of the kind this row is for on this machine\n";
            continue;
        }
        fs::create_directories(place / "sub" / "deeper");
        fs::create_directories(place / "empty");
        qor::testing::writeFile(place / "files-only" / "a.txt", "a");
        // Through the link the model reaches a folder on the other file system while still walking
        // down from Documents.
        fs::create_directory_symlink(place, tree / p.name);
        ++checked;
    }
    FileTreeNode* node = treeNode();
    ASSERT_NE(node, nullptr);
    load(node);
    for (const auto& p : places) {
        // The link exists only if the place was fully prepared, so it serves as the mark of a
        // usable row.
        if (!fs::is_symlink(tree / p.name))
            continue;
        SCOPED_TRACE(p.name);
        FileTreeNode* place = child(node, p.name);
        ASSERT_NE(place, nullptr);
        load(place);
        expectExpanders(place, { { "sub", true }, { "files-only", false }, { "empty", false } });
    }
    if (checked == 0)
        GTEST_SKIP() << "neither a fixed disk nor a RAM disk to make folders on";
}

// Changes the disk in three ways between listing and refresh: a listed folder goes, a new one
// appears, and a loaded sub-folder gains a child.
TEST_F(FileTree, RefreshFollowsTheDisk)
{
    FileTreeNode* node = load(treeNode());
    FileTreeNode* alpha = load(child(node, "alpha"));
    ASSERT_EQ(names(alpha), (std::vector<std::string> { "deep" }));
    const std::vector<std::string> before = rows(node);
    // The folder gives its entries in no fixed order, so beta's row is looked up instead of
    // assumed.
    const auto betaRow = std::find(before.begin(), before.end(), "beta") - before.begin();
    fs::remove_all(tree / "beta");
    fs::create_directories(tree / "delta");
    fs::create_directories(tree / "alpha" / "wide");
    std::vector<std::string> log;
    model->rowsRemoved.connect(nullptr, [&](const ModelIndex& parent, int first, int) {
        log.push_back("removed " + model->valueAt(parent)->value.displayName.utf8_string() + " "
            + std::to_string(first));
    });
    // The results are checked straight after this call without running the loop, so refresh must
    // do its work before it returns.
    model->refresh();
    // Builds the expected order from the old one. If the rows were gamma, beta, alpha, then
    // betaRow is 1 and the result is gamma, alpha, delta.
    std::vector<std::string> after = before;
    after.erase(after.begin() + betaRow);
    after.push_back("delta");
    EXPECT_EQ(rows(node), after) << "kept rows stay where they were, new ones come last";
    // Compares node pointers, not names: a node thrown away and made again would lose its loaded
    // children and fail here.
    EXPECT_EQ(child(node, "alpha"), alpha) << "a folder that is still there keeps its node";
    EXPECT_TRUE(alpha->value.populated);
    // The refresh must also go down into folders that are already loaded, or wide would be
    // missing.
    EXPECT_EQ(names(alpha), (std::vector<std::string> { "deep", "wide" }));
    // Exactly one removal is allowed, so taking out all rows and inserting them again would fail
    // here.
    EXPECT_EQ(log,
        (std::vector<std::string> { "removed " + tree.filename().string() + " " + std::to_string(betaRow) }));
    // Lets the remaining work finish while log, which the handler writes to, still exists.
    settle();
}

TEST_F(FileTree, MovingNodes)
{
    FileTreeNode* node = load(treeNode());
    FileTreeNode* alpha = load(child(node, "alpha"));
    FileTreeNode* deep = child(alpha, "deep");
    ASSERT_NE(deep, nullptr);
    // into its own descendant: nothing changes
    EXPECT_FALSE(
        model->dropSelection(2, model->indexOf(deep), ModelSelection(model->indexOf(alpha)), nullptr));
    EXPECT_EQ(names(node), (std::vector<std::string> { "alpha", "beta", "gamma" }));
    // a parent together with its child: the parent moves, the child comes along
    ModelSelection both;
    // deep already lies below alpha. Moved as an item of its own it would land directly in gamma,
    // and alpha would lose it.
    both.add(model->indexOf(alpha));
    both.add(model->indexOf(deep));
    ModelSelection moved;
    EXPECT_TRUE(model->dropSelection(2, model->indexOf(child(node, "gamma")), both, &moved));
    EXPECT_EQ(names(node), (std::vector<std::string> { "beta", "gamma" }));
    // The names are sorted, so alpha coming last also shows that g1, which sorts after it, is not
    // there: gamma has not been listed yet.
    EXPECT_EQ(names(child(node, "gamma")).back(), "alpha");
    EXPECT_EQ(names(alpha), (std::vector<std::string> { "deep" }));
    // Only the node that was really moved is reported, not the child that came along, and its
    // index leads to the same node object as before.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(model->valueAt(moved.at(0)), alpha);
    settle();
}

// Looks for the same path at three stages of loading. The answer goes from the Desktop to alpha
// and then to the exact node.
TEST_F(FileTree, FindingAPathStopsAtTheDeepestLoadedFolder)
{
    const ShellPath deeper = ShellPath::fromFileSystemPath(str(tree / "alpha" / "deep" / "deeper"));
    ASSERT_TRUE(deeper.isValid());
    // nothing below the Desktop is loaded yet
    EXPECT_EQ(model->findNode(deeper), model->topItem());
    FileTreeNode* node = treeNode();
    EXPECT_EQ(model->rowCount(model->indexOf(node)), 0);
    settle();
    // alpha exists as a row because its parent was listed, but its own children are unknown, so
    // the search ends there.
    EXPECT_EQ(model->findNode(deeper), child(node, "alpha")) << "alpha is the deepest loaded folder";
    EXPECT_EQ(model->pendingCount(), 0) << "finding loads nothing";
    FileTreeNode* alpha = load(child(node, "alpha"));
    FileTreeNode* deep = load(child(alpha, "deep"));
    EXPECT_EQ(model->findNode(deeper), child(deep, "deeper"));
    EXPECT_TRUE(model->pathAt(model->indexOf(child(deep, "deeper"))) == deeper);
    EXPECT_EQ(model->pathAt(model->indexOf(alpha)).fileSystemPath(), str(tree / "alpha"));
    EXPECT_EQ(model->findNode(ShellPath::desktop()), model->topItem());
}

// There is no expectation at the end: the test passes if the loop can run the steps posted earlier
// without the model. The node pointer must not be used after the reset.
TEST_F(FileTree, AModelDestroyedWithWorkQueuedDoesNothingLater)
{
    FileTreeNode* node = treeNode();
    model->rowCount(model->indexOf(node));
    model.reset();
    qor::testing::pumpFor(50); // the posted steps find no model
}

TEST(FileInfo, TypeNamesAndIconsOfFiles)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "notes.txt", "x");
    qor::testing::writeFile(folder / "car.daq", "x");
    fs::create_directories(folder / "sub");
    auto list = [](const fs::path& p) {
        // The smart pointer takes over the new list and frees it at the end of each case.
        return platform::shell::IdListPtr(platform::shell::idListOfPath(p.string()));
    };
    const struct
    {
        const char* name;
        fs::path path;
        const char* type;
    } cases[] = {
        { "a type the MIME database knows", folder / "notes.txt", "Plain text document" },
        { "a type it does not know", folder / "car.daq", "DAQ File" },
        { "a folder", folder / "sub", "Folder" },
    };
    // An unknown type is described by its extension in capitals, so car.daq gives "DAQ File".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = list(c.path);
        EXPECT_EQ(gui::wx::shellTypeDescription(l.get()), String(c.type));
        EXPECT_FALSE(gui::wx::shellIcon(l.get(), platform::shell::SHGFI_SMALLICON).isNull());
    }
    // The type's own icon name comes first and the generic one for its group second, so the order
    // matters in this comparison.
    EXPECT_EQ(gui::wx::mimeIconNames("text/plain"), (std::vector<String> { "text-plain", "text-x-generic" }));
    EXPECT_TRUE(gui::wx::mimeIconNames("../../etc/passwd").empty());
    EXPECT_TRUE(gui::wx::mimeTypeComment("text/../../etc/passwd").empty());
    // This name is well formed but unknown, so here the lookup finds nothing, while the line above
    // fails on the form of the name.
    EXPECT_TRUE(gui::wx::mimeTypeComment("no/such-type").empty());
}

TEST(FileInfo, IconsAreSixteenPixelsSquare)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "notes.txt", "x");
    qor::testing::writeFile(folder / "car.daq", "x");
    fs::create_directories(folder / "sub");
    auto shellIconOf = [](const fs::path& p) {
        const platform::shell::IdListPtr l(platform::shell::idListOfPath(p.string()));
        return gui::wx::shellIcon(l.get(), platform::shell::SHGFI_SMALLICON);
    };
    const struct
    {
        const char* name;
        gui::wx::Icon icon;
    } cases[] = {
        { "a file of a known type", shellIconOf(folder / "notes.txt") },
        { "a file of an unknown type", shellIconOf(folder / "car.daq") },
        { "a folder", shellIconOf(folder / "sub") },
        { "an icon by its theme name", gui::wx::themeIconNamed("text-x-generic") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the test at the first missing icon, since the bitmap below is taken from it.
        ASSERT_FALSE(c.icon.isNull());
        const wxBitmap bitmap = c.icon.bitmap(100);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), 16);
        EXPECT_EQ(bitmap.GetHeight(), 16);
    }
}

// Letters, digits and - + . _ make a type name; anything else, or a misplaced slash, does not.
TEST(FileInfo, TypeNamesAreCheckedCharacterByCharacter)
{
    // The last case holds only permitted characters: x/y..z is refused for its two dots in a row,
    // while c+d.e_f with a single dot passes.
    const struct
    {
        const char* type;
        bool valid;
    } cases[] = {
        { "x0/y9", true },
        { "az/AZ", true },
        { "a-b/c+d.e_f", true },
        { "x/0", true },
        { "x/9", true },
        { "x/a", true },
        { "x/z", true },
        { "x/A", true },
        { "x/Z", true },
        { "x/y:", false }, // just after the digits
        { "x/y@", false }, // just before the capitals
        { "x/y[", false }, // just after them
        { "x/y`", false }, // just before the small letters
        { "x/y{", false }, // just after them
        { "x/y z", false },
        { "x/y,", false },
        { "/y", false },
        { "x/", false },
        { "xy", false },
        { "x/y/z", false },
        { "x/y..z", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const String type(c.type);
        const std::vector<String> names = gui::wx::mimeIconNames(type);
        if (!c.valid) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        // For a-b/c+d.e_f the expected names are a-b-c+d.e_f, where the slash has become a dash,
        // and a-b-x-generic, made from the part before the slash.
        String own = type;
        own.Replace(L"/", L"-");
        EXPECT_EQ(names, (std::vector<String> { own, type.BeforeFirst(L'/') + L"-x-generic" }));
    }
}

} // namespace
} // namespace vork
