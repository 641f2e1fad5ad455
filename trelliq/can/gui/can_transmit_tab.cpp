/*
 * Shows the transmit messages of one port, and the byte layout and signals of the selected one,
 * with commands to add and delete them. Setup changes arrive in onNodeEvent, which only sets
 * flags; refresh, run from UI update events, rebuilds the tables and the layout later. Commands
 * that need the result at once flush the pending events and call refresh themselves. Grid rows may
 * be sorted, so they are mapped to model rows before a message or signal is looked up. The layout
 * view points into frame_, which must be detached before it is replaced.
 */
#include "trelliq/can/gui/can_transmit_tab.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "trelliq/can/gui/can_message_view.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_transmit_models.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

using namespace vork::gui::wx;
using vork::FormatArgs;
using vork::String;
using vork::translate;

namespace {

// One chooser for all tabs, held in a function static. While it is empty, addSignal opens the
// selection dialog.
std::function<vork::GuardedPtr<Channel>(ChannelFilterModel*)>& channelChooser()
{
    static std::function<vork::GuardedPtr<Channel>(ChannelFilterModel*)> chooser;
    return chooser;
}

// Three states: empty asks the setup's display model, while true or false overrides its answer for
// all tabs.
std::optional<bool>& gpsiOverride()
{
    static std::optional<bool> capable;
    return capable;
}

// One signal of a preset message. The channel is looked up by name, position counts bytes, and
// null units leave the new signal's units alone.
struct PresetSignal
{
    const char* channel;
    std::uint16_t type;
    std::uint16_t position;
    double multiplier;
    double offset;
    const char* units;
};

// A message to create: the port number is appended to the name, while the id is used as it stands.
struct PresetMessage
{
    const char* name;
    vork::CanId id;
    std::vector<PresetSignal> signals;
};

// The positions lay the signals out within the 8 bytes that addGpsiPreset sets as length. In the
// date message the valid flag, year, month and day sit at bytes 0 to 3 and the time at 5 to 7,
// which leaves byte 4 without a signal. The year has a single byte and carries an offset of 2000.
const std::vector<PresetMessage>& gpsiPreset()
{
    static const std::vector<PresetMessage> preset = {
        { "GPSi Position Tx", 0x200A0000,
            { { "GPSi_Latitude", 34, 0, 1.0, 0, "angle:deg" }, { "GPSi_Longitude", 34, 4, 1.0, 0, "angle:deg" } } },
        { "GPSi Orientation Tx", 0x200A0001,
            { { "GPSi_Speed", 6, 0, 0.01, 0, "speed:mph" }, { "GPSi_Altitude", 8, 2, 1.0, 0, "distance:ft" },
                { "GPSi_Course", 6, 4, 0.01, 0, "angle:deg" }, { "GPSi_SatelliteCount", 11, 6, 1.0, 0, nullptr } } },
        { "GPSi Date Time Tx", 0x200A0002,
            { { "GPSi_Valid", 11, 0, 1.0, 0, nullptr }, { "GPSi_YearUTC", 11, 1, 1.0, 2000, nullptr },
                { "GPSi_MonthUTC", 11, 2, 1.0, 0, nullptr }, { "GPSi_DayUTC", 11, 3, 1.0, 0, "time:day" },
                { "GPSi_HoursUTC", 11, 5, 1.0, 0, "time:hours" }, { "GPSi_MinutesUTC", 11, 6, 1.0, 0, "time:min" },
                { "GPSi_SecondsUTC", 11, 7, 1.0, 0, "time:s" } } },
    };
    return preset;
}

} // namespace

void CanTransmitTab::setChannelChooser(std::function<vork::GuardedPtr<Channel>(ChannelFilterModel*)> chooser)
{
    channelChooser() = std::move(chooser);
}

void CanTransmitTab::setGpsiCapability(std::optional<bool> capable)
{
    gpsiOverride() = capable;
}

