// The file-system namespace: the Desktop's children, parsing, names, attributes, listing, comparing
// and binding.
#include "platform/shell/shell.h"

#include "platform/com/activation.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;
namespace fs = std::filesystem;

namespace {

// HOME with Documents and Downloads named in user-dirs.dirs.
class Namespace : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object and runs this before each TEST_F, so no test inherits
    // another's Desktop pointer. The directory is called Docs while the shell is expected to show
    // "Documents", which lets the tests tell a display name from a directory name.
    void SetUp() override
    {
        // HOME and XDG_CONFIG_HOME must be set before the fixture runs, because a path cannot be
        // built from the null pointer that getenv returns for an unset variable.
        home = fs::path(std::getenv("HOME"));
        fs::create_directories(home / "Docs");
        fs::create_directories(home / "Downloads");
        // The $HOME in the written text is literal; whoever reads the file has to expand it.
        qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
            "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
        // A fatal failure here makes GoogleTest skip the test body, so the bodies can use desktop
        // without checking it for null.
        ASSERT_EQ(SHGetDesktopFolder(desktop.put()), S_OK);
        folder = qor::testing::scratchFolder();
    }

    // Turns a path into a list through the Desktop and hands ownership to the caller. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // parse the test goes on with whatever list holds, which is null if nothing was stored.
    IdListPtr parse(const fs::path& path)
    {
        ITEMIDLIST* list = nullptr;
        EXPECT_EQ(
            desktop->ParseDisplayName(nullptr, nullptr, path.wstring().c_str(), nullptr, &list, nullptr),
            S_OK)
            << path;
        return IdListPtr(list);
    }

    // A refused name comes back as the text "<failed>" instead of failing the test, so a test can
    // expect a refusal by comparing with that text.
    std::wstring name(IShellFolder* in, const ITEMIDLIST* list, DWORD flags)
    {
        STRRET ret;
        if (in->GetDisplayNameOf(list, flags, &ret) != S_OK)
            return L"<failed>";
        std::wstring text;
        // The list goes along because one form of STRRET holds only an offset into the item's own
        // bytes.
        EXPECT_TRUE(takeStrRet(ret, list, text));
        return text;
    }

    // Returning a set drops order and repeats: callers check which names appear, not in what order
    // or how often.
    std::set<std::wstring> listNames(IShellFolder* in, DWORD flags)
    {
        ComPtr<IEnumIDList> items;
        EXPECT_EQ(in->EnumObjects(nullptr, flags, items.put()), S_OK);
        std::set<std::wstring> names;
        ITEMIDLIST* item = nullptr;
        // The null check covers a failed EnumObjects, since EXPECT does not stop the function.
        // Next gives S_OK only when it delivered the one item asked for, so the end of the list
        // and an error both end the loop. The item is freed only after its name has been read.
        while (items && items->Next(1, &item, nullptr) == S_OK) {
            names.insert(name(in, item, SHGDN_INFOLDER));
            ILFree(item);
        }
        return names;
    }

    // The user's home folder, a scratch folder for test files, and the root folder object through
    // which absolute lists are parsed, named and compared.
    fs::path home;
    fs::path folder;
    ComPtr<IShellFolder> desktop;
};

} // namespace

