/*
 * Builds the forms that choose, order and tune the filters of a channel, and the editor that
 * gauges use for their input filter. A chosen kind decides which parameter rows go into a property
 * model; the rows read and write a local Item, which is then handed to the kind's apply().
 * ParamsForm applies after each edit, while PickerDialog keeps the edits in its Item until it
 * applies the choice. The list panel pairs the grid of a chain with a ParamsForm for the one
 * selected row. The rows keep the Item's address, so they are cleared before their Item goes.
 */
#include "trelliq/channels/channel_filter_forms.h"

#include <exception>

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "platform/ui/ui.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/drag_drop.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/property_grid.h"
#include "vork/gui/help.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/property/property_model.h"
#include "vork/settings/settings.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

using namespace vork::gui::wx;

namespace ChannelFilter {

namespace {

vork::String doubleText(double value)
{
    return vork::String::number(value, 'g', -1);
}

// Writes the result only on success, so a caller's value survives text that cannot be read. Empty
// text counts as a failure whatever the parser reports.
bool readDouble(const vork::String& text, double& out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || text.empty())
        return false;
    out = v;
    return true;
}

bool readMilliseconds(const vork::String& text, std::uint16_t& out)
{
    bool ok = false;
    const std::uint64_t v = text.toUInt64(&ok, 10);
    // The number is parsed in 64 bits and checked before narrowing. So 65535 passes, while 70000
    // is refused instead of wrapping round to 4464.
    if (!ok || text.empty() || v > 65535)
        return false;
    out = static_cast<std::uint16_t>(v);
    return true;
}

/// The tip of a help topic, or the empty text.
vork::String helpTip(const std::string& helpId)
{
    const HelpEntry* topic = helpRegistry().find(helpId);
    return topic ? topic->tip : vork::String();
}

/// A parameter's label: the title of its help topic, else the given text translated.
vork::String helpTitle(const std::string& helpId, const wchar_t* fallback)
{
    const HelpEntry* topic = helpRegistry().find(helpId);
    return topic && !topic->title.empty() ? topic->title : vork::translate(fallback);
}

// The name serves twice: it is the row's name and, when the help topic has no title, the text that
// is translated for its label. The writer returns false on unreadable text, so the setter is not
// called and no change is announced.
ParameterProperty* doubleParameter(
    const wchar_t* name, const std::string& helpId, std::function<double()> get, std::function<void(double)> set)
{
    return new ParameterProperty(name, helpTitle(helpId, name), helpId, [get] { return doubleText(get()); },
        [set](const vork::String& text) {
            double v = 0;
            if (!readDouble(text, v))
                return false;
            set(v);
            return true;
        });
}

// Works like doubleParameter(), but for whole numbers from 0 to 65535. Zero is accepted here.
ParameterProperty* periodParameter(const wchar_t* name, const std::string& helpId,
    std::function<std::uint16_t()> get, std::function<void(std::uint16_t)> set)
{
    return new ParameterProperty(name, helpTitle(helpId, name), helpId,
        [get] { return vork::String::number(static_cast<unsigned>(get())); },
        [set](const vork::String& text) {
            std::uint16_t v = 0;
            if (!readMilliseconds(text, v))
                return false;
            set(v);
            return true;
        });
}

// Gives -1 when the Item has no channel item; the forms use -1 throughout for "no kind chosen".
int kindRowOf(const TypeModel& kinds, const Item& item)
{
    return item.channelItem() ? kinds.indexOf(item) : -1;
}

} // namespace

// A null writer makes a row that cannot be typed into; it gets an editor only if a factory is set
// later. An unknown help topic leaves the description empty.
ParameterProperty::ParameterProperty(
    const vork::String& name, const vork::String& label, const std::string& helpId, Reader read, Writer write)
    : name_(name)
    , label_(label)
    , description_(helpTip(helpId))
    , helpId_(helpId)
    , read_(std::move(read))
    , write_(std::move(write))
{
}

// The change signal follows a successful write only. Refused text therefore leaves the value as it
// was and does not make ParamsForm apply anything.
void ParameterProperty::setValueText(const vork::String& text)
{
    if (write_ && write_(text))
        notifyChanged();
}

