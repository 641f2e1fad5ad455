// Shell paths over the file-system namespace: the walks up to the Desktop, equality, the mapping below
// Documents, names, parents and children, rebasing and links.
#include "vork/shell/shell_path.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace vork;
namespace fs = std::filesystem;

namespace {

// Prepares a home folder with a file below Documents and another below a sibling whose name merely
// starts the same way. HOME and XDG_CONFIG_HOME must both be set, since getenv() returns null
// otherwise and no path can be built from that.
class ShellPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = fs::path(std::getenv("HOME"));
        documents = home / "Documents";
        fs::create_directories(documents / "setups");
        fs::create_directories(home / "Documents2");
        qor::testing::writeFile(documents / "setups" / "car.daq", "x");
        qor::testing::writeFile(home / "Documents2" / "other.daq", "x");
        // Names the Documents folder in the user directory configuration, so that the shell code
        // finds the same folder as the documents field.
        qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
            "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    }

    static String str(const fs::path& p) { return String(p.wstring()); }

    // Keeps the order of the paths, so a test can check the direction of a walk as well as its
    // members.
    static std::vector<String> names(const std::vector<ShellPath>& paths)
    {
        std::vector<String> out;
        for (const ShellPath& p : paths)
            out.push_back(p.inFolderName());
        return out;
    }

    fs::path home;
    fs::path documents;
};

} // namespace

TEST_F(ShellPaths, Desktop)
{
    const ShellPath desktop = ShellPath::desktop();
    ASSERT_TRUE(desktop.isValid());
    EXPECT_TRUE(desktop.isDesktop());
    EXPECT_EQ(desktop.getDepth(), 0);
    // The Desktop is its own single crumb although its depth is 0. For items below it the Desktop
    // is left out of the crumbs, so there the number of crumbs equals the depth.
    std::vector<ShellPath> crumbs;
    desktop.getBreadCrumbsReversed(crumbs);
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_TRUE(crumbs[0].isDesktop());
    EXPECT_EQ(desktop.getDisplayPathAddressBar(), String(L"Desktop"));
    EXPECT_EQ(desktop.inFolderName(), String(L"Desktop"));
    EXPECT_TRUE(desktop.fileSystemPath().empty()); // a virtual folder
    EXPECT_FALSE(desktop.isFile());
}

TEST_F(ShellPaths, ItemTwoLevelsBelowTheDesktop)
{
    const ShellPath item = ShellPath::fromFileSystemPath(str(documents / "setups"));
    ASSERT_TRUE(item.isValid());
    // Documents sits directly below the Desktop on this route, so setups is at depth 2 however
    // deep the home folder lies on the disk.
    EXPECT_EQ(item.getDepth(), 2);
    // The reversed walk starts at the item and climbs; getBreadCrumbs() gives the same steps from
    // the top down, the order in which the address bar text joins them.
    std::vector<ShellPath> reversed;
    item.getBreadCrumbsReversed(reversed);
    EXPECT_EQ(names(reversed), (std::vector<String> { L"setups", L"Documents" }));
    EXPECT_TRUE(reversed[0] == item);
    std::vector<ShellPath> crumbs;
    item.getBreadCrumbs(crumbs);
    EXPECT_EQ(names(crumbs), (std::vector<String> { L"Documents", L"setups" }));
    EXPECT_EQ(item.getDisplayPathAddressBar(), String(L"Documents/setups"));
    EXPECT_TRUE(item.getParent() == crumbs[0]);
    EXPECT_EQ(item.getParent().fileSystemPath(), str(documents));
}

TEST_F(ShellPaths, EmptyPath)
{
    const ShellPath empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isDesktop());
    // A try block is used instead of EXPECT_THROW because the message is checked too. The failure
    // line is reached only when nothing was thrown.
    try {
        empty.getDepth();
        ADD_FAILURE() << "no exception";
    } catch (const ShellException& e) {
        EXPECT_EQ(e.message(), String(L"ShellPath::getDepth"));
    }
    std::vector<ShellPath> crumbs;
    empty.getBreadCrumbsReversed(crumbs);
    // An empty path still yields one crumb, a copy of its invalid self, so callers cannot take a
    // non-empty result as proof of a valid path.
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_FALSE(crumbs[0].isValid());
    EXPECT_TRUE(empty.getDisplayPathAddressBar().empty());
    EXPECT_TRUE(empty == ShellPath());
    EXPECT_FALSE(empty == ShellPath::desktop());
    EXPECT_EQ(empty.getIdList(), nullptr);
    // Neither an empty string nor a missing file throws; both constructors give an invalid path
    // that the caller has to test for.
    EXPECT_FALSE(ShellPath(String()).isValid());
    EXPECT_FALSE(ShellPath(L"/no/such/file").isValid());
}

