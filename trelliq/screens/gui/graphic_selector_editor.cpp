// The graphic selector editor.
#include "trelliq/screens/gui/graphic_selector_editor.h"

#include <wx/settings.h>

#include <wx/sizer.h>

#include "trelliq/channels/channel_picker.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/screens/gui/graphic_selector_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

namespace {

/// The guard of an updating flag: set for the scope, the former value back at its end.
class UpdatingScope
{
public:
    // Restoring the former value rather than false is what lets scopes nest. When showMultiple()
    // calls setSelector(), the inner scopes put back true and only the outermost puts back false.
    // The flag is held by reference and must outlive the scope.
    explicit UpdatingScope(bool& flag)
        : flag_(flag)
        , old_(flag)
    {
        flag_ = true;
    }
    ~UpdatingScope() { flag_ = old_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// A channel that is no setup channel itself is stood for by its main channel. The result can be
// null, which setSelector() checks.
SetupChannel* selectorSetupChannel(Channel& channel)
{
    if (SetupChannel* own = channel.asSetupChannel())
        return own;
    return channel.getMainChannel().get();
}

} // namespace

wxColour selectorRowColour(const wxColour& background)
{
    // Weighs the channels by perceived brightness and moves each by one percent towards the
    // opposite end, dark colours to 255 and light ones to 0. White has luma 255, counts as light,
    // and 255 becomes 252.45, cut to 252; black becomes 2. Alpha is moved in the same way.
    const double luma = 0.299 * background.Red() + 0.587 * background.Green() + 0.114 * background.Blue();
    const bool dark = 255.0 - luma >= 128.0;
    const int target = dark ? 255 : 0;
    auto move = [target](int old) { return static_cast<unsigned char>(old + (target - old) * 0.01); };
    return wxColour(move(background.Red()), move(background.Green()), move(background.Blue()), move(background.Alpha()));
}

GraphicSelectorEditor::GraphicSelectorEditor(wxWindow* parent)
    : Panel(parent, wxTAB_TRAVERSAL, "GraphicSelectorEditor")
    , model_(new GraphicSelectorModel)
{
    using namespace vork::gui::wx;
    trelliq_help::helpIds();
    auto* nameLabel = new Label(this, vork::translate("Graphic Selector Name"));
    name_ = new TextEdit(this, vork::String(), wxTE_PROCESS_ENTER);
    name_->SetMinSize(wxSize(static_cast<int>(dpiScale(this, 250)), -1));
    auto* channelLabel = new Label(this, vork::translate("Input Channel"));
    picker_ = new ChannelPicker(this);
    auto* countLabel = new Label(this, vork::translate("Number of Graphics"));
    count_ = new SpinBox(this, 2, 255, 0);
    grid_ = new ModelGrid(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);

    setWindowHelp("GraphicSelectorEditor/nameLabel", nameLabel);
    setWindowHelp("GraphicSelectorEditor/nameEdit", name_);
    setWindowHelp("GraphicSelectorEditor/channelLabel", channelLabel);
    setWindowHelp("GraphicSelectorEditor/channelPicker", picker_);
    setWindowHelp("GraphicSelectorEditor/countLabel", countLabel);
    setWindowHelp("GraphicSelectorEditor/countValue", count_);
    setWindowHelp("GraphicSelectorEditor/grid", grid_);

    // Despite its name this is the height of a text line, not a width; rows are four lines high.
    const int x = GetTextExtent("X").y;
    grid_->setRowSize(static_cast<float>(4 * x));
    grid_->setAxesSpacing(1);
    grid_->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    // The vertical step is one text line, with 1 as the lower limit because a rate of 0 turns
    // scrolling off in wxWidgets.
    grid_->SetScrollRate(16, std::max(1, x));
    // One model serves as data source, editor factory and base of the renderer. The grid gets
    // plain pointers to it, which is why the destructor takes them away again.
    grid_->setEditorFactory(model_.get());
    grid_->setModel(model_.get());
    grid_->setDefaultRenderer(vork::RCPtr<IGridCellRenderer>(new GraphicSelectorRenderer(model_.get())));
    createHeaderView(grid_);
    const wxColour row = selectorRowColour(grid_->GetBackgroundColour());
    grid_->setAlternateRowColour(SmartColour(row));

    const int gap = defaultSpacing();
    auto* form = new wxFlexGridSizer(2, gap, gap);
    form->AddGrowableCol(1);
    const auto labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    form->Add(nameLabel, 0, labelFlags);
    form->Add(name_, 0, wxEXPAND);
    form->Add(channelLabel, 0, labelFlags);
    form->Add(picker_, 0, wxEXPAND);
    form->Add(countLabel, 0, labelFlags);
    form->Add(count_, 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(form, 0, wxEXPAND | wxALL, gap);
    column->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(column);

    name_->textCommitted.connect(this, [this] { onNameCommitted(); });
    picker_->channelChanged.connect(this, [this] { onInputPicked(); });
    count_->valueChanged.connect(this, [this](int n) { onCountChanged(n); });
    // Model signals only mark the grid as outdated. The repaint waits for onUpdate() at idle time,
    // so a burst of changes costs a single one.
    model_->dataChanged.connect(this, [this] { gridRefreshPending_ = true; });
    model_->modelReset.connect(this, [this] { gridRefreshPending_ = true; });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Skipping lets the idle event go on to other handlers, which would otherwise not see it.
        event.Skip();
        onUpdate();
    });
    // The handlers are already connected, but refreshControls() holds the updating flag, so the
    // values it fills in are not taken for user edits.
    refreshControls();
}

// Adds up what the panel needs to show all columns without horizontal scrolling. With columns of
// 400, a bar of 17, a frame of 4 and a gap of 8 this is 400 + 17 + 4 + 16 + 4 = 441.
int GraphicSelectorEditor::fittingWidth() const
{
    const int gap = vork::gui::wx::defaultSpacing();
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid_);
    const int frame = grid_->GetSize().x - grid_->GetClientSize().x;
    return grid_->columnAxis()->totalSize() + bar + std::max(frame, 2) + 2 * gap + 4;
}