wxWindow* ParameterProperty::createEditor(vork::PropertyModel*, wxWindow* parent)
{
    // The factory is asked before the writer is tested. The reset source relies on this order: it
    // has no writer, yet its factory supplies a channel picker.
    if (factory_)
        return factory_(parent, *this);
    if (!write_)
        return nullptr;
    if (!choices_.empty()) {
        // the fixed texts to pick from, the current one selected
        auto* box = new ComboBox(parent, wxCB_READONLY);
        // If the current text is not among the choices, as with a reset trigger shown as a number,
        // no entry is selected and the value stays until the user picks one.
        const vork::String current = valueText();
        for (std::size_t i = 0; i < choices_.size(); ++i) {
            box->appendItem(choices_[i], static_cast<std::intptr_t>(i));
            if (choices_[i] == current)
                box->setSelection(static_cast<int>(i));
        }
        // The editor may outlive its row, since choosing another kind clears the rows. The guarded
        // pointer turns a late signal into nothing instead of a call on a dead property.
        vork::GuardedPtr<vork::Property> self(this);
        box->textChosen.connect(box, [self](vork::String text) {
            if (vork::Property* p = self.get())
                p->setValueText(text);
        });
        return box;
    }
    auto* edit = new TextEdit(parent, valueText(), wxTE_PROCESS_ENTER);
    vork::GuardedPtr<vork::Property> self(this);
    edit->textCommitted.connect(edit, [self](const vork::String& text) {
        if (vork::Property* p = self.get())
            p->setValueText(text);
    });
    return edit;
}

// Cuts the row off from the Item that its closures point to. Afterwards setValueText() does
// nothing and createEditor() returns null, as both the factory and the writer are gone. Handlers
// that hold the Item's address themselves must test isDetached() before they use it.
void ParameterProperty::detach()
{
    read_ = nullptr;
    write_ = nullptr;
    factory_ = nullptr;
    detached_ = true;
}

// The first matching branch decides the rows, and a type that matches none of them gets no rows.
// The closures store the address of params and not a copy, so params must stay in place for as
// long as the rows are in use.
void addParameterProperties(const Type& type, vork::PropertyModel& properties, Item& params)
{
    Item* p = &params;
    if (dynamic_cast<const ResetBase*>(&type)) {
        auto* trigger = new ParameterProperty(L"Reset Trigger", helpTitle("filter/filterResetTrigger", L"Reset Trigger"),
            "filter/filterResetTrigger",
            [p] {
                for (const auto& entry : resetTriggerNames())
                    if (entry.second == p->resetTrigger())
                        return vork::translate(entry.first.c_str());
                // A trigger value without a name is shown as its number, a form that the writer
                // below also reads back.
                return vork::String::number(static_cast<unsigned>(p->resetTrigger()));
            },
            [p](const vork::String& text) {
                for (const auto& entry : resetTriggerNames()) {
                    // The translated name matches in any letter case, the untranslated one only
                    // exactly. Text that matches neither is then tried as a number.
                    if (text.CmpNoCase(vork::translate(entry.first.c_str())) == 0 || text == vork::String(entry.first)) {
                        p->setResetTrigger(entry.second);
                        return true;
                    }
                }
                std::uint16_t v = 0;
                // The millisecond reader is borrowed for its 16-bit range check; the second test
                // then narrows the range to 0 up to AnyEdge.
                if (!readMilliseconds(text, v) || v > AnyEdge)
                    return false;
                p->setResetTrigger(v);
                return true;
            });
        // the five names in the map's (alphabetical) order
        std::vector<vork::String> names;
        for (const auto& entry : resetTriggerNames())
            names.push_back(vork::translate(entry.first.c_str()));
        trigger->setChoices(std::move(names));
        properties.addProperty(trigger);
        // The source is a channel of the filter's setup that may reset a filter (filter mask 0x400).
        auto* source = new ParameterProperty(L"Reset Source", helpTitle("filter/filterResetSource", L"Reset Source"),
            "filter/filterResetSource", [p] { return p->resetSource() ? p->resetSource()->name() : vork::String(); },
            nullptr);
        source->setEditorFactory([p](wxWindow* parent, ParameterProperty& property) -> wxWindow* {
            const SetupItemPtr& item = p->channelItem();
            // Without a valid channel item there is no setup to take the list of channels from, so
            // the row gets no editor.
            if (!item || !item->isValid())
                return nullptr;
            auto* picker = new ChannelPicker(parent, 0, wxBORDER_NONE);
            picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&item->setup().channelFilterModel(0x400)));
            if (p->resetSource())
                picker->setChannelItem(p->resetSource().get());
            vork::GuardedPtr<vork::Property> self(&property);
            // Connected after the present source has been put into the picker, so that filling it
            // in is not taken for the user's choice.
            picker->channelChanged.connect(picker, [self, p, picker](const vork::GuardedPtr<Channel>&) {
                auto* held = dynamic_cast<ParameterProperty*>(self.get());
                // The cast gives null when the property has gone. A detached property still
                // exists, but its Item may not, so p must not be touched in either case.
                if (!held || held->isDetached())
                    return;
                p->setResetSource(picker->channelItem());
                // The source was written straight to the Item, past setValueText(), so the change
                // has to be announced here; otherwise the form would not apply it.
                held->notifyWritten();
            });
            return picker;
        });
        properties.addProperty(source);
    } else if (dynamic_cast<const Limit*>(&type)) {
        properties.addProperty(doubleParameter(L"Minimum", "filter/valueLimitMin", [p] { return p->lowerLimit(); },
            [p](double v) { p->setLowerLimit(v); }));
        properties.addProperty(doubleParameter(L"Maximum", "filter/valueLimitMax", [p] { return p->upperLimit(); },
            [p](double v) { p->setUpperLimit(v); }));
    } else if (dynamic_cast<const RateReject*>(&type)) {
        properties.addProperty(
            doubleParameter(L"Max Rate [/s]", "filter/rateLimitRate", [p] { return p->rate(); }, [p](double v) { p->setRate(v); }));
    } else if (const auto* rolling = dynamic_cast<const RollingBase*>(&type)) {
        properties.addProperty(periodParameter(L"Update Period [ms]", "filter/timeUpdatePeriodMs",
            [p] { return p->updatePeriod(); }, [p](std::uint16_t v) { p->setUpdatePeriod(v); }));
        // Sample-and-hold is a rolling type too, but it offers the update period alone.
        if (!dynamic_cast<const SampleAndHold*>(rolling))
            properties.addProperty(periodParameter(L"Rolling Period [ms]", "filter/timeRollingPeriodMs",
                [p] { return p->rollingPeriod(); }, [p](std::uint16_t v) { p->setRollingPeriod(v); }));
    } else if (dynamic_cast<const Timeout*>(&type)) {
        properties.addProperty(doubleParameter(L"Fallback Value", "filter/filterTimeoutValue",
            [p] { return p->fallbackValue(); }, [p](double v) { p->setFallbackValue(v); }));
        properties.addProperty(periodParameter(L"Timeout Value", "filter/filterTimeoutMillisec",
            [p] { return p->timeout(); }, [p](std::uint16_t v) { p->setTimeout(v); }));
    }
    properties.notifyAllChanged();
}