TEST_F(ShellPaths, EqualityAcrossRoutes)
{
    const String file = str(documents / "setups" / "car.daq");
    // The plain constructor reaches the file through its drive, while fromFileSystemPath() goes
    // through Documents. The id lists differ in their steps, and equality has to look at the item
    // they lead to.
    const ShellPath a(file);
    const ShellPath b(file);
    const ShellPath viaDocuments = ShellPath::fromFileSystemPath(file);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == viaDocuments);
    EXPECT_FALSE(a == ShellPath(str(home / "Documents2" / "other.daq")));
    const ShellPath copy = a;
    EXPECT_TRUE(copy == a);
    String backslashed = file;
    backslashed.Replace(L"/", L"\\");
    EXPECT_TRUE(ShellPath(backslashed) == a); // either separator is read
}

TEST_F(ShellPaths, DocumentsRouteAndDriveRoute)
{
    const String file = str(documents / "setups" / "car.daq");
    std::vector<ShellPath> mapped;
    ShellPath::fromFileSystemPath(file).getBreadCrumbs(mapped);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(mapped.front().displayName(), String(L"Documents"));
    // The three steps are Documents, setups and car.daq; nothing above Documents is listed.
    EXPECT_EQ(mapped.size(), 3u);

    std::vector<ShellPath> plain;
    ShellPath(file).getBreadCrumbs(plain);
    ASSERT_FALSE(plain.empty());
    // The first crumb is compared with the whole list of mount points, because which of them holds
    // the home folder depends on the machine.
    const std::vector<std::string> mounts = platform::shell::mountPoints();
    const std::string top = toUtf8(plain.front().fileSystemPath());
    EXPECT_NE(std::find(mounts.begin(), mounts.end(), top), mounts.end()) << top; // through its drive
    EXPECT_EQ(plain.back().fileSystemPath(), file);

    // A neighbour whose name begins with the Documents folder's name stays outside it.
    std::vector<ShellPath> neighbour;
    ShellPath::fromFileSystemPath(str(home / "Documents2" / "other.daq")).getBreadCrumbs(neighbour);
    ASSERT_FALSE(neighbour.empty());
    EXPECT_NE(neighbour.front().displayName(), String(L"Documents"));
    // The Documents folder itself.
    EXPECT_EQ(ShellPath::fromFileSystemPath(str(documents)).getDepth(), 1);
}

TEST_F(ShellPaths, NamesFilesAndChildren)
{
    const ShellPath folder = ShellPath::fromFileSystemPath(str(documents / "setups"));
    // child() looks the name up in the folder. For a name that is not there it gives an invalid
    // path, as checked for missing.daq below.
    const ShellPath file = folder.child(L"car.daq");
    ASSERT_TRUE(file.isValid());
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(folder.isFile());
    EXPECT_EQ(file.fileSystemPath(), str(documents / "setups" / "car.daq"));
    EXPECT_EQ(folder.fileSystemPath(), str(documents / "setups"));
    EXPECT_EQ(file.displayName(), String(L"car.daq"));
    EXPECT_EQ(file.editingName(), String(L"car.daq"));
    // For a file the address bar name is the full path, unlike the display and editing names,
    // which are the bare file name.
    EXPECT_EQ(file.addressBarName(), str(documents / "setups" / "car.daq"));
    EXPECT_FALSE(folder.child(L"missing.daq").isValid());
    EXPECT_TRUE(file.getParent() == folder);
    // Refreshing a copy must leave it naming the same item.
    ShellPath refreshed = file;
    refreshed.refresh();
    EXPECT_TRUE(refreshed == file);
    // getIdList() hands its caller a list to own. The temporary owner frees it at the end of the
    // statement, after the type name has been read.
    EXPECT_EQ(shellTypeName(platform::shell::IdListPtr(file.getIdList()).get()), String(L"DAQ File"));
    // The Network folder exists (it lists the network mounts, none here) and has no path.
    const ShellPath network = ShellPath::networkFolder();
    ASSERT_TRUE(network.isValid());
    EXPECT_EQ(network.displayName(), String(L"Network"));
    EXPECT_TRUE(network.fileSystemPath().empty());
    EXPECT_TRUE(network.getParent().isDesktop());
}