// The grid is a child window and is destroyed by the base class, after the members of this class.
// It has to let go of the model here, or it would outlive this editor's hold on it with the
// pointers still set.
GraphicSelectorEditor::~GraphicSelectorEditor()
{
    grid_->setEditorFactory(nullptr);
    grid_->setModel(nullptr);
    source_ = nullptr;
    model_->setSource({});
}

GraphicSourceInput* GraphicSelectorEditor::source() const
{
    // Null when nothing is selected, when the source has been deleted, or when it is of another
    // type; callers check for it.
    return dynamic_cast<GraphicSourceInput*>(source_.get());
}

void GraphicSelectorEditor::setSetup(std::shared_ptr<Setup> setup)
{
    setup_ = std::move(setup);
    model_->setSetup(setup_);
    model_->setSource({});
    if (setup_)
        picker_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup_->channelFilterModel(1024)));
    else
        picker_->setModel({});
    // Takes the new setup's state as seen, so that the next idle update does not refill the
    // controls once more.
    rememberSetupState();
    // A selector belongs to its setup, so a change of setup always ends with none selected and the
    // controls disabled.
    setSelector({});
}

void GraphicSelectorEditor::setSelector(const vork::GuardedPtr<Channel>& channel)
{
    UpdatingScope scope(updating_);
    // The old source is dropped first, so a channel for which no source is found leaves an empty
    // table and not the previous selector's graphics.
    model_->setSource({});
    channel_ = channel;
    source_ = nullptr;
    if (Channel* live = channel_.get()) {
        SetupChannel* setupChannel = selectorSetupChannel(*live);
        if (setupChannel && setupChannel->item()) {
            // The lookup goes through the setup the item itself belongs to, not through setup_, so
            // it does not depend on setSetup() having been called.
            vork::GuardedPtr<GraphicSource> source
                = setupChannel->item()->setup().graphicInputModel().sourceForItem(setupChannel->item());
            if (source) {
                source_ = source;
                model_->setSource(source_);
            }
        }
    }
    refreshControls();
}

