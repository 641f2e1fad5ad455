/*
 * Shows four brightness percentages as spin boxes and writes changes to the setup's event manager
 * item. The table brightnessValues, boxes_, shown_ and typed_ share one index, so a position means
 * the same value in all of them. setSetup moves the listener to the new setup's group and calls
 * refresh, which fills the boxes; a change in a box runs onValueChanged, which compares the boxes
 * with shown_ and stores what differs. Separately, the text typed into a box is remembered until
 * the edit ends, when sayHeldToRange reports a number that was out of range.
 */
#include "trelliq/app/setup_pages/brightness_setup_panel.h"
#include "trelliq/setup/event_manager_item.h"

#include <algorithm>

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"
#include "platform/ui/ui.h"
#include "vork/signals/guarded.h"

namespace {

// One row per box. The fallback serves twice: as the start value of the spin box and as the value
// read when the setup stores none.
struct BrightnessValue
{
    std::uint16_t vid;
    std::uint8_t fallback;
    const char* label;
    const char* labelHelp;
    const char* editHelp;
};

// The order is fixed by the page: rows 0 and 1 go under the screen heading, rows 2 and 3 under the
// lights heading. A new row also needs valueCount raised and the section choice in the constructor
// adapted.
const BrightnessValue brightnessValues[BrightnessSetupPanel::valueCount] = {
    { VID_SCREEN_BRIGHT_DAY, 100, "Normal Mode", "BrightnessSetupPanel/labelScreenNormal",
        "BrightnessSetupPanel/editScreenNormal" },
    { VID_SCREEN_BRIGHT_NIGHT, 40, "Night Mode", "BrightnessSetupPanel/labelScreenNight",
        "BrightnessSetupPanel/editScreenNight" },
    { VID_SHIFTLIGHT_BRIGHT_DAY, 100, "Normal Mode", "BrightnessSetupPanel/labelLightsNormal",
        "BrightnessSetupPanel/editLightsNormal" },
    { VID_SHIFTLIGHT_BRIGHT_NIGHT, 40, "Night Mode", "BrightnessSetupPanel/labelLightsNight",
        "BrightnessSetupPanel/editLightsNight" },
};

} // namespace

BrightnessSetupPanel::BrightnessSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    auto* box = new LabelDivider(this, vork::translate("Brightness Setup"));
    auto* screenBox = new LabelDivider(this, vork::translate("Screen"));
    auto* lightsBox = new LabelDivider(this, vork::translate("Shift and Warning Lights"));
    auto* info = new Label(this,
        vork::translate("0% equals off. Night mode is active when\nthe night mode input (pin 9) is pulled high."));
    setWindowHelp("BrightnessSetupPanel/box", box);
    setWindowHelp("BrightnessSetupPanel/screenBox", screenBox);
    setWindowHelp("BrightnessSetupPanel/lightsBox", lightsBox);
    setWindowHelp("BrightnessSetupPanel/infoLabel", info);

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box, 0, wxEXPAND);
    wxFlexGridSizer* grid = nullptr;
    for (int i = 0; i < valueCount; ++i) {
        const BrightnessValue& v = brightnessValues[i];
        // An even index opens a new section with its own grid: i = 0 places the screen heading, i
        // = 2 the lights heading, and rows 1 and 3 join the grid made just before them. Row 0
        // therefore has to be even, or grid would still be null when the label is added.
        if (i % 2 == 0) {
            column->AddSpacer(gap);
            column->Add(i == 0 ? screenBox : lightsBox, 0, wxEXPAND);
            grid = new wxFlexGridSizer(2, gap, gap);
            grid->AddGrowableCol(1);
            column->AddSpacer(gap);
            column->Add(grid, 0, wxEXPAND);
        }
        auto* label = new Label(this, vork::translate(v.label));
        auto* spin = new SpinBox(this, 0, 100, v.fallback);
        boxes_[static_cast<std::size_t>(i)] = spin;
        // Set along with the box, so both agree before any setup has been shown.
        shown_[static_cast<std::size_t>(i)] = v.fallback;
        spin->valueChanged.connect(this, [this](int) { onValueChanged(); });
        // a typed number outside 0 to 100 is held to the range, and the box says so
        spin->edit()->textEdited.connect(this, [this, i](const vork::String& text) { typed_[static_cast<std::size_t>(i)] = text; });
        // An edit can end by leaving the field or by pressing Enter, so both signals lead to the
        // same check.
        for (vork::Signal<vork::String>* ended : { &spin->edit()->editingFinished, &spin->edit()->enterPressed })
            ended->connect(this, [this, i](const vork::String&) { sayHeldToRange(i); });
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(spin, 0, wxEXPAND);
        setWindowHelp(v.labelHelp, label);
        setWindowHelp(v.editHelp, spin);
    }
    column->AddSpacer(gap);
    column->Add(info, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 0, wxEXPAND | wxALL, gap);
    outer->AddStretchSpacer(1);
    SetSizer(outer);
}