// Builds the widgets first, then attaches the models, connects the handlers and at last loads the
// stored layout. No setup is known yet, so the tables stay empty until setSetup.
CanTransmitTab::CanTransmitTab(wxWindow* parent)
    : AppPanel(parent)
{
    const int gap = defaultSpacing();
    // Three splitters are nested: the outer one holds the working area and an empty filler, the
    // next the message pane and the right side, and the innermost the layout above the signals.
    // Each pane's parent must be the splitter that later shows it.
    outerSplitter_ = new Splitter(this);
    messageSplitter_ = new Splitter(outerSplitter_);
    auto* filler = new wxPanel(outerSplitter_);
    auto* left = new wxPanel(messageSplitter_);
    signalsSplitter_ = new Splitter(messageSplitter_);
    // the messages' pane is never narrower than its controls: the port's row was cut at its edge
    messageSplitter_->setContentsLeast(true);
    auto* top = new wxPanel(signalsSplitter_);
    auto* bottom = new wxPanel(signalsSplitter_);

    portPanel_ = new CanPortPanel(left);
    messageEditor_ = std::make_unique<GenericModelEditor>();
    wxSizer* messageSizer = cangui::createEditor(left, *messageEditor_, 7267);
    hexBox_ = new CheckBox(left, translate("Show CAN IDs in Hexadecimal"));
    clearButton_ = new Button(left, App::findThemedIcon("cross.png"), translate("Clear Port"));
    cangui::keepBestSizeNow(clearButton_);
    gpsiButton_ = new Button(left, App::findThemedIcon("navigate.png"), translate("Add GPSi"));
    // Stays hidden until setSetup finds a setup that is GPS capable.
    gpsiButton_->Hide();
    gpsiButton_->Disable();
    // Puts the two port buttons into the editor's own button row, ahead of its buttons: clear,
    // gap, GPSi, then a stretch that pushes the rest to the right.
    if (wxSizer* row = messageEditor_->button(GenericModelEditor::Add)->GetContainingSizer()) {
        row->Insert(0, clearButton_, 0, wxEXPAND);
        row->Insert(1, gap, 0);
        row->Insert(2, gpsiButton_, 0, wxEXPAND);
        row->InsertStretchSpacer(3, 1);
    }
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    leftColumn->Add(portPanel_, 0, wxEXPAND | wxBOTTOM, gap);
    leftColumn->Add(messageSizer, 1, wxEXPAND | wxBOTTOM, gap);
    leftColumn->Add(hexBox_, 0, wxEXPAND);
    left->SetSizer(leftColumn);

    auto* frameDivider = new LabelDivider(top, translate("Message Layout"));
    view_ = new CanMessageView(top);
    auto* topColumn = new wxBoxSizer(wxVERTICAL);
    topColumn->Add(frameDivider, 0, wxEXPAND | wxBOTTOM, gap);
    topColumn->Add(view_, 1, wxEXPAND);
    top->SetSizer(topColumn);

    auto* signalsDivider = new LabelDivider(bottom, translate("Signals"));
    signalEditor_ = std::make_unique<GenericModelEditor>();
    wxSizer* signalSizer = cangui::createEditor(bottom, *signalEditor_, 7267);
    auto* bottomColumn = new wxBoxSizer(wxVERTICAL);
    bottomColumn->Add(signalsDivider, 0, wxEXPAND | wxBOTTOM, gap);
    bottomColumn->Add(signalSizer, 1, wxEXPAND);
    bottom->SetSizer(bottomColumn);

    for (GenericModelEditor* editor : { messageEditor_.get(), signalEditor_.get() }) {
        editor->grid()->setSelectionBehavior(3);
        editor->grid()->setSelectionMode(4);
        editor->grid()->setKeepSourceSelection(true);
    }

    signalsSplitter_->split(top, bottom, 0);
    messageSplitter_->split(left, signalsSplitter_, 1);
    messageSplitter_->setSizes(static_cast<int>(dpiScale(this, 500)), -1);
    outerSplitter_->split(messageSplitter_, filler, 1);
    outerSplitter_->setSizes(static_cast<int>(dpiScale(this, 1200)), -1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outerSplitter_, 1, wxEXPAND | wxALL, gap);
    SetSizer(sizer);

    cangui::attachHelp("CanTransmitTab/hexadecimalIds", hexBox_);
    cangui::attachHelp("CanTransmitTab/messagesGrid", messageEditor_->grid());
    cangui::attachHelp("CanTransmitTab/clearButton", clearButton_);
    cangui::attachHelp("CanTransmitTab/addGPSiButton", gpsiButton_);
    cangui::attachHelp("CanTransmitTab/frameDiv", frameDivider);
    cangui::attachHelp("CanTransmitTab/frameView", view_);
    cangui::attachHelp("CanTransmitTab/signalsDiv", signalsDivider);
    cangui::attachHelp("CanTransmitTab/signalsGrid", signalEditor_->grid());
    cangui::attachHelp("CanTransmitTab/deleteSignalButton", messageEditor_->button(GenericModelEditor::Remove));
    cangui::attachHelp("CanTransmitTab/insertSignalButton", messageEditor_->button(GenericModelEditor::Add));

    messages_ = vork::RefCountedGuardedPtr<CanTransmitModel>(new CanTransmitModel);
    signals_ = vork::RefCountedGuardedPtr<CanTransmitSignalsModel>(new CanTransmitSignalsModel);
    messages_->traits().owner = this;
    cangui::attachModel(*messageEditor_, messages_.get(), messages_->cellRenderer());
    cangui::attachModel(*signalEditor_, signals_.get(), signals_->cellRenderer());
    cangui::sizeColumns(*messageEditor_->grid(), messages_->traits().samples);
    cangui::sizeColumns(*signalEditor_->grid(), signals_->traits().samples);
    // the message table's id column stands right-aligned
    messageEditor_->grid()->setColumnAlignment(2, 3);

    messageEditor_->button(GenericModelEditor::Add)->clicked.connect(this, [this] { addMessage(); });
    messageEditor_->button(GenericModelEditor::Remove)->clicked.connect(this, [this] { deleteMessages(); });
    signalEditor_->button(GenericModelEditor::Add)->clicked.connect(this, [this] { addSignal(); });
    signalEditor_->button(GenericModelEditor::Remove)->clicked.connect(this, [this] { deleteSignals(); });
    clearButton_->clicked.connect(this, [this] { clearPort(); });
    gpsiButton_->clicked.connect(this, [this] { addGpsiPreset(); });
    // The box only stores the preference. The id column follows when applyHexPreference reads it
    // back, as on a settings event.
    hexBox_->toggled.connect(this, [](bool on) { cangui::setHexCanIdsPreferred(on); });
    portPanel_->portChanged.connect(this, [this] {
        reloadMessages();
        reloadSignals();
    });
    messageEditor_->grid()->sourceSelectionChanged.connect(this, [this] {
        // A selection signal that leaves the same message selected, for instance after its row was
        // selected again, must not rebuild the signals and the layout. The stored pointer is used
        // only for this comparison.
        if (selectedMessage().channel.get() == shownMessage_)
            return;
        reloadSignals();
        rebuildLayoutFrame();
    });
    signalEditor_->grid()->sourceSelectionChanged.connect(this, [this] { onSignalCurrentChanged(); });
    // Update events drive the deferred refresh, so node events that arrive between two of them are
    // handled together.
    Bind(wxEVT_UPDATE_UI, &CanTransmitTab::onUpdateUi, this);
    Bind(EVT_SETTINGS_CHANGED, &CanTransmitTab::onSettingsChanged, this);
    // Lets the window still get idle events when wxWidgets is set to send them only to windows
    // that ask.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);

    // The splitter positions and table layouts are stored under these keys; renaming one loses
    // what users have saved. They are loaded below, once the widgets and models exist, and saved
    // in the destructor.
    properties_ = { outerSplitter_->settingsProperty("CanTransmitTab/splitter/outer"),
        messageSplitter_->settingsProperty("CanTransmitTab/splitter/message"),
        signalsSplitter_->settingsProperty("CanTransmitTab/splitter/signals"),
        messageEditor_->createSettingsProperty("CanTransmitTab/items"),
        signalEditor_->createSettingsProperty("CanTransmitTab/signals") };
    cangui::loadProperties(properties_);
    applyHexPreference();
}

