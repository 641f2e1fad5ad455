// Context menus of shell items and folders: which entries a menu has, the rename hand-off, copy,
// cut and paste through the clipboard, shortcuts, the New menu and the "Message" error box. A test
// tracker stands in for the user's choice in the popup menu.
#include "vork/shell/gui/context_menu.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace vork;
namespace fs = std::filesystem;
using vork::gui::wx::testing::DialogAnswerer;

String pathText(const fs::path& p)
{
    return String(wxString::FromUTF8(p.string()));
}

// Every entry of a menu by label (mnemonics removed, submenus included), with id and enabled state.
struct Entry
{
    int id;
    bool enabled;
};
void collect(wxMenu& menu, std::map<wxString, Entry>& out)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        out[wxMenuItem::GetLabelText(item->GetItemLabel())] = { item->GetId(), item->IsEnabled() };
        if (item->GetSubMenu())
            collect(*item->GetSubMenu(), out);
    }
}

// Chooses the entry of that label (none for an empty label) and keeps what the menu held.
class Chooser
{
public:
    explicit Chooser(wxString label, std::function<void()> before = {})
        : label_(std::move(label))
    {
        old_ = setShellMenuTracker([this, before](wxWindow*, wxMenu& menu, const wxPoint&) {
            entries.clear();
            collect(menu, entries);
            if (before)
                before();
            auto it = entries.find(label_);
            return label_.empty() || it == entries.end() ? 0 : it->second.id;
        });
    }
    ~Chooser() { setShellMenuTracker(old_); }
    std::map<wxString, Entry> entries;

private:
    wxString label_;
    ShellMenuTracker old_;
};

class Renamer : public ShellRenameHandler
{
public:
    void startEditing(int row) override { rows.push_back(row); }
    std::vector<int> rows;
};

struct Folder
{
    fs::path root = qor::testing::scratchFolder();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "files");
    Folder()
    {
        qor::testing::writeFile(root / "a" / "one.daq", "1");
        qor::testing::writeFile(root / "a" / "two.daq", "22");
        fs::create_directories(root / "b");
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
    ~Folder() { frame->Destroy(); }
    ShellPath item(const char* name) const
    {
        return ShellPath::fromFileSystemPath(pathText(root / "a" / name));
    }
    ShellPath folder(const char* name) const { return ShellPath::fromFileSystemPath(pathText(root / name)); }
};

TEST(ShellContextMenu, ErrorTextHasEightHexDigits)
{
    struct Case
    {
        const char* format;
        std::uint32_t hr;
        const char* expected;
    };
    const Case cases[] = {
        { "InvokeCommand failed. hr = %1", 0x80004005u, "InvokeCommand failed. hr = 80004005" },
        { "InvokeCommand failed. hr = %1", 5u, "InvokeCommand failed. hr = 00000005" },
        { "GetUIObjectOf failed. hr = %1", 0x8007000Eu, "GetUIObjectOf failed. hr = 8007000E" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shellErrorText(c.format, HRESULT(c.hr)), String(c.expected));
    }
}