BrightnessSetupPanel::~BrightnessSetupPanel()
{
    detach();
}

// Can be called repeatedly: once watched_ is null it does nothing. The destructor needs it so that
// the group does not keep a listener that is gone.
void BrightnessSetupPanel::detach()
{
    if (watched_)
        watched_->removeListener(this);
    watched_ = nullptr;
}

void BrightnessSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    // Covers the whole switch, so values put into the boxes here are not taken for the user's
    // changes and written back.
    UpdatingScope updating(*this);
    detach();
    SetupPanel::setSetup(setup);
    if (setup) {
        if (SetupItemPtr main = setup->setupItem())
            watched_ = main->childGroup(TID_OUTPUT, true);
        if (watched_)
            watched_->addListener(this);
    }
    refresh();
}

void BrightnessSetupPanel::refresh()
{
    if (!setup())
        return;
    SetupItemPtr manager = eventManagerItemOf(*setup());
    if (!manager)
        return;
    FreezeScope frozen(*this);
    // setValue can raise valueChanged; under this scope onValueChanged leaves at its
    // ignoresChanges test.
    UpdatingScope updating(*this);
    for (int i = 0; i < valueCount; ++i) {
        const BrightnessValue& v = brightnessValues[i];
        const auto index = static_cast<std::size_t>(i);
        // a stored value above 100 shows as 100 and is kept until this box is changed
        shown_[index] = std::min<std::uint8_t>(manager->getValueT<std::uint8_t>(v.vid, v.fallback), 100);
        boxes_[index]->setValue(shown_[index]);
    }
}

// Tells the user when the number typed in a box was replaced by the nearest limit: "150" is
// reported as set to 100, "-5" as set to 0. Text that does not read as a number, or one from 0 to
// 100, gives no message.
void BrightnessSetupPanel::sayHeldToRange(int index)
{
    const auto at = static_cast<std::size_t>(index);
    const vork::String typed = typed_[at];
    // Taken out before the check, so a second end signal for the same edit does not find the old
    // text and report it twice.
    typed_[at] = vork::String();
    bool read = false;
    const int number = typed.trimmed().toInt(&read, -1);
    if (!read || (number >= 0 && number <= 100))
        return;
    const vork::String held = vork::String::number(std::clamp(number, 0, 100));
    const vork::String text = vork::FormatArgs(vork::translate("\"%0\" is outside the brightness's range of 0 to 100 %: "
                                                               "%1 is set to %2 %."))
                                  .arg(typed.trimmed())
                                  .arg(vork::translate(brightnessValues[index].label))
                                  .arg(held)
                                  .str();
    // once the box has taken the held value, over the window the field is in
    vork::GuardedPtr<BrightnessSetupPanel> self(this);
    // The text is captured by value because the call runs after this method has returned, and the
    // guarded pointer covers a page destroyed in the meantime.
    CallAfter([self, text] {
        if (BrightnessSetupPanel* panel = self.get())
            platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION,
                wxGetTopLevelParent(panel));
    });
}

// Runs for a change in any box and checks all four, since the signal's handler is not told which
// one moved.
void BrightnessSetupPanel::onValueChanged()
{
    if (ignoresChanges())
        return;
    SetupItemPtr manager = eventManagerItemOf(*setup());
    if (!manager)
        return;
    SetupUndoScope scope(*setup(), vork::translate("Change brightness setup"));
    for (int i = 0; i < valueCount; ++i) {
        const BrightnessValue& v = brightnessValues[i];
        const auto index = static_cast<std::size_t>(i);
        const auto value = static_cast<std::uint8_t>(std::clamp(boxes_[index]->value(), 0, 100));
        // A value the setup lacks is written even if its box did not move: with nothing stored,
        // changing screen night from 40 to 30 writes 100, 30, 100 and 40. A stored 150 has shown_
        // at 100, so an untouched box leaves the 150 alone.
        if (manager->hasValue(v.vid) && value == shown_[index])
            continue;
        // Keeps the comparison current: going from 100 to 80 and back to 100 would be skipped at
        // the second step if shown_ still held 100.
        shown_[index] = value;
        manager->insertValueT<std::uint8_t>(v.vid, value);
    }
}