CanTransmitTab::~CanTransmitTab()
{
    // The setup can outlive the tab, so the listener is removed first and no node event reaches a
    // half destroyed object.
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    // Saved while the grids still have their models, which are taken away below.
    cangui::saveProperties(properties_);
    view_->setFrame(nullptr);
    // Each grid cancels its edit, then lets go of the factory and the model, before the members
    // that own them are released. Cancelling comes first, as the factory is still needed to
    // dispose of an open editor.
    messageEditor_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    messageEditor_->grid()->setEditorFactory(nullptr);
    messageEditor_->grid()->setModel(nullptr);
    signalEditor_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    signalEditor_->grid()->setEditorFactory(nullptr);
    signalEditor_->grid()->setModel(nullptr);
}

AbstractModelGrid* CanTransmitTab::messageGrid() const
{
    return messageEditor_->grid();
}

AbstractModelGrid* CanTransmitTab::signalGrid() const
{
    return signalEditor_->grid();
}

int CanTransmitTab::modelRowOf(AbstractModelGrid* grid, int gridRow)
{
    // The grid may show a sorted view, so grid row 0 can be, say, model row 3. Returns -1 for a
    // row out of range, for a grid without a model and for an index that has no base.
    vork::Model* shown = grid->model();
    if (!shown || gridRow < 0 || gridRow >= shown->rowCount())
        return -1;
    const vork::ModelIndex base = shown->mapToBase(shown->index(gridRow, 0));
    return base.isValid() ? base.row() : -1;
}

