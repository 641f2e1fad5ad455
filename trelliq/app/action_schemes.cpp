/*
 * Keeps the actions' shortcuts as rows grouped by category and converts them to scheme files and
 * back. Construction copies each action's current accelerator into a row, and later edits stay in
 * the rows. Writing stores just the rows that differ from their defaults; reading mirrors this by
 * resetting a group to defaults before applying the entries the file has for it. The free
 * functions provide the folder of named schemes, list its files and make a file name out of typed
 * text. No code here adds or removes rows after construction, so pointers and positions handed out
 * remain usable.
 */
#include "trelliq/app/action_schemes.h"

#include "platform/files/atomic_save.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/ui_action.h"
#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

#include <wx/accel.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/menuitem.h>
#include <wx/utils.h>

#include <filesystem>
#include <sstream>

using vork::gui::wx::UiAction;

namespace {

struct CategoryRows
{
    // Written to scheme files and compared exactly when they are read, so renaming a category
    // makes its group in existing files be skipped.
    const char* name;
    std::vector<const char*> ids;
};

const std::vector<CategoryRows>& categories()
{
    // The order here is the order of groups and rows in the model and in the files it writes.
    static const std::vector<CategoryRows> table {
        { "File", { "actions/fileNew", "actions/fileOpen", "actions/fileSave", "actions/fileSaveAs",
                      "actions/fileSaveNewVersion", "actions/uploadToDisplay", "actions/downloadFromDisplay",
                      "actions/closeSetup", "actions/exit" } },
        { "Edit", { "actions/undo", "actions/redo", "actions/undoHistory", "actions/editCut", "actions/editCopy",
                      "actions/editPaste", "actions/editDelete", "actions/selectAll", "actions/selectNone",
                      "actions/group", "actions/ungroup", "actions/raise", "actions/lower", "actions/raiseToTop",
                      "actions/lowerToBottom", "actions/selectPrevious", "actions/selectNext" } },
        { "View", { "actions/resetWorkspaceLayout", "actions/toggleFullscreen", "actions/setupCheck" } },
        { "Screen", { "actions/screenClear", "actions/screenDuplicate", "actions/screenImport",
                        "actions/screenExport", "actions/screenSelect", "actions/screenEnable" } },
        { "Tools", { "actions/programClock", "actions/uploadFirmware", "actions/scanVehicleObdii" } },
        { "Configure", { "actions/unitPreferences", "actions/keyboardShortcuts" } },
        { "Context Menu", { "actions/context/configureView", "actions/context/renameView",
                              "actions/context/screenShot" } },
    };
    return table;
}

constexpr const wchar_t* kExtension = L".qortqact";

// Reads "accel" as the toolkit's accelerator text; false when it does not parse.
bool parseAccelerator(const vork::String& text, int& modifiers, int& keyCode)
{
    if (text.empty())
        return false;
    wxLogNull quiet; // an unreadable text just gives no shortcut
    wxAcceleratorEntry entry;
    // Some damaged texts (a modifier without a key) trip an assertion inside the toolkit's parser,
    // which would show a dialog; they give no shortcut instead.
    const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
    // The toolkit looks for the accelerator after a tab, as in a menu label, hence the prefix:
    // "Ctrl+S" is passed as "\tCtrl+S" and yields flag 2 and key code 83.
    const bool read = entry.FromString("\t" + text);
    // The handler is global to the program, so it is put back before the result is examined and
    // neither return leaves assertions switched off.
    wxSetAssertHandler(previous);
    if (!read || entry.GetKeyCode() == 0)
        return false;
    modifiers = entry.GetFlags() & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT);
    keyCode = entry.GetKeyCode();
    return true;
}

} // namespace

// --- ActionInfo

bool ActionInfo::isDefault() const
{
    // Compares the keys and not the command id. The action must not be null here, unlike in id().
    const vork::gui::wx::ActionAccelerator& def = action->defaultAccelerator();
    return sameKeys(def.modifiers, def.keyCode);
}

vork::String ActionInfo::label() const
{
    // Removes both the mnemonic mark and the accelerator part, so "&Save\tCtrl+S" becomes "Save".
    return vork::String(wxStripMenuCodes(action->label(), wxStrip_All));
}

vork::String ActionInfo::shortcutText() const
{
    if (!hasShortcut())
        return vork::String();
    // the text form has names for Alt, Ctrl and Shift only
    return vork::String(wxAcceleratorEntry(modifiers & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT), keyCode).ToString());
}

std::string ActionInfo::id() const
{
    // A row without an action has an empty id, and toText leaves such rows out.
    return action ? action->helpId().utf8_string() : std::string();
}

// --- ActionGroupModel