TEST(ShellContextMenu, RenameOnlyForOneItemWithAHandler)
{
    Folder f;
    const ShellPath one = f.item("one.daq");
    const ShellPath two = f.item("two.daq");
    ASSERT_TRUE(one.isValid());
    Renamer renamer;
    const ITEMIDLIST* both[] = { one.node().child.get(), two.node().child.get() };
    {
        Chooser chooser("Rename");
        EXPECT_FALSE(
            showShellItemMenu(f.frame, one.node().folder.get(), 2, both, wxPoint(10, 10), &renamer, 3));
        EXPECT_EQ(chooser.entries.count("Rename"), 0u);
        EXPECT_EQ(chooser.entries.count("Copy"), 1u);
        EXPECT_EQ(chooser.entries.count("Properties"), 1u);
    }
    {
        Chooser chooser("Rename");
        EXPECT_FALSE(
            showShellItemMenu(f.frame, one.node().folder.get(), 1, both, wxPoint(10, 10), &renamer, 3));
        EXPECT_EQ(chooser.entries.count("Rename"), 1u);
        EXPECT_EQ(renamer.rows, std::vector<int> { 3 }); // the hand-off, nothing invoked
    }
    {
        Chooser chooser("Rename");
        EXPECT_FALSE(
            showShellItemMenu(f.frame, one.node().folder.get(), 1, both, wxPoint(10, 10), nullptr, 3));
        EXPECT_EQ(chooser.entries.count("Rename"), 0u); // no handler, no entry
    }
    Chooser none("");
    EXPECT_FALSE(showShellItemMenu(f.frame, one.node().folder.get(), 1, both, wxPoint(10, 10), &renamer, 3));
    EXPECT_FALSE(showShellItemMenu(f.frame, nullptr, 1, both, wxPoint(10, 10), &renamer, 3)); // no folder
}

TEST(ShellContextMenu, CopyThenPasteAndPasteShortcut)
{
    Folder f;
    const ShellPath one = f.item("one.daq");
    const ShellPath target = f.folder("b");
    {
        Chooser chooser("Paste");
        EXPECT_TRUE(showShellFolderMenu(f.frame, target.node(), wxPoint(5, 5)));
        EXPECT_FALSE(chooser.entries.at("Paste").enabled); // empty clipboard
        EXPECT_FALSE(chooser.entries.at("Paste Shortcut").enabled);
        EXPECT_TRUE(chooser.entries.count("Properties"));
        EXPECT_TRUE(chooser.entries.count("Folder")); // the New menu
    }
    EXPECT_EQ(shellPasteCapabilities(target.node()), 0);
    const ITEMIDLIST* items[] = { one.node().child.get() };
    {
        Chooser chooser("Copy");
        EXPECT_TRUE(
            showShellItemMenu(f.frame, one.node().folder.get(), 1, items, wxPoint(10, 10), nullptr, 0));
    }
    EXPECT_EQ(shellPasteCapabilities(target.node()), pasteCopy | pasteMove | pasteLink);
    {
        Chooser chooser("Paste");
        EXPECT_TRUE(showShellFolderMenu(f.frame, target.node(), wxPoint(5, 5)));
        EXPECT_TRUE(chooser.entries.at("Paste").enabled);
        EXPECT_TRUE(chooser.entries.at("Paste Shortcut").enabled);
    }
    EXPECT_EQ(qor::testing::readFile(f.root / "b" / "one.daq"), "1");
    EXPECT_TRUE(fs::exists(f.root / "a" / "one.daq")); // a copy: the source stays
    // a second paste never overwrites
    EXPECT_TRUE(invokeShellVerb(f.frame, target.node(), "paste", wxPoint()));
    EXPECT_EQ(qor::testing::readFile(f.root / "b" / "one (2).daq"), "1");

    {
        Chooser chooser("Paste Shortcut");
        showShellFolderMenu(f.frame, target.node(), wxPoint(5, 5));
    }
    ShellLink link;
    ASSERT_TRUE(link.load(pathText(f.root / "b" / "one.daq.desktop")));
    EXPECT_EQ(link.target().fileSystemPath(), pathText(f.root / "a" / "one.daq"));
    EXPECT_EQ(link.description(), String("one.daq"));
}

TEST(ShellContextMenu, CutThenPasteMoves)
{
    Folder f;
    const ShellPath two = f.item("two.daq");
    const ITEMIDLIST* items[] = { two.node().child.get() };
    {
        Chooser chooser("Cut");
        EXPECT_TRUE(
            showShellItemMenu(f.frame, two.node().folder.get(), 1, items, wxPoint(10, 10), nullptr, 0));
    }
    EXPECT_TRUE(invokeShellVerb(f.frame, f.folder("b").node(), "paste", wxPoint()));
    EXPECT_EQ(qor::testing::readFile(f.root / "b" / "two.daq"), "22");
    EXPECT_FALSE(fs::exists(f.root / "a" / "two.daq"));
}