TEST_F(ShellPaths, Rebase)
{
    // The same folder through the drive and through Documents: an item below the drive route is
    // expressed below the Documents route.
    const ShellPath item(str(documents / "setups" / "car.daq"));
    const ShellPath base = ShellPath::fromFileSystemPath(str(documents));
    const ShellPath rebased = item.rebase(base);
    ASSERT_TRUE(rebased.isValid());
    // Equality alone cannot show that anything was rebased, since both routes to one file compare
    // equal. The first crumb tells them apart: it is Documents and no longer the drive.
    EXPECT_TRUE(rebased == item);
    std::vector<ShellPath> crumbs;
    rebased.getBreadCrumbs(crumbs);
    EXPECT_EQ(crumbs.front().displayName(), String(L"Documents"));
    // An item may be its own base, with no steps left to carry over.
    EXPECT_TRUE(item.rebase(ShellPath(str(documents / "setups" / "car.daq"))) == item);
    // Documents2 is no ancestor of the item, so there is nothing to express it below and the
    // result is invalid.
    EXPECT_FALSE(item.rebase(ShellPath(str(home / "Documents2"))).isValid());
    // The Desktop is refused as a base even though every item lies below it.
    EXPECT_FALSE(item.rebase(ShellPath::desktop()).isValid());
}

TEST_F(ShellPaths, LinkSavedAndLoaded)
{
    const fs::path folder = qor::testing::scratchFolder();
    ShellLink link;
    // A link without a target cannot be saved, and save() reports this by returning false.
    EXPECT_FALSE(link.save(str(folder / "empty.desktop")));
    link.setTarget(ShellPath::fromFileSystemPath(str(documents / "setups")));
    link.setDescription(L"Bench setups");
    ASSERT_TRUE(link.save(str(folder / "setups.desktop")));
    EXPECT_EQ(link.linkFile(), str(folder / "setups.desktop"));

    ShellLink loaded;
    ASSERT_TRUE(loaded.load(str(folder / "setups.desktop")));
    // Compared as paths, so the target may come back by another route as long as it is the same
    // folder.
    EXPECT_TRUE(loaded.target() == link.target());
    EXPECT_EQ(loaded.description(), String(L"Bench setups"));
    EXPECT_EQ(loaded.linkFile(), str(folder / "setups.desktop"));

    // Taken before the change below, so it shows that a copied link does not share its description
    // with the original.
    const ShellLink copy = loaded;
    loaded.setDescription(L"changed");
    EXPECT_EQ(copy.description(), String(L"Bench setups"));
    EXPECT_FALSE(ShellLink().load(str(folder / "missing.desktop")));

    // A long description comes back cut to 254 UTF-16 units.
    link.setDescription(String(300, L'd'));
    // Saving the 300 characters succeeds; the cut shows only after loading, when 254 of them
    // remain.
    ASSERT_TRUE(link.save(str(folder / "long.desktop")));
    ASSERT_TRUE(loaded.load(str(folder / "long.desktop")));
    EXPECT_EQ(loaded.description(), String(254, L'd'));
    // The Desktop has no file to point at.
    link.setTarget(ShellPath::desktop());
    EXPECT_FALSE(link.save(str(folder / "desktop.desktop")));
}

namespace {

using namespace platform::shell;
using platform::com::REFIID;

/// A folder that only answers as a folder: it cannot tell its own absolute list.
class FolderWithoutItsList : public platform::com::ObjectRoot, public IShellFolder
{
public:
    // Takes a counted pointer to the real folder, to which every call below is passed on
    // unchanged.
    explicit FolderWithoutItsList(ShellFolderPtr inner)
        : inner_(std::move(inner))
    {
    }
    // IShellFolder is the only interface offered here. A query for one that could report the
    // folder's own location finds nothing, which forces the caller to work from names.
    platform::com::IUnknown* GetInterface(REFIID iid) { return platform::com::interfaceOf<IShellFolder>(this, iid); }
    HRESULT ParseDisplayName(void* owner, void* bind, const wchar_t* name, ULONG* eaten, ITEMIDLIST** list,
        ULONG* attributes) override
    {
        return inner_->ParseDisplayName(owner, bind, name, eaten, list, attributes);
    }
    HRESULT EnumObjects(void* owner, DWORD flags, IEnumIDList** items) override
    {
        return inner_->EnumObjects(owner, flags, items);
    }
    // The object comes straight from the inner folder and is not wrapped, so only this one level
    // lacks its list.
    HRESULT BindToObject(const ITEMIDLIST* list, void* bind, REFIID iid, void** object) override
    {
        return inner_->BindToObject(list, bind, iid, object);
    }
    HRESULT CompareIDs(std::intptr_t flags, const ITEMIDLIST* a, const ITEMIDLIST* b) override
    {
        return inner_->CompareIDs(flags, a, b);
    }
    HRESULT GetAttributesOf(platform::com::UINT count, const ITEMIDLIST** items, ULONG* inOut) override
    {
        return inner_->GetAttributesOf(count, items, inOut);
    }
    HRESULT GetDisplayNameOf(const ITEMIDLIST* list, DWORD flags, STRRET* name) override
    {
        return inner_->GetDisplayNameOf(list, flags, name);
    }
    HRESULT SetNameOf(void* owner, const ITEMIDLIST* list, const wchar_t* name, DWORD flags,
        ITEMIDLIST** newList) override
    {
        return inner_->SetNameOf(owner, list, name, flags, newList);
    }

private:
    // Holds a reference, so the real folder lives at least as long as the wrapper.
    ShellFolderPtr inner_;
};

} // namespace