TEST_F(Namespace, DesktopHoldsTheUserFoldersAndTheFileSystem)
{
    const std::set<std::wstring> names = listNames(desktop.get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    for (const wchar_t* expected : { L"Home", L"Documents", L"Downloads", L"File System" })
        EXPECT_EQ(names.count(expected), 1u) << expected;
    // Asking for non-folders alone gives nothing, so the Desktop's own children must count as
    // folders, "File System" included.
    EXPECT_TRUE(listNames(desktop.get(), SHCONTF_NONFOLDERS).empty());
    // The root file system has to come first. at() throws on an empty list where an index would
    // read past its end.
    EXPECT_EQ(mountPoints().at(0), "/");
}

// Without Documents and Downloads in user-dirs.dirs both are the home folder: the Desktop lists the
// home folder once, and a path in it is named after the home folder, not "Documents".
TEST_F(Namespace, UserFoldersThatAreTheHomeFolderAreCalledHome)
{
    // SetUp has already fetched the Desktop by now, so the checks below hold only if the user
    // folders were not fixed at that moment.
    qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME\"\n");
    const std::set<std::wstring> names = listNames(desktop.get(), SHCONTF_FOLDERS);
    EXPECT_EQ(names.count(L"Home"), 1u);
    EXPECT_EQ(names.count(L"Documents"), 0u);
    EXPECT_EQ(names.count(L"Downloads"), 0u);
    ITEMIDLIST* documents = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_PERSONAL, &documents), S_OK);
    IdListPtr kept(documents);
    // The list was asked for as the documents folder, yet its name follows the path it leads to,
    // which is now the home folder.
    EXPECT_EQ(name(desktop.get(), documents, SHGDN_NORMAL), L"Home");
    std::wstring path;
    ASSERT_TRUE(SHGetPathFromIDListW(documents, path));
    EXPECT_EQ(path, home.wstring());
}

TEST_F(Namespace, ParsedPathsGoThroughTheirMountPoint)
{
    qor::testing::writeFile(folder / "run.daq", "x");
    const IdListPtr list = parse(folder / "run.daq");
    std::wstring path;
    ASSERT_TRUE(SHGetPathFromIDListW(list.get(), path));
    EXPECT_EQ(path, (folder / "run.daq").wstring());
    // The first item of a parsed path starts with the letter M, while items for names below a
    // folder start with F, as in the "Fa.daq" built by a later test.
    EXPECT_EQ(std::string(ILItemBytes(list.get())).substr(0, 1), "M");
    // Dots and doubled separators are resolved.
    const IdListPtr again = parse(fs::path(folder.string() + "/./sub/..//run.daq"));
    // "/./sub/..//run.daq" shrinks to "/run.daq": the dot goes, sub and ".." cancel out, and the
    // doubled slash counts once. This test never creates sub, so the path has to be resolved as
    // text and not by walking the directories. S_OK is zero, which CompareIDs uses for "equal".
    EXPECT_EQ(desktop->CompareIDs(SHCIDS_CANONICALONLY, list.get(), again.get()), S_OK);

    // Shared by both failing calls and checked once at the end, so neither may store a list. A
    // missing file reports a wrapped system code, while a relative path is rejected as an
    // argument.
    ITEMIDLIST* none = nullptr;
    EXPECT_EQ(desktop->ParseDisplayName(
                  nullptr, nullptr, (folder / "missing").wstring().c_str(), nullptr, &none, nullptr),
        platform::com::HRESULT_FROM_WIN32(2));
    EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, L"relative/path", nullptr, &none, nullptr),
        platform::com::E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Namespace, DisplayNamesAndAttributes)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "sub" / "a.daq", "x");
    qor::testing::writeFile(folder / "sub" / ".hidden", "x");
    const std::wstring sub = (folder / "sub").wstring();
    const IdListPtr file = parse(folder / "sub" / "a.daq");
    const IdListPtr dir = parse(folder / "sub");
    const IdListPtr hidden = parse(folder / "sub" / ".hidden");
    // The flags combine as bits: SHGDN_FORPARSING alone gives the full path, and adding
    // SHGDN_INFOLDER cuts it back to the last name.
    const struct
    {
        DWORD flags;
        std::wstring text;
    } names[] = {
        { SHGDN_NORMAL, L"a.daq" },
        { SHGDN_INFOLDER, L"a.daq" },
        { SHGDN_FOREDITING, L"a.daq" },
        { SHGDN_FORPARSING, sub + L"/a.daq" },
        { SHGDN_FORPARSING | SHGDN_INFOLDER, L"a.daq" },
        { SHGDN_FORADDRESSBAR, sub + L"/a.daq" },
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.flags);
        EXPECT_EQ(name(desktop.get(), file.get(), n.flags), n.text);
    }
    // The rows borrow their lists from the IdListPtr variables above, which must outlive the loop.
    // The folder row expects SFGAO_HASSUBFOLDER although sub holds just two files, so the
    // attribute does not prove that a sub-folder exists.
    const struct
    {
        const char* name;
        const ITEMIDLIST* list;
        ULONG attributes;
    } attributes[] = {
        { "file", file.get(), SFGAO_FILESYSTEM | SFGAO_STREAM },
        { "folder", dir.get(), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER },
        { "hidden file", hidden.get(), SFGAO_FILESYSTEM | SFGAO_STREAM | SFGAO_HIDDEN },
    };
    for (const auto& a : attributes) {
        SCOPED_TRACE(a.name);
        // The value goes in as the attributes asked for and comes out as those that apply. Asking
        // for all bits and comparing exactly means a surplus attribute fails the test as well as a
        // missing one.
        ULONG asked = ~0u;
        const ITEMIDLIST* one[] = { a.list };
        ASSERT_EQ(desktop->GetAttributesOf(1, one, &asked), S_OK);
        EXPECT_EQ(asked, a.attributes);
    }
    // The type name is built from the extension in capitals. The leading dot of ".hidden" does not
    // start an extension, so that file is a plain "File".
    EXPECT_EQ(typeNameOf(file.get()), L"DAQ File");
    EXPECT_EQ(typeNameOf(dir.get()), L"Folder");
    EXPECT_EQ(typeNameOf(hidden.get()), L"File");
    IdListPtr root;
    ITEMIDLIST* desktopList = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_DESKTOP, &desktopList), S_OK);
    root.reset(desktopList);
    // The Desktop has a name to show but no path, so both its parsing name and the path lookup
    // below must fail.
    EXPECT_EQ(name(desktop.get(), root.get(), SHGDN_NORMAL), L"Desktop");
    EXPECT_EQ(name(desktop.get(), root.get(), SHGDN_FORPARSING), L"<failed>");
    EXPECT_EQ(typeNameOf(root.get()), L"System Folder");
    std::wstring none;
    EXPECT_FALSE(SHGetPathFromIDListW(root.get(), none));
}