// --- the parameters form

ParamsForm::ParamsForm(wxWindow* parent, int form)
    : Panel(parent, 0, "ChannelFilterParamsForm")
    , properties_(new vork::PropertyModel)
{
    form_ = new PropertyGrid(this);
    form_->setModel(properties_.get());
    const int s = defaultSpacing();
    // Form 0 puts a grid of kinds to the left of the parameters; other values put a drop-down list
    // above them. Just one of kindGrid_ and kindCombo_ is created, so the code that serves both
    // layouts tests them for null.
    if (form == 0) {
        kindGrid_ = new ModelGridAuto(this, wxBORDER_THEME | wxVSCROLL);
        createHeaderView(kindGrid_);
        kindGrid_->setAxesSpacing(1);
        kindGrid_->setSelectionMode(1);
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        kindGrid_->SetMinSize(wxSize(textWidth(dc, L"MAXIMUM SINCE RESET XXXX"), -1));
        kindGrid_->setModel(kinds_.get());
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(kindGrid_, 0, wxEXPAND | wxRIGHT, s);
        row->Add(form_, 1, wxEXPAND);
        SetSizer(row);
        setWindowHelp("ChannelFilter/ParamsForm/filters", kindGrid_);
        kindGrid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) {
            // Selections made by the form itself come through here as well; the flag keeps them
            // from being applied to the filter as if the user had chosen them.
            if (updating_)
                return;
            chooseKind(selection.isEmpty() ? -1 : selection.at(0).row());
        });
    } else {
        typeLabel_ = new Label(this, vork::translate(L"Type"));
        kindCombo_ = new ComboBox(this, wxCB_READONLY);
        for (int r = 0; r < kinds_->size(); ++r)
            kindCombo_->appendItem(kinds_->at(r)->name(), r);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(typeLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
        top->Add(kindCombo_, 1, wxALIGN_CENTER_VERTICAL);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(top, 0, wxEXPAND | wxBOTTOM, s);
        column->Add(form_, 1, wxEXPAND);
        SetSizer(column);
        setWindowHelp("ChannelFilter/ParamsForm/filterTypeLabel", typeLabel_);
        setWindowHelp("ChannelFilter/ParamsForm/filtersCombo", kindCombo_);
        kindCombo_->selectionChanged.connect(this, [this](int row) {
            if (!updating_)
                chooseKind(row);
        });
    }
    setWindowHelp("ChannelFilter/ParamsForm/propertiesForm", form_);
    properties_->propertyChangedSignal.connect(this, [this](vork::Property*) {
        if (!updating_)
            apply();
    });
    // Starts from the empty state: no rows, and no setup listened to until setItem() brings a
    // valid item.
    setItem(nullptr);
}

// Listening stops first, so the setup cannot call a form that is half taken down. The grid lets go
// of the property model before the rows are cleared, and the rows go while item_, which their
// closures point to, still exists.
ParamsForm::~ParamsForm()
{
    listen(nullptr);
    form_->setModel(nullptr);
    properties_->clear();
    if (kindGrid_)
        kindGrid_->setModel(nullptr);
}

