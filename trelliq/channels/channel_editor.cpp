/*
 * Edits one channel of a setup: its name, primary input, units and sensor, the last on a page
 * chosen by sensor kind. setChannelModel attaches the editor to a setup as a listener, and
 * setSelection picks the channel from that model's rows. refresh then derives a State from the
 * channel and brings the controls in line with it; endUpdate leads to the same refresh. Edits
 * travel the other way, from the controls' signals to the channel. The updating_ flag keeps the
 * two directions apart, and channel_ is a guarded pointer that handlers look up afresh, since the
 * channel may go away.
 */
#include "trelliq/channels/channel_editor.h"

#include <wx/dcscreen.h>
#include <wx/sizer.h>

#include "trelliq/channels/channel_editor_page_filter.h"
#include "trelliq/channels/channel_editor_page_library.h"
#include "trelliq/channels/channel_editor_page_linear.h"
#include "trelliq/channels/channel_editor_page_math.h"
#include "trelliq/channels/channel_editor_page_non_linear.h"
#include "trelliq/channels/channel_editor_page_text.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "platform/ui/ui.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/menu.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Bits of the channel's getFlags that stateOf tests; the values have to agree with the ones the
// channel reports.
constexpr ChannelFlags kPredefined = 0x100;
constexpr ChannelFlags kNumeric = 0x400;
constexpr ChannelFlags kText = 0x800;
constexpr ChannelFlags kCanSourced = 0x10000;

vork::String withName(const wchar_t* text, const vork::String& name)
{
    return vork::FormatArgs(vork::translate(text)).arg(name).str();
}

} // namespace

// One opener shared by the editors, returned by reference so that it can be assigned from outside.
// While it is empty, the Unit Preferences button does nothing.
std::function<void(wxWindow*)>& ChannelEditor::unitPreferencesOpener()
{
    static std::function<void(wxWindow*)> opener;
    return opener;
}

