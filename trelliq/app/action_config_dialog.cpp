/*
 * Edits a working copy of the main window's shortcuts and hands it over in one step when the user
 * accepts. The constructor builds that model from the actions; the selected category decides which
 * of its rows the actions grid shows, and the selected row drives the shortcut label and the two
 * key buttons. Both lists hold plain pointers into the model, so changing a row changes the model
 * and the views only need refreshing. Picking a scheme, capturing keys and clearing them touch the
 * model alone. Accepting applies it to the actions and saves the user file, while closing or
 * cancelling just destroys the dialog.
 */
#include "trelliq/app/action_config_dialog.h"

#include "trelliq/app/app_actions.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/base/format.h"
#include "vork/base/translator.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/splitter.h"
#include "vork/gui/ui_action.h"
#include "vork/model/model_selection.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

ActionCategoryTraits::ActionCategoryTraits()
{
    Field& name = addField(vork::translate("Category"));
    // Translated only when shown: the model keeps the untranslated name, which is also the one
    // scheme files are matched by.
    name.displayText = [](const ActionGroup* group, const vork::ModelIndex&) {
        return group ? vork::translate(group->name) : vork::String();
    };
}

ActionRowTraits::ActionRowTraits()
{
    Field& action = addField(vork::translate("Action"));
    action.displayText = [](ActionInfo* row, const vork::ModelIndex&) { return row ? row->label() : vork::String(); };
    Field& shortcut = addField(vork::translate("Shortcut"));
    shortcut.displayText
        = [](ActionInfo* row, const vork::ModelIndex&) { return row ? row->shortcutText() : vork::String(); };
}

namespace {

// A panel holding one window that fills it.
wxWindow* filled(wxWindow* parent, const std::function<wxWindow*(wxWindow*)>& make)
{
    // The callback receives this panel as parent, so the grid it creates is owned by the panel and
    // goes with it.
    auto* panel = new wxPanel(parent);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(make(panel), 1, wxEXPAND);
    panel->SetSizer(box);
    return panel;
}

// The prompt's key listener: every key-down but a lone modifier is recorded and ends the prompt.
struct KeyCapture
{
    // Not owned. It points at the prompt on captureKeys' stack, which is destroyed after the
    // listener is removed.
    wxDialog* prompt = nullptr;
    std::optional<ActionConfigDialog::Captured> keys;

    // The object must be the KeyCapture registered with this function, since it is cast back
    // unchecked. The result is -1 whether or not a key was recorded; wxWidgets' own event filter
    // uses that value for normal processing.
    static int listen(void* object, wxEvent& event)
    {
        if (event.GetEventType() != wxEVT_KEY_DOWN)
            return -1;
        record(object, static_cast<wxKeyEvent&>(event));
        return -1;
    }
    /// Records the key (not a lone modifier) and ends the prompt with OK.
    static void record(void* object, const wxKeyEvent& key)
    {
        auto* self = static_cast<KeyCapture*>(object);
        const int code = key.GetKeyCode();
        // A modifier sends its own key-down before the key it belongs to. Without this test Ctrl+K
        // would end the prompt as soon as Ctrl went down.
        if (code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL || code == WXK_RAW_CONTROL)
            return;
        ActionConfigDialog::Captured captured;
        // The bits for Alt, Ctrl and Shift equal wxACCEL_ALT, wxACCEL_CTRL and wxACCEL_SHIFT, so
        // the sum can go straight into a wxAcceleratorEntry. Ctrl+Shift+S gives 2 | 4 = 6 with key
        // code 83.
        captured.modifiers = (key.ControlDown() ? 2 : 0) | (key.ShiftDown() ? 4 : 0) | (key.AltDown() ? 1 : 0)
            | (key.MetaDown() ? 8 : 0);
        captured.keyCode = code;
        self->keys = captured;
        // EndModal is only valid while the modal loop runs, so a key that arrives outside it is
        // stored but ends nothing.
        if (self->prompt && self->prompt->IsModal())
            self->prompt->EndModal(wxID_OK);
    }
};

} // namespace