std::vector<std::pair<vork::String, std::vector<std::string>>> ActionGroupModel::categoryIds()
{
    std::vector<std::pair<vork::String, std::vector<std::string>>> out;
    for (const CategoryRows& category : categories())
        out.emplace_back(vork::String(category.name), std::vector<std::string>(category.ids.begin(), category.ids.end()));
    return out;
}

ActionGroupModel::ActionGroupModel(const std::function<UiAction*(const std::string&)>& find)
{
    for (const CategoryRows& category : categories()) {
        ActionGroup group;
        group.name = category.name;
        for (const char* id : category.ids) {
            UiAction* action = find(id);
            // An id that the lookup does not know gets no row, so the rows of a group can be fewer
            // than the ids in the table.
            if (!action)
                continue;
            const vork::gui::wx::ActionAccelerator& current = action->accelerator();
            group.rows.push_back(ActionInfo { action, current.modifiers, current.keyCode, current.commandId });
        }
        // Added even when no action was found, so group positions always match the category table.
        groups_.push_back(std::move(group));
    }
}

std::size_t ActionGroupModel::rowCount() const
{
    std::size_t count = 0;
    for (const ActionGroup& group : groups_)
        count += group.rows.size();
    return count;
}

ActionInfo* ActionGroupModel::find(const std::string& id)
{
    for (ActionGroup& group : groups_)
        for (ActionInfo& row : group.rows)
            if (row.id() == id)
                return &row;
    return nullptr;
}

bool ActionGroupModel::isDefault() const
{
    for (const ActionGroup& group : groups_)
        for (const ActionInfo& row : group.rows)
            if (!row.isDefault())
                return false;
    return true;
}

void ActionGroupModel::resetToDefaults()
{
    for (ActionGroup& group : groups_)
        for (ActionInfo& row : group.rows) {
            const vork::gui::wx::ActionAccelerator& def = row.action->defaultAccelerator();
            row.modifiers = def.modifiers;
            row.keyCode = def.keyCode;
            row.commandId = def.commandId;
        }
    // The defaults belong to no named scheme.
    schemeName_.clear();
}

std::optional<std::pair<std::size_t, std::size_t>> ActionGroupModel::findByAccelerator(int modifiers, int keyCode) const
{
    // Searches in table order and stops at the first holder. The result is a pair of indices,
    // group first and then the row within it, with which a caller that has write access can reach
    // the row.
    for (std::size_t g = 0; g < groups_.size(); ++g)
        for (std::size_t r = 0; r < groups_[g].rows.size(); ++r)
            if (groups_[g].rows[r].sameKeys(modifiers, keyCode))
                return std::make_pair(g, r);
    return std::nullopt;
}

vork::String ActionGroupModel::userActionsPath()
{
    // Lies beside the schemes folder and not in it, so the user's own state does not turn up in
    // the list of schemes.
    return vork::joinPath(vork::userDataFolder(), "user_actions.qortqact");
}

void ActionGroupModel::read(vork::Archive& archive)
{
    // Without an "actions" element the rows and the scheme name stay as they were.
    if (!archive.beginGroup(L"actions")) {
        archive.endGroup();
        return;
    }
    vork::ArchiveGroupGuard actionsGroup(archive);
    vork::String name;
    // A file without a name element leaves the model's current name in place.
    if (archive.exchangeElement(L"name", name))
        schemeName_ = name;
    vork::ArchiveNamedGroup groupElement(archive, L"group");
    while (groupElement.open()) {
        vork::String groupName;
        archive.exchangeElement(L"name", groupName);
        ActionGroup* group = nullptr;
        for (ActionGroup& g : groups_)
            if (g.name == groupName) // exact, letter case included
                group = &g;
        if (!group)
            continue;
        // Files hold only rows that differ from their defaults, so what an earlier scheme set must
        // go first. If undo has Ctrl+K and the new file's "Edit" group lists only redo, undo
        // returns to its default here.
        for (ActionInfo& row : group->rows) {
            const vork::gui::wx::ActionAccelerator& def = row.action->defaultAccelerator();
            row.modifiers = def.modifiers;
            row.keyCode = def.keyCode;
            row.commandId = def.commandId;
        }
        vork::ArchiveNamedGroup actionElement(archive, L"action");
        while (actionElement.open()) {
            vork::String id;
            vork::String accel;
            archive.exchangeElement(L"name", id);
            archive.exchangeElement(L"accel", accel);
            ActionInfo* row = nullptr;
            for (ActionInfo& r : group->rows)
                if (!row && vork::String(r.action->helpId()) == id)
                    row = &r;
            // Ids the group does not have are passed over, so a file that mentions other actions
            // still loads.
            if (!row)
                continue;
            int modifiers = 0;
            int keyCode = 0;
            if (parseAccelerator(accel, modifiers, keyCode)) {
                row->modifiers = modifiers;
                row->keyCode = keyCode;
            } else {
                // An empty or unreadable text takes the shortcut away; it does not bring the
                // default back, which the reset above has just put in. This is how a cleared
                // shortcut survives saving and loading.
                row->modifiers = 0;
                row->keyCode = 0;
                row->commandId = 0;
            }
        }
    }
}

