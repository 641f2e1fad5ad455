/*
 * Builds a column of radio buttons for channel kinds and shows just those that the current setup's
 * display model can store. The table buttons_ ties kinds to buttons; layout, lookup, selection and
 * visibility all walk it, so a new kind needs an entry there as well as a case in
 * sensorKindStorable(). A click travels through one handler on the panel to typeChanged. The setup
 * is held weakly, and visibility is worked out only in setSetup().
 */
#include "trelliq/channels/channel_sensor_type_selector.h"

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"

using vork::gui::wx::RadioButton;

bool sensorKindStorable(SensorKind kind, const std::set<std::uint16_t>& storedTypes)
{
    // None passes although it has no button; kinds without a case, such as Bitmask or Integrator,
    // end in the default and count as not storable.
    switch (kind) {
    case SensorKind::None:
    case SensorKind::Linear:
    case SensorKind::NonLinear:
    case SensorKind::Filter: return true;
    case SensorKind::Library: return storedTypes.count(TID_SENSOR_LIBRARY) != 0;
    case SensorKind::Text: return storedTypes.count(TID_BIT_STRING) != 0;
    case SensorKind::Math: return storedTypes.count(TID_MATHS) != 0;
    default: return false;
    }
}

ChannelSensorTypeSelector::ChannelSensorTypeSelector(wxWindow* parent) : Panel(parent, 0, "channelSensorTypeSelector")
{
    title_ = new vork::gui::wx::LabelDivider(this, vork::translate(L"Channel Type"));
    // One group for all six (the first one created starts it).
    auto* linear = new RadioButton(this, vork::translate(L"Linear (Y=mX+b)"), wxRB_GROUP);
    auto* function = new RadioButton(this, vork::translate(L"Function"));
    auto* library = new RadioButton(this, vork::translate(L"Sensor Library"));
    auto* text = new RadioButton(this, vork::translate(L"Text"));
    auto* filter = new RadioButton(this, vork::translate(L"Filter"));
    auto* math = new RadioButton(this, vork::translate(L"Maths"));
    // This order is both the search order and the order on screen, so Function stands above Linear
    // although Linear is created first to open the group.
    buttons_ = { { SensorKind::NonLinear, function }, { SensorKind::Linear, linear }, { SensorKind::Library, library },
        { SensorKind::Text, text }, { SensorKind::Filter, filter }, { SensorKind::Math, math } };

    const int s = vork::gui::wx::defaultSpacing();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(title_, 0, wxEXPAND | wxBOTTOM, s);
    for (const auto& entry : buttons_)
        sizer->Add(entry.second, 0, wxEXPAND | wxBOTTOM, s);
    mathNote_ = new vork::gui::wx::Label(this, vork::String());
    mathNote_->Hide();
    sizer->Add(mathNote_, 0, wxEXPAND | wxBOTTOM, s);
    sizer->Add(new vork::gui::wx::LabelDivider(this, vork::String()), 0, wxEXPAND | wxBOTTOM, s);
    SetSizer(sizer);

    vork::gui::wx::setWindowHelp("ChannelType/nonlinear", function);
    vork::gui::wx::setWindowHelp("ChannelType/linear", linear);
    vork::gui::wx::setWindowHelp("ChannelType/library", library);
    vork::gui::wx::setWindowHelp("ChannelType/text", text);
    vork::gui::wx::setWindowHelp("ChannelType/filter", filter);
    vork::gui::wx::setWindowHelp("ChannelType/math", math);

    // Radio events are command events and travel up to the parent, so one handler on the panel
    // serves the buttons and reads the new choice back from them.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { typeChanged.emit(selectedType()); });
}

SensorKind ChannelSensorTypeSelector::selectedType() const
{
    for (const auto& entry : buttons_)
        if (entry.second->GetValue())
            return entry.first;
    return SensorKind::Linear;
}

void ChannelSensorTypeSelector::setSelectedType(SensorKind kind)
{
    if (RadioButton* b = button(kind))
        b->SetValue(true);
}

RadioButton* ChannelSensorTypeSelector::button(SensorKind kind) const
{
    for (const auto& entry : buttons_)
        if (entry.first == kind)
            return entry.second;
    return nullptr;
}

bool ChannelSensorTypeSelector::isAvailable(SensorKind kind) const
{
    std::shared_ptr<Setup> setup = setup_.lock();
    if (!setup)
        return false;
    return sensorKindStorable(kind, setup->displayModel().sourceTypes);
}

void ChannelSensorTypeSelector::setSetup(const std::shared_ptr<Setup>& setup)
{
    setup_ = setup;
    // With no setup the buttons keep their last visibility, while isAvailable() already answers
    // false for them.
    if (!setup)
        return;
    bool changed = false;
    for (const auto& entry : buttons_) {
        const bool available = isAvailable(entry.first);
        // IsShown() is the button's own flag, so the comparison also holds while the panel itself
        // is hidden.
        if (available != entry.second->IsShown()) {
            entry.second->Show(available);
            changed = true;
        }
    }
    // a model without maths says so where the button would be
    const bool noMaths = !isAvailable(SensorKind::Math);
    const vork::String model
        = vork::String::fromUtf8(setup->displayModel().name.data(), setup->displayModel().name.size());
    const vork::String note
        = noMaths ? vork::FormatArgs(vork::translate(L"No Maths on the %0")).arg(model).str() : vork::String();
    // Going from one model without maths to another keeps the note visible but changes its text,
    // and perhaps its width, so the label is compared too.
    if (mathNote_->GetLabel() != wxString(note) || mathNote_->IsShown() != noMaths) {
        mathNote_->SetLabel(note);
        if (noMaths)
            mathNote_->SetToolTip(vork::FormatArgs(vork::translate(
                L"The %0 display computes no math channels, so no channel of its setup is of the Maths kind."))
                                      .arg(model)
                                      .str());
        mathNote_->Show(noMaths);
        changed = true;
    }
    if (!changed)
        return;
    Layout();
    // Showing or hiding a child changes the panel's best size, so the enclosing sizers have to be
    // laid out as well; the walk ends at the top-level window, whose parent is a separate window.
    for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
        w->Layout();
        if (w->IsTopLevel())
            break;
    }
}

void ChannelSensorTypeSelector::SetLabel(const wxString& label)
{
    title_->SetLabel(label);
}
