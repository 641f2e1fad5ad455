/*
 * Keeps the port controls and the selected port's item in the setup in step. Choosing a port runs
 * loadPort, which finds the item by index, and refreshControls, which copies its values into the
 * controls. The user's edits go the other way, each written to the item inside an undo scope.
 * Setup events only mark a refresh as pending, and the next UI update event carries it out. While
 * updating_ is set the edit handlers return at once, so filling the controls never writes to the
 * setup.
 */
#include "trelliq/can/gui/can_port_panel.h"

#include <array>

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/can/can_items.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/display/display_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"

namespace {

struct BitRateEntry
{
    const char* text;
    std::uint8_t code;
};

// The combo box is filled in this order and onBitRateSelected uses the chosen entry as an index
// into the table, so the two must stay aligned. The code is also the item data by which
// refreshControls finds the entry.
constexpr std::array<BitRateEntry, 6> kBitRates = { { { "1 Mbit/s", kRate1M }, { "500 kbit/s", kRate500k },
    { "250 kbit/s", kRate250k }, { "160 kbit/s", kRate160k }, { "125 kbit/s", kRate125k },
    { "100 kbit/s", kRate100k } } };

} // namespace

CanPortPanel::CanPortPanel(wxWindow* parent)
    : Panel(parent, wxTAB_TRAVERSAL)
{
    using namespace vork::gui::wx;
    auto* heading = new LabelDivider(this, vork::translate("Port"));
    auto* showLabel = new Label(this, vork::translate("Show"));
    portLabel_ = showLabel;
    portSelector_ = new ComboBox(this);
    auto* rateLabel = new Label(this, vork::translate("Baudrate"));
    bitRateSelector_ = new ComboBox(this);
    for (const BitRateEntry& entry : kBitRates)
        bitRateSelector_->appendItem(vork::String(entry.text), entry.code);
    termination_ = new CheckBox(this, vork::translate("Termination Resistor"));

    const int gap = defaultSpacing();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(showLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(portSelector_, 0, wxEXPAND | wxRIGHT, gap);
    row->Add(rateLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(bitRateSelector_, 0, wxEXPAND | wxRIGHT, gap);
    row->Add(termination_, 0, wxEXPAND | wxRIGHT, gap);
    row->AddStretchSpacer(1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(heading, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);

    cangui::attachHelp("CanPortPanel/portLabel", showLabel);
    cangui::attachHelp("CanPortPanel/portSelector", portSelector_);
    cangui::attachHelp("CanPortPanel/baudrateLabel", rateLabel);
    cangui::attachHelp("CanPortPanel/baudrateSelector", bitRateSelector_);
    cangui::attachHelp("CanPortPanel/terminationResistor", termination_);

    portSelector_->selectionChanged.connect(this, &CanPortPanel::onPortSelected);
    bitRateSelector_->selectionChanged.connect(this, &CanPortPanel::onBitRateSelected);
    termination_->toggled.connect(this, &CanPortPanel::onTerminationToggled);
    Bind(wxEVT_UPDATE_UI, &CanPortPanel::onUpdateUi, this);
    // UI update events are sent during idle processing. This style keeps the panel included when
    // idle events are limited to windows that ask for them; without it a pending refresh could
    // wait indefinitely there.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

CanPortPanel::~CanPortPanel()
{
    // The root item can outlive the panel and must not keep a listener pointer to it.
    listenTo(setup_.get(), false);
}

void CanPortPanel::listenTo(Setup* setup, bool listen)
{
    if (!setup)
        return;
    if (SetupItemPtr root = setup->rootItem()) {
        if (listen)
            root->addListener(this);
        else
            root->removeListener(this);
    }
}

void CanPortPanel::setSetup(std::shared_ptr<Setup> setup)
{
    // Done while setup_ still holds the old setup; after the assignment below its root could no
    // longer be reached from here.
    listenTo(setup_.get(), false);
    port_.reset();
    const int before = portSelector_->GetSelection();
    portSelector_->Clear();
    setup_ = std::move(setup);
    // If a port was selected, listeners of portChanged learn that it is gone. The list is already
    // empty, so loadPort finds index -1 and leaves no port, and the new setup is already in place.
    if (before != -1)
        onPortSelected(-1);
    if (setup_) {
        listenTo(setup_.get(), true);
        const int ports = static_cast<int>(setup_->displayModel().canPorts);
        // The label counts from 1 and the item data from 0: "Port 1" carries 0.
        for (int i = 1; i <= ports; ++i)
            portSelector_->appendItem(vork::FormatArgs(vork::translate("Port %0")).argInt(i).str(), i - 1);
        // With a single port there is nothing to choose, so label and selector are hidden while
        // bit rate and termination stay.
        const bool several = ports >= 2;
        portLabel_->Show(several);
        portSelector_->Show(several);
        Layout();
        if (ports > 0)
            portSelector_->setSelection(0);
    }
    // Also covers a null setup and a display without ports, where nothing was selected: the port
    // stays empty and the controls fall back to 0 and unchecked.
    loadPort();
}

vork::String CanPortPanel::portName() const
{
    return portSelector_->GetStringSelection();
}

int CanPortPanel::portIndex() const
{
    return portSelector_->GetSelection();
}

int CanPortPanel::portCount() const
{
    return static_cast<int>(portSelector_->GetCount());
}

void CanPortPanel::selectPort(int index)
{
    portSelector_->setSelection(index);
}

bool CanPortPanel::isObdiiPort() const
{
    // The mere presence of the value marks the port as OBDII; its content is not looked at.
    return port_ && port_->hasValue(VID_OBDII_PID);
}

void CanPortPanel::refreshIfPending()
{
    if (!refreshPending_)
        return;
    // Cleared first, so that an event arriving during the refresh sets it again and is not lost.
    refreshPending_ = false;
    refreshControls();
}

void CanPortPanel::onPortSelected(int index)
{
    // loadPort takes the index from the selector, not from the argument, and runs before the
    // signal so that handlers already see the new currentPort().
    loadPort();
    portChanged.emit(index);
}

void CanPortPanel::loadPort()
{
    // Reset first, so that any missing link (no setup, no selection, no top item) ends with no
    // port rather than the previous one.
    port_.reset();
    const int index = portIndex();
    if (setup_ && index >= 0)
        if (SetupItemPtr top = setup_->setupItem())
            port_ = top->childItem(TID_CONNECTION, index);
    refreshControls();
}

void CanPortPanel::refreshControls()
{
    // Keeps the selection and check mark set below from being taken for user edits and written
    // back as undo steps.
    cangui::FlagScope updating(updating_);
    lastBitRate_ = port_ ? port_->getValueT<std::uint8_t>(VID_CONNECTION, 0) : 0;
    bitRateSelector_->selectByData(lastBitRate_);
    lastTermination_ = port_ && port_->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 0) != 0;
    termination_->SetValue(lastTermination_);
}

void CanPortPanel::onBitRateSelected(int entry)
{
    // The upper bound protects the table lookup below; a negative entry means that nothing is
    // selected.
    if (updating_ || !setup_ || !port_ || entry < 0 || entry >= static_cast<int>(kBitRates.size()))
        return;
    SetupUndoScope macro(*setup_,
        vork::FormatArgs(vork::translate("Set baud rate to %0 on %1"))
            .arg(bitRateSelector_->GetString(static_cast<unsigned>(entry)))
            .arg(portName())
            .str());
    lastBitRate_ = kBitRates[static_cast<std::size_t>(entry)].code;
    port_->insertValueT<std::uint8_t>(VID_CONNECTION, lastBitRate_);
}

void CanPortPanel::onTerminationToggled(bool on)
{
    if (updating_ || !port_ || !setup_)
        return;
    // Only switching on asks; switching off goes straight through, on OBDII ports too.
    if (on && isObdiiPort()) {
        const int answer = showWarningMessage(
            vork::translate(
                "It is not recommended to enable the termination resistor on OBDII connections. Enable anyway?"),
            wxYES_NO, this);
        if (answer != wxID_YES) {
            // The box already shows the check mark the user set. It is taken back under the flag
            // so that this handler does not act on its own correction, and nothing is written.
            cangui::FlagScope updating(updating_);
            termination_->SetValue(false);
            return;
        }
    }
    SetupUndoScope macro(*setup_,
        vork::FormatArgs(vork::translate("Set termination resistor = %0 on %1"))
            .argBool(on)
            .arg(portName())
            .str());
    lastTermination_ = on;
    port_->insertValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, on ? 1 : 0);
}

void CanPortPanel::onNodeEvent(const SetupNodeEvent& event)
{
    // Both flags must be set: a value change on something other than an item, or another kind of
    // item event, is ignored. Marking instead of refreshing lets a burst of events cost one
    // refresh.
    if ((event.flags & (NodeItem | NodeValueChanged)) == (NodeItem | NodeValueChanged))
        refreshPending_ = true;
}

void CanPortPanel::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    refreshIfPending();
}