// Moves the registration from one setup to another. Asking for the present setup changes nothing,
// so the form is not registered twice; null just ends the listening.
void ParamsForm::listen(Setup* setup)
{
    if (listened_ == setup)
        return;
    if (listened_) {
        try {
            listened_->removeSetupListener(this);
        } catch (const vork::Exception&) {
            // the setup has gone
        }
    }
    listened_ = setup;
    if (listened_)
        listened_->addSetupListener(this);
}

// Shows the row without treating it as a choice. The flag is put back to its former value and not
// to false, because setItem() calls this while its own update is still running.
void ParamsForm::selectRow(int row)
{
    const bool was = updating_;
    updating_ = true;
    if (kindGrid_) {
        if (row >= 0)
            kindGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(row, 0)));
        else
            kindGrid_->clearSelection();
    }
    if (kindCombo_)
        kindCombo_->setSelection(row);
    updating_ = was;
}

// Listening ends before the Item is loaded, so the old setup cannot trigger a reload halfway
// through. The kind's row is worked out from the freshly loaded Item and then gets its parameter
// rows, all with updating_ set, so showing an item does not write to it.
void ParamsForm::setItem(const SetupItemPtr& channelItem)
{
    listen(nullptr);
    {
        const bool was = updating_;
        updating_ = true;
        item_.load(channelItem);
        selected_ = kindRowOf(*kinds_, item_);
        selectRow(selected_);
        showKind(selected_);
        updating_ = was;
    }
    if (channelItem && channelItem->isValid())
        listen(&channelItem->setup());
}

void ParamsForm::showKind(int row)
{
    // The old rows are removed even when no new ones follow, so an empty selection leaves an empty
    // form.
    properties_->clear();
    if (row >= 0 && row < kinds_->size() && item_.channelItem())
        addParameterProperties(*kinds_->at(row), *properties_, item_);
    properties_->notifyAllChanged();
}

// A row out of range becomes -1. selected_ must be set before apply(), which reads it. With -1 the
// rows vanish and apply() returns at once, so clearing the selection does not alter the filter.
void ParamsForm::chooseKind(int row)
{
    selected_ = row >= 0 && row < kinds_->size() ? row : -1;
    selectRow(selected_);
    showKind(selected_);
    apply();
}

void ParamsForm::apply()
{
    if (selected_ < 0 || !item_.channelItem())
        return;
    // Writing to the channel item can make the setup report a change. With the flag set,
    // endUpdate() ignores that report and does not reload the Item while it is being applied.
    const bool was = updating_;
    updating_ = true;
    try {
        kinds_->at(selected_)->apply(item_);
    } catch (...) {
        // The flag must be restored before the error is passed on; left set, it would make the
        // form ignore later edits.
        updating_ = was;
        throw;
    }
    updating_ = was;
}

// Called by the setup being listened to. A change made elsewhere is loaded into the Item and the
// rows are told to show it; the form's own writes are skipped through updating_.
void ParamsForm::endUpdate(bool changed)
{
    if (!changed || updating_ || !item_.channelItem())
        return;
    updating_ = true;
    if (item_.channelItem()->isValid()) {
        item_.load(item_.channelItem());
        properties_->notifyAllChanged();
    }
    // Plain false is right here, since the test at the top returns when the flag is already set.
    updating_ = false;
}

bool ParamsForm::Enable(bool enable)
{
    const bool changed = Panel::Enable(enable);
    properties_->notifyAllChanged();
    if (kindGrid_)
        kindGrid_->Refresh();
    return changed;
}

// --- the dialog

PickerDialog::PickerDialog(wxWindow* parent, const SetupItemPtr& channelItem, vork::Settings* settings)
    : Dialog(parent, vork::translate(L"Configure Filter"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , properties_(new vork::PropertyModel)
    , settings_(settings)
{
    item_.load(channelItem);
    splitter_ = new Splitter(this);
    splitter_->setContentsLeast(true);
    kindGrid_ = new ModelGridAuto(splitter_, wxBORDER_THEME | wxVSCROLL);
    createHeaderView(kindGrid_);
    kindGrid_->setAxesSpacing(1);
    kindGrid_->setSelectionMode(1);
    kindGrid_->setModel(kinds_.get());
    auto* right = new Panel(splitter_, 0, "filterParameters");
    auto* line = new wxStaticLine(right);
    form_ = new PropertyGrid(right);
    form_->setModel(properties_.get());
    auto* ok = new Button(right, vork::translate(L"OK"));
    ok->SetId(wxID_OK);
    auto* cancel = new Button(right, vork::translate(L"Cancel"));
    cancel->SetId(wxID_CANCEL);
    const int s = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, s);
    buttons->Add(cancel, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(line, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(form_, 1, wxEXPAND | wxBOTTOM, s);
    column->Add(buttons, 0, wxEXPAND);
    right->SetSizer(column);
    splitter_->split(kindGrid_, right, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(splitter_, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);
    SetSize(dpiScaleSize(this, 420, 320));
    centreOn(parent);

    setWindowHelp("ChannelFilter/PickerDialog/filters", kindGrid_);
    setWindowHelp("ChannelFilter/PickerDialog/propertiesForm", form_);
    setWindowHelp("ChannelFilter/PickerDialog/ok", ok);
    setWindowHelp("ChannelFilter/PickerDialog/cancel", cancel);

    // Read after the default size and position are set, so a stored geometry overrides them and an
    // empty one leaves them in force. The test for a store comes first because settings()
    // dereferences theApp when no settings were passed.
    const vork::String geometry = settings_ || theApp ? this->settings().getValue(L"ChannelFilter/PickerDialog/geometry").toString() : vork::String();
    if (!geometry.empty())
        geometryProperty(L"ChannelFilter/PickerDialog/geometry")->apply(vork::Variant(geometry));
    const vork::String split = settings_ || theApp ? this->settings().getValue(L"ChannelFilter/PickerDialog/splitter").toString() : vork::String();
    if (!split.empty())
        splitter_->restoreState(split);

    selected_ = kindRowOf(*kinds_, item_);
    if (selected_ >= 0)
        kindGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(selected_, 0)));
    // Called directly because the selection signal is not connected yet. This fills the rows for
    // the present kind, or leaves them empty for -1.
    chooseKind(selected_);
    kindGrid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) {
        chooseKind(selection.isEmpty() ? -1 : selection.at(0).row());
    });
}