int CanTransmitTab::gridRowOf(AbstractModelGrid* grid, int modelRow)
{
    const vork::ModelIndex index = cangui::gridIndexOfBaseRow(*grid, modelRow, 0);
    return index.isValid() ? index.row() : -1;
}

void CanTransmitTab::makeCurrent(AbstractModelGrid* grid, int modelRow, int column)
{
    const int row = gridRowOf(grid, modelRow);
    // A model row that is not shown, including the -1 of a failed indexOf, clears the selection
    // instead of leaving an unrelated row selected.
    if (row < 0) {
        grid->clearSelection();
        return;
    }
    cangui::selectCell(*grid, grid->model()->index(row, column));
}

CanTransmitMsg CanTransmitTab::selectedMessage() const
{
    AbstractModelGrid* grid = messageGrid();
    // With several rows selected, the first one listed counts. With none, the -1 passes through
    // modelRowOf and an empty message is returned, which callers detect with isEmpty().
    const std::vector<int> rows = grid->selection().rows();
    const int gridRow = rows.empty() ? -1 : rows.front();
    const int row = modelRowOf(grid, gridRow);
    return messages_->validRow(row) ? messages_->at(row) : CanTransmitMsg();
}

bool CanTransmitTab::gpsiCapable() const
{
    // Without a setup the answer is no, even when the override says yes.
    if (!setup_)
        return false;
    if (gpsiOverride())
        return *gpsiOverride();
    return setup_->displayModel().hasGps;
}

// --- setup

void CanTransmitTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    // The old setup is let go of before the new one is stored: the edit is cancelled, the panel
    // and the channel list are detached and the rows dropped, since all of them refer to it.
    messageGrid()->endEdit(vork::CloseEditorAction::Cancel);
    portPanel_->setSetup(nullptr);
    signals_->replaceRows({});
    signals_->setSetup(nullptr);
    // setup_ still holds the old setup here, and the listener must be taken off that root.
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    messages_->replaceRows({});
    setup_ = std::move(setup);
    if (setup_) {
        portPanel_->setSetup(setup_);
        signals_->setSetup(setup_.get());
        if (SetupItemPtr root = setup_->rootItem())
            root->addListener(this);
    }
    const bool gpsi = gpsiCapable();
    gpsiButton_->Show(gpsi);
    gpsiButton_->Enable(gpsi);
    Layout();
    reloadMessages();
    reloadSignals();
}

// Does no work on the tables, since it may run in the middle of an edit; refresh does it later.
void CanTransmitTab::onNodeEvent(const SetupNodeEvent& event)
{
    dirty_ = true;
    // An event with both flags set is a changed value of an existing item, for which a redraw is
    // enough. With either flag missing, the set of messages may have changed and the list is read
    // again.
    if ((event.flags & (NodeItem | NodeValueChanged)) != (NodeItem | NodeValueChanged))
        reloadMessages_ = true;
    // Both states are recorded now because they may be over when refresh runs: a commit resets its
    // flag as soon as it ends, and reloadMessages closes the editor. Each event overwrites them,
    // so the last one counts.
    modelWasCommitting_ = messages_->traits().committing;
    gridWasEditing_ = messageGrid()->editor() != nullptr;
}