ActionConfigDialog::ActionConfigDialog(wxWindow* parent, AppActions& actions)
    : vork::gui::wx::Dialog(parent, vork::translate("Configure Keyboard Shortcuts"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , actionSet_(&actions)
    , model_(std::make_unique<ActionGroupModel>(actions))
    , schemes_(new ActionSchemeList)
    , categoryList_(new ActionCategoryList)
    , rows_(new ActionRowList)
    , customText_(vork::translate("Custom"))
    , defaultText_(vork::translate("Default"))
{
    using namespace vork::gui::wx;
    // Must be set before fillSchemes runs at the end, as that picks the entry to show from this
    // name.
    model_->setSchemeName(actions.activeSchemeName());
    // The list stores the address of each group, so the model's groups must not be added, removed
    // or moved while the dialog lives.
    for (const ActionGroup& group : model_->groups())
        categoryList_->append(&group);
    categoryList_->notifyAllChanged();

    selector_ = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    selector_->SetName("scheme");
    auto* configure = new Button(this, vork::translate("Confi&gure Schemes..."));
    auto* splitter = new Splitter(this);
    wxWindow* left = filled(splitter, [this](wxWindow* p) { return categories_ = new ModelGridAuto(p, wxVSCROLL | wxBORDER_THEME); });
    wxWindow* right = filled(splitter, [this](wxWindow* p) { return actions_ = new ModelGridAuto(p, wxVSCROLL | wxBORDER_THEME); });
    splitter->split(left, right, 1);
    splitter->setSizes(FromDIP(150), -1);
    categories_->setModel(categoryList_.get());
    actions_->setModel(rows_.get());
    actionRenderer_ = new ActionGridCellRenderer();
    // The renderer finds a row's icon by row number, so it has to read the same list the grid
    // displays.
    actionRenderer_->policy.rows = rows_.get();
    actions_->setRenderer(actionRenderer_.get());
    actions_->setRelativeColumnSizes({ 0.7f, 0.3f });
    findCategory_ = std::make_unique<GridKbdFindController>();
    findCategory_->attach(categories_);
    findAction_ = std::make_unique<GridKbdFindController>();
    findAction_->attach(actions_);
    // Return in either list answers Ok, as it does where no control takes it
    for (GridKbdFindController* find : { findCategory_.get(), findAction_.get() })
        find->setReturnAction([this] {
            // The event only fills the parameter; runGuarded does not read it.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            runGuarded(ok);
        });

    auto* keyText = new Label(this, vork::translate("Keyboard Command:"));
    shortcut_ = new Label(this, vork::String());
    wxFont bold = shortcut_->GetFont();
    bold.SetNumericWeight(700);
    shortcut_->SetFont(bold);
    setup_ = new Button(this, vork::translate("&Setup..."));
    clear_ = new Button(this, vork::translate("C&lear"));
    setup_->Disable();
    clear_->Disable();

    const int border = wxSizerFlags::GetDefaultBorder();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new LabelDivider(this, vork::translate("Scheme")), 0, wxEXPAND | wxBOTTOM, border);
    auto* schemeRow = new wxBoxSizer(wxHORIZONTAL);
    schemeRow->Add(selector_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    schemeRow->Add(configure, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(schemeRow, 0, wxEXPAND | wxBOTTOM, border);
    column->Add(new LabelDivider(this, vork::String()), 0, wxEXPAND | wxBOTTOM, border);
    column->Add(splitter, 1, wxEXPAND | wxBOTTOM, border);
    column->Add(new LabelDivider(this, vork::translate("Configure")), 0, wxEXPAND | wxBOTTOM, border);
    auto* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(keyText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    keyRow->Add(shortcut_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    keyRow->Add(setup_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    keyRow->Add(clear_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(keyRow, 0, wxEXPAND | wxBOTTOM, border);
    column->Add(new LabelDivider(this, vork::String()), 0, wxEXPAND | wxBOTTOM, border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(createOkButton(this), 0, wxRIGHT, border);
    buttons->Add(createCancelButton(this), 0);
    column->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, border);
    SetSizer(outer);
    SetMinSize(FromDIP(wxSize(300, 150)));
    SetSize(FromDIP(wxSize(500, 400)));
    CentreOnParent();
    Layout();

    // wxWidgets sends this event for a choice made by the user, not for SetValue, so the code can
    // show another entry without loading a scheme.
    selector_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { onSchemeSelected(e.GetSelection()); });
    configure->clicked.connect(this, [this] { onConfigureSchemes(); });
    categories_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onGroupSelected(); });
    actions_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onActionSelected(); });
    setup_->clicked.connect(this, [this] { onSetup(); });
    clear_->clicked.connect(this, [this] { onClear(); });
    // The dialog is modeless, so no modal loop returns to a caller who could delete it; closing
    // has to destroy it, and unaccepted edits go with the model.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });

    // This fills the action rows and selects the first one through onGroupSelected, so label and
    // buttons are right from the start.
    selectCategory(0);
    fillSchemes();
}

ActionConfigDialog::~ActionConfigDialog()
{
    // The grids are child windows, which the base class destroys only after this class's members
    // are gone. They are detached here so that they hold no list or renderer that has already been
    // released.
    categories_->setModel(nullptr);
    actions_->setRenderer(nullptr);
    actions_->setModel(nullptr);
}

int ActionGridCellRenderPolicy::textOffset(const wxWindow* grid)
{
    // Only the icon's width scales, the gap stays 2 pixels: 18 in all at normal scale, 26 at 150
    // percent.
    return 2 + static_cast<int>(vork::gui::wx::dpiScale(grid, 16));
}

void ActionGridCellRenderPolicy::drawText(vork::gui::wx::GridCellPaintContext& c)
{
    if (c.column == 0) {
        // A row number outside the list is not an error here; the cell is simply drawn without an
        // icon.
        ActionInfo* info = rows && rows->validRow(c.row) ? rows->at(c.row) : nullptr;
        if (info && info->action && !info->action->icon().isNull()) {
            const wxBitmap bitmap = info->action->icon().bitmapForWindow(c.grid);
            if (bitmap.IsOk())
                c.dc.DrawBitmap(bitmap, c.contentRect.x, c.contentRect.y, true);
        }
        // The width shrinks by as much as the text moves, which keeps the right edge in place: x 0
        // and width 100 become x 18 and width 82 at normal scale.
        const int shift = textOffset(c.grid);
        c.contentRect.x += shift;
        c.contentRect.width -= shift;
    }
    BasicGridCellRenderPolicy::drawText(c);
}

vork::String ActionConfigDialog::shownShortcut() const
{
    return vork::String(shortcut_->GetLabel());
}

void ActionConfigDialog::fillSchemes()
{
    // List and combo box are rebuilt together because onSchemeSelected relies on their positions:
    // scheme n stands at combo index n + 2, after the two fixed entries.
    schemes_->clear();
    selector_->Clear();
    selector_->Append(customText_);
    selector_->Append(defaultText_);
    for (const ActionScheme& scheme : listActionSchemes())
        schemes_->append(scheme);
    schemes_->notifyAllChanged();
    for (const ActionScheme& scheme : schemes_->elements())
        selector_->Append(scheme.name);
    // A scheme name takes precedence over the state of the rows. Without one, a single row off its
    // default is enough for "Custom".
    const vork::String shown = !model_->schemeName().empty() ? model_->schemeName()
        : !model_->isDefault()                               ? customText_
                                                             : defaultText_;
    selector_->SetValue(shown);
}

void ActionConfigDialog::onSchemeSelected(int index)
{
    // Index 0, "Custom", and -1 for no choice match neither branch, so the rows stay as they are.
    // Index 3 loads the scheme at position 1.
    if (index == 1) {
        model_->resetToDefaults();
        model_->setSchemeName(vork::String());
    } else if (index >= 2 && index - 2 < schemes_->size()) {
        const ActionScheme scheme = schemes_->at(index - 2);
        model_->load(scheme.path);
        // Set after loading, because a name element inside the file replaces the model's name. The
        // combo box lists schemes by file name, and that is the one to keep.
        model_->setSchemeName(scheme.name);
    }
    refreshActions();
    Refresh();
}

void ActionConfigDialog::onConfigureSchemes()
{
    ActionSchemesConfigDialog dialog(this, *schemes_, *model_);
    dialog.ShowModal();
    // Reads the folder again whatever way the nested dialog was left, since the set of scheme
    // files may have changed meanwhile.
    fillSchemes();
}

void ActionConfigDialog::selectCategory(int row)
{
    if (row >= 0 && row < categoryList_->size())
        categories_->setSelection(vork::ModelSelection(categoryList_->index(row, 0)));
    // Called directly so that the rows are filled even if the grid signals no change; a second
    // call for the same category returns early.
    onGroupSelected();
}

void ActionConfigDialog::selectAction(int row)
{
    // An empty category arrives here with row 0, which is then out of range: the selection is
    // cleared, the label emptied and both buttons disabled.
    if (row >= 0 && row < rows_->size())
        actions_->setSelection(vork::ModelSelection(rows_->index(row, 0)));
    else
        actions_->clearSelection();
    onActionSelected();
}

void ActionConfigDialog::onGroupSelected()
{
    const vork::ModelSelection& selection = categories_->selection();
    // Losing the selection leaves the last category's actions on show.
    if (selection.isEmpty())
        return;
    const int row = selection.at(0).row();
    // A repeated signal for the category already shown must not refill the list, as that would
    // move the selection back to the first action.
    if (row < 0 || row >= categoryList_->size() || row == category_)
        return;
    category_ = row;
    // Cleared before the rows go, so the selection does not refer to rows that are no longer in
    // the list.
    actions_->clearSelection();
    rows_->clear();
    for (ActionInfo& info : model_->groups()[std::size_t(row)].rows)
        rows_->append(&info);
    rows_->notifyAllChanged();
    selectAction(0);
}

ActionInfo* ActionConfigDialog::selectedAction() const
{
    const vork::ModelSelection& selection = actions_->selection();
    if (selection.isEmpty())
        return nullptr;
    const int row = selection.at(0).row();
    return row >= 0 && row < rows_->size() ? rows_->at(row) : nullptr;
}

void ActionConfigDialog::onActionSelected()
{
    ActionInfo* row = selectedAction();
    shortcut_->SetLabel(row ? row->shortcutText() : vork::String());
    setup_->Enable(row != nullptr);
    clear_->Enable(row != nullptr);
    Layout();
}

void ActionConfigDialog::refreshActions()
{
    // A copy, taken before the notification and put back after it, so the same action stays
    // selected whatever the grid does with its selection on a full change.
    const vork::ModelSelection kept = actions_->selection();
    rows_->notifyAllChanged();
    actions_->setSelection(kept);
    actions_->Refresh();
    // The selected row may be the same while its keys have changed, so the label is updated
    // explicitly.
    onActionSelected();
}

std::optional<ActionConfigDialog::Captured> ActionConfigDialog::captureKeys()
{
    using namespace vork::gui::wx;
    Dialog prompt(this, vork::translate("Waiting For Key Sequence"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    prompt.SetName("keyPrompt");
    auto* label = new IconLabel(&prompt, App::findThemedIcon("info.png"),
        vork::translate("Press the key sequence you require for the selected action."));
    label->label()->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(label, 0, wxEXPAND | wxALL, 5);
    prompt.SetSizerAndFit(box);
    prompt.CentreOnParent();

    KeyCapture capture;
    capture.prompt = &prompt;
    // The prompt has no button: the dialog's own Escape would find nothing to press and its F1 would
    // open the help over it. Here Escape cancels and every other key, F1 too, is the one recorded.
    prompt.Bind(wxEVT_CHAR_HOOK, [&capture](wxKeyEvent& event) {
        // Only a plain Escape cancels; with a modifier held it does not.
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            if (capture.prompt->IsModal())
                capture.prompt->EndModal(wxID_CANCEL);
            return;
        }
        // F1 is recorded at this early stage and not skipped, so it goes no further. Other keys
        // are skipped, which lets their key-down follow and reach the listener.
        if (event.GetKeyCode() == WXK_F1)
            KeyCapture::record(&capture, event);
        else
            event.Skip();
    });
    const App::ListenerEntry entry { &capture, &KeyCapture::listen };
    struct Unlisten
    {
        // Declared after the capture and therefore destroyed before it, on each way out of the
        // function, so the application keeps no entry pointing at a dead object.
        App::ListenerEntry entry;
        ~Unlisten()
        {
            if (theApp)
                theApp->removeListener(entry);
        }
    } unlisten { entry };
    if (theApp)
        theApp->addListener(entry);
    if (prompt.ShowModal() != wxID_OK || !capture.keys)
        return std::nullopt;
    return capture.keys;
}

void ActionConfigDialog::onSetup()
{
    // Checked before prompting, so nobody is asked for keys that have no action to go to.
    if (!selectedAction())
        return;
    if (const std::optional<Captured> keys = captureKeys())
        assignShortcut(keys->modifiers, keys->keyCode);
}

bool ActionConfigDialog::assignShortcut(int modifiers, int keyCode)
{
    ActionInfo* target = selectedAction();
    if (!target)
        return false;
    if (const auto found = model_->findByAccelerator(modifiers, keyCode)) {
        const ActionGroup& group = model_->groups()[found->first];
        ActionInfo& holder = model_->groups()[found->first].rows[found->second];
        // A throwaway row that turns the pressed keys into text the same way the grid does;
        // shortcutText needs no action for that.
        ActionInfo probe;
        probe.modifiers = modifiers;
        probe.keyCode = keyCode;
        const vork::String text = vork::FormatArgs(vork::translate("The shortcut \"%1\" is in use by the action: %2 > "
                                                                   "%3.\n\nClear the existing entry and set up this item?"))
                                      .arg(probe.shortcutText())
                                      .arg(vork::translate(group.name))
                                      .arg(holder.label())
                                      .str();
        if (showWarningMessage(text, wxYES_NO | wxNO_DEFAULT) != wxID_YES)
            return false;
        // The previous holder gives up its keys before the target takes them, so the two rows do
        // not end up sharing a shortcut.
        holder.modifiers = 0;
        holder.keyCode = 0;
        holder.commandId = 0;
    }
    target->modifiers = modifiers;
    target->keyCode = keyCode;
    // The rows no longer match a stored scheme, so its name is dropped along with the combo box
    // entry; otherwise the user file would be saved under that name.
    selector_->SetValue(customText_);
    model_->setSchemeName(vork::String());
    refreshActions();
    return true;
}

void ActionConfigDialog::onClear()
{
    if (ActionInfo* row = selectedAction()) {
        // Zero keys mean "no shortcut", which differs from "default": for an action that has
        // default keys, the scheme file records this as an entry with empty text.
        row->modifiers = 0;
        row->keyCode = 0;
        row->commandId = 0;
        refreshActions();
    }
}

void ActionConfigDialog::runGuarded(wxCommandEvent&)
{
    onOk();
}

void ActionConfigDialog::rejectGuarded(wxCommandEvent&)
{
    Destroy();
}

void ActionConfigDialog::onOk()
{
    // The refresh is requested after the actions have their new accelerators, so that it works
    // from those and not the old ones.
    model_->apply(*actionSet_);
    vork::gui::wx::ActionHandler::instance().requestFullRefresh();
    model_->saveUserFile();
    // wxWidgets defers deleting a top-level window to idle time, so the handlers still on the
    // stack finish on a live object.
    Destroy();
}