ChannelEditor::ChannelEditor(wxWindow* parent, SensorLibrary* library, vork::Settings* settings)
    : Panel(parent, 0, "channelEditor")
{
    namePanel_ = new Panel(this, 0, "namePanel");
    auto* nameLabel = new Label(namePanel_, vork::translate(L"Channel Name"));
    nameEdit_ = new TextEdit(namePanel_, vork::String());
    primaryInputLabel_ = new Label(namePanel_, vork::translate(L"Primary Input"));
    primaryInput_ = new ChannelPicker(namePanel_, 0, wxBORDER_THEME);
    primaryInput_->setFieldName(vork::translate(L"Primary Input"));

    displayUnitsLabel_ = new Label(this, vork::translate(L"Display Units"));
    displayUnits_ = new UnitSelector(this);
    unitsWarning_ = new ImageWidget(this, App::findThemedIcon(L"warning.png"));
    unitsMode_ = new DataBoundComboBoxBase<int>(this, wxCB_READONLY);
    // The numbers are UnitsMode values: onUnitsModeChosen casts them to the enum and updateUnits
    // selects the entry by them, so list and enum must change together.
    unitsMode_->appendItem(vork::translate(L"Override"), 1);
    unitsMode_->appendItem(vork::translate(L"Match Preferences"), 2);
    unitsMode_->appendItem(vork::translate(L"Match Output"), 3);
    unitPreferences_ = new Button(this, App::findThemedIcon(L"units.png"), vork::translate(L"Unit Preferences..."));
    outputUnitsLabel_ = new Label(this, vork::translate(L"Output Units"));
    outputUnits_ = new UnitSelector(this);
    inputUnitsLabel_ = new Label(this, vork::translate(L"Input Units"));
    inputUnits_ = new UnitSelector(this);
    clone_ = new Button(this, App::findThemedIcon(L"copy.png"), vork::String());
    typeSelector_ = new ChannelSensorTypeSelector(this);
    pages_ = new PageContainer(this);

    // Pages in the order of the page table.
    linear_ = new ChannelEditorPageLinear(pages_);
    nonLinear_ = new ChannelEditorPageNonLinear(pages_, settings);
    library_ = new ChannelEditorPageLibrary(pages_, library, settings);
    text_ = new ChannelEditorPageText(pages_, settings);
    filter_ = new ChannelEditorPageFilter(pages_, settings);
    math_ = new ChannelEditorPageMath(pages_, settings);
    pages_->addPage(linear_);
    pages_->addPage(nonLinear_);
    pages_->addPage(library_);
    pages_->addPage(text_);
    pages_->addPage(filter_);
    pages_->addPage(math_);
    // pageFor looks the kinds up here. None, Toggle and OnChange have no entry, so no page takes a
    // channel of these kinds.
    pageTable_ = { { SensorKind::Linear, linear_ }, { SensorKind::NonLinear, nonLinear_ },
        { SensorKind::Library, library_ }, { SensorKind::Text, text_ }, { SensorKind::Filter, filter_ },
        { SensorKind::Math, math_ } };

    const int s = defaultSpacing();
    const int gap = static_cast<int>(dpiScale(this, 10));
    auto* names = new wxFlexGridSizer(2, s, s);
    names->AddGrowableCol(1, 1);
    names->Add(nameLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    names->Add(nameEdit_, 0, wxEXPAND);
    names->Add(primaryInputLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    names->Add(primaryInput_, 0, wxEXPAND);
    namePanel_->SetSizer(names);

    auto* units = new wxFlexGridSizer(3, s, s);
    units->AddGrowableCol(1, 1);
    units->Add(displayUnitsLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    units->Add(displayUnits_, 0, wxEXPAND);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(unitsWarning_, 0, wxALIGN_CENTER_VERTICAL);
    modeRow->AddSpacer(s);
    modeRow->Add(unitsMode_, 0, wxALIGN_CENTER_VERTICAL);
    modeRow->AddSpacer(s);
    modeRow->Add(unitPreferences_, 0, wxALIGN_CENTER_VERTICAL);
    units->Add(modeRow, 0, wxALIGN_CENTER_VERTICAL);
    units->Add(outputUnitsLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    units->Add(outputUnits_, 0, wxEXPAND);
    // Fills the third cell of the output row; without it the input label would slide into that
    // cell and the controls after it would shift.
    units->AddSpacer(0);
    units->Add(inputUnitsLabel_, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    units->Add(inputUnits_, 0, wxEXPAND);
    units->Add(clone_, 0, wxALIGN_CENTER_VERTICAL);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(namePanel_, 0, wxEXPAND | wxALL, s);
    column->Add(units, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    column->AddSpacer(gap);
    column->Add(typeSelector_, 0, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->Add(pages_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    SetSizer(column);

    {
        wxScreenDC dc;
        dc.SetFont(GetFont());
        nameEdit_->SetMinSize(wxSize(textWidth(dc, L"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") + 8, -1));
        const int unitWidth = textWidth(dc, L"AAAAAAAAAAAAAAAAAAAAA") + 8;
        for (UnitSelector* u : { displayUnits_, outputUnits_, inputUnits_ })
            u->SetMinSize(wxSize(unitWidth, -1));
    }
    // the fields keep the sizes they measure before the toolkit has shown any: measured again on
    // the screen they come out larger, and the rows would move from one visit to the next
    keepMeasuredSizes({ nameEdit_, displayUnits_->edit(), outputUnits_->edit(), inputUnits_->edit(), unitsMode_ });

    setWindowHelp("ChannelEditor/channelNameLabel", nameLabel);
    setWindowHelp("ChannelEditor/channelName", nameEdit_);
    setWindowHelp("ChannelEditor/displayUnitsLabel", displayUnitsLabel_);
    setWindowHelp("ChannelEditor/units", displayUnits_);
    setWindowHelp("ChannelEditor/unitsWarning", unitsWarning_);
    setWindowHelp("ChannelEditor/unitsMode", unitsMode_);
    setWindowHelp("ChannelEditor/unitPreferencesButton", unitPreferences_);
    setWindowHelp("ChannelEditor/baseUnitsLabel", outputUnitsLabel_);
    setWindowHelp("ChannelEditor/baseUnits", outputUnits_);
    setWindowHelp("ChannelEditor/inputUnitsLabel", inputUnitsLabel_);
    setWindowHelp("ChannelEditor/inputUnits", inputUnits_);
    setWindowHelp("ChannelEditor/cloneInputUnitsButton", clone_);
    setWindowHelp("ChannelEditor/primaryInputLabel", primaryInputLabel_);
    setWindowHelp("ChannelEditor/primaryInput", primaryInput_);
    setWindowHelp("ChannelEditor/channelType", typeSelector_);

    nameEdit_->textCommitted.connect(this, [this](vork::String text) { onNameCommitted(text); });
    primaryInput_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>& c) { onPrimaryInputChosen(c); });
    typeSelector_->typeChanged.connect(this, [this](SensorKind kind) { onTypeChosen(kind); });
    // Changes made by refresh, or arriving while the selector is disabled, are not written. The
    // channel is looked up again after setUnits in case the call led to its removal, and the mode
    // is read back in case the new units changed it.
    displayUnits_->valueChanged.connect(this, [this](const vork::UnitAndQuantity& value) {
        Channel* c = channel_.get();
        if (updating_ || !c || !displayUnits_->IsEnabled())
            return;
        c->setUnits(value);
        if (Channel* still = channel_.get())
            unitsMode_->selectByData(static_cast<int>(still->getUnitsMode()));
    });
    outputUnits_->valueChanged.connect(this, [this](const vork::UnitAndQuantity& value) {
        Channel* c = channel_.get();
        if (!updating_ && c && outputUnits_->IsEnabled())
            c->setSensorUnits(value);
    });
    inputUnits_->valueChanged.connect(this, [this](const vork::UnitAndQuantity& value) {
        Channel* c = channel_.get();
        if (!updating_ && c && inputUnits_->IsEnabled())
            c->setInputUnits(value);
    });
    unitsMode_->valueSelected.connect(this, [this](int mode) { onUnitsModeChosen(mode); });
    clone_->clicked.connect(this, [this] { onClone(); });
    unitPreferences_->clicked.connect(this, [this] {
        if (auto& opener = unitPreferencesOpener())
            opener(this);
    });

    refresh();
    primaryInput_->setDisableWhenOutsideModel(true);
    Bind(wxEVT_CONTEXT_MENU, &ChannelEditor::onContextMenu, this);
}

// The removal callback and the setup's listener entry both refer to this editor, so they are
// withdrawn before its members go.
ChannelEditor::~ChannelEditor()
{
    removal_.disconnect();
    detachFromSetup();
}

ChannelEditorPage* ChannelEditor::currentPage() const
{
    return dynamic_cast<ChannelEditorPage*>(pages_->currentPage());
}

ChannelEditorPage* ChannelEditor::pageFor(SensorKind kind) const
{
    for (const auto& entry : pageTable_)
        if (entry.first == kind)
            return entry.second;
    return nullptr;
}

// Supplies the setup for the primary input's model alone; listening for changes is arranged by
// setChannelModel, through the setup behind its model.
void ChannelEditor::setSetup(const std::shared_ptr<Setup>& setup)
{
    setup_ = setup;
    refreshPrimaryInputModel();
}

void ChannelEditor::detachFromSetup()
{
    // Only while the setup lives (a dead channel list means a closed setup).
    if (UnifiedChannelModel* listened = listened_.get())
        listened->setup().removeSetupListener(this);
    // Cleared so that a second call does not remove the listener twice: setChannelModel and the
    // destructor both come through here.
    listened_ = vork::GuardedPtr<UnifiedChannelModel>();
    for (const auto& entry : pageTable_)
        entry.second->setChannel(vork::GuardedPtr<Channel>());
}

// Leaves the old setup first, while listened_ still points to it. The selected channel and the
// name and unit fields stay as they were until setSelection is called.
void ChannelEditor::setChannelModel(const vork::RefCountedGuardedPtr<ChannelFilterModel>& model)
{
    detachFromSetup();
    model_ = model;
    ChannelFilterModel* m = model_.get();
    if (m && m->source()) {
        Setup& setup = m->source()->setup();
        setup.addSetupListener(this);
        listened_ = vork::GuardedPtr<UnifiedChannelModel>(m->source());
        for (UnitSelector* u : { displayUnits_, outputUnits_, inputUnits_ })
            u->setCatalogue(setup.unitQuantityModel());
        // weak_from_this().lock() gives null for a setup that no shared_ptr owns, where
        // shared_from_this() would throw; the type selector then gets no setup.
        std::shared_ptr<Setup> shared;
        if (auto* owned = dynamic_cast<std::enable_shared_from_this<Setup>*>(&setup))
            shared = owned->weak_from_this().lock();
        typeSelector_->setSetup(shared);
    } else {
        typeSelector_->setSetup(nullptr);
    }
}

// Editing needs exactly one selected row. With none, with several, or with a row that has no
// object, channel_ stays null and refresh shows the state without a channel. The old channel's
// removal connection is cut before a new one is made, so the editor follows one channel at a time.
void ChannelEditor::setSelection(const vork::ModelSelection& selection)
{
    selection_ = selection;
    primaryInput_->setExcludedChannel(vork::GuardedPtr<Channel>());
    removal_.disconnect();
    channel_ = vork::GuardedPtr<Channel>();
    ChannelFilterModel* model = model_.get();
    if (selection_.size() == 1 && model) {
        UnifiedChannel* c = model->objectAt(selection_.at(0).row());
        if (c) {
            channel_ = vork::GuardedPtr<Channel>(static_cast<Channel*>(c));
            removal_ = c->onRemoval(this, [this](Channel& removed) { onChannelRemoved(removed); });
            // Keeps the channel from being chosen as its own primary input.
            primaryInput_->setExcludedChannel(channel_);
        } else {
            selection_ = vork::ModelSelection();
        }
    }
    refresh();
}

void ChannelEditor::onChannelRemoved(Channel& removed)
{
    if (channel_.get() == &removed)
        setSelection(vork::ModelSelection());
}

// An update that changed nothing leaves the fields alone; a refresh would replace a name that is
// typed but not yet committed.
void ChannelEditor::endUpdate(bool changed)
{
    if (changed)
        refresh();
}

// Works from the channel alone and leaves the editor's members untouched; a null channel yields
// the default State. For example, a numeric Linear channel with flags 0x400 that is not a library
// sensor gets its name, its display, output and input units, its type and its primary input
// editable.
ChannelEditor::State ChannelEditor::stateOf(Channel* c)
{
    State state;
    if (!c)
        return state;
    state.channelFlags = c->getFlags();
    state.sensorType = static_cast<SensorKind>(c->kindCode());
    const ChannelFlags flags = state.channelFlags;
    const SensorKind type = state.sensorType;
    std::uint32_t ui = PrimaryInputShown;
    const bool nameEditable = (flags & kPredefined) == 0;
    if (nameEditable)
        ui |= NameEditable;
    if ((flags & kNumeric) && !(flags & kText))
        ui |= HasUnits | DisplayUnitsEditable;
    // The type of a CAN-sourced channel cannot be changed, and its page appears for Text and
    // NonLinear alone. Flags 0x10400 with kind Linear leave the name and the display units
    // editable and the page hidden.
    if (flags & kCanSourced) {
        if (type == SensorKind::Text || type == SensorKind::NonLinear)
            ui |= SensorEditable | TypeShown;
    } else if (nameEditable && type != SensorKind::None) {
        // A library sensor has neither output nor input units to edit here, and a math channel has
        // output units but no input units.
        const bool output = (ui & DisplayUnitsEditable) && !c->isLibrarySensor();
        if (output)
            ui |= OutputUnitsEditable;
        if (output && type != SensorKind::Math)
            ui |= InputUnitsEditable;
        ui |= TypeShown | TypeChangeable | SensorEditable;
        if (type != SensorKind::Math)
            ui |= PrimaryInputEditable;
        else
            ui &= ~std::uint32_t(PrimaryInputShown);
    }
    // Comes last because the branch above may have made the primary input editable for these
    // kinds.
    if (type == SensorKind::OnChange || type == SensorKind::Toggle)
        ui &= ~std::uint32_t(PrimaryInputEditable | PrimaryInputShown);
    state.uiFlags = ui;
    return state;
}

void ChannelEditor::computeState()
{
    state_ = stateOf(channel_.get());
}

// computeState runs first, since the update methods read state_; updateSensorType runs last, since
// it ends with the Layout that places what the others showed or hid. The catch block undoes the
// freeze and the flag before passing the exception on; otherwise the panel would stay frozen and
// ignore edits.
void ChannelEditor::refresh()
{
    const bool previous = updating_;
    updating_ = true;
    // Thaw is owed for this call's own Freeze alone; a window that a caller froze is left frozen.
    const bool freeze = !IsFrozen();
    if (freeze)
        Freeze();
    try {
        computeState();
        updateName();
        updatePrimaryInput();
        updateUnits();
        updateSensorType();
    } catch (...) {
        if (freeze)
            Thaw();
        updating_ = previous;
        throw;
    }
    if (freeze)
        Thaw();
    updating_ = previous;
}

void ChannelEditor::updateName()
{
    if (Channel* c = channel_.get()) {
        nameEdit_->setValue(c->getName());
        nameEdit_->Enable(state_.has(NameEditable));
        return;
    }
    nameEdit_->setValue(selection_.size() > 1 ? vork::translate(L"{Multiple}") : vork::String());
    nameEdit_->Enable(false);
}

void ChannelEditor::updatePrimaryInput()
{
    if (Channel* c = channel_.get()) {
        primaryInput_->setChannel(c->getSource(1));
        primaryInput_->Enable(state_.has(PrimaryInputEditable));
        primaryInput_->Show(state_.has(PrimaryInputShown));
        primaryInputLabel_->Show(state_.has(PrimaryInputShown));
        return;
    }
    // Unlike the unit controls, the primary input stays visible without a channel, empty and
    // disabled.
    primaryInput_->clearChannel();
    primaryInput_->Enable(false);
    primaryInput_->Show(true);
    primaryInputLabel_->Show(true);
}

void ChannelEditor::updateUnits()
{
    Channel* c = channel_.get();
    if (!c) {
        for (wxWindow* w : std::initializer_list<wxWindow*> { displayUnitsLabel_, displayUnits_, unitsWarning_, unitsMode_,
                 unitPreferences_, outputUnitsLabel_, outputUnits_, inputUnitsLabel_, inputUnits_, clone_ })
            w->Show(false);
        unitsWarning_->SetToolTip(vork::String());
        return;
    }
    const vork::UnitAndQuantity input = c->getInputUnits();
    const vork::UnitAndQuantity output = c->getSensorUnits();
    const vork::UnitAndQuantity display = c->getUnits();
    const UnitsMode mode = c->getUnitsMode();
    const bool shown = state_.has(HasUnits) && mode != UnitsMode::None;
    inputUnits_->showValue(input);
    outputUnits_->showValue(output);
    displayUnits_->setQuantityFilter(output.quantity);
    displayUnits_->showValue(display);
    unitsMode_->selectByData(static_cast<int>(mode));
    const bool preferences = shown && mode == UnitsMode::Preferences;
    const bool warning = preferences && !c->getSetup().unitPreferencesAutoApply();
    const vork::String warningText
        = warning ? vork::translate(L"Unit Preferences 'Auto Apply' mode is not set") : vork::String();

    unitPreferences_->Show(preferences);
    displayUnits_->Enable(state_.has(DisplayUnitsEditable));
    displayUnits_->Show(shown);
    displayUnitsLabel_->Show(shown);
    unitsMode_->Show(shown);
    unitsMode_->Enable(state_.has(DisplayUnitsEditable));
    unitsWarning_->Show(warning);
    unitsWarning_->SetToolTip(warningText);
    outputUnits_->Enable(state_.has(OutputUnitsEditable));
    outputUnits_->Show(shown);
    outputUnitsLabel_->Show(shown);
    inputUnits_->Enable(state_.has(InputUnitsEditable));
    inputUnits_->Show(shown);
    inputUnitsLabel_->Show(shown);
    clone_->Enable(state_.has(InputUnitsEditable));
    // The clone button vanishes when the input units cannot be edited, while the unit selectors
    // can stay visible but disabled.
    clone_->Show(state_.has(InputUnitsEditable));
}

void ChannelEditor::updateSensorType()
{
    // A type that is already selected is not set again, but the page is shown regardless: another
    // channel of the same kind still has to reach it.
    if (state_.sensorType != typeSelector_->selectedType())
        typeSelector_->setSelectedType(state_.sensorType);
    showPageFor(state_.sensorType);
    typeSelector_->Show(state_.has(TypeShown));
    typeSelector_->Enable(state_.has(TypeChangeable));
    pages_->Show(state_.has(TypeShown));
    pages_->Enable(state_.has(SensorEditable));
    // Showing or hiding a control does not move its neighbours in wxWidgets; the sizer does so on
    // Layout.
    Layout();
}

// At most one page holds a channel: the others are emptied before the page for this kind gets it.
void ChannelEditor::showPageFor(SensorKind kind)
{
    ChannelEditorPage* page = pageFor(kind);
    if (!page) {
        // No page of this kind (yet): no page keeps a channel.
        for (const auto& entry : pageTable_)
            if (entry.second->channel())
                entry.second->setChannel(vork::GuardedPtr<Channel>());
        return;
    }
    for (const auto& entry : pageTable_)
        if (entry.second != page && entry.second->channel())
            entry.second->setChannel(vork::GuardedPtr<Channel>());
    pages_->showPage(page);
    // Has to follow showPage, because the filter of the current page decides which channels the
    // picker offers.
    refreshPrimaryInputModel();
    page->setChannel(channel_);
    // laid out afresh: its controls' least sizes may have changed while it was hidden
    page->Layout();
}

void ChannelEditor::refreshPrimaryInputModel()
{
    ChannelEditorPage* page = currentPage();
    if (setup_ && page)
        primaryInput_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup_->channelFilterModel(page->channelFilter())));
    else
        primaryInput_->setModel({});
}

void ChannelEditor::onNameCommitted(const vork::String& text)
{
    Channel* c = channel_.get();
    if (updating_ || !c)
        return;
    if (text != c->getName())
        c->setName(text);
    const bool previous = updating_;
    updating_ = true;
    // Shows the name the channel holds now, which need not be the text typed. The flag stops this
    // write from coming back as an edit.
    updateName();
    updating_ = previous;
}

void ChannelEditor::onPrimaryInputChosen(const vork::GuardedPtr<Channel>& chosen)
{
    Channel* c = channel_.get();
    ChannelFilterModel* model = model_.get();
    if (updating_ || !c || !model)
        return;
    vork::GuardedPtr<Channel> source = primaryInput_->filteredChannel(chosen);
    auto* unified = dynamic_cast<UnifiedChannel*>(c);
    if (unified && model->source())
        model->source()->setPrimarySource(vork::GuardedPtr<UnifiedChannel>(unified), source);
    const bool previous = updating_;
    updating_ = true;
    // The state is computed again, as the flags may depend on the source, and the picker is filled
    // from the channel, so it shows the source in effect rather than the one asked for.
    computeState();
    updatePrimaryInput();
    updating_ = previous;
}

void ChannelEditor::onTypeChosen(SensorKind kind)
{
    showPageFor(kind);
}

void ChannelEditor::onUnitsModeChosen(int mode)
{
    Channel* c = channel_.get();
    if (updating_ || !c)
        return;
    c->setUnitsMode(static_cast<UnitsMode>(mode));
    const bool previous = updating_;
    updating_ = true;
    // The mode decides which unit controls are visible: the Unit Preferences button, for one,
    // appears in Preferences mode. The existing state_ is used, as stateOf does not look at the
    // mode.
    updateUnits();
    updating_ = previous;
}

void ChannelEditor::onClone()
{
    Channel* c = channel_.get();
    if (!c)
        return;
    // A channel without a primary input returns before the undo scope opens, so nothing is
    // recorded for it.
    vork::GuardedPtr<Channel> source = c->getSource(1);
    Channel* s = source.get();
    if (!s)
        return;
    // The scope has to be alive during setInputUnits for the change to fall under this name. The
    // source's display units become the input units: a source shown in km/h makes them km/h.
    SetupUndoScope scope(c->getSetup(), withName(L"Clone input units on \"%0\"", c->getName()));
    c->setInputUnits(s->getUnits());
}

// --- sensors on the clipboard

void ChannelEditor::copySensor()
{
    if (Channel* c = channel_.get())
        copySensorToClipboard(*c);
}

// Reads the clipboard into the caller's reader and decides whether its sensor fits. If the sensor
// is not editable, the clipboard is not read at all. The result rests on state_ from the last
// computeState, while the present sensor is fetched from the channel.
bool ChannelEditor::readPasteable(SensorClipboardReader& reader)
{
    if (state_.has(SensorEditable))
        reader.readClipboard();
    Channel* c = channel_.get();
    SetupItemPtr own = c ? c->getSensor() : SetupItemPtr();
    // Without TypeChangeable the pasted sensor must have the type id of the present one, so a
    // CAN-sourced channel cannot change its type by pasting.
    return reader.sensor() && state_.has(SensorEditable) && own
        && (state_.has(TypeChangeable) || CBX_getTid(reader.sensor(), nullptr) == own->tid());
}

// The reason may be null and is written on refusal alone; the reader's own message goes before the
// general one.
bool ChannelEditor::canPasteSensor(vork::String* reason)
{
    SensorClipboardReader reader;
    const bool pasteable = readPasteable(reader);
    if (!pasteable && reason)
        *reason = reader.error().empty() ? vork::translate(L"Can't paste sensor of this type.") : reader.error();
    return pasteable;
}

void ChannelEditor::pasteSensor()
{
    // The clipboard is read anew, since it may have changed after the menu was built.
    SensorClipboardReader reader;
    if (readPasteable(reader)) {
        // channel_ is not null here: readPasteable succeeds only when the channel has given a
        // sensor of its own.
        channel_->pasteSensor(reader.sensor());
        return;
    }
    const vork::String text = reader.error().empty() ? vork::translate(L"Can't paste sensor of this type.") : reader.error();
    platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING, this);
}

// onContextMenu addresses these entries by position, copy first and paste second, so the order
// must stay.
std::vector<std::pair<vork::String, bool>> ChannelEditor::contextItems()
{
    return { { vork::translate(L"Copy Sensor"), channel_.get() != nullptr },
        { vork::translate(L"Paste Sensor"), canPasteSensor() } };
}

void ChannelEditor::onContextMenu(wxContextMenuEvent&)
{
    const auto items = contextItems();
    // The menu can be a local because PopupMenu returns after it has been closed.
    MenuPopup menu;
    MenuItem* copy = menu.append(items[0].first, App::findThemedIcon(L"copy.png"), [this] { copySensor(); });
    MenuItem* paste = menu.append(items[1].first, App::findThemedIcon(L"paste.png"), [this] { pasteSensor(); });
    copy->Enable(items[0].second);
    paste->Enable(items[1].second);
    PopupMenu(&menu);
}