// Reads the port's messages again while keeping the selected message, the column and the scroll
// position.
void CanTransmitTab::reloadMessages()
{
    if (!setup_)
        return;
    AbstractModelGrid* grid = messageGrid();
    wxWindowUpdateLocker freeze(grid);
    const wxPoint scroll = grid->viewStartPixels();
    // Taken before the edit ends and the rows are replaced, either of which can change the
    // selection. The handle is later found by its channel, so a new row number does not matter.
    const CanTransmitMsg remembered = selectedMessage();
    const int column = std::max(cangui::currentGridIndex(*grid).column(), 0);
    grid->endEdit(vork::CloseEditorAction::Cancel);
    std::vector<CanTransmitMsg> list;
    const int port = portPanel_->portIndex();
    UnifiedChannelModel& channels = setup_->channelModel();
    // Messages belong to channels, so each channel is tried with the current port and those that
    // give a non-empty message are listed. A negative port gives an empty list.
    for (int row = 0; port >= 0 && row < channels.size(); ++row) {
        CanTransmitMsg message(vork::GuardedPtr<Channel>(channels.at(row)), port);
        if (!message.isEmpty())
            list.push_back(message);
    }
    messages_->replaceRows(list);
    // A remembered message that no longer exists gives -1, and the selection is cleared.
    makeCurrent(grid, messages_->indexOf(remembered), column);
    // Comes last, so that scrolling caused by the selection is undone.
    grid->scrollTo(scroll);
}

void CanTransmitTab::reloadSignals()
{
    const CanTransmitMsg message = selectedMessage();
    std::vector<CanTransmitSignal> rows;
    // Rows follow the message's own signal order, as in rebuildLayoutFrame, so a model row is also
    // an index into frame_->signals.
    for (int i = 0; i < message.signalCount(); ++i)
        rows.push_back(message.signalAt(i));
    signals_->replaceRows(rows);
    // replaceRows does nothing when the items are the same, so values changed within them show
    // only through this reset.
    signals_->reset();
}

void CanTransmitTab::rebuildLayoutFrame()
{
    // The view holds a plain pointer into frame_, so it is cleared before the frame is reset or
    // replaced.
    view_->setFrame(nullptr);
    const CanTransmitMsg message = selectedMessage();
    shownMessage_ = message.channel.get();
    if (message.isEmpty()) {
        frame_.reset();
        return;
    }
    frame_ = std::make_unique<CanLayoutFrame>();
    frame_->dlc = message.length() & 0xFF;
    for (int i = 0; i < message.signalCount(); ++i) {
        const CanTransmitSignal s = message.signalAt(i);
        auto layout = std::make_unique<CanLayoutSignal>();
        layout->name = vork::toUtf8(s.sourceName());
        // Sizes and positions are in bytes here and in bits in the layout. A big-endian signal
        // starts at the top bit of its first byte: 2 bytes at position 2 give a length of 16 and
        // start bit 23, or start bit 16 when little-endian.
        layout->bitLength = static_cast<std::uint16_t>(8 * s.size());
        layout->bigEndian = s.isBigEndian();
        layout->startBit = static_cast<std::uint16_t>(8 * s.bytePosition() + (layout->bigEndian ? 7 : 0));
        frame_->signals.push_back(std::move(layout));
    }
    view_->setFrame(frame_.get());
    onSignalCurrentChanged();
}

void CanTransmitTab::onSignalCurrentChanged()
{
    const vork::ModelIndex current = cangui::currentGridIndex(*signalGrid());
    const int row = current.isValid() ? modelRowOf(signalGrid(), current.row()) : -1;
    // The bounds check covers moments when the table and the frame are out of step, such as
    // signals already reloaded but the frame not yet rebuilt. The view then selects nothing.
    if (frame_ && row >= 0 && row < static_cast<int>(frame_->signals.size()))
        view_->setSelected(frame_->signals[static_cast<std::size_t>(row)].get());
    else
        view_->setSelected(static_cast<const CanLayoutSignal*>(nullptr));
}