TEST(ShellContextMenu, NewFolderFromTheFolderMenu)
{
    Folder f;
    Chooser chooser("Folder");
    EXPECT_TRUE(showShellFolderMenu(f.frame, f.folder("b").node(), wxPoint(5, 5)));
    EXPECT_TRUE(fs::is_directory(f.root / "b" / "New Folder"));
    EXPECT_TRUE(showShellFolderMenu(f.frame, f.folder("b").node(), wxPoint(5, 5)));
    EXPECT_TRUE(fs::is_directory(f.root / "b" / "New Folder (2)"));
}

// The New menu is made only for a node that is an existing folder.
TEST(ShellContextMenu, NewMenuOnlyForAnExistingFolder)
{
    Folder f;
    struct Case
    {
        const char* name;
        ShellNode node;
        bool made;
    };
    const Case cases[] = {
        { "a folder", f.folder("b").node(), true },
        { "a folder with files", f.folder("a").node(), true },
        { "a file", f.item("one.daq").node(), false },
        { "a missing path", f.folder("gone").node(), false },
        { "no file-system path", ShellNode(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createNewMenu(c.node) != nullptr, c.made);
    }
}

// The New menu names its one command; other offsets have no verb.
TEST(ShellContextMenu, NewMenuVerb)
{
    Folder f;
    const std::unique_ptr<ShellContextMenu> menu = createNewMenu(f.folder("b").node());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCommandString(0), "newfolder");
    EXPECT_EQ(menu->GetCommandString(1), "");
    EXPECT_EQ(menu->GetCommandString(-1), "");
}

// A verb given by name works on an item as its menu entry does; an unknown verb or an empty node
// does nothing and says so.
TEST(ShellContextMenu, VerbsOfAnItemByName)
{
    Folder f;
    const ShellPath two = f.item("two.daq");
    const ShellPath target = f.folder("b");
    EXPECT_FALSE(invokeShellVerb(f.frame, two.node(), "frobnicate", wxPoint()));
    EXPECT_FALSE(invokeShellVerb(f.frame, ShellNode(), "copy", wxPoint()));
    EXPECT_EQ(shellPasteCapabilities(target.node()), 0);
    EXPECT_TRUE(invokeShellVerb(f.frame, two.node(), "copy", wxPoint()));
    EXPECT_EQ(shellPasteCapabilities(target.node()), pasteCopy | pasteMove | pasteLink);
    EXPECT_TRUE(invokeShellVerb(f.frame, target.node(), "paste", wxPoint()));
    EXPECT_EQ(qor::testing::readFile(f.root / "b" / "two.daq"), "22");
}

// Properties chosen in an item's menu show that item's properties.
TEST(ShellContextMenu, PropertiesFromTheItemMenu)
{
    Folder f;
    const ShellPath two = f.item("two.daq");
    std::vector<wxString> texts;
    DialogAnswerer answerer("shell-item-properties", [&](wxDialog* d) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
            texts.push_back(box->GetMessage());
        d->EndModal(wxID_OK);
    });
    const ITEMIDLIST* items[] = { two.node().child.get() };
    Chooser chooser("Properties");
    EXPECT_TRUE(showShellItemMenu(f.frame, two.node().folder.get(), 1, items, wxPoint(10, 10), nullptr, 0));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].StartsWith("Name: two.daq\nType: DAQ File\nLocation: "));
}

TEST(ShellContextMenu, NodeWithoutFolderGivesNoPropertiesOrNew)
{
    Folder f;
    Chooser chooser("");
    EXPECT_TRUE(showShellFolderMenu(f.frame, ShellNode(), wxPoint(5, 5)));
    EXPECT_EQ(chooser.entries.count("Properties"), 0u);
    EXPECT_EQ(chooser.entries.count("Folder"), 0u);
    EXPECT_FALSE(chooser.entries.at("Paste").enabled);
}