TEST_F(Namespace, ListingHonoursTheFlags)
{
    fs::create_directories(folder / "dir");
    fs::create_directories(folder / ".hiddendir");
    qor::testing::writeFile(folder / "file.txt", "x");
    qor::testing::writeFile(folder / ".dotfile", "x");
    const IdListPtr list = parse(folder);
    ComPtr<IShellFolder> sub;
    ASSERT_EQ(desktop->BindToObject(list.get(), nullptr, IShellFolder::iid, sub.putVoid()), S_OK);
    // A name that starts with a dot counts as hidden. SHCONTF_INCLUDEHIDDEN widens the kinds
    // chosen by the other flags, so hidden folders and hidden files both show up in the last row.
    const struct
    {
        const char* name;
        DWORD flags;
        std::set<std::wstring> names;
    } cases[] = {
        { "folders", SHCONTF_FOLDERS, { L"dir" } },
        { "files", SHCONTF_NONFOLDERS, { L"file.txt" } },
        { "both", SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, { L"dir", L"file.txt" } },
        { "with hidden", SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
            { L"dir", L"file.txt", L".hiddendir", L".dotfile" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole set is compared, so an entry that should have been filtered out fails the row
        // just as a missing one does.
        EXPECT_EQ(listNames(sub.get(), c.flags), c.names);
    }
    // Binding to a file fails; the folder knows its own list.
    const IdListPtr file = parse(folder / "file.txt");
    ComPtr<IShellFolder> notFolder;
    EXPECT_NE(desktop->BindToObject(file.get(), nullptr, IShellFolder::iid, notFolder.putVoid()), S_OK);
    ComPtr<IPersistFolder2> persist;
    // Asks the bound folder for a second interface; its answer must lead back to the list it was
    // bound with.
    ASSERT_EQ(sub.as(persist), S_OK);
    ITEMIDLIST* own = nullptr;
    ASSERT_EQ(persist->GetCurFolder(&own), S_OK);
    // The list from GetCurFolder belongs to the caller, so it is wrapped at once and freed at the
    // end of the test.
    IdListPtr ownList(own);
    EXPECT_EQ(desktop->CompareIDs(SHCIDS_CANONICALONLY, own, list.get()), S_OK);
}

TEST_F(Namespace, RoutesToTheSameFileCompareEqual)
{
    qor::testing::writeFile(home / "Docs" / "a.daq", "x");
    qor::testing::writeFile(home / "Docs" / "b.daq", "x");
    ITEMIDLIST* documents = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_PERSONAL, &documents), S_OK);
    IdListPtr documentsList(documents);
    EXPECT_EQ(name(desktop.get(), documents, SHGDN_NORMAL), L"Documents");
    // An item for a name in a folder is the letter F followed by the name. Appended to the
    // Documents list it gives a route of two steps, while the parsed path starts at a mount point
    // and names each directory on the way. The lists differ, but the path is the same.
    IdListPtr item(ILMakeItem("Fa.daq"));
    IdListPtr viaDocuments(ILCombine(documents, item.get()));
    const IdListPtr viaMount = parse(home / "Docs" / "a.daq");
    const IdListPtr other = parse(home / "Docs" / "b.daq");
    EXPECT_EQ(desktop->CompareIDs(SHCIDS_CANONICALONLY, viaDocuments.get(), viaMount.get()), S_OK);
    EXPECT_NE(desktop->CompareIDs(SHCIDS_CANONICALONLY, viaDocuments.get(), other.get()), S_OK);
    // A folder without a path of its own (the computer, the network) against a file: never equal,
    // and the same order either way round.
    for (int csidl : { CSIDL_DRIVES, CSIDL_NETWORK }) {
        SCOPED_TRACE(csidl);
        ITEMIDLIST* virtualFolder = nullptr;
        ASSERT_EQ(SHGetFolderLocation(csidl, &virtualFolder), S_OK);
        IdListPtr virtualList(virtualFolder);
        // CompareIDs puts its order in the low 16 bits of the result as a signed number. The cast
        // restores the sign: a low word of 0xFFFF is 65535 as an int but -1 as int16_t.
        const auto order = [&](const ITEMIDLIST* a, const ITEMIDLIST* b) {
            return static_cast<std::int16_t>(desktop->CompareIDs(SHCIDS_CANONICALONLY, a, b) & 0xFFFF);
        };
        const std::int16_t forth = order(virtualFolder, viaMount.get());
        EXPECT_NE(forth, 0);
        // Swapping the arguments must flip the sign and keep the size of the result; a sort over
        // mixed items relies on such an antisymmetric order.
        EXPECT_EQ(order(viaMount.get(), virtualFolder), -forth);
        EXPECT_EQ(order(virtualFolder, virtualFolder), 0);
    }

    // The parent of an item below Documents is the Documents folder.
    ComPtr<IShellFolder> parent;
    const ITEMIDLIST* last = nullptr;
    // Splits the list into a bound parent folder and its last item. The test never frees last,
    // which is a plain pointer and not an owned list.
    ASSERT_EQ(SHBindToParent(viaDocuments.get(), IShellFolder::iid, parent.putVoid(), &last), S_OK);
    EXPECT_EQ(ILItemBytes(last), "Fa.daq");
    // The parent came from the Documents item, yet the parsing name has to be the real path with
    // Docs in it.
    EXPECT_EQ(name(parent.get(), last, SHGDN_FORPARSING), (home / "Docs" / "a.daq").wstring());
    std::wstring path;
    ASSERT_EQ(SHGetFolderPathW(CSIDL_PERSONAL, path), S_OK);
    EXPECT_EQ(path, (home / "Docs").wstring());
}