// A node in a folder that cannot tell its own list gets its absolute list by parsing its name.
// Assigned nodes and links are copies of their own; assigning one to itself keeps it whole.
TEST_F(ShellPaths, AssignedNodesAndLinksAreCopies)
{
    const ShellPath car = ShellPath::fromFileSystemPath(str(documents / "setups" / "car.daq"));
    ShellNode node = car.node();
    ASSERT_TRUE(node.child);
    ShellNode other;
    other = node;
    ASSERT_TRUE(other.child);
    // Each node owns its child list. If both held the same pointer, it would be freed twice.
    EXPECT_NE(other.child.get(), node.child.get());
    EXPECT_EQ(other.fileSystemPath(), str(documents / "setups" / "car.daq"));
    // Assigns the node to itself through an alias. The child list has to survive and still lead to
    // the same file.
    ShellNode& same = node;
    node = same;
    ASSERT_TRUE(node.child);
    EXPECT_EQ(node.fileSystemPath(), str(documents / "setups" / "car.daq"));

    ShellLink link;
    link.setDescription(L"first");
    ShellLink copy;
    copy = link;
    EXPECT_EQ(copy.description(), String(L"first"));
    // The change is made to the source after the assignment; the copy must keep the old text.
    link.setDescription(L"second");
    EXPECT_EQ(copy.description(), String(L"first"));
    ShellLink& itself = copy;
    copy = itself;
    EXPECT_EQ(copy.description(), String(L"first"));
}

TEST_F(ShellPaths, AbsoluteListOfANodeInAFolderWithoutItsList)
{
    // Tried with a folder and with a file, since either may be the last step of a list.
    for (const fs::path& item : { documents / "setups", documents / "setups" / "car.daq" }) {
        SCOPED_TRACE(item.string());
        const IdListPtr full(idListOfPath(item.string()));
        ASSERT_TRUE(full);
        ShellFolderPtr parent;
        // SHBindToParent() sets this to a place inside the full list and not to a list of its own.
        // It must not be freed and is valid only while full lives.
        const ITEMIDLIST* last = nullptr;
        ASSERT_EQ(SHBindToParent(full.get(), IShellFolder::iid, parent.putVoid(), &last), platform::com::S_OK);
        IShellFolder* plain = nullptr;
        ASSERT_EQ(platform::com::Object<FolderWithoutItsList>::CreateInstance(
                      nullptr, IShellFolder::iid, reinterpret_cast<void**>(&plain), parent),
            platform::com::S_OK);
        ShellNode node;
        // attach() takes over the reference that CreateInstance() handed out, so the raw pointer
        // needs no release of its own.
        node.folder = ShellFolderPtr::attach(plain);
        // Cloned because the node frees its child list, while last still belongs to full.
        node.child.reset(ILClone(last));
        const ITEMIDLIST* absolute = node.absoluteList();
        ASSERT_NE(absolute, nullptr);
        std::wstring path;
        ASSERT_TRUE(SHGetPathFromIDListW(absolute, path));
        EXPECT_EQ(path, item.wstring());
        EXPECT_EQ(node.fileSystemPath(), str(item));
        // The same pointer comes back on the second call: the node builds the list once and keeps
        // it, so callers must not free it.
        EXPECT_EQ(node.absoluteList(), absolute); // kept
    }
}