// The layout is stored however the dialog was closed, including by Cancel. The form then lets go
// of the model before the rows are cleared, while item_ is still alive.
PickerDialog::~PickerDialog()
{
    if (settings_ || theApp) {
        vork::Settings& store = settings();
        store.setValue(L"ChannelFilter/PickerDialog/geometry", geometryProperty(L"ChannelFilter/PickerDialog/geometry")->value());
        store.setValue(L"ChannelFilter/PickerDialog/splitter", vork::Variant(splitter_->saveState()));
    }
    form_->setModel(nullptr);
    properties_->clear();
    kindGrid_->setModel(nullptr);
}

// Needs either settings_ or theApp; the constructor and the destructor check that before they call
// it.
vork::Settings& PickerDialog::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

// Unlike its namesake in ParamsForm, this only rebuilds the rows and leaves the filter alone. The
// Item is not reloaded, so an update period typed for one rolling kind is still there when another
// rolling kind is chosen.
void PickerDialog::chooseKind(int row)
{
    selected_ = row >= 0 && row < kinds_->size() ? row : -1;
    properties_->clear();
    if (selected_ >= 0 && item_.channelItem())
        addParameterProperties(*kinds_->at(selected_), *properties_, item_);
    properties_->notifyAllChanged();
}

void PickerDialog::applyChoice()
{
    if (selected_ >= 0 && item_.channelItem())
        kinds_->at(selected_)->apply(item_);
}

void PickerDialog::runGuarded(wxCommandEvent& event)
{
    applyChoice();
    Dialog::runGuarded(event);
}

// The choice is applied before the base ends the dialog, so the code waiting on ShowModal() finds
// the filter already changed. If applying throws, the base's accept() is not reached.
void PickerDialog::accept()
{
    applyChoice();
    Dialog::accept();
}

// --- the picker

Picker::Picker(wxWindow* parent, const SetupItemPtr& channelItem)
    : ButtonEdit(parent, vork::String(), L"...")
    , item_(channelItem)
{
    button()->clicked.connect(this, [this] { openDialog(); });
    edit()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        const int modifiers = event.GetModifiers();
        const bool arrow = code == WXK_UP || code == WXK_DOWN || code == WXK_NUMPAD_UP || code == WXK_NUMPAD_DOWN;
        // F4 without modifiers and Alt with an up or down arrow, the keypad's included, open the
        // dialog as they would open a drop-down list.
        if ((code == WXK_F4 && modifiers == wxMOD_NONE) || (arrow && modifiers == wxMOD_ALT)) {
            // Deferred so that the modal loop starts after this key event has been dealt with. The
            // event is not skipped, so the text field does not see the key.
            CallAfter([this] { openDialog(); });
            return;
        }
        event.Skip();
    });
}

// The modal loop handles events of other windows, so both the picker and the dialog can vanish
// before ShowModal() returns; hence a guard on each. The signal is sent after Cancel too, so
// handlers read the item afresh. After the signal only the local guard is used, which lets a
// handler destroy this picker.
void Picker::openDialog()
{
    vork::GuardedPtr<Picker> self(this);
    auto* dialog = new PickerDialog(this, item_);
    vork::GuardedPtr<PickerDialog> held(dialog);
    dialog->ShowModal();
    if (self)
        changed.emit();
    if (PickerDialog* d = held.get())
        d->Destroy();
}

} // namespace ChannelFilter

// --- the list panel