TEST_F(Namespace, ComputerListsTheMountsAndNetworkTheNetworkMounts)
{
    // One raw pointer serves both calls, so the first list must be owned by computer before the
    // second call overwrites it.
    ITEMIDLIST* raw = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_DRIVES, &raw), S_OK);
    IdListPtr computer(raw);
    ASSERT_EQ(SHGetFolderLocation(CSIDL_NETWORK, &raw), S_OK);
    IdListPtr network(raw);
    EXPECT_EQ(name(desktop.get(), computer.get(), SHGDN_NORMAL), L"Computer");
    EXPECT_EQ(name(desktop.get(), network.get(), SHGDN_NORMAL), L"Network");
    EXPECT_EQ(name(desktop.get(), computer.get(), SHGDN_FORPARSING), L"<failed>");
    std::wstring path;
    EXPECT_FALSE(SHGetPathFromIDListW(computer.get(), path));
    EXPECT_EQ(typeNameOf(computer.get()), L"System Folder");
    EXPECT_EQ(iconNameOf(computer.get(), 0), L"computer");
    EXPECT_EQ(iconNameOf(network.get(), 0), L"network-workgroup");

    // Computer: one child per mount point, each the same item as the mount below the Desktop.
    ComPtr<IShellFolder> inComputer;
    ASSERT_EQ(desktop->BindToObject(computer.get(), nullptr, IShellFolder::iid, inComputer.putVoid()), S_OK);
    ComPtr<IEnumIDList> items;
    ASSERT_EQ(inComputer->EnumObjects(nullptr, SHCONTF_FOLDERS, items.put()), S_OK);
    std::vector<std::wstring> paths;
    // Items from the enumerator are relative to Computer, so each is joined to the Computer list
    // before its path is asked for. Wrapping the item first matters because a failing ASSERT
    // leaves the function from inside the loop, and the item is freed even then.
    for (ITEMIDLIST* item = nullptr; items->Next(1, &item, nullptr) == S_OK;) {
        IdListPtr child(item);
        IdListPtr absolute(ILCombine(computer.get(), child.get()));
        ASSERT_TRUE(SHGetPathFromIDListW(absolute.get(), path));
        paths.push_back(path);
        // Parsing the child's path builds the route that starts at the Desktop; it must compare
        // equal to the one through Computer.
        const IdListPtr viaDesktop = parse(path);
        EXPECT_EQ(desktop->CompareIDs(SHCIDS_CANONICALONLY, absolute.get(), viaDesktop.get()), S_OK);
        // its parent is the Computer folder
        ComPtr<IShellFolder> parent;
        const ITEMIDLIST* last = nullptr;
        ASSERT_EQ(SHBindToParent(absolute.get(), IShellFolder::iid, parent.putVoid(), &last), S_OK);
        EXPECT_EQ(name(parent.get(), last, SHGDN_FORPARSING), path);
    }
    // Has to be fatal, because the next line reads the first element.
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0], L"/");
    // With the same count as mountPoints(), no mount is left out or listed twice unnoticed.
    EXPECT_EQ(paths.size(), mountPoints().size());
    // The files below a mount reached through Computer keep their paths.
    fs::create_directories(folder / "deep");
    // This list begins with its mount item, so joining it to the Computer list gives Computer,
    // mount, then the directories down to deep.
    const IdListPtr viaMount = parse(folder / "deep");
    IdListPtr viaComputer(ILCombine(computer.get(), viaMount.get()));
    ASSERT_TRUE(SHGetPathFromIDListW(viaComputer.get(), path));
    EXPECT_EQ(path, (folder / "deep").wstring());

    // A list that puts a virtual folder anywhere but first, or a second mount after it, is refused.
    IdListPtr entry(ILMakeItem("Fx"));
    // Here the order is a file item followed by Computer, which is not in first place.
    IdListPtr computerLater(ILCombine(entry.get(), computer.get()));
    EXPECT_FALSE(SHGetPathFromIDListW(computerLater.get(), path));
    // After Computer, mount and directories comes the whole mount list again, so a second mount
    // item stands in the middle of the path.
    IdListPtr twoMounts(ILCombine(viaComputer.get(), viaMount.get()));
    EXPECT_FALSE(SHGetPathFromIDListW(twoMounts.get(), path));
}

