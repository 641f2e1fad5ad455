// The shift light grid model.
#include "trelliq/alarms/shift_light_model.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/refused_text.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/shift_light_setup.h"
#include "vork/widgets/text_edit.h"
#include "vork/base/format.h"

namespace {

vork::String shiftLimitText(double value)
{
    std::wostringstream out;
    out << value;
    return vork::String(out.str());
}

} // namespace

ShiftLightModel::ShiftLightModel() = default;
ShiftLightModel::~ShiftLightModel() = default;

// The table holds the untranslated words, and each call translates the one it needs. A row outside
// 0 to 7 gives an empty text instead of reading past the table.
vork::String ShiftLightModel::rowLabel(int row)
{
    static const char* const labels[rowCountFixed] = { "1 - Green", "2 - Green", "3 - Yellow", "4 - Yellow",
        "5 - Blue", "6 - Blue", "7 - Blue", "All Flash" };
    return row >= 0 && row < rowCountFixed ? vork::translate(labels[row]) : vork::String();
}

// The shared pointer is kept because lights_ is a bare pointer obtained from that setup.
void ShiftLightModel::setSetup(const std::shared_ptr<Setup>& setup)
{
    setup_ = setup;
    lights_ = nullptr;
    if (setup_) {
        // A setup that throws here is shown like one without lights: the labels stay, the limits
        // are empty and setLimit does nothing.
        try {
            lights_ = &setup_->shiftLightSetup();
        } catch (const vork::InternalException&) {
            lights_ = nullptr;
        }
    }
    // The source is settled before the reset, so whoever reads the model again on the reset finds
    // the new one.
    refreshSource();
    reset();
}

void ShiftLightModel::refreshSource()
{
    if (!lights_)
        return;
    // the lights' own source first, then the one picked before any light had a limit
    source_ = lights_->shiftLightSource();
    if (!source_)
        source_ = lights_->pickedShiftLightSource();
    if (source_ || !setup_)
        return;
    // The spelling without the space wins when both channels exist. A name without a primary setup
    // channel is passed over, and if neither has one the source stays null.
    for (const char* name : { "EngineSpeed", "Engine Speed" }) {
        vork::GuardedPtr<Channel> found = setup_->channelGuardByName(vork::String(name), 1024);
        if (SetupChannel* own = primarySetupChannel(found.get())) {
            source_ = own->item();
            return;
        }
    }
}

// A null channel passes the name check and clears the source. A channel without a primary setup
// channel ends the same way, and both return true.
bool ShiftLightModel::setSource(const vork::GuardedPtr<Channel>& channel)
{
    // the lights never follow a channel they make themselves
    if (Channel* picked = channel.get(); picked && ShiftLightSetup::isOwnChannelName(picked->getName()))
        return false;
    SetupChannel* own = primarySetupChannel(channel.get());
    source_ = own ? own->item() : nullptr;
    if (lights_ && setup_) {
        SetupUndoScope scope(*setup_, vork::translate("Set shift light source"));
        lights_->setShiftLightSource(source_.get());
    }
    // The new source reaches more than one light and can take limits away, so every row is
    // announced, not a single cell.
    notifyAllChanged();
    return true;
}

void ShiftLightModel::setLimit(int row, double limit)
{
    if (!lights_ || !setup_ || row < 0 || row >= rowCountFixed)
        return;
    {
        // The inner block closes the undo scope before the change is announced, so listeners read
        // the limit after the step has ended.
        SetupUndoScope scope(*setup_, vork::translate("Set shift light limit"));
        // A light that already has a source keeps it: with its own source A and the model's source
        // B, a new limit is still written with A. The local pointer holds the item while its bare
        // pointer is passed on.
        SetupItemPtr own = lights_->lightSource(row);
        lights_->setShiftLight(row, limit, own ? own.get() : source_.get());
    }
    notifyDataChanged(vork::ModelSelection(index(row, Limit)));
}

vork::String ShiftLightModel::text(const vork::ModelIndex& index, int kind) const
{
    if ((kind != vork::RoleDisplay && kind != vork::RoleAltText) || index.row() < 0 || index.row() >= rowCountFixed)
        return vork::String();
    if (index.column() == Led)
        return rowLabel(index.row());
    if (index.column() == Limit && lights_) {
        const double limit = lights_->shiftLightLimit(index.row());
        // NaN stands for a light without a limit and shows as an empty cell, which keeps it apart
        // from a real limit of 0.
        return std::isnan(limit) ? vork::String() : shiftLimitText(limit);
    }
    return vork::String();
}

int ShiftLightModel::rowCount(const vork::ModelIndex& parent) const
{
    // The grid is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : rowCountFixed;
}

int ShiftLightModel::columnCount(const vork::ModelIndex&) const
{
    return ColumnCount;
}

vork::String ShiftLightModel::columnTitle(int column, const vork::ModelIndex&) const
{
    return column == Led ? vork::translate("LED") : column == Limit ? vork::translate("Limit") : vork::String();
}

vork::Variant ShiftLightModel::headerData(const vork::ModelIndex& index, int kind) const
{
    if (kind == vork::RoleDisplay)
        return vork::Variant(columnTitle(index.column()));
    return vork::noValue();
}

std::uint32_t ShiftLightModel::flags(const vork::ModelIndex& index) const
{
    if (index.row() < 0 || index.row() >= rowCountFixed)
        return 0;
    return index.column() == Limit ? vork::ItemPlain : vork::ItemSelectable;
}

// Only the Limit cell of a real row gets an editor. The connected handlers write the value through
// setLimit and then ask the host to close the editor.
wxWindow* ShiftLightModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost* host)
{
    if (index.column() != Limit || index.row() < 0 || index.row() >= rowCountFixed)
        return nullptr;
    const double limit = lights_ ? lights_->shiftLightLimit(index.row()) : std::nan("");
    auto* edit = new vork::gui::wx::DoubleEdit(parent, std::isnan(limit) ? 0.0 : limit, wxTE_PROCESS_ENTER);
    // This wraps the validator the edit already has, so it has to follow the construction of the
    // edit.
    alarms::sayRefusedText(*edit, vork::translate("Limit"));
    // The handler can outlive the model, so it holds a guarded pointer and tests it before each
    // use.
    vork::GuardedPtr<ShiftLightModel> self(this);
    const int row = index.row();
    // what the user typed last: a light without a limit shows 0 in its editor, which the user may
    // not have typed (a refused text shows it again)
    auto typed = std::make_shared<vork::String>();
    edit->textEdited.connect(edit, [typed](const vork::String& text) { *typed = text; });
    edit->valueChanged.connect(edit, [self, row, host, typed, edit](double value) {
        if (self && self->lights_) {
            const double stored = self->lights_->shiftLightLimit(row);
            // Without a stored limit the shown text must be what was typed: leaving the initial 0
            // untouched compares it with an empty text and writes nothing, while typing 0 stores
            // 0. With a stored 7000, entering 7000 again makes no undo step.
            const bool taken = std::isnan(stored) ? edit->getValue() == *typed : value != stored;
            if (taken)
                self->setLimit(row, value);
        }
        // The edit is ended even when nothing was written, and only after setLimit has run.
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    });
    return edit;
}