/// The buttons act through the panel, which reports their errors.
class ChannelFilterListPanel::GridEditor final : public GenericModelEditor
{
public:
    explicit GridEditor(ChannelFilterListPanel& panel)
        : panel_(panel)
    {
    }
    void onAdd() override { panel_.addFilter(); }
    void onRemove() override { panel_.removeSelection(); }
    void onUp() override { panel_.moveSelection(-1); }
    void onDown() override { panel_.moveSelection(1); }

private:
    // The panel owns this editor, so the reference holds for the editor's whole life.
    ChannelFilterListPanel& panel_;
};

ChannelFilterListPanel::ChannelFilterListPanel(wxWindow* parent, int flags)
    : Panel(parent, 0, "ChannelFilterListPanel")
    , editor_(std::make_unique<GridEditor>(*this))
{
    wxBoxSizer* gridSizer = editor_->createGrid(this,
        GenericModelEditor::AddButton | GenericModelEditor::RemoveButton | GenericModelEditor::UpButton
            | GenericModelEditor::DownButton | GenericModelEditor::Header);
    AbstractModelGrid* g = editor_->grid();
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    g->SetMinSize(wxSize(textWidth(dc, L"MAXIMUM SINCE RESET XXXX"), -1));
    g->setAxesSpacing(1);
    g->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    g->setEditorFactory(this);
    // Bit 0 of the flags selects the drop-down layout: flags of 1 give form 1, flags of 2 give
    // form 0. The form stays disabled until exactly one row is selected.
    form_ = new ChannelFilter::ParamsForm(this, (flags & 1) ? 1 : 0);
    form_->Enable(false);
    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(gridSizer, 1, wxEXPAND | wxBOTTOM, s);
    column->Add(form_, 1, wxEXPAND);
    SetSizer(column);
    g->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
    // rows dragged within the grid reorder the chain
    dragDrop_ = std::make_unique<vork::gui::wx::ModelGridDragDrop>(g);
}

// Drag and drop goes first because it works on the grid. An open edit is cancelled, not committed,
// so closing the panel does not write a half-finished value. The factory must be reset since it
// points to this panel, and emptying the form ends its listening to the setup.
ChannelFilterListPanel::~ChannelFilterListPanel()
{
    dragDrop_.reset();
    if (AbstractModelGrid* g = grid()) {
        g->endEdit(vork::CloseEditorAction::Cancel);
        g->setEditorFactory(nullptr);
        g->setModel(nullptr);
    }
    form_->setItem(nullptr);
}

AbstractModelGrid* ChannelFilterListPanel::grid() const
{
    return editor_->grid();
}

void ChannelFilterListPanel::setChain(const InputModifierChain& chain)
{
    AbstractModelGrid* g = grid();
    // A chain without an owner empties the panel. The grid's editor lets go of the model before
    // the panel drops its own reference to it.
    if (!chain.owner()) {
        g->clearSelection();
        editor_->setModel(nullptr);
        model_ = vork::RefCountedGuardedPtr<ChannelFilter::ListModel>();
        onSelectionChanged();
        return;
    }
    if (model_)
        model_->setChain(chain);
    else {
        model_ = vork::RefCountedGuardedPtr<ChannelFilter::ListModel>(new ChannelFilter::ListModel(chain));
        // Connected only when the model is created. Later calls reuse that model, so changed is
        // sent once for each change however often the chain is set.
        model_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { changed.emit(); });
    }
    editor_->setModel(model_.get());
    if (g->selection().isEmpty() && model_->size() > 0)
        g->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    // Needed even if the selection has not moved: row 0 of the new chain is a different filter
    // from row 0 of the old one, and the form must load it.
    onSelectionChanged();
}

// Runs an action and turns whatever it throws into a message box, so no exception from the action
// gets out into the event loop. The box is opened after the catch blocks, when the exception has
// already been dealt with.
void ChannelFilterListPanel::guarded(const std::function<void()>& action)
{
    vork::String message;
    try {
        action();
        return;
    } catch (const vork::Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = vork::String::FromUTF8(e.what());
    } catch (...) {
        message = vork::translate(L"Unspecified Exception");
    }
    platform::ui::messageBox(vork::toUtf8(message), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, this);
}

void ChannelFilterListPanel::addFilter()
{
    // An open cell edit is finished before the rows change, as its row number could mean another
    // filter afterwards. Removing and moving rows do the same.
    grid()->endEdit(vork::CloseEditorAction::Commit);
    if (!model_)
        return;
    guarded([this] {
        const vork::ModelIndex added = model_->addFilter();
        if (added.isValid())
            grid()->setSelection(vork::ModelSelection(added));
    });
}

void ChannelFilterListPanel::removeSelection()
{
    grid()->endEdit(vork::CloseEditorAction::Commit);
    if (!model_)
        return;
    // Copied, because the grid's own selection may change while rows are being removed.
    const vork::ModelSelection taken = grid()->selection();
    guarded([this, taken] { model_->removeRows(taken); });
    grid()->revalidateSelection();
    // Called explicitly because a selected row number can stay valid and yet mean another filter:
    // once row 1 of three is removed, row 1 is the former row 2.
    onSelectionChanged();
}

