/*
 * Builds a window that edits a setup's preferred units and writes each change straight to the
 * shared UnitPreferences, so there is no OK step. The grid reads the preferences' model through a
 * sort proxy, and the cell editor writes a picked unit back to the row and notifies the model.
 * Changes to the preferences return through their changed signal to updateFromPreferences, which
 * brings the tick box and an open cell editor up to date. Window geometry and column widths are
 * restored at the end of the layout and stored by the destructor. The destructor must also detach
 * the grid and proxy, because the child windows outlive the dialog's own members.
 */
#include "trelliq/app/unit_preferences_dialog.h"

#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unit_preferences.h"
#include "trelliq/setup/units.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/menu.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/window_help.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

#include <wx/choice.h>
#include <wx/sizer.h>

namespace {

// restoreSettings and saveSettings share these two keys; changing one loses the layout that users
// have stored under it.
constexpr const char* kGeometryKey = "UnitPreferencesDialog/geometry";
constexpr const char* kColumnsKey = "UnitPreferencesDialog/grid/columns";

// The units of the row's quantity in the setup's catalogue, in catalogue order.
std::vector<const Unit*> unitsOf(const UnitPreference& row)
{
    // The pointers lead into the setup's catalogue and are not owned here, so use them only while
    // the catalogue stays unchanged. An unknown quantity, a missing model or a vork::Exception
    // ends in an empty or shorter list, never in an error for the caller.
    std::vector<const Unit*> out;
    try {
        vork::RefCountedGuardedPtr<UnitQuantityModel> quantities = row.item()->setup().unitQuantityModel();
        const int q = quantities ? quantities->findQuantity(row.units().quantity) : -1;
        if (q >= 0)
            for (const Unit& unit : quantities->at(q)->units().elements())
                out.push_back(&unit);
    } catch (const vork::Exception&) {
    }
    return out;
}

} // namespace

/// The in-place editor of the Unit column: the units of the row's quantity. Picking one writes it at
/// once; the editor stays open.
class UnitPreferencesEditors : public vork::gui::wx::ModelEditorFactory
{
public:
    explicit UnitPreferencesEditors(UnitPreferencesModel& model)
        : model_(&model)
    {
    }

    wxWindow* createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
        const vork::EditorAlignment&, vork::ModelEditorHost*) override
    {
        // Only column 1 of a row inside the model gets an editor; any other cell gets null.
        if (index.column() != 1 || index.row() < 0 || index.row() >= model_->size())
            return nullptr;
        // The shared pointer is also captured by the handler below, so the row lives at least as
        // long as the handler that writes to it.
        std::shared_ptr<UnitPreference> row = model_->at(index.row());
        auto* choice = new wxChoice(parent, wxID_ANY);
        choice->SetName("unitEditor");
        const std::vector<const Unit*> units = unitsOf(*row);
        std::vector<vork::String> keys;
        for (const Unit* unit : units) {
            choice->Append(unit->symbol);
            keys.push_back(unit->plainSymbol);
            // The stored unit may be spelled as plain symbol, display symbol or name, so all three
            // are compared. If several entries match, the last one stays selected.
            if (unit->plainSymbol == row->units().unit || unit->symbol == row->units().unit
                || unit->name == row->units().unit)
                choice->SetSelection(int(keys.size()) - 1);
        }
        // Without catalogue units the list shows just the current text. keys stays empty, so
        // picking that entry (0 >= 0) returns from the handler without writing.
        if (units.empty())
            choice->Append(row->unitText());
        UnitPreferencesModel* model = model_;
        // The index arrives by reference and the handler runs after this method has returned, so
        // it needs its own copy.
        const vork::ModelIndex cell = index;
        choice->Bind(wxEVT_CHOICE, [model, row, keys, cell](wxCommandEvent& event) {
            const int pick = event.GetSelection();
            if (pick < 0 || pick >= int(keys.size()))
                return;
            // Starting from the row's present units keeps the quantity; only the unit is replaced,
            // by the plain symbol at the same position as the picked entry.
            vork::UnitAndQuantity chosen = row->units();
            chosen.unit = keys[std::size_t(pick)];
            // The former value is put back, not plain false, so an edit already under way keeps
            // its flag. The catch block does the same before rethrowing; otherwise a failing
            // setUnits would leave the flag set.
            const bool was = model->traits().editing;
            model->traits().editing = true;
            try {
                row->setUnits(chosen);
            } catch (...) {
                model->traits().editing = was;
                throw;
            }
            model->traits().editing = was;
            model->notifyDataChanged(vork::ModelSelection(cell));
        });
        return choice;
    }