// Brings the tables up to date with the flags set since the last run. It is called on every update
// event, so it returns at once when nothing has changed.
void CanTransmitTab::refresh()
{
    if (reloadMessages_) {
        // Cleared before the reload, so that a request made while it runs is kept for the next
        // refresh.
        reloadMessages_ = false;
        reloadMessages();
    }
    if (!dirty_)
        return;
    // The reload above may have closed the editor already, so the state recorded with the event
    // counts too. The editor is opened again at the end if it was lost.
    const bool keepEditor = messageGrid()->editor() != nullptr || gridWasEditing_;
    // A change from outside makes the open editor's value stale, so the edit is cancelled. After
    // the table's own commit it stays open, or typing an id would be broken off at each change.
    if (!modelWasCommitting_)
        messageGrid()->endEdit(vork::CloseEditorAction::Cancel);
    dirty_ = false;
    messages_->reset();
    reloadSignals();
    rebuildLayoutFrame();
    if (keepEditor && !messageGrid()->editor())
        messageGrid()->beginEdit(true);
}

void CanTransmitTab::applyHexPreference()
{
    const bool hex = cangui::hexCanIdsPreferred();
    hexBox_->SetValue(hex);
    messages_->traits().idFormat = hex ? 0 : 2;
    // The stored ids are unchanged; the reset makes the grid ask for their texts again in the new
    // format.
    messages_->reset();
}

void CanTransmitTab::onSettingsChanged(SettingsChangedEvent& event)
{
    // Skip lets the event go on to other handlers, which need it as well.
    event.Skip();
    applyHexPreference();
}

void CanTransmitTab::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    refresh();
}

// --- commands

void CanTransmitTab::addMessage()
{
    // Creating a message needs the full SetupModel; with no setup, or another kind, the cast gives
    // null and nothing happens.
    auto* model = dynamic_cast<SetupModel*>(setup_.get());
    if (!model)
        return;
    const CanTransmitMsg created = CanTransmitMsg::create(*model, selectedMessage(), portPanel_->portIndex());
    // Delivers the pending node events now, so that refresh already lists the new message.
    // Otherwise indexOf would give -1 and makeCurrent would clear the selection.
    model->flushNodeEvents();
    refresh();
    makeCurrent(messageGrid(), messages_->indexOf(created), 0);
}

void CanTransmitTab::deleteMessages()
{
    if (!setup_)
        return;
    const int row = cangui::currentGridIndex(*messageGrid()).row();
    {
        // Groups the removals into one undo step. The inner block ends the group before the events
        // are flushed.
        SetupUndoScope macro(*setup_, translate("Delete CAN transmit messages"));
        // The handles are gathered first and removed afterwards, so that no row number is used
        // once the removals have begun.
        std::vector<CanTransmitMsg> doomed;
        for (int gridRow : messageGrid()->selection().rows()) {
            const int modelRow = modelRowOf(messageGrid(), gridRow);
            if (messages_->validRow(modelRow))
                doomed.push_back(messages_->at(modelRow));
        }
        for (CanTransmitMsg& message : doomed) {
            reloadMessages_ = true;
            message.remove();
        }
    }
    setup_->flushNodeEvents();
    refresh();
    // The grid row that was current now holds the next message: after deleting row 2 of 0 to 4,
    // the former row 3 stands there. When the last row was deleted, the number is out of range and
    // nothing is selected here.
    if (row >= 0 && row < messageGrid()->model()->rowCount())
        makeCurrent(messageGrid(), modelRowOf(messageGrid(), row), 0);
}

void CanTransmitTab::addSignal()
{
    if (!setup_)
        return;
    CanTransmitMsg message = selectedMessage();
    if (message.isEmpty())
        return;
    ChannelFilterModel* list = signals_->traits().channels.get();
    vork::GuardedPtr<Channel> chosen;
    if (channelChooser()) {
        chosen = channelChooser()(list);
    } else if (list) {
        ChannelSelectionDialog dialog(this, signals_->traits().channels, 0);
        if (dialog.ShowModal() == wxID_OK)
            chosen = dialog.chosenChannel();
    }
    // Leaves before the undo scope is opened, so a cancelled dialog adds no undo step.
    if (!chosen)
        return;
    const std::vector<int> rows = signalGrid()->selection().rows();
    // The model row after which to insert, or -1 when no signal is selected.
    const int after = rows.empty() ? -1 : modelRowOf(signalGrid(), rows.front());
    SetupItemPtr made;
    {
        // Adding the signal and setting its source form one undo step, so an undo cannot leave a
        // signal without its channel.
        SetupUndoScope macro(*setup_, FormatArgs(translate("Add CAN transmit signal on %0")).arg(portPanel_->portName()).str());
        made = message.addSignal(after);
        CanTransmitSignal(made).setSourceChannel(chosen);
    }
    setup_->flushNodeEvents();
    // Makes refresh rebuild the signal rows whatever the events reported, since the new signal
    // must be in the table before it can be made current.
    dirty_ = true;
    refresh();
    makeCurrent(signalGrid(), signals_->indexOf(CanTransmitSignal(made)), 0);
}