bool ActionGroupModel::load(const vork::String& path)
{
    // False means that the model was not touched.
    if (!vork::pathExists(path))
        return false;
    vork::ArchiveXml archive(path, vork::ArchiveLoad);
    read(archive);
    return true;
}

void ActionGroupModel::fromText(const std::string& text)
{
    // The archive works on this stream through a pointer, so the stream is declared first and
    // outlives it.
    std::istringstream input(text);
    vork::ArchiveXml archive(&input, vork::ArchiveLoad);
    read(archive);
}

std::string ActionGroupModel::toText(const vork::String& name) const
{
    std::ostringstream output;
    {
        // The archive has a block of its own so that it is destroyed, and whatever it still holds
        // back is written, before the text is taken from the stream.
        vork::ArchiveXml archive(&output, vork::ArchiveMode(0));
        archive.setCodePage(vork::CodePageLatin1); // the scheme files' code page (values carry entities)
        archive.setPrettyPrint();
        archive.beginGroup(L"actions");
        // The exchange call serves reading as well and takes a variable it could change, hence
        // local copies in this const method. An empty argument falls back on the model's own name.
        vork::String schemeName = name.empty() ? schemeName_ : name;
        archive.exchangeElement(L"name", schemeName);
        for (const ActionGroup& group : groups_) {
            // Written even when no row in it has changed, because read resets only the groups it
            // finds in the file.
            archive.beginGroup(L"group");
            vork::String groupName = group.name;
            archive.exchangeElement(L"name", groupName);
            for (const ActionInfo& row : group.rows) {
                if (row.isDefault() || row.id().empty())
                    continue;
                archive.beginGroup(L"action");
                vork::String id(row.action->helpId());
                vork::String accel = row.shortcutText();
                archive.exchangeElement(L"name", id);
                archive.exchangeElement(L"accel", accel);
                archive.endGroup();
            }
            archive.endGroup();
        }
        archive.endGroup();
    }
    return output.str();
}

void ActionGroupModel::save(const vork::String& path, const vork::String& name) const
{
    // The text is complete before the save begins, so a failure while building it leaves the
    // existing file alone.
    const std::string text = toText(name);
    platform::files::AtomicSave save{std::filesystem::path(path.utf8_string())};
    save.write(text);
    save.commit();
}

// --- scheme files

vork::String actionSchemesFolder()
{
    const vork::String folder = vork::joinPath(vork::userDataFolder(), "action_schemes");
    // A failure to create the folder is not reported; the path is returned all the same, and a
    // folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.utf8_string()), error);
    return folder;
}

vork::String actionSchemePath(const vork::String& name)
{
    // The name is used as given, so typed text should go through plainSchemeFileName first. Asking
    // for a path also creates the folder.
    return vork::joinPath(actionSchemesFolder(), name + kExtension);
}

std::vector<ActionScheme> listActionSchemes()
{
    std::vector<ActionScheme> schemes;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The entries come in the order the file system supplies, which is not sorted.
    for (const auto& entry : std::filesystem::directory_iterator(actionSchemesFolder().utf8_string(), error)) {
        if (!entry.is_regular_file(error))
            continue;
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".qortqact")
            continue;
        // The scheme's name is the file name without its last extension, the reverse of
        // actionSchemePath: "night.qortqact" is listed as "night".
        schemes.push_back(ActionScheme { vork::String::FromUTF8(path.stem().string()), vork::String::FromUTF8(path.string()) });
    }
    return schemes;
}

vork::String plainSchemeFileName(const vork::String& name)
{
    // the last part after any separator, without characters a file name cannot hold
    vork::String last;
    // A separator discards what was collected so far, and forbidden characters are dropped without
    // a substitute: "my/set: one?" becomes "set one", and "my/" leaves nothing.
    for (wxUniChar c : name) {
        if (c == '/' || c == '\\') {
            last.clear();
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            continue;
        last += c;
    }
    // Trimmed after the filtering, so blanks that stood next to a removed character at either end
    // go as well.
    last.Trim(true).Trim(false);
    // "." and ".." name folders, and a name of dots only is not a usable file name
    if (last.find_first_not_of('.') == vork::String::npos)
        return vork::String();
    // Dots among other characters stay, as in "v1.2". Callers must take an empty result to mean
    // that the text gives no usable name.
    return last;
}