void ChannelFilterListPanel::moveSelection(int direction)
{
    grid()->endEdit(vork::CloseEditorAction::Commit);
    if (!model_)
        return;
    const vork::ModelSelection taken = grid()->selection();
    guarded([this, taken, direction] {
        model_->moveRows(taken, direction);
        if (taken.size() == 1) {
            // A single moved row stays selected at its new place: row 2 moved up is selected as
            // row 1. Moving row 0 up gives -1, which fails the range test, so the selection is
            // left alone. With several rows no new selection is set here.
            const int row = taken.at(0).row() + (direction < 0 ? -1 : 1);
            if (row >= 0 && row < model_->size())
                grid()->setSelection(vork::ModelSelection(vork::ModelIndex(row, 0)));
        }
    });
}

// The form edits just one filter, so no row, several rows or a row the model does not accept leave
// it disabled and empty. The flag stops a nested call while the form is being filled.
void ChannelFilterListPanel::onSelectionChanged()
{
    if (updating_)
        return;
    updating_ = true;
    const vork::ModelSelection& selection = grid()->selection();
    const std::vector<int> rows = selection.sortedRows();
    if (model_ && rows.size() == 1 && model_->validRow(rows.front())) {
        form_->Enable(true);
        form_->setItem(model_->at(rows.front()).channelItem());
    } else {
        form_->Enable(false);
        form_->setItem(nullptr);
    }
    updating_ = false;
}

wxWindow* ChannelFilterListPanel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost*)
{
    if (!model_ || !model_->validRow(index.row()))
        return nullptr;
    const SetupItemPtr item = model_->at(index.row()).channelItem();
    auto* picker = new ChannelFilter::Picker(parent, item);
    ChannelFilter::Item params;
    params.load(item);
    picker->setValue(ChannelFilter::TypeModel::instance().typeName(params));
    vork::GuardedPtr<ChannelFilter::Picker> held(picker);
    // The dialog writes to the channel item and not to params, so the kind's name is read again
    // from the item. The item is captured by value, which spares the handler a row number that may
    // have shifted by then.
    picker->changed.connect(picker, [held, item] {
        if (ChannelFilter::Picker* p = held.get()) {
            ChannelFilter::Item fresh;
            fresh.load(item);
            p->setValue(ChannelFilter::TypeModel::instance().typeName(fresh));
        }
    });
    return picker;
}

// --- the chain's window

ChannelFilterListDialog::ChannelFilterListDialog(wxWindow* parent, const InputModifierChain& chain, vork::Settings* settings)
    : Dialog(parent, vork::translate(L"Input Filter"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , settings_(settings)
{
    panel_ = new ChannelFilterListPanel(this, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(panel_, 1, wxEXPAND | wxALL, defaultSpacing());
    SetSizer(outer);
    panel_->setChain(chain);
    SetSize(dpiScaleSize(this, 400, 300));
    centreOn(parent ? wxGetTopLevelParent(parent) : nullptr);
    // Without a store the window keeps the default size and position set above.
    if (vork::Settings* store = this->settings()) {
        const vork::String geometry = store->getValue(L"ChannelFilterListDialog/geometry3").toString();
        if (!geometry.empty())
            geometryProperty(L"ChannelFilterListDialog/geometry3")->apply(vork::Variant(geometry));
    }
}

ChannelFilterListDialog::~ChannelFilterListDialog()
{
    if (vork::Settings* store = settings())
        store->setValue(L"ChannelFilterListDialog/geometry3", geometryProperty(L"ChannelFilterListDialog/geometry3")->value());
}

// Returns null when there are neither own settings nor an application, and both callers test for
// that.
vork::Settings* ChannelFilterListDialog::settings() const
{
    return settings_ ? settings_ : theApp ? &theApp->settings() : nullptr;
}

// --- the chain's summary

ChannelFilterListPicker::ChannelFilterListPicker(wxWindow* parent, const InputModifierChain& chain)
    : Panel(parent, 0, "ChannelFilterListPicker")
    , chain_(chain)
{
    setBackgroundSmartColour(SmartColour(5));
    text_ = new TextEdit(this, vork::String(), wxTE_READONLY | wxBORDER_NONE);
    // Must follow setBackgroundSmartColour(), as it copies the panel's resulting background to
    // make the borderless field blend in.
    text_->SetBackgroundColour(GetBackgroundColour());
    text_->SetMinSize(wxSize(30, -1));
    button_ = new Button(this, vork::String(L"\u2026"), wxBU_EXACTFIT); // the theme's padding leaves the small button no room
    // The button is a square a little taller than the font: a font height of 16 pixels gives a
    // side of 20.
    const int side = GetFont().GetPixelSize().y + 4;
    button_->SetMinSize(wxSize(side, side));
    button_->SetMaxSize(wxSize(side, side));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text_, 1, wxALIGN_CENTER_VERTICAL | wxTOP, 1);
    row->Add(button_, 0, wxALIGN_CENTER_VERTICAL);
    SetSizer(row);
    button_->clicked.connect(this, [this] { openDialog(); });
    // The summary is compared again on each UI update, so filters changed elsewhere show up
    // without a signal from the chain.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        updateText();
        event.Skip();
    });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        closeWhenHidden();
        event.Skip();
    });
    updateText();
}