private:
    UnitPreferencesModel* model_;
};

// The order matters here: the model must exist before the editors and proxy refer to it, and the
// grid before the row height is measured and the header attached.
UnitPreferencesDialog::UnitPreferencesDialog(wxWindow* parent, std::shared_ptr<UnitPreferences> preferences)
    : vork::gui::wx::Dialog(parent, vork::translate("Unit Preferences"), 536877120)
    , preferences_(std::move(preferences))
{
    using namespace vork::gui::wx;
    UnitPreferencesModel& model = preferences_->model();
    editors_ = std::make_unique<UnitPreferencesEditors>(model);

    grid_ = new ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    autoApply_ = new CheckBox(this, vork::translate("Auto Apply to Channels"), 0);
    presets_ = new Button(this, App::findThemedIcon("drop-down.png"), vork::translate("Presets"), 0, wxID_ANY);

    // rows in store order until a column header is clicked; the model's policy sorts
    sortProxy_ = vork::RefCountedGuardedPtr<vork::ModelProxySort>(new vork::ModelProxySort);
    sortProxy_->setSortPolicy(&model);
    sortProxy_->setSource(&model);
    grid_->setModel(sortProxy_.get());
    grid_->setEditorFactory(editors_.get());
    grid_->setAxesSpacing(1);
    grid_->setColumnAxisValue(float(FromDIP(48)));
    // rows as tall as the Unit column's list needs (and the line between rows), so that the unit
    // it shows is whole
    {
        // A throwaway list box measures the height that the platform's theme needs. With a best
        // height of 25 pixels the row needs 26; the row size is set only if that exceeds the
        // grid's default.
        auto* probe = new wxChoice(grid_, wxID_ANY);
        probe->Append("mph");
        const float tall = float(probe->GetBestSize().y + 1);
        probe->Destroy();
        if (tall > grid_->rowAxis()->defaultSize())
            grid_->setRowSize(tall);
        grid_->centreTextVertically();
    }
    HeaderView* header = createHeaderView(grid_)->view();
    header->enableClickSorting();
    header->setSortIndicator(0, VorkWxHeaderSortNone);
    header->sortOrderChanged.connect(sortProxy_.get(), &vork::ModelProxySort::setSort);
    header->sortOrderChanged.connect(this, [this] { grid_->invalidateAll(); });

    const int spacing = defaultSpacing();
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid_, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(autoApply_, 1, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(spacing);
    row->Add(presets_, 0, wxEXPAND);
    // Escape and the Close button close the window
    auto* close = new Button(this, vork::translate("Close"), 0, wxID_CLOSE);
    SetEscapeId(wxID_CLOSE);
    row->AddSpacer(spacing);
    row->Add(close, 0, wxEXPAND);
    column->AddSpacer(spacing);
    column->Add(row, 0, wxEXPAND);
    outer->Add(column, 1, wxEXPAND | wxALL, spacing);
    SetSizer(outer);

    setHelpIds();
    updateFromPreferences();

    // Default size and centring come first, so that stored geometry applied by restoreSettings can
    // override them.
    const wxSize size = FromDIP(wxSize(400, 350));
    SetMinSize(size);
    SetSize(size);
    CentreOnParent(wxBOTH);
    restoreSettings();

    // These connections come after the first updateFromPreferences, so setting the box to the
    // stored flag while the dialog is built cannot bring up the confirmation.
    preferences_->changed.connect(this, [this] { updateFromPreferences(); });
    presets_->clicked.connect(this, [this] { showPresetMenu(); });
    autoApply_->toggled.connect(this, [this](bool on) { onAutoApplyToggled(on); });
}

// The base class destroys the child windows only after the members are gone, so the grid must let
// go of the editor factory and the proxy here. The proxy in turn lets go of the model, which
// belongs to the preferences. Saving comes first, while the grid still has its columns.
UnitPreferencesDialog::~UnitPreferencesDialog()
{
    saveSettings();
    if (grid_) {
        grid_->setEditorFactory(nullptr);
        grid_->setModel(nullptr);
    }
    if (sortProxy_)
        sortProxy_->setSource(nullptr);
}

void UnitPreferencesDialog::setHelpIds()
{
    vork::gui::wx::setWindowHelp("UnitPreferencesDialog/grid", grid_);
    vork::gui::wx::setWindowHelp("UnitPreferencesDialog/autoApply", autoApply_);
    vork::gui::wx::setWindowHelp("UnitPreferencesDialog/preset", presets_);
}

void UnitPreferencesDialog::updateFromPreferences()
{
    const bool on = preferences_->autoApply();
    if (autoApply_->GetValue() != on)
        autoApply_->SetValue(on);
    UnitPreferencesModel& model = preferences_->model();
    // An open editor keeps the list it was built with, so it is closed and built anew. Cancel
    // drops its state instead of writing it over the newer value. Focus and cell are read before
    // endEdit, as the editor is gone afterwards. While changeFromEditor is set, the editor is left
    // alone.
    if (!model.changeFromEditor && grid_->editor()) {
        const bool hadFocus = grid_->editor()->HasFocus();
        const int row = grid_->currentRow();
        const int column = grid_->currentColumn();
        grid_->endEdit(vork::CloseEditorAction::Cancel);
        grid_->editCell(row, column, hadFocus);
    }
}

void UnitPreferencesDialog::onAutoApplyToggled(bool on)
{
    // The question comes only when the stored flag is off and the box goes on. After a refusal the
    // preferences are not touched; only the tick is taken back.
    if (on && !preferences_->autoApply() && !confirmAutoApply()) {
        autoApply_->SetValue(false);
        return;
    }
    preferences_->setAutoApply(on);
    autoApply_->SetValue(on);
}

bool UnitPreferencesDialog::confirmAutoApply()
{
    using namespace vork::gui::wx;
    TaskDialogConfig config;
    config.title = vork::translate("Confirm");
    config.heading = vork::translate("Automatically apply units?");
    config.text = vork::translate("This will not update the scaling / range of any existing gauges\nand they may "
                                  "not display as expected as a result.");
    config.icon = App::findThemedIcon("units.48x48.png");
    config.commandButtons.emplace_back(wxID_OK, vork::translate("Apply"), 0, 0, App::findThemedIcon("tick.png"),
        vork::translate("Gauges will need to be manually updated."));
    config.commonButtons.emplace_back(wxID_CANCEL, vork::translate("Cancel"), 0, 0x900);
    TaskDialog dialog(this, config);
    // Every result except wxID_CANCEL counts as consent, including the wxID_OK of the Apply
    // button.
    return dialog.ShowModal() != wxID_CANCEL;
}

void UnitPreferencesDialog::showPresetMenu()
{
    vork::gui::wx::MenuPopup menu;
    // The entries hold a weak pointer, so the menu does not prolong the life of the preferences,
    // and an entry does nothing once they are gone. The menu can live on the stack because
    // PopupMenu returns only after it is dismissed.
    std::weak_ptr<UnitPreferences> weak = preferences_;
    menu.append(vork::translate("SI Units"), [weak] {
        if (auto p = weak.lock())
            p->applyPresetSi();
    });
    menu.append(vork::translate("US Units"), [weak] {
        if (auto p = weak.lock())
            p->applyPresetUs();
    });
    PopupMenu(&menu);
}

void UnitPreferencesDialog::restoreSettings()
{
    UserSettings& settings = UserSettings::instance();
    vork::restoreWindowGeometry(this, settings.getValue(kGeometryKey, vork::String()).toString());
    const vork::String columns = settings.getValue(kColumnsKey, vork::String()).toString();
    // With no stored widths, as on a first run, the grid keeps its own column widths.
    if (!columns.empty())
        grid_->loadColumnWidths(columns);
}

void UnitPreferencesDialog::saveSettings()
{
    UserSettings& settings = UserSettings::instance();
    settings.setValue(kGeometryKey, vork::windowGeometryText(this));
    settings.setValue(kColumnsKey, grid_->saveColumnWidths());
}
