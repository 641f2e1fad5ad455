// Menus and accelerator tables as compiled-in resources: a small text form, parsed without the
// toolkit. A menu resource is named by its number with the type "MENU", an accelerator table with
// the type "ACCELERATORS".
//
// Menu text, one statement a line (blank lines and lines starting with ';' are skipped):
//   POPUP "&File"            opens a submenu, closed by END
//   MENUITEM 57600 "&Open"   a command; the text takes C escapes (\t, \", \\)
//   SEPARATOR
// Accelerator text: one "KEY <keys> <command>" a line, keys as in "Ctrl+Shift+F5" or "Alt+Back".
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct CMenuItem
{
    unsigned id = 0; ///< 0 for a separator or a popup
    std::string text;
    bool separator = false;
    bool popup = false;
    bool checkable = false; ///< a check item (written CHECKED after the text)
    std::vector<CMenuItem> items; ///< the popup's items
};

struct CMenuTemplate
{
    std::vector<CMenuItem> items; ///< the bar's popups
};

struct CAccelEntry
{
    enum Modifier : unsigned { Ctrl = 1, Alt = 2, Shift = 4 };
    unsigned modifiers = 0;
    std::string key; ///< "N", "F1", "Back", "Delete", "Insert", ...
    unsigned id = 0;
};

/// A malformed resource text: the line (from 1) and what is wrong.
class ResourceSyntaxError : public std::runtime_error
{
public:
    ResourceSyntaxError(int line, const std::string& what);
    int line() const { return mLine; }

private:
    int mLine;
};

/// Parses the menu text; throws ResourceSyntaxError.
CMenuTemplate ParseMenuTemplate(std::string_view text);
/// Parses the accelerator text; throws ResourceSyntaxError.
std::vector<CAccelEntry> ParseAcceleratorTable(std::string_view text);

/// The compiled-in menu of that number; nothing when there is none. A malformed one throws.
std::optional<CMenuTemplate> LoadMenuTemplate(unsigned id);
/// The compiled-in accelerator table of that number; nothing when there is none.
std::optional<std::vector<CAccelEntry>> LoadAcceleratorTable(unsigned id);

/// The toolkit takes command ids below 32767 only: commands from 32768 on are moved down into the
/// range from 6000 (above the toolkit's own ids), the ones below stay.
int ToToolkitId(unsigned commandId);
/// The command of a toolkit id (the reverse of ToToolkitId).
unsigned FromToolkitId(int toolkitId);

/// The position of the first item with that command in a popup; -1 when there is none.
int FindMenuItemById(const std::vector<CMenuItem>& items, unsigned id);

} // namespace editor