TEST(NetworkMounts, OnlyNetworkFileSystemsThatAreFolders)
{
    const fs::path base = qor::testing::scratchFolder();
    fs::create_directories(base / "nfs");
    fs::create_directories(base / "smb share");
    fs::create_directories(base / "disk");
    qor::testing::writeFile(base / "file", "x");
    const std::string b = base.string();
    // Each line gives source, mount directory, type, options and two numbers. Two of the six lines
    // survive: ext4 is no network file system, "file" is not a folder, "missing" does not exist,
    // and the last line repeats the first. In such tables a space is written as the octal escape
    // \040, so "smb\040share" must come back as "smb share".
    std::istringstream table("server:/export " + b + "/nfs nfs4 rw 0 0\n"
        + "//server/share " + b + "/smb\\040share cifs rw 0 0\n"
        + "/dev/sda1 " + b + "/disk ext4 rw 0 0\n"
        + "server:/x " + b + "/file nfs rw 0 0\n"
        + "server:/y " + b + "/missing nfs rw 0 0\n"
        + "server:/export " + b + "/nfs nfs4 rw 0 0\n");
    // The order of the table is part of the expectation, because vectors are compared element by
    // element.
    const std::vector<std::string> expected { b + "/nfs", b + "/smb share" };
    EXPECT_EQ(networkMountPoints(table), expected);
    std::istringstream empty("");
    EXPECT_TRUE(networkMountPoints(empty).empty());
}