TEST(ShellContextMenu, FailuresShowTheMessageBox)
{
    Folder f;
    const ShellPath one = f.item("one.daq");
    const ITEMIDLIST* items[] = { one.node().child.get() };
    std::vector<wxString> texts;
    DialogAnswerer answerer("shell-menu-error", [&](wxDialog* d) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
            texts.push_back(box->GetMessage());
        d->EndModal(wxID_OK);
    });
    {
        // the file goes away while the menu is open: the command fails
        Chooser chooser("Open", [&] { fs::remove(f.root / "a" / "one.daq"); });
        EXPECT_TRUE(
            showShellItemMenu(f.frame, one.node().folder.get(), 1, items, wxPoint(10, 10), nullptr, 0));
    }
    // the box says what happened to which file, in words: no bare "hr = 80004005"
    const wxString gone = wxString::FromUTF8((f.root / "a" / "one.daq").string());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "The command could not be carried out.\n\n" + gone + ": No such file or directory");
    EXPECT_EQ(answerer.titles(), std::vector<std::string> { "Message" });

    // a missing item has no menu at all
    Chooser chooser("Open");
    EXPECT_FALSE(showShellItemMenu(f.frame, one.node().folder.get(), 1, items, wxPoint(10, 10), nullptr, 0));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "The menu of the selected items cannot be shown.\n\n" + gone + ": No such file or directory")
        << texts[1].utf8_string();
    for (const wxString& text : texts)
        EXPECT_EQ(text.Find("hr = "), wxNOT_FOUND) << text;
}

// Without a reason the box gives the system's text for the code, not the code.
TEST(ShellContextMenu, ErrorMessagesByTable)
{
    struct Case
    {
        std::uint32_t hr;
        const char* reason;
        const char* expected;
    };
    const Case cases[] = {
        { 0x80004005u, "", "Heading\n\nUnspecified error" },
        { 0x80070005u, "", "Heading\n\nAccess is denied." },
        { 0x80070057u, "", "Heading\n\nThe parameter is incorrect." },
        { 0x80004001u, "", "Heading\n\nNot implemented" },
        { 0x80004005u, "/a/b: No such file or directory", "Heading\n\n/a/b: No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shellErrorMessage("Heading", HRESULT(c.hr), String(c.reason)), String(c.expected));
    }
}

TEST(ShellContextMenu, PropertiesOfAnItem)
{
    Folder f;
    const ShellPath two = f.item("two.daq");
    std::vector<wxString> texts;
    DialogAnswerer answerer("shell-properties", [&](wxDialog* d) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
            texts.push_back(box->GetMessage());
        d->EndModal(wxID_OK);
    });
    EXPECT_TRUE(invokeShellVerb(f.frame, two.node(), "properties", wxPoint()));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].StartsWith("Name: two.daq\nType: DAQ File\nLocation: "));
    EXPECT_TRUE(texts[0].EndsWith("\nSize: 2 bytes"));
}

} // namespace

// An item's menu names its five commands by offset; offsets outside them have no verb.
TEST(ShellContextMenu, ItemMenuVerbsByOffset)
{
    Folder f;
    const ShellPath two = f.item("two.daq");
    const ITEMIDLIST* items[] = { two.node().child.get() };
    const std::unique_ptr<ShellContextMenu> menu = getShellContextMenu(two.node().folder.get(), 1, items);
    ASSERT_NE(menu, nullptr);
    const char* verbs[] = { "open", "cut", "copy", "rename", "properties" };
    for (int offset = 0; offset < 5; ++offset)
        EXPECT_EQ(menu->GetCommandString(offset), verbs[offset]) << offset;
    EXPECT_EQ(menu->GetCommandString(5), "");
    EXPECT_EQ(menu->GetCommandString(6), "");
    EXPECT_EQ(menu->GetCommandString(-1), "");
}
