// Context menus for shell namespace items, carried out on the file system.
#include "vork/shell/gui/context_menu.h"

#include "vork/base/format.h"
#include "vork/base/log.h"

#include "platform/error_text/error_text.h"
#include "vork/gui/clipboard_turn.h"
#include "vork/gui/dialog.h"
#include "vork/gui/message_box.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>

#include <wx/generic/msgdlgg.h> // needs the base class of wx/msgdlg.h first
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace vork {

namespace fs = std::filesystem;
using namespace platform::shell;
using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::S_OK;

ShellContextMenu::~ShellContextMenu() = default;

namespace {

ShellMenuTracker& tracker()
{
    // One tracker for the whole program, empty until setShellMenuTracker fills it; a
    // function-local static is built on first use.
    static ShellMenuTracker t;
    return t;
}

// Returns the chosen identifier or 0. A replaced tracker goes first and gets the screen point
// unchanged, even without a window; the popup needs a window, because its point has to be in
// client coordinates.
int trackMenu(wxWindow* window, wxMenu& menu, const wxPoint& point)
{
    if (tracker())
        return tracker()(window, menu, point);
    if (!window)
        return 0;
    const int id = gui::wx::popupMenuSelection(*window, menu, window->ScreenToClient(point));
    // wxID_NONE is mapped to 0, so callers have a single value for "nothing chosen", below
    // shellFirstCommand.
    return id == wxID_NONE ? 0 : id;
}

// The error box: the reason in words, the code only in the log.
void showError(wxWindow* window, const char* format, const char* heading, HRESULT hr, const String& reason)
{
    logging::logError(shellErrorText(format, hr), reason.empty() ? String() : String(": ") + reason);
    gui::wx::MessageDialog box(
        window, shellErrorMessage(translate(heading), hr, reason), translate("Message"), wxOK | wxCENTRE);
    box.ShowModal();
}

// "<path>: <the system's text for err>".
String pathReason(const fs::path& path, int err)
{
    // For ENOENT on /tmp/a this gives "/tmp/a: " followed by the system's "No such file or
    // directory" text.
    const std::string text = std::generic_category().message(err);
    return String(wxString::FromUTF8(path.string())) + String(": ") + String(wxString::FromUTF8(text));
}

fs::path toPath(const String& text)
{
    return fs::path(toUtf8(text));
}

String fromPath(const fs::path& path)
{
    return String(wxString::FromUTF8(path.string()));
}

// Paths of files the program cut: a paste of exactly these moves them.
std::set<fs::path>& cutFiles()
{
    static std::set<fs::path> files;
    return files;
}

bool putFilesOnClipboard(const std::vector<fs::path>& paths)
{
    vork::gui::ClipboardTurn turn;
    if (!turn)
        return false;
    // Allocated with new and not deleted here, because SetData hands ownership to the clipboard.
    auto* data = new wxFileDataObject;
    for (const fs::path& p : paths)
        data->AddFile(fromPath(p));
    return wxTheClipboard->SetData(data);
}

// An empty result stands for a clipboard that could not be opened as well as for one without
// files; callers treat both as nothing to paste.
std::vector<fs::path> filesOnClipboard()
{
    std::vector<fs::path> out;
    vork::gui::ClipboardTurn turn;
    if (!turn)
        return out;
    if (wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        wxFileDataObject data;
        if (wxTheClipboard->GetData(data))
            for (const wxString& name : data.GetFilenames())
                out.push_back(fs::path(name.utf8_string()));
    }
    return out;
}

/// name, else "stem (2).ext", "stem (3).ext", ... in folder: never an existing entry.
fs::path freeName(const fs::path& folder, const fs::path& name)
{
    fs::path candidate = folder / name;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken. Each try
    // starts from name, not from the last candidate, so the numbers don't pile up. Only the last
    // extension is split off: "a.tar.gz" becomes "a.tar (2).gz".
    for (int n = 2; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++n)
        candidate
            = folder / (name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string());
    return candidate;
}

bool writableFolder(const String& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::path p = toPath(path);
    // Creating an entry in a directory takes both write and search permission, hence W_OK together
    // with X_OK.
    return fs::is_directory(p, ec) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

void showProperties(wxWindow* window, const fs::path& path, const String& typeName)
{
    std::error_code ec;
    String text = FormatArgs(translate("Name: %1\nType: %2\nLocation: %3"))
                      .arg(fromPath(path.filename()))
                      .arg(typeName)
                      .arg(fromPath(path.parent_path()));
    // The size line is added only for regular files, since file_size has no useful answer for a
    // folder. Links are followed, so a link to a file shows the size of its target.
    if (fs::is_regular_file(path, ec))
        text += String("\n")
            + FormatArgs(translate("Size: %1 bytes")).argNumber(std::uint64_t(fs::file_size(path, ec))).str();
    gui::wx::MessageDialog box(window, text, translate("Properties"), wxOK | wxCENTRE);
    box.ShowModal();
}

// ---- the item menu

class ItemMenu : public ShellContextMenu
{
public:
    struct Entry
    {
        const char* verb;
        const char* label;
    };
    // The position in this table is the command's offset: QueryContextMenu adds it to the first
    // identifier and GetCommandString looks it up again. Reordering entries changes the
    // identifiers but keeps both in step.
    static constexpr Entry entries[] = {
        { "open", "&Open" },
        { "cut", "Cu&t" },
        { "copy", "&Copy" },
        { "rename", "Rena&me" },
        { "properties", "P&roperties" },
    };

    ItemMenu(std::vector<fs::path> paths, std::vector<String> types)
        : paths_(std::move(paths))
        , types_(std::move(types))
    {
    }

    int QueryContextMenu(wxMenu& menu, unsigned index, int first, int last, unsigned flags) override
    {
        int used = 0;
        for (int offset = 0; offset < int(std::size(entries)); ++offset) {
            if (first + offset > last)
                break;
            const std::string verb = entries[offset].verb;
            // A skipped entry still uses up its offset, so the later ones keep theirs. With first
            // = 1, "properties" has identifier 5 with or without "rename", and the method returns
            // 5 either way.
            if (verb == "rename" && !(flags & CMF_CANRENAME))
                continue;
            // The separator takes a position in the menu but no command identifier, so only index
            // moves on.
            if (verb == "cut" || verb == "properties")
                menu.Insert(index++, wxID_SEPARATOR);
            menu.Insert(index++, first + offset, translate(entries[offset].label));
            used = offset + 1;
        }
        return used;
    }

    std::string GetCommandString(int offset) const override
    {
        if (offset < 0 || offset >= int(std::size(entries)))
            return std::string();
        return entries[offset].verb;
    }

    // A given verb wins over the offset, which is how invokeShellVerb can pass -1. Failures leave
    // their reason in failure_ for the caller's error box; it is cleared first so that an old
    // reason can't show up with a new failure.
    HRESULT InvokeCommand(wxWindow* window, int offset, const std::string& verbName, const wxPoint&) override
    {
        failure_.clear();
        const std::string verb = verbName.empty() ? GetCommandString(offset) : verbName;
        std::error_code ec;
        // The files may have vanished since the menu was built. All are checked before the command
        // starts, so one missing file stops it before anything is opened or put on the clipboard.
        for (const fs::path& p : paths_)
            if (fs::symlink_status(p, ec).type() == fs::file_type::not_found) {
                failure_ = pathReason(p, ENOENT);
                return E_FAIL;
            }
        if (verb == "open") {
            // Stops at the first file that no program opens; those before it have been launched
            // already.
            for (const fs::path& p : paths_)
                if (!wxLaunchDefaultApplication(fromPath(p))) {
                    failure_ = FormatArgs(translate("No program opens \"%0\".")).arg(fromPath(p)).str();
                    return E_FAIL;
                }
            return S_OK;
        }
        if (verb == "copy" || verb == "cut") {
            if (!putFilesOnClipboard(paths_)) {
                failure_ = translate("The clipboard cannot be opened.");
                return E_FAIL;
            }
            // Touched only once the clipboard has taken the files, so a failed copy or cut leaves
            // the earlier cut in force. A plain copy empties the set, which turns the next paste
            // of these files into a copy.
            cutFiles().clear();
            if (verb == "cut")
                cutFiles().insert(paths_.begin(), paths_.end());
            return S_OK;
        }
        if (verb == "properties") {
            // With several items selected only the first is shown. front() is valid because
            // getShellContextMenu refuses a count of 0.
            showProperties(window, paths_.front(), types_.front());
            return S_OK;
        }
        return platform::com::E_NOTIMPL; // rename is the grid's own editing
    }

private:
    // Runs parallel to types_: the same index in both means the same item.
    std::vector<fs::path> paths_;
    std::vector<String> types_;
};

// ---- the New menu

class NewMenu : public ShellContextMenu
{
public:
    explicit NewMenu(fs::path folder)
        : folder_(std::move(folder))
    {
    }

    // Adds a single submenu whose one command takes the identifier first, so offset 0 is the only
    // one used. The submenu belongs to the menu after Insert.
    int QueryContextMenu(wxMenu& menu, unsigned index, int first, int last, unsigned) override
    {
        if (first > last)
            return 0;
        auto* sub = new wxMenu;
        sub->Append(first, translate("&Folder"));
        menu.Insert(index, wxID_ANY, translate("Ne&w"), sub);
        return 1;
    }

    std::string GetCommandString(int offset) const override
    {
        return offset == 0 ? "newfolder" : std::string();
    }

    HRESULT InvokeCommand(wxWindow*, int offset, const std::string& verb, const wxPoint&) override
    {
        if (!(verb.empty() ? offset == 0 : verb == "newfolder"))
            return E_INVALIDARG;
        failure_.clear();
        std::error_code ec;
        const fs::path made = freeName(folder_, toUtf8(translate("New Folder")));
        if (!fs::create_directory(made, ec)) {
            // create_directory returns false without an error code when the directory exists
            // already, for instance when it was made after freeName looked; EEXIST then supplies
            // the reason.
            failure_ = pathReason(made, ec ? ec.value() : EEXIST);
            return E_FAIL;
        }
        return S_OK;
    }

private:
    fs::path folder_;
};

// Pastes the clipboard's files into folder as shortcuts, moves or copies. A source that fails
// doesn't stop the rest; the result is true only if all of them succeeded.
bool pasteInto(const fs::path& folder, bool link)
{
    const std::vector<fs::path> sources = filesOnClipboard();
    if (sources.empty())
        return false;
    // The sets must match exactly, whatever the order: after cutting a and b, a clipboard holding
    // only a is copied. Shortcuts never count as a move, so they leave the cut pending.
    const bool move = !link && std::set<fs::path>(sources.begin(), sources.end()) == cutFiles();
    bool ok = true;
    for (const fs::path& source : sources) {
        std::error_code ec;
        if (link) {
            ShellLink shortcut;
            shortcut.setTarget(ShellPath::fromFileSystemPath(fromPath(source)));
            shortcut.setDescription(fromPath(source.filename()));
            ok = shortcut.save(fromPath(freeName(folder, source.filename().string() + ".desktop"))) && ok;
            continue;
        }
        if (fs::symlink_status(source, ec).type() == fs::file_type::not_found) {
            ok = false;
            continue;
        }
        // The name must be free before the rename below, which would otherwise replace an existing
        // file of that name.
        const fs::path target = freeName(folder, source.filename());
        if (move) {
            // A rename can't cross file systems. When it fails, the code falls through to a copy
            // followed by removal of the source.
            fs::rename(source, target, ec);
            if (!ec)
                continue;
        }
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            logging::logError("Paste failed: ", String(wxString::FromUTF8(ec.message())));
            ok = false;
            continue;
        }
        // Reached only after a copy without error, so a source that could not be copied stays
        // where it was.
        if (move)
            fs::remove_all(source, ec);
    }
    // The cut is used up, even if some of the files failed; pasting again would no longer be a
    // move.
    if (move)
        cutFiles().clear();
    return ok;
}

} // namespace

String shellErrorText(const char* format, HRESULT hr)
{
    // The cast to unsigned matters because failing HRESULTs are negative: 0x80070005 is to appear
    // as "80070005", not as a signed number.
    return FormatArgs(translate(format)).argNumber(std::uint32_t(hr), 8, 16, L'0');
}

String shellErrorMessage(const String& heading, HRESULT hr, const String& reason)
{
    String why = reason;
    if (why.empty()) {
        const std::uint32_t code = std::uint32_t(hr);
        std::wstring text;
        // Codes of the form 0x8007xxxx wrap a system error in their low 16 bits: 0x80070005 asks
        // for the text of error 5.
        if ((code & 0xFFFF0000u) == 0x80070000u)
            text = platform::error_text::systemText(code & 0xFFFFu);
        else if (code == std::uint32_t(E_FAIL))
            text = L"Unspecified error";
        else if (code == std::uint32_t(E_INVALIDARG))
            text = L"The parameter is incorrect.";
        else if (code == std::uint32_t(platform::com::E_NOTIMPL))
            text = L"Not implemented";
        // Line ends at the end of a system text would leave blank lines at the bottom of the box.
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
            text.pop_back();
        why = text.empty() ? String(shellErrorText("Error %1", hr)) : translate(String(text));
    }
    return heading + String("\n\n") + why;
}

ShellMenuTracker setShellMenuTracker(ShellMenuTracker t)
{
    ShellMenuTracker old = std::move(tracker());
    tracker() = std::move(t);
    return old;
}

std::unique_ptr<ShellContextMenu> getShellContextMenu(
    IShellFolder* folder, unsigned count, const ITEMIDLIST** items, HRESULT* result, String* reason)
{
    // Reports the HRESULT if the caller wants it and yields the null menu, so each refusal below
    // is one return.
    auto fail = [result](HRESULT hr) {
        if (result)
            *result = hr;
        return std::unique_ptr<ShellContextMenu>();
    };
    if (!folder || count == 0 || !items)
        return fail(E_INVALIDARG);
    std::vector<fs::path> paths;
    std::vector<String> types;
    // All or nothing: the first item without an existing path makes the whole call fail. Existence
    // is tested without following links, so a dangling link can still have a menu.
    for (unsigned i = 0; i < count; ++i) {
        ShellNode node;
        node.folder = ShellFolderPtr(folder);
        node.child.reset(ILClone(items[i]));
        const String path = node.fileSystemPath();
        std::error_code ec;
        if (path.empty() || fs::symlink_status(toPath(path), ec).type() == fs::file_type::not_found) {
            if (reason) {
                // a vanished file has no file-system path any more: its parsing name still says which
                const String parsing = path.empty() ? node.displayName(SHGDN_FORPARSING) : path;
                if (!parsing.empty() && toPath(parsing).is_absolute())
                    *reason = pathReason(toPath(parsing), ENOENT);
                else
                    *reason = FormatArgs(translate("\"%0\" is not a file or folder on disk."))
                                  .arg(node.displayName(SHGDN_NORMAL))
                                  .str();
            }
            return fail(E_FAIL);
        }
        paths.push_back(toPath(path));
        types.push_back(shellTypeName(node.absoluteList()));
    }
    if (result)
        *result = S_OK;
    return std::make_unique<ItemMenu>(std::move(paths), std::move(types));
}

std::unique_ptr<ShellContextMenu> createNewMenu(const ShellNode& node)
{
    const String path = node.fileSystemPath();
    std::error_code ec;
    if (path.empty() || !fs::is_directory(toPath(path), ec))
        return nullptr;
    return std::make_unique<NewMenu>(toPath(path));
}

bool showShellItemMenu(wxWindow* window, IShellFolder* folder, unsigned count, const ITEMIDLIST** items,
    const wxPoint& point, ShellRenameHandler* rename, int row)
{
    if (!folder)
        return false;
    HRESULT hr = S_OK;
    String reason;
    std::unique_ptr<ShellContextMenu> object = getShellContextMenu(folder, count, items, &hr, &reason);
    if (!object) {
        showError(window, "GetUIObjectOf failed. hr = %1", "The menu of the selected items cannot be shown.", hr,
            reason);
        return false;
    }
    wxMenu menu;
    const bool canRename = count == 1 && rename;
    object->QueryContextMenu(
        menu, 0, shellFirstCommand, shellLastCommand, CMF_EXPLORE | (canRename ? CMF_CANRENAME : 0));
    const int id = trackMenu(window, menu, point);
    // Covers 0 for no choice as well as identifiers outside the item commands.
    if (id < shellFirstCommand || id > shellLastCommand)
        return false;
    // Renaming is handed to the caller's row editor before InvokeCommand is reached, which answers
    // E_NOTIMPL for that verb.
    if (canRename && object->GetCommandString(id - shellFirstCommand).substr(0, 15) == "rename") {
        rename->startEditing(row);
        return false;
    }
    hr = object->InvokeCommand(window, id - shellFirstCommand, std::string(), point);
    // Failing HRESULTs have the top bit set and so are negative; other success codes than S_OK
    // show no box.
    if (hr < 0)
        showError(window, "InvokeCommand failed. hr = %1", "The command could not be carried out.", hr,
            object->failure());
    return true;
}

int shellPasteCapabilities(const ShellNode& node)
{
    if (!writableFolder(node.fileSystemPath()) || filesOnClipboard().empty())
        return 0;
    // The three bits are given together; whether a paste copies or moves is decided only in
    // pasteInto.
    return pasteCopy | pasteMove | pasteLink;
}

bool showShellFolderMenu(wxWindow* window, const ShellNode& node, const wxPoint& point)
{
    const int paste = shellPasteCapabilities(node);
    wxMenu menu;
    menu.Append(folderMenuPaste, translate("&Paste"));
    menu.Append(folderMenuPasteShortcut, translate("Paste &Shortcut"));
    menu.Enable(folderMenuPaste, (paste & (pasteCopy | pasteMove)) != 0);
    menu.Enable(folderMenuPasteShortcut, (paste & pasteLink) != 0);
    std::unique_ptr<ShellContextMenu> newMenu = createNewMenu(node);
    if (newMenu) {
        menu.AppendSeparator();
        // Position 3 follows Paste (0), Paste Shortcut (1) and the separator (2). The fixed
        // commands of this menu have identifiers above shellLastCommand, so they can't clash with
        // those of the New menu.
        newMenu->QueryContextMenu(menu, 3, shellFirstCommand, shellLastCommand, 0);
    }
    if (!node.isEmpty()) {
        menu.AppendSeparator();
        menu.Append(folderMenuProperties, translate("P&roperties"));
    }
    const int id = trackMenu(window, menu, point);
    if (id == folderMenuProperties)
        invokeShellVerb(window, node, "properties", point);
    else if (id == folderMenuPaste)
        invokeShellVerb(window, node, "paste", point);
    else if (id == folderMenuPasteShortcut)
        invokeShellVerb(window, node, "pastelink", point);
    else if (newMenu && id >= shellFirstCommand && id <= shellLastCommand) {
        const HRESULT hr = newMenu->InvokeCommand(window, id - shellFirstCommand, std::string(), point);
        if (hr < 0)
            showError(window, "InvokeCommand failed. hr = %1", "The command could not be carried out.", hr,
                newMenu->failure());
    }
    return true;
}

// Paste verbs act on the node as the target folder and "properties" on its own path. Any other
// verb goes through an item menu built for the node's child in its parent folder, with offset -1
// so that only the verb counts.
bool invokeShellVerb(wxWindow* window, const ShellNode& node, const std::string& verb, const wxPoint& point)
{
    const String path = node.fileSystemPath();
    if (verb == "paste" || verb == "pastelink") {
        if (!writableFolder(path))
            return false;
        return pasteInto(toPath(path), verb == "pastelink");
    }
    if (verb == "properties") {
        if (path.empty())
            return false;
        showProperties(window, toPath(path), shellTypeName(node.absoluteList()));
        return true;
    }
    // The item verbs need a child list relative to the parent folder; a node without one has no
    // item to act on.
    if (node.isEmpty() || !node.child)
        return false;
    const ITEMIDLIST* items[] = { node.child.get() };
    std::unique_ptr<ShellContextMenu> object = getShellContextMenu(node.folder.get(), 1, items);
    return object && object->InvokeCommand(window, -1, verb, point) == S_OK;
}

} // namespace vork