TEST(StrRet, ThreeForms)
{
    // The length is given because the text starts with zero bytes, where a plain C string would
    // end. The seven bytes are two zeros, x, n, 0xE4, m and e.
    IdListPtr item(ILMakeItem(std::string("\0\0xn\xe4me", 7)));
    STRRET offset;
    offset.uType = STRRET::OFFSET;
    // The offset counts from the start of the item with its size field, so 5 lands on the "n". The
    // text then runs to the end of the item, and the byte 0xE4 becomes the character U+00E4.
    offset.uOffset = 2 + 3; // size field, two bytes, "x"
    std::wstring text;
    ASSERT_TRUE(takeStrRet(offset, item.get(), text));
    EXPECT_EQ(text, L"n\u00e4me");
    STRRET narrow;
    narrow.uType = STRRET::CSTR;
    // Narrow text is also widened byte by byte to the character of the same number: 0xE9 becomes
    // U+00E9.
    std::strcpy(narrow.cStr, "caf\xe9");
    ASSERT_TRUE(takeStrRet(narrow, nullptr, text));
    EXPECT_EQ(text, L"caf\u00e9");
    // The type is left unset, so a newly made STRRET has to stand for the wide form already.
    STRRET wide;
    // Room for "ok" and its terminator. The string comes from the COM allocator because takeStrRet
    // takes it over, which shows in the pointer being null afterwards.
    wide.pOleStr = static_cast<wchar_t*>(platform::com::CoTaskMemAlloc(3 * sizeof(wchar_t)));
    std::wcscpy(wide.pOleStr, L"ok");
    ASSERT_TRUE(takeStrRet(wide, nullptr, text));
    EXPECT_EQ(text, L"ok");
    EXPECT_EQ(wide.pOleStr, nullptr);
    STRRET unknown;
    // A type outside the three forms must be refused, not read as one of them.
    unknown.uType = 7;
    EXPECT_FALSE(takeStrRet(unknown, nullptr, text));
}

