// The on-change trigger editor and its channel popup.
#include "trelliq/alarms/on_change_trigger_editor.h"

#include <wx/sizer.h>

#include <cmath>

#include "trelliq/alarms/channel_selector_panel.h"
#include "trelliq/alarms/on_change_trigger_model.h"
#include "trelliq/alarms/refused_text.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Edits a setup's on-change trigger through an OnChangeTriggerModel that the editor owns and its
// popup borrows. setSetup builds the model and puts its selected list behind the grid's sorting
// proxy; the model's changed signal refills the delay edits, and a change in an edit goes back
// through writeDelays. Moves in the popup change the lists of that same model and reach the setup
// through apply on Ok, while Cancel reloads them. The proxy must let go of a model before the
// model is deleted.
const wchar_t* const kPopupGeometryKey = L"OnChangeTriggerEditorPopup/geometry";
constexpr std::int32_t kEditorFlags = 0x1010; // the one action button below the grid
constexpr double kMaxInitialDelaySeconds = 65.535;

vork::Settings* popupSettings()
{
    return theApp ? &theApp->settings() : nullptr;
}

/// Seconds as whole milliseconds (rounded to microseconds first, then truncated), or -1 when
/// outside 0 to the limit.
long long secondsAsMs(double seconds, double limitSeconds)
{
    // Written as a negation so that NaN is refused as well; the 1e-9 lets a value at the limit
    // through despite binary rounding.
    if (!(seconds >= 0) || seconds > limitSeconds + 1e-9)
        return -1;
    // Rounding to microseconds first keeps a product that falls a hair under 1001 from being cut
    // to 1000. Real fractions are still cut: 0.0015 s is 1500 microseconds and gives 1 ms.
    return static_cast<long long>(std::floor(std::round(seconds * 1e6) / 1000.0));
}

} // namespace

// --- popup

OnChangeTriggerEditorPopup::OnChangeTriggerEditorPopup(wxWindow* parent, OnChangeTriggerModel& model)
    : Dialog(parent, vork::translate("Select On Change Triggers"), wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER)
    , model_(&model)
{
    panel_ = new ChannelSelectorPanel(this);
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);
    panel_->setInterface(&model);
    // Return answers Ok: in Available with the chosen channels moved over first, as a double-click
    // moves them
    panel_->setReturnAction([this](bool available) {
        // The guard tells after the move whether the dialog still exists; without it the code
        // below could use a destroyed object.
        vork::GuardedPtr<OnChangeTriggerEditorPopup> self(this);
        if (available)
            panel_->moveToSelected();
        if (!self)
            return;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        // Called directly with an Ok event made here, so that Return also goes through apply
        // before the dialog closes.
        runGuarded(ok);
    });
    // the keyboard starts in Available, so that a typed name finds a channel there (again once the
    // toolkit has given the first button the focus)
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Lets the toolkit's own handling of the dialog start go on.
        event.Skip();
        panel_->availableGrid()->viewport()->SetFocus();
        vork::GuardedPtr<OnChangeTriggerEditorPopup> self(this);
        // The queued call can run after the dialog has been destroyed, so it holds a guarded
        // pointer instead of this.
        CallAfter([self] {
            if (self)
                self->panel_->availableGrid()->viewport()->SetFocus();
        });
    });
    (void)trelliq_help::helpIds();
    setWindowHelp("OnChangeTriggerEditorPopup/ok", ok);
    setWindowHelp("OnChangeTriggerEditorPopup/cancel", cancel);

    const int s = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0);
    buttons->Add(cancel, 0, wxLEFT, s);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(panel_, 1, wxEXPAND | wxALL, s);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);
    SetSize(dpiScaleSize(this, 480, 640));
    // The size set above stays when there are no settings or no stored geometry; otherwise the
    // stored geometry replaces it.
    if (vork::Settings* settings = popupSettings()) {
        const vork::String geometry = settings->getValue(kPopupGeometryKey).toString();
        if (!geometry.empty())
            vork::restoreWindowGeometry(this, geometry);
    }
}

OnChangeTriggerEditorPopup::~OnChangeTriggerEditorPopup()
{
    if (vork::Settings* settings = popupSettings())
        settings->setValue(kPopupGeometryKey, vork::Variant(vork::windowGeometryText(this)));
    // The panel is a child window and outlives this body, so it has to drop the borrowed model
    // here.
    panel_->setInterface(nullptr);
}