void GraphicSelectorEditor::showMultiple()
{
    UpdatingScope scope(updating_);
    setSelector({});
    // Has to come after setSelector(), which empties the name. The outer scope still holds the
    // flag, so the placeholder is not written as a channel name.
    name_->setValue(vork::translate("{Multiple}"));
}

void GraphicSelectorEditor::refreshControls()
{
    UpdatingScope scope(updating_);
    if (Channel* live = channel_.get()) {
        name_->setValue(live->getName());
        // Source 1 is the selector's input; onInputPicked() writes the same index, and the two
        // must stay equal.
        picker_->setChannel(live->getSource(1));
    } else {
        name_->setValue(vork::String());
        picker_->setChannel({});
    }
    GraphicSourceInput* input = source();
    // Without a source the count falls back to 2, the lower limit of the spin box.
    count_->setValue(input ? input->graphicCount() : 2);
    updateEnabled();
}

// Called after this editor's own writes as well, so that onUpdate() reacts only to changes made
// elsewhere.
void GraphicSelectorEditor::rememberSetupState()
{
    changeMarker_ = setup_ ? setup_->changeStamp() : -1;
    undoMarker_ = setup_ ? setup_->undoIndex() : -2;
}

void GraphicSelectorEditor::updateEnabled()
{
    const bool on = channel_.get() != nullptr;
    name_->Enable(on);
    picker_->Enable(on);
    count_->Enable(on);
}

void GraphicSelectorEditor::onNameCommitted()
{
    if (updating_)
        return;
    UpdatingScope scope(updating_);
    Channel* live = channel_.get();
    // Committing an unchanged name writes nothing, so it leaves the setup untouched.
    if (!live || name_->GetValue() == live->getName())
        return;
    // renames go through the channel list's row, which the stored channel stands for
    vork::GuardedPtr<Channel> unified = live->getUnifiedChannel();
    Channel* target = unified ? unified.get() : live;
    target->setName(vork::String(name_->GetValue()));
    rememberSetupState();
}

void GraphicSelectorEditor::onInputPicked()
{
    if (updating_)
        return;
    UpdatingScope scope(updating_);
    Channel* live = channel_.get();
    if (!live)
        return;
    SetupUndoScope undo(live->getSetup(), vork::translate("Set Graphic Selector Input"));
    live->setSource(1, picker_->channel());
    // The undo step is closed before the markers are taken. Otherwise anything that closing
    // changes in them would look like a foreign change at the next idle time.
    undo.end();
    rememberSetupState();
}

void GraphicSelectorEditor::onCountChanged(int n)
{
    if (updating_)
        return;
    UpdatingScope scope(updating_);
    GraphicSourceInput* input = source();
    Channel* live = channel_.get();
    // Both are needed: the channel gives the setup for the undo step, the input takes the count.
    // The check comes before the scope, so no step is opened for nothing.
    if (!input || !live)
        return;
    SetupUndoScope undo(live->getSetup(), vork::translate("Set Graphic Selector Count"));
    SetupItemPtr sensor = input->sensorItem();
    SetupItemPtr own = input->ownSensorItem();
    if (sensor != own)
        model_->setSource(source_);
    input->setGraphicCount(n);
    undo.end();
    rememberSetupState();
}

void GraphicSelectorEditor::onUpdate()
{
    if (updating_)
        return;
    // Either marker differing means that the setup changed outside this editor, for instance by an
    // undo. The markers are renewed before the refill, so one change leads to one refill.
    if (setup_ && (setup_->changeStamp() != changeMarker_ || setup_->undoIndex() != undoMarker_)) {
        rememberSetupState();
        refreshControls();
    }
    if (gridRefreshPending_) {
        // An open cell editor may stand on data that has just changed, so its unfinished input is
        // cancelled, not written.
        if (grid_->editor())
            grid_->endEdit(vork::CloseEditorAction::Cancel);
        grid_->Refresh(false);
        // Cleared last, so a model signal raised while the edit is being closed does not ask for
        // another repaint.
        gridRefreshPending_ = false;
    }
}
