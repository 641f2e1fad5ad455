// Context menus for items of the shell namespace: the item menu over selected files and folders
// (open, cut, copy, rename, properties) and the folder menu of an empty area (paste, paste
// shortcut, New, properties). The menus and their commands are this program's own: the platform
// has no shell extensions, so each command is carried out here on the file system. GUI thread.
#pragma once

#include "vork/shell/shell_path.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxPoint;
class wxWindow;

namespace vork {

using platform::com::HRESULT;

inline constexpr int shellFirstCommand = 1;
inline constexpr int shellLastCommand = 30000;
inline constexpr int folderMenuProperties = 30002;
inline constexpr int folderMenuPaste = 30003;
inline constexpr int folderMenuPasteShortcut = 30004;

/// Menu building flags.
inline constexpr unsigned CMF_EXPLORE = 0x4;
inline constexpr unsigned CMF_CANRENAME = 0x10;

/// Paste capability bits.
inline constexpr int pasteCopy = 1;
inline constexpr int pasteMove = 2;
inline constexpr int pasteLink = 4;

/// The commands of one menu over some items: fills a menu with its entries and carries out the
/// one chosen, known by its offset from the first identifier or by its verb.
class ShellContextMenu
{
public:
    virtual ~ShellContextMenu();
    /// Inserts the entries at position index with identifiers first + offset (at most last);
    /// returns how many identifiers were used.
    virtual int QueryContextMenu(wxMenu& menu, unsigned index, int first, int last, unsigned flags) = 0;
    /// The verb of the command at offset ("open", "copy", ...); empty for an unknown offset.
    virtual std::string GetCommandString(int offset) const = 0;
    /// Carries out the command given by offset, or by verb when verb is not empty.
    virtual HRESULT InvokeCommand(wxWindow* window, int offset, const std::string& verb, const wxPoint& point)
        = 0;
    /// 1: no owner-drawn entries to route on this platform.
    int version() const { return 1; }
    /// Why the last command failed, in the system's words with the file it concerns; empty when
    /// nothing more than its HRESULT is known.
    const String& failure() const { return failure_; }

protected:
    String failure_;
};

/// The menu object for count items (lists relative to folder), or null with the failing HRESULT:
/// E_INVALIDARG without items, E_FAIL when an item has no file-system path or does not exist (then
/// reason, when given, says which and why).
std::unique_ptr<ShellContextMenu> getShellContextMenu(platform::shell::IShellFolder* folder, unsigned count,
    const ITEMIDLIST** items, HRESULT* result = nullptr, String* reason = nullptr);

/// The New menu for a folder node: "Folder" makes a new empty folder in it. Null for a node without
/// a file-system folder.
std::unique_ptr<ShellContextMenu> createNewMenu(const ShellNode& node);

/// Starts in-place editing of a row.
class ShellRenameHandler
{
public:
    virtual ~ShellRenameHandler() = default;
    virtual void startEditing(int row) = 0;
};

/// Shows the item menu at the screen point; true when a command was chosen and carried out
/// (whether it succeeded or not); false for no folder, no choice or the rename hand-off. Failures
/// are shown in the "Message" box.
bool showShellItemMenu(wxWindow* window, platform::shell::IShellFolder* folder, unsigned count,
    const ITEMIDLIST** items, const wxPoint& point, ShellRenameHandler* rename, int row);

/// Shows the folder menu of the node at the screen point; always true.
bool showShellFolderMenu(wxWindow* window, const ShellNode& node, const wxPoint& point);

/// Runs "properties", "paste" or "pastelink" on the node (and the item verbs on an item); true on
/// success.
bool invokeShellVerb(wxWindow* window, const ShellNode& node, const std::string& verb, const wxPoint& point);

/// The paste bits for the folder node: copy, move and link when the clipboard holds files and the
/// node is a folder on disk that can be written; 0 otherwise.
int shellPasteCapabilities(const ShellNode& node);

/// "<format with %1 as eight upper-case hexadecimal digits>": the failure's code, for the log.
String shellErrorText(const char* format, HRESULT hr);

/// What the error box tells the user: the heading, then the reason, or without one the system's
/// text for the HRESULT (never the bare number alone).
String shellErrorMessage(const String& heading, HRESULT hr, const String& reason);

/// Shows the chosen menu and answers the chosen identifier (0 for none); tests replace it.
using ShellMenuTracker = std::function<int(wxWindow* window, wxMenu& menu, const wxPoint& point)>;
/// Replaces the tracker (an empty one restores the popup menu); returns the previous one.
ShellMenuTracker setShellMenuTracker(ShellMenuTracker tracker);

} // namespace vork