void CanTransmitTab::deleteSignals()
{
    if (!setup_)
        return;
    const int row = cangui::currentGridIndex(*messageGrid()).row();
    {
        SetupUndoScope macro(*setup_, translate("Delete CAN transmit signals"));
        // Copies the handles before the first removal, as in deleteMessages.
        std::vector<CanTransmitSignal> doomed;
        for (int gridRow : signalGrid()->selection().rows()) {
            const int modelRow = modelRowOf(signalGrid(), gridRow);
            if (signals_->validRow(modelRow))
                doomed.push_back(signals_->at(modelRow));
        }
        for (CanTransmitSignal& s : doomed) {
            reloadMessages_ = true;
            s.remove();
        }
    }
    setup_->flushNodeEvents();
    dirty_ = true;
    refresh();
    // The row remembered above is one of the message table, so a message is made current again
    // here, not a signal.
    if (row >= 0 && row < messageGrid()->model()->rowCount())
        makeCurrent(messageGrid(), modelRowOf(messageGrid(), row), 0);
}

void CanTransmitTab::clearPort()
{
    if (!setup_)
        return;
    SetupUndoScope macro(*setup_,
        FormatArgs(translate("Delete all CAN transmit messages on %0")).arg(portPanel_->portName()).str());
    // Works on a copy, as the model's own list may be replaced while messages are removed. The
    // table itself follows at the next refresh, through reloadMessages_.
    std::vector<CanTransmitMsg> doomed(messages_->elements().begin(), messages_->elements().end());
    for (CanTransmitMsg& message : doomed) {
        reloadMessages_ = true;
        message.remove();
    }
}

void CanTransmitTab::addGpsiPreset()
{
    auto* model = dynamic_cast<SetupModel*>(setup_.get());
    if (!model || !gpsiCapable())
        return;
    const int port = portPanel_->portIndex();
    // Port index 0 gives names such as "GPSi Position Tx1", so the preset can be added to each
    // port under its own names.
    const String suffix = String::number(port + 1);
    // All names are checked against the table before anything is created, so a clash leaves the
    // setup untouched rather than with half of the preset.
    for (const PresetMessage& preset : gpsiPreset()) {
        const String name = String(preset.name) + suffix;
        for (const CanTransmitMsg& existing : messages_->elements())
            if (existing.name() == name) {
                showWarningMessage(FormatArgs(translate("\"%0\" already exists")).arg(name).str(), wxOK, this);
                return;
            }
    }
    {
        SetupUndoScope macro(*model, FormatArgs(translate("Add GPSi to CAN transmit on %0")).arg(portPanel_->portName()).str());
        for (const PresetMessage& preset : gpsiPreset()) {
            // An empty message is passed instead of the selected one, so the preset does not
            // depend on the selection.
            CanTransmitMsg message = CanTransmitMsg::create(*model, CanTransmitMsg(), port);
            if (Channel* channel = message.channel.get())
                channel->setName(String(preset.name) + suffix);
            message.setRate(8);
            message.setCanId(preset.id);
            message.setLength(8);
            for (const PresetSignal& p : preset.signals) {
                const vork::GuardedPtr<Channel> source = model->channelGuardByName(String(p.channel), 1024);
                // A channel that is not found is skipped before its signal is added. The message
                // is still created, and the other signals keep their fixed byte positions.
                if (!source)
                    continue;
                CanTransmitSignal s(message.addSignal(-1));
                s.setSourceChannel(source);
                s.setType(p.type);
                s.setBytePosition(p.position);
                s.setMultiplier(p.multiplier);
                s.setOffset(p.offset);
                if (p.units)
                    s.setUnits(vork::UnitAndQuantity::fromText(String(p.units)));
            }
        }
    }
    // Ends as addMessage does, so the new messages are listed at once, but the selection is left
    // to reloadMessages.
    model->flushNodeEvents();
    refresh();
}
