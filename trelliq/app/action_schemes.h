// Keyboard-shortcut schemes: the re-bindable actions of the main window in seven categories, the
// shortcuts being edited for them, and the ".qortqact" files that store a scheme.
#pragma once

#include "vork/base/string.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AppActions;

namespace vork {
class Archive;
}

namespace vork::gui::wx {
class UiAction;
}

/// One row: an action and the accelerator being edited for it (flags Alt 1, Ctrl 2, Shift 4, the
/// Windows key 8; key code 0 and flags 0: no shortcut).
struct ActionInfo
{
    vork::gui::wx::UiAction* action = nullptr;
    int modifiers = 0;
    int keyCode = 0;
    int commandId = 0;

    bool hasShortcut() const { return modifiers != 0 || keyCode != 0; }
    bool sameKeys(int otherModifiers, int otherKeyCode) const
    {
        return modifiers == otherModifiers && keyCode == otherKeyCode;
    }
    bool isDefault() const;
    /// The action's label without mnemonic marks and accelerator.
    vork::String label() const;
    /// The accelerator text ("Ctrl+Shift+S"), empty without a shortcut.
    vork::String shortcutText() const;
    std::string id() const;
};

struct ActionGroup
{
    vork::String name; ///< English category name, not translated
    std::vector<ActionInfo> rows;
};

/// A stored scheme: its file name without folder and extension, and its path.
struct ActionScheme
{
    vork::String name;
    vork::String path;
};

class ActionGroupModel
{
public:
    /// The seven categories; each row starts with its action's current accelerator.
    explicit ActionGroupModel(const AppActions& actions);
    /// Over any action lookup by id (actions it does not find are left out).
    explicit ActionGroupModel(const std::function<vork::gui::wx::UiAction*(const std::string&)>& find);
    /// The action ids of every category, in order.
    static std::vector<std::pair<vork::String, std::vector<std::string>>> categoryIds();

    const std::vector<ActionGroup>& groups() const { return groups_; }
    std::vector<ActionGroup>& groups() { return groups_; }
    std::size_t rowCount() const;
    /// The row of that action id, or null.
    ActionInfo* find(const std::string& id);

    const vork::String& schemeName() const { return schemeName_; }
    void setSchemeName(const vork::String& name) { schemeName_ = name; }

    bool isDefault() const;
    /// Every row takes its default accelerator; the scheme name empties.
    void resetToDefaults();
    /// The first row (category, row index) holding exactly these keys.
    std::optional<std::pair<std::size_t, std::size_t>> findByAccelerator(int modifiers, int keyCode) const;
    /// Writes the rows into the actions and the scheme name into the action set.
    void apply(AppActions& actions) const;

    /// Reads a scheme file; false (nothing changed) when the path does not exist. A file that is not
    /// a readable document throws the archive's exception.
    bool load(const vork::String& path);
    /// Writes the scheme under the name (empty: the model's scheme name), replacing the file whole.
    void save(const vork::String& path, const vork::String& name) const;
    /// The document save writes, as text.
    std::string toText(const vork::String& name) const;
    /// Reads a document from text (the file format).
    void fromText(const std::string& text);
    bool loadUserFile() { return load(userActionsPath()); }
    void saveUserFile() const { save(userActionsPath(), vork::String()); }

    static vork::String userActionsPath();

private:
    void read(vork::Archive& archive);
    std::vector<ActionGroup> groups_;
    vork::String schemeName_;
};

/// The scheme folder (created with its parents).
vork::String actionSchemesFolder();
/// Every "*.qortqact" file of the scheme folder.
std::vector<ActionScheme> listActionSchemes();
/// The path of a named scheme in the scheme folder.
vork::String actionSchemePath(const vork::String& name);
/// A scheme name made safe as a file name of the scheme folder: separators, "." and ".." parts and
/// characters a file name cannot hold are dropped, leaving the last plain part; empty when nothing
/// usable is left.
vork::String plainSchemeFileName(const vork::String& name);

/// The start-up step: applies the user scheme file when there is one.
void applyUserActionScheme(AppActions& actions);

/// The outcome of an import into the scheme folder.
enum class SchemeImport { Imported, Unreadable, NoName, Declined, CopyFailed };
/// Reads the outside file, names the copy after the scheme name inside it (reduced to a plain file
/// name), asks before replacing an installed scheme, and copies the file. Throws what reading throws.
SchemeImport importActionScheme(const AppActions& actions, const vork::String& source,
    const std::function<bool()>& confirmOverwrite, vork::String* installedPath = nullptr);
/// The same, reading the file into scratch (a model over the same actions).
SchemeImport importActionScheme(ActionGroupModel& scratch, const vork::String& source,
    const std::function<bool()>& confirmOverwrite, vork::String* installedPath = nullptr);