// The dialog's parent is the top-level window and not this panel, so it would stay open if it were
// not destroyed here.
ChannelFilterListPicker::~ChannelFilterListPicker()
{
    if (ChannelFilterListDialog* d = dialog_.get())
        d->Destroy();
}

// Returns the text and its tooltip. No filter, or an owner that is missing or invalid, gives two
// empty strings; one filter gives its kind's name and description; two or more give "Multiple
// Filters" without a tooltip.
std::pair<vork::String, vork::String> ChannelFilterListPicker::summaryOf(const InputModifierChain& chain)
{
    if (!chain.owner() || !chain.owner()->isValid())
        return {};
    const std::vector<SetupItemPtr> filters = chain.filters();
    if (filters.size() >= 2)
        return { vork::translate(L"Multiple Filters"), vork::String() };
    if (filters.empty())
        return {};
    ChannelFilter::Item params;
    params.load(filters.front());
    const ChannelFilter::TypeModel& kinds = ChannelFilter::TypeModel::instance();
    return { kinds.typeName(params), kinds.typeDescription(params) };
}

void ChannelFilterListPicker::updateText()
{
    const auto summary = summaryOf(chain_);
    // This runs on UI updates, so an unchanged summary returns early and the field is not
    // rewritten each time.
    if (summary.first == text_->getValue())
        return;
    text_->setValue(summary.first);
    text_->SetToolTip(summary.second);
}

void ChannelFilterListPicker::openDialog()
{
    // One window serves repeated clicks: it is built on the first and afterwards only shown and
    // raised. It is not modal, so its changes arrive through the panel's signal while the picker
    // stays usable.
    if (!dialog_) {
        auto* d = new ChannelFilterListDialog(wxGetTopLevelParent(this), chain_);
        d->panel()->changed.connect(this, [this] {
            updateText();
            changed.emit();
        });
        dialog_ = vork::GuardedPtr<ChannelFilterListDialog>(d);
    }
    dialog_->Show();
    dialog_->Raise();
}

void ChannelFilterListPicker::closeWhenHidden()
{
    ChannelFilterListDialog* d = dialog_.get();
    if (d && !IsShownOnScreen()) {
        // The pointer is cleared before Destroy() because wxWidgets deletes top-level windows
        // later, from the event loop. Until then a guard would still hold the dying window, and
        // openDialog() would show it again.
        dialog_ = vork::GuardedPtr<ChannelFilterListDialog>();
        d->Destroy();
    }
}

// --- the input filter row of gauges

namespace {

using SingleChain = GaugePropertyT<PreModifierChain>;
using SharedChain = MultiGaugeProperty<PreModifierChain>;

// Reads the chain from a property of one gauge or from one shared by several gauges. On false, for
// a property that is no longer alive or is of another type, the chain passed in is left as it was.
bool chainOf(const GaugeProperty& property, PreModifierChain& chain)
{
    if (!property.isAlive())
        return false;
    if (const auto* one = dynamic_cast<const SingleChain*>(&property))
        chain = one->value();
    else if (const auto* many = dynamic_cast<const SharedChain*>(&property))
        chain = many->value();
    else
        return false;
    return true;
}

} // namespace

wxWindow* createInputFilterPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>&)
{
    PreModifierChain chain;
    // The order matters: the null test protects the two calls that follow, and chain is filled
    // only when the kind fits.
    if (!property || property->kind() != GaugePropertyKind::InputFilter || !chainOf(*property, chain))
        return nullptr;
    auto* picker = new ChannelFilterListPicker(parent, chain.chain());
    // Held weakly so that an open picker does not keep the property alive; the handler gives up
    // once it has gone.
    std::weak_ptr<GaugeProperty> weak = property;
    picker->changed.connect(picker, [weak] {
        auto p = weak.lock();
        PreModifierChain now;
        if (!p || !chainOf(*p, now))
            return;
        // The dialog edits the filters of the chain itself, so there is no new value to pass on.
        // The property's present chain is read and set again, through the type that matches, and
        // then the row is refreshed.
        if (auto* one = dynamic_cast<SingleChain*>(p.get()))
            one->setValue(now);
        else if (auto* many = dynamic_cast<SharedChain*>(p.get()))
            many->setValue(now);
        p->refresh();
    });
    return picker;
}