void OnChangeTriggerEditorPopup::runGuarded(wxCommandEvent& event)
{
    // Applied before the base call closes the dialog; if apply throws, the base call is not
    // reached.
    model_->apply();
    Dialog::runGuarded(event);
}

void OnChangeTriggerEditorPopup::rejectGuarded(wxCommandEvent& event)
{
    // Moves in the popup change only the model's two lists, so reading these again from the setup
    // is enough to discard them.
    model_->reload();
    Dialog::rejectGuarded(event);
}

// --- editor

OnChangeTriggerEditor::OnChangeTriggerEditor(wxWindow* parent)
    : Panel(parent, 0, "onChangeTriggerEditor")
    , list_(std::make_unique<GenericModelEditor>())
{
    wxBoxSizer* listSizer = list_->createGrid(this, kEditorFlags);
    // The list's Help button serves as the edit button; it may be null, so its uses below are
    // tested.
    Button* edit = list_->button(GenericModelEditor::Help);
    if (edit) {
        const vork::gui::wx::Icon cog = App::findThemedIcon("cog.png");
        if (!cog.isNull())
            edit->SetBitmap(cog.bitmapForWindow(edit));
        edit->SetLabel(vork::String());
    }
    initialDelayLabel_ = new Label(this, vork::translate("Initial Delay [s]"));
    initialDelay_ = new DoubleEdit(this, 0);
    revertTimeoutLabel_ = new Label(this, vork::translate("Revert Timeout [s]"));
    revertTimeout_ = new DoubleEdit(this, 0);
    for (Label* label : { initialDelayLabel_, revertTimeoutLabel_ }) {
        wxFont font = GetFont();
        font.SetFractionalPointSize(font.GetFractionalPointSize() * 0.95);
        label->SetFont(font);
    }

    (void)trelliq_help::helpIds();
    setWindowHelp("OnChangeTriggerEditor/grid", list_->grid());
    if (edit)
        setWindowHelp("OnChangeTriggerEditor/editButton", edit);
    setWindowHelp("OnChangeTriggerEditor/initialDelayLabel", initialDelayLabel_);
    setWindowHelp("OnChangeTriggerEditor/initialDelayEdit", initialDelay_);
    setWindowHelp("OnChangeTriggerEditor/revertTimeoutLabel", revertTimeoutLabel_);
    setWindowHelp("OnChangeTriggerEditor/revertTimeoutEdit", revertTimeout_);

    AbstractModelGrid* grid = list_->grid();
    // A default row of 21.6 pixels counts as 21, which makes the minimum grid height 168; the
    // lower bound of 1 keeps that height above zero.
    const int rowHeight = std::max(1, static_cast<int>(std::floor(grid->rowAxis()->defaultSize())));
    grid->SetMinSize(wxSize(-1, 8 * rowHeight));
    sort_->setSort(0, vork::ModelSortMode::Ascending);
    // The grid keeps this proxy until the destructor; setSetup exchanges only the source behind
    // it.
    list_->setModel(sort_.get());

    const int s = defaultSpacing();
    auto* delays = new wxFlexGridSizer(2, s, s);
    delays->AddGrowableCol(1);
    delays->Add(initialDelayLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    delays->Add(initialDelay_, 1, wxEXPAND);
    delays->Add(revertTimeoutLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    delays->Add(revertTimeout_, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(listSizer, 1, wxEXPAND);
    column->Add(delays, 0, wxEXPAND | wxTOP, s);
    SetSizer(column);

    // a typed text a delay cannot take is said in a box when the edit ends, the value kept
    alarms::sayRefusedText(*initialDelay_, vork::translate("Initial Delay [s]"));
    alarms::sayRefusedText(*revertTimeout_, vork::translate("Revert Timeout [s]"));

    if (edit)
        edit->clicked.connect(this, [this] { openPopup(); });
    initialDelay_->valueChanged.connect(this, [this](double) { writeDelays(); });
    revertTimeout_->valueChanged.connect(this, [this](double) { writeDelays(); });
}

OnChangeTriggerEditor::~OnChangeTriggerEditor()
{
    if (OnChangeTriggerEditorPopup* open = popup_.get())
        open->Destroy();
    popup_ = vork::GuardedPtr<OnChangeTriggerEditorPopup>();
    // Taken down from the outside in: the list releases the proxy, the proxy its source, and then
    // the model that owns the source is deleted.
    list_->setModel(nullptr);
    sort_->setSource(nullptr);
    list_.reset();
    model_.reset();
}

AbstractModelGrid* OnChangeTriggerEditor::grid() const
{
    return list_->grid();
}

Button* OnChangeTriggerEditor::editButton() const
{
    return list_->button(GenericModelEditor::Help);
}

void OnChangeTriggerEditor::setSetup(Setup* setup)
{
    // An open popup was built on the old model, so it is told to go and its pointer is cleared;
    // the next openPopup makes one for the new model.
    if (OnChangeTriggerEditorPopup* open = popup_.get())
        open->Destroy();
    popup_ = vork::GuardedPtr<OnChangeTriggerEditorPopup>();
    std::unique_ptr<OnChangeTriggerModel> made = setup ? std::make_unique<OnChangeTriggerModel>(*setup) : nullptr;
    // The proxy moves to the new source before the assignment below deletes the old model, whose
    // list it was showing.
    sort_->setSource(made ? &made->selectedModel() : nullptr);
    model_ = std::move(made);
    sort_->reset();
    loadDelays();
    if (model_)
        model_->changed.connect(this, [this] { loadDelays(); });
}

void OnChangeTriggerEditor::loadDelays()
{
    const double initial = model_ ? model_->initialDelay() * 0.001 : 0.0;
    const double revert = model_ ? model_->revertTimeout() * 0.001 : 0.0;
    initialDelay_->setValue(initial);
    revertTimeout_->setValue(revert);
}

void OnChangeTriggerEditor::writeDelays()
{
    if (!model_)
        return;
    // The limit equals 65535 ms, the largest delay that fits the 16-bit value the model stores.
    const long long initial = secondsAsMs(initialDelay_->value(), kMaxInitialDelaySeconds);
    if (initial < 0) {
        // refused: the stored value shows again, and a box says so once the focus has settled
        const vork::String typed = initialDelay_->getValue();
        // The typed text was copied first because this overwrites the edit. The revert timeout
        // edit is refilled too, and the return leaves that delay unwritten.
        loadDelays();
        CallAfter([typed] { alarms::reportRefusedText(typed, vork::translate("Initial Delay [s]")); });
        return;
    }
    // A write here can bring the changed signal and with it loadDelays, which refills both edits.
    // An unchanged value writes nothing, so a revert timeout just typed is still in its edit when
    // it is read below.
    model_->setInitialDelay(static_cast<std::uint32_t>(initial));
    const double revertSeconds = revertTimeout_->value();
    // This delay is brought into range, not refused: zero, negative and NaN become 0, and the
    // model clamps what it writes, so 0.5 s is stored as 1000 ms.
    const long long revert = revertSeconds > 0 ? static_cast<long long>(std::floor(std::round(revertSeconds * 1e6) / 1000.0)) : 0;
    model_->setRevertTimeout(static_cast<std::uint32_t>(std::min<long long>(revert, 0xFFFFFFFFLL)));
}

void OnChangeTriggerEditor::openPopup()
{
    if (!model_)
        return;
    OnChangeTriggerEditorPopup* open = popup_.get();
    if (!open) {
        open = new OnChangeTriggerEditorPopup(this, *model_);
        // Hiding the popup destroys it, which empties the guarded popup_, so the next call builds
        // a new one.
        open->setDestroyOnHide(true);
        popup_ = vork::GuardedPtr<OnChangeTriggerEditorPopup>(open);
    }
    open->Show();
    open->Raise();
}

wxWindow* createOnChangeTriggerPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup)
{
    if (!property || !setup || property->key() != vork::String("screen/onChangeTriggers"))
        return nullptr;
    auto* editor = new OnChangeTriggerEditor(parent);
    // The shared pointer is not kept, and the model uses the setup even in its destructor, so the
    // setup must outlive the editor.
    editor->setSetup(setup.get());
    return editor;
}