TEST_F(Namespace, RenamingStaysInsideTheFolder)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "a.txt", "a");
    qor::testing::writeFile(folder / "taken.txt", "t");
    const IdListPtr list = parse(folder);
    ComPtr<IShellFolder> in;
    ASSERT_EQ(desktop->BindToObject(list.get(), nullptr, IShellFolder::iid, in.putVoid()), S_OK);
    // Builds the item by hand, relative to the bound folder, as SetNameOf expects it.
    const IdListPtr a(ILMakeItem(std::string("F") + "a.txt"));
    // Both kinds of slash are refused, although a backslash is an ordinary character in a Linux
    // file name.
    const struct
    {
        const char* name;
        const wchar_t* newName;
        platform::com::HRESULT result;
    } refused[] = {
        { "a name that is taken", L"taken.txt", platform::com::HRESULT_FROM_WIN32(183) },
        { "a path into a sub-folder", L"sub/a.txt", platform::com::E_INVALIDARG },
        { "a backslash path", L"sub\\a.txt", platform::com::E_INVALIDARG },
        { "the parent folder", L"..", platform::com::E_INVALIDARG },
        { "a climb out of the folder", L"../a.txt", platform::com::E_INVALIDARG },
        { "an empty name", L"", platform::com::E_INVALIDARG },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Starts as a non-null marker that is never followed, so the null check below proves that
        // a refused rename clears the output.
        ITEMIDLIST* out = reinterpret_cast<ITEMIDLIST*>(1);
        EXPECT_EQ(in->SetNameOf(nullptr, a.get(), r.newName, SHGDN_FOREDITING, &out), r.result);
        EXPECT_EQ(out, nullptr);
        EXPECT_TRUE(fs::exists(folder / "a.txt"));
        // A plain POSIX rename would replace the existing file without asking; the content "t"
        // shows that this did not happen.
        EXPECT_EQ(qor::testing::readFile(folder / "taken.txt"), "t");
    }
    // This is where "../a.txt" would have put the file.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "a.txt"));

    ITEMIDLIST* renamed = nullptr;
    ASSERT_EQ(in->SetNameOf(nullptr, a.get(), L"b.txt", SHGDN_FOREDITING, &renamed), S_OK);
    const IdListPtr b(renamed);
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    // The content "a" shows that the file was moved and not created anew.
    EXPECT_EQ(qor::testing::readFile(folder / "b.txt"), "a");
    EXPECT_EQ(name(in.get(), b.get(), SHGDN_INFOLDER), L"b.txt");
    // the old item is gone now
    EXPECT_NE(in->SetNameOf(nullptr, a.get(), L"c.txt", 0, nullptr), S_OK);
    // the Desktop's own items cannot be renamed
    ITEMIDLIST* home = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_PERSONAL, &home), S_OK);
    const IdListPtr documents(home);
    EXPECT_EQ(
        desktop->SetNameOf(nullptr, documents.get(), L"Other", 0, nullptr), platform::com::E_INVALIDARG);
    // The local variable home hides the fixture's member of the same name, hence the explicit
    // this.
    EXPECT_TRUE(fs::exists(this->home / "Docs"));
}

TEST_F(Namespace, IconNamesByKind)
{
    fs::create_directories(folder / "dir");
    qor::testing::writeFile(folder / "file.txt", "x");
    ITEMIDLIST* raw = nullptr;
    ASSERT_EQ(SHGetFolderLocation(CSIDL_DESKTOP, &raw), S_OK);
    const IdListPtr desktopList(raw);
    ASSERT_EQ(SHGetFolderLocation(CSIDL_PERSONAL, &raw), S_OK);
    const IdListPtr documents(raw);
    const IdListPtr root(idListOfPath("/"));
    const IdListPtr dir = parse(folder / "dir");
    const IdListPtr file = parse(folder / "file.txt");
    // The lists are borrowed from the variables above. The two folder rows differ only in
    // SHGFI_OPENICON, which switches the icon. An empty name means that no fixed icon applies: a
    // file gets its icon by type, and a null list has to be accepted too.
    const struct
    {
        const char* name;
        const ITEMIDLIST* list;
        unsigned flags;
        const wchar_t* icon;
    } cases[] = {
        { "the Desktop", desktopList.get(), SHGFI_SMALLICON, L"user-desktop" },
        { "Documents", documents.get(), SHGFI_SMALLICON, L"folder-documents" },
        { "the root file system", root.get(), SHGFI_SMALLICON, L"drive-harddisk" },
        { "a folder", dir.get(), SHGFI_SMALLICON, L"folder" },
        { "an open folder", dir.get(), SHGFI_SMALLICON | SHGFI_OPENICON, L"folder-open" },
        { "a file follows its type", file.get(), SHGFI_SMALLICON, L"" },
        { "no list", nullptr, 0, L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(iconNameOf(c.list, c.flags), c.icon);
    }
}
