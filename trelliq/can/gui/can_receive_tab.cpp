/*
 * Builds and runs the page on which a setup's received CAN signals are listed, drawn and edited
 * for one port at a time. A port change or a new setup refills the model of the port's mode,
 * normal or OBDII, and the selected row then decides which message is drawn and which multiplex
 * values are offered. Events of the setup's item tree are only noted in flags and a short list;
 * refresh() does the work later, on UI update events, so a burst of changes costs one pass. The
 * pending flags, the item-to-row map and the remembered layout signal are shared by these paths
 * and must be kept in step with the model rows.
 */
#include "trelliq/can/gui/can_receive_tab.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_message_view.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_signals_model.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/can/m800_data_sets.h"
#include "trelliq/display/display_model.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/ui_action.h"
#include "vork/gui/window_help.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/radio_button.h"

using namespace vork::gui::wx;

namespace {

// The length is cast to unsigned, so it must not be negative; the -1 arguments of setSizes() are
// therefore passed without scaling.
int scaled(wxWindow* window, int length)
{
    return static_cast<int>(dpiScale(window, static_cast<unsigned>(length)));
}

} // namespace

CanReceiveTab::CanReceiveTab(wxWindow* parent)
    : AppPanel(parent)
{
    // the import actions
    struct ActionText
    {
        const char* label;
        const char* help;
        const char* icon;
    };
    const ActionText texts[] = { { "Import CAN/DBC...", "Import CAN Signal Database", "can-signal.png" },
        { "Import OBDII PID Scan...", "Import PID scan file from display", "obdii-scan.png" },
        { "Import OBDII Database...", "Import OBDII pids from a *.obdbc database file", "obdii-db.png" } };
    // The loop runs over actions_ but reads texts by the same index, so both need the same length
    // and order. The help topics further down rely on that order too: index 1 is the PID scan,
    // index 2 the OBDII database.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i] = std::make_unique<UiAction>();
        actions_[i]->setup(this, vork::translate(texts[i].label), vork::translate(texts[i].help),
            App::findThemedIcon(texts[i].icon));
        actions_[i]->setMenuHelp(vork::translate(texts[i].help));
    }

    const int gap = defaultSpacing();
    // The splitters are nested: the outer one holds the main splitter and an empty filler, the
    // main one holds the top splitter over the signal pages, and the top one holds settings and
    // message layout. Each window is created with its later splitter as parent, so a change of the
    // nesting has to change parents and split() calls together.
    outerSplitter_ = new Splitter(this);
    mainSplitter_ = new Splitter(outerSplitter_);
    auto* filler = new wxPanel(outerSplitter_);
    topSplitter_ = new Splitter(mainSplitter_);
    // each sash stops where a control would be cut; a smaller window scrolls the page
    for (Splitter* splitter : { outerSplitter_, mainSplitter_, topSplitter_ })
        splitter->setContentsLeast(true);
    pages_ = new PageContainer(mainSplitter_);
    auto* settings = new wxPanel(topSplitter_);
    auto* layout = new wxPanel(topSplitter_);
    buildSettings(settings);
    buildLayoutPanel(layout);
    buildGrids(pages_);
    topSplitter_->split(settings, layout, 1);
    mainSplitter_->split(topSplitter_, pages_, 0);
    outerSplitter_->split(mainSplitter_, filler, 1);
    outerSplitter_->setSizes(scaled(this, 1200), -1);
    mainSplitter_->setSizes(scaled(this, 400), -1);
    // the settings column is never narrower than its controls
    topSplitter_->setSizes(std::max(scaled(this, 200), settings->GetBestSize().x), -1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outerSplitter_, 1, wxEXPAND | wxALL, gap);
    SetSizer(sizer);

    // Help is attached only after the three build methods have run, because they create the
    // controls named here.
    cangui::attachHelp("CanReceiveTab/portModeBox", modeBox_);
    cangui::attachHelp("CanReceiveTab/portModeLabel", modeLabel_);
    cangui::attachHelp("CanReceiveTab/zururM800/box", m800Box_);
    cangui::attachHelp("CanReceiveTab/zururM800/optionOff", dataSetButtons_[0]);
    cangui::attachHelp("CanReceiveTab/zururM800/optionSet1", dataSetButtons_[1]);
    cangui::attachHelp("CanReceiveTab/zururM800/optionSet3", dataSetButtons_[2]);
    cangui::attachHelp("CanReceiveTab/zururM800/idLabel", idLabel_);
    cangui::attachHelp("CanReceiveTab/zururM800/idEdit", baseIdEdit_);
    cangui::attachHelp("CanReceiveTab/addressMask/box", maskBox_);
    cangui::attachHelp("CanReceiveTab/addressMask/enabled", maskEnabled_);
    cangui::attachHelp("CanReceiveTab/addressMask/label", maskLabel_);
    cangui::attachHelp("CanReceiveTab/addressMask/edit", maskEdit_);
    cangui::attachHelp("CanReceiveTab/ShowAsHexEnabled", hexBox_);
    cangui::attachHelp("CanReceiveTab/importDropButton", importButton_);
    cangui::attachHelp("CanReceiveTab/clearButton", clearButton_);
    cangui::attachHelp("CanReceiveTab/messageLayout/view", view_);
    cangui::attachHelp("CanReceiveTab/messageLayout/multiplexorLabel", multiplexorLabel_);
    cangui::attachHelp("CanReceiveTab/messageLayout/multiplexorSelector", multiplexorSelector_);
    cangui::attachHelp("CanReceiveTab/signalsGrid", signalsEditor_->grid());
    cangui::attachHelp("CanReceiveTab/deleteSignalButton", signalsEditor_->button(GenericModelEditor::Remove));
    cangui::attachHelp("CanReceiveTab/insertSignalButton", signalsEditor_->button(GenericModelEditor::Add));
    cangui::attachHelp("CanReceiveTab/obdiiSignalsGrid", obdiiEditor_->grid());
    applyHelp("CanReceiveTab/menuImportObdiiScan", *actions_[1]);
    applyHelp("CanReceiveTab/menuImportObdiiDB", *actions_[2]);

    // The models get their owner and are attached to the grids before the column widths are
    // measured and before the stored grid properties are loaded.
    signalsModel_->traits().owner = this;
    obdiiModel_->traits().owner = this;
    cangui::attachModel(*signalsEditor_, signalsModel_.get(), signalsModel_->cellRenderer());
    cangui::attachModel(*obdiiEditor_, obdiiModel_.get(), obdiiModel_->cellRenderer());
    cangui::sizeColumns(*signalsEditor_->grid(), signalsModel_->traits().widthSamples());
    signalsEditor_->grid()->setColumnAlignment(signalsModel_->traits().alignmentOf(1), 1);
    cangui::sizeColumns(*obdiiEditor_->grid(), obdiiModel_->traits().widthSamples());
    connectControls();

    properties_ = { outerSplitter_->settingsProperty("CanReceiveTab/splitter/outer"),
        mainSplitter_->settingsProperty("CanReceiveTab/splitter/main"),
        topSplitter_->settingsProperty("CanReceiveTab/splitter/top"),
        CheckBox::makeSettingsProperty("CanReceiveTab/hex", hexBox_),
        signalsEditor_->createSettingsProperty("CanReceiveTab/signals"),
        obdiiEditor_->createSettingsProperty("CanReceiveTab/obdii_signals") };
    // Loaded after the default sash positions and column widths have been set, so that stored
    // values are applied on top of the defaults and not overwritten by them.
    cangui::loadProperties(properties_);
    // Runs after the stored properties so that the shared preference has the last word on the
    // checkbox and the id format.
    applyHexPreference();
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    // Update events come repeatedly while the program is idle and also propagate up from child
    // windows, so the handler runs often and must be cheap when nothing is pending.
    Bind(wxEVT_UPDATE_UI, &CanReceiveTab::onUpdateUi, this);
    Bind(EVT_SETTINGS_CHANGED, &CanReceiveTab::onSettingsChanged, this);
    // No setup is set yet: without a port the mask controls keep their values, and updateActions()
    // disables the import controls.
    updatePortMode();
    updateActions();
}

CanReceiveTab::~CanReceiveTab()
{
    // The root item keeps a pointer to this tab as listener, so it has to be withdrawn before the
    // tab is gone.
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    // Saved while the splitters, the checkbox and the grids with their models are still in place.
    cangui::saveProperties(properties_);
    // The members of this class are destroyed before the window base destroys the child windows.
    // Each grid is therefore cut off from its editor factory and model here, and an open cell
    // editor is cancelled first, while its model is still attached.
    signalsEditor_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    signalsEditor_->grid()->setEditorFactory(nullptr);
    signalsEditor_->grid()->setModel(nullptr);
    obdiiEditor_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    obdiiEditor_->grid()->setEditorFactory(nullptr);
    obdiiEditor_->grid()->setModel(nullptr);
}

void CanReceiveTab::buildSettings(wxWindow* parent)
{
    const int gap = defaultSpacing();
    portPanel_ = new CanPortPanel(parent);
    auto* mode = new LabelDivider(parent, vork::translate("Port Mode"));
    modeBox_ = mode;
    modeLabel_ = new Label(parent, vork::translate("Normal Mode"));
    wxFont bold = modeLabel_->GetFont();
    bold.MakeBold();
    modeLabel_->SetFont(bold);

    auto* m800 = new LabelDivider(parent, vork::translate("ZuRuR M800 Support"));
    m800Box_ = m800;
    // wxRB_GROUP starts a group that the next two buttons join, so checking one of them unchecks
    // the others; loadM800DataSet() depends on this and only ever sets a button to true.
    dataSetButtons_[0] = new RadioButton(parent, vork::translate("Off"), wxRB_GROUP);
    dataSetButtons_[1] = new RadioButton(parent, vork::translate("Set 1"));
    dataSetButtons_[2] = new RadioButton(parent, vork::translate("Set 3"));
    idLabel_ = new Label(parent, vork::translate("ID"));
    baseIdEdit_ = new AppCanIdEdit(parent, 0x100);
    baseIdEdit_->disableExtendedIds();
    auto* m800Row = new wxBoxSizer(wxHORIZONTAL);
    for (RadioButton* b : dataSetButtons_)
        m800Row->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // The label and the id field are hidden while no data set is chosen; their space stays
    // reserved so that the row does not jump when they come back.
    m800Row->Add(idLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, gap);
    m800Row->Add(baseIdEdit_, 0, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    m800Row->AddStretchSpacer(1);

    auto* mask = new LabelDivider(parent, vork::translate("Address Mask"));
    maskBox_ = mask;
    maskEnabled_ = new CheckBox(parent, vork::translate("Enabled"));
    maskLabel_ = new Label(parent, vork::translate("Mask"));
    maskEdit_ = new AppCanIdEdit(parent, 0x3FFFFFFF);
    // the fields measured before the toolkit shows them: measured again on the screen they come
    // out larger
    keepMeasuredSizes({ baseIdEdit_->edit(), maskEdit_->edit() });
    auto* maskRow = new wxBoxSizer(wxHORIZONTAL);
    maskRow->Add(maskEnabled_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    maskRow->Add(maskLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    maskRow->Add(maskEdit_, 0, wxALIGN_CENTER_VERTICAL);
    maskRow->AddStretchSpacer(1);

    auto* display = new LabelDivider(parent, vork::translate("Display Options"));
    cangui::attachHelp("CanReceiveTab/displayOptions", display);
    hexBox_ = new CheckBox(parent, vork::translate("Show CAN IDs in Hexadecimal"));
    // A starting value only; the constructor replaces it through applyHexPreference().
    hexBox_->SetValue(true);

    importButton_ = new Button(parent, App::findThemedIcon("folder-open-drop.png"), vork::translate("Import..."));
    clearButton_ = new Button(parent, App::findThemedIcon("cross.png"), vork::translate("Clear"));
    cangui::keepBestSizeNow(importButton_);
    cangui::keepBestSizeNow(clearButton_);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(importButton_, 0, wxRIGHT, gap);
    buttons->Add(clearButton_, 0);
    buttons->AddStretchSpacer(1);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(portPanel_, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(mode, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(modeLabel_, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(m800, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(m800Row, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(mask, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(maskRow, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(display, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(hexBox_, 0, wxEXPAND | wxBOTTOM, gap);
    column->AddStretchSpacer(1);
    column->Add(buttons, 0, wxEXPAND);
    parent->SetSizer(column);
}

void CanReceiveTab::buildLayoutPanel(wxWindow* parent)
{
    const int gap = defaultSpacing();
    auto* divider = new LabelDivider(parent, vork::translate("CAN Message Layout"));
    cangui::attachHelp("CanReceiveTab/messageLayout/box", divider);
    view_ = new CanMessageView(parent);
    multiplexorLabel_ = new Label(parent, vork::translate("Multiplexor"));
    // Each entry will carry its multiplex index as client data, which layoutSignals() reads back;
    // the visible text is used only to find an earlier choice again.
    multiplexorSelector_ = new ComboBox(parent);
    // measured before the toolkit shows it: measured again on the screen it comes out larger
    keepMeasuredSizes({ multiplexorSelector_ });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(multiplexorLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(multiplexorSelector_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer(1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(divider, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(view_, 1, wxEXPAND | wxBOTTOM, gap);
    column->Add(row, 0, wxEXPAND);
    parent->SetSizer(column);
}

// Creates the two models and their editors side by side, one page each. The pages are created
// under the given parent but added to pages_, so the parent has to be pages_ itself.
void CanReceiveTab::buildGrids(wxWindow* parent)
{
    signalsModel_ = vork::RefCountedGuardedPtr<CanSignalsModel>(new CanSignalsModel);
    obdiiModel_ = vork::RefCountedGuardedPtr<ObdiiSignalsModel>(new ObdiiSignalsModel);
    signalsPage_ = new wxPanel(parent);
    obdiiPage_ = new wxPanel(parent);
    signalsEditor_ = std::make_unique<GenericModelEditor>();
    obdiiEditor_ = std::make_unique<GenericModelEditor>();
    cangui::buildEditorPage(signalsPage_, *signalsEditor_, 0x1C63);
    cangui::buildEditorPage(obdiiPage_, *obdiiEditor_, 0x1860);
    AbstractModelGrid* grid = signalsEditor_->grid();
    grid->setSelectionMode(4);
    grid->setSelectionBehavior(3);
    grid->setKeepSourceSelection(true);
    pages_->addPage(signalsPage_);
    pages_->addPage(obdiiPage_);
    pages_->showPage(signalsPage_);
}

void CanReceiveTab::connectControls()
{
    portPanel_->portChanged.connect(this, [this](int port) { onPortChanged(port); });
    signalsEditor_->grid()->sourceSelectionChanged.connect(this, [this] { updateMessageLayout(); });
    view_->signalClicked.connect(this, [this](std::int32_t index) { onLayoutSignalClicked(index); });
    // fillMultiplexorSelector() clears and refills the box while updating_ is set. Without this
    // test, its changes could be taken for a choice by the user and start another layout update.
    multiplexorSelector_->selectionChanged.connect(this, [this](int) {
        if (!updating_)
            onMultiplexorSelected();
    });
    hexBox_->toggled.connect(this, [this](bool on) { onHexToggled(on); });
    clearButton_->clicked.connect(this, [this] { clearPort(); });
    importButton_->clicked.connect(this, [this] { showImportMenu(); });
    signalsEditor_->button(GenericModelEditor::Add)->clicked.connect(this, [this] { insertSignal(); });
    signalsEditor_->button(GenericModelEditor::Remove)->clicked.connect(this, [this] { deleteSignals(); });
    for (int i = 0; i < 3; ++i) {
        // Maps the button position to the data set number: the third button, i = 2, stands for set
        // 3, not 2. The number is captured by value because the loop variable is gone when the
        // event arrives. loadM800DataSet() holds the reverse mapping, so both must be changed
        // together.
        static constexpr int sets[] = { 0, 1, 3 };
        const int set = sets[i];
        dataSetButtons_[std::size_t(i)]->Bind(wxEVT_RADIOBUTTON, [this, set](wxCommandEvent&) { onM800DataSet(set); });
    }
    baseIdEdit_->idChanged.connect(this, [this](std::uint32_t id) { onM800CanId(id); });
    maskEnabled_->toggled.connect(this, [this](bool on) { onAddressMaskEnabled(on); });
    maskEdit_->idChanged.connect(this, [this](std::uint32_t id) { writeAddressMask(id); });
}

AbstractModelGrid* CanReceiveTab::signalsGrid() const
{
    return signalsEditor_->grid();
}

AbstractModelGrid* CanReceiveTab::obdiiGrid() const
{
    return obdiiEditor_->grid();
}

ImportDbcDialog* CanReceiveTab::dbcDialog() const
{
    return dbcDialog_.get();
}

ImportObdiiDialog* CanReceiveTab::obdiiDialog() const
{
    return obdiiDialog_.get();
}

bool CanReceiveTab::showsObdiiPage() const
{
    return pages_->currentPage() == obdiiPage_;
}

bool CanReceiveTab::isObdiiMode() const
{
    return portPanel_->isObdiiPort();
}

// Follows the mode of the selected port, whereas activeGrid() follows the page on show. After a
// port change the two can disagree until showSignalPage() has switched the page, so code that
// pairs a grid with a model must take both from the same source.
ReceiveSignalsModel& CanReceiveTab::activeModel() const
{
    if (isObdiiMode())
        return *obdiiModel_;
    return *signalsModel_;
}

AbstractModelGrid* CanReceiveTab::activeGrid() const
{
    return showsObdiiPage() ? obdiiGrid() : signalsGrid();
}

// Cancels instead of committing: text still being typed is dropped. It is called before rows are
// replaced, since an open editor belongs to a cell that may no longer exist afterwards.
void CanReceiveTab::closeEditors()
{
    signalsGrid()->endEdit(vork::CloseEditorAction::Cancel);
    obdiiGrid()->endEdit(vork::CloseEditorAction::Cancel);
}

// --- setup

void CanReceiveTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    // Everything tied to the old setup is undone first, while setup_ still holds it: editors, the
    // list connection, the port panel, the data sets and the tree listener.
    closeEditors();
    if (ChannelFilterModel* list = channels_.get())
        list->dataChanged.disconnect(this);
    portPanel_->setSetup(nullptr);
    m800_.reset();
    // Must happen before setup_ is overwritten: the destructor removes the listener only from the
    // setup held at that time, so an old tree that lives on would keep calling this tab.
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    view_->clear();
    signalsModel_->clearRows();
    obdiiModel_->clearRows();
    channels_ = vork::GuardedPtr<ChannelFilterModel>();
    listed_.clear();
    rowOfItem_.clear();
    mappedModel_ = nullptr;
    layoutSignal_ = CanSetupSignal();
    drawn_.clear();

    setup_ = std::move(setup);
    if (setup_) {
        if (SetupItemPtr root = setup_->rootItem())
            root->addListener(this);
        ChannelFilterModel& list = setup_->channelFilterModel(ChannelCan);
        channels_ = vork::GuardedPtr<ChannelFilterModel>(&list);
        listed_.clear();
        // The handler only raises a flag and leaves the reload to refresh(), so rows are not
        // replaced in the middle of the list's own notification.
        list.dataChanged.connect(this, [this] {
            if (channelListChanged())
                reloadPending_ = true;
        });
        // Called for its side effect, the first snapshot in listed_; the result does not matter
        // because reloadSignals() follows anyway.
        channelListChanged();
        // For other display models m800_ stays null, and the code that uses it tests for that.
        if (setup_->displayModel().code == 8)
            m800_ = std::make_unique<M800DataSets>(*setup_);
        portPanel_->setSetup(setup_);
    }
    // Called even if the port panel has already reported a port: when the rows match,
    // reloadSignals() leaves them alone.
    reloadSignals();
    // A negative index means that no port is selected. It must be kept out of the cast, which
    // would turn -1 into port 255.
    if (m800_ && portPanel_->portIndex() >= 0)
        m800_->setPort(static_cast<std::uint8_t>(portPanel_->portIndex()));
    updatePortMode();
    updateActions();
}

// Compares the list with the snapshot in listed_, by object address and position, and renews the
// snapshot when they differ. With A, B, C remembered and A, C, B in the list, row 1 differs and
// the result is true; a second call then returns false. A missing list counts as empty.
bool CanReceiveTab::channelListChanged()
{
    // the list announces every refresh of its channels; only other channels or another order
    // change the rows (a signal moves between ports only by a change of the item tree)
    ChannelFilterModel* list = channels_.get();
    const int n = list ? list->rowCount() : 0;
    bool changed = n != static_cast<int>(listed_.size());
    if (!changed)
        for (int row = 0; row < n && !changed; ++row)
            changed = list->objectAt(row) != listed_[static_cast<std::size_t>(row)];
    if (!changed)
        return false;
    listed_.resize(static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row)
        listed_[static_cast<std::size_t>(row)] = list->objectAt(row);
    return true;
}

void CanReceiveTab::updateActions()
{
    // without a setup there is nothing to import into
    for (auto& action : actions_)
        action->setEnabled(static_cast<bool>(setup_));
    importButton_->Enable(static_cast<bool>(setup_));
}

// The rows are reloaded first, into the model of the new port's mode; updatePortMode() then shows
// the matching page and loads the port's mask and data set into the controls.
void CanReceiveTab::onPortChanged(int port)
{
    reloadSignals();
    if (m800_ && port >= 0)
        m800_->setPort(static_cast<std::uint8_t>(port));
    updatePortMode();
}

// Brings the mode label, the visible page and the port settings in line with the selected port.
// updating_ is set meanwhile, which keeps refresh() and the multiplexor handler from reacting to
// changes made here.
void CanReceiveTab::updatePortMode()
{
    cangui::FlagScope updating(updating_);
    const bool obdii = isObdiiMode();
    const vork::String mode = obdii ? vork::translate("OBDII Mode") : vork::translate("Normal Mode");
    // This method runs after every noted change of the tree, so the label is only touched when its
    // text differs.
    if (modeLabel_->GetLabel() != mode)
        modeLabel_->SetLabel(mode);
    // First a coarse switch by mode; updateMaskEnabling() refines it below.
    for (wxWindow* w : std::initializer_list<wxWindow*> { m800Box_, dataSetButtons_[0], dataSetButtons_[1],
             dataSetButtons_[2], idLabel_, baseIdEdit_, maskBox_, maskEnabled_, maskLabel_, maskEdit_ })
        w->Enable(!obdii);
    showSignalPage();
    loadAddressMask();
    loadM800DataSet();
    // Has to follow loadAddressMask(), because it reads the checkbox set there. It is skipped in
    // OBDII mode, where it would enable controls again that were just disabled.
    if (!obdii)
        updateMaskEnabling();
}

void CanReceiveTab::showSignalPage()
{
    // Reloads only when the page really changes; a refresh on the same page passes through without
    // touching the grids.
    wxWindow* wanted = isObdiiMode() ? obdiiPage_ : signalsPage_;
    if (pages_->currentPage() == wanted)
        return;
    pages_->showPage(wanted);
    reloadSignals();
}

void CanReceiveTab::loadAddressMask()
{
    const SetupItemPtr& port = portPanel_->currentPort();
    if (!port)
        return;
    // The 32-bit mask is tried first and the 16-bit one only if it is absent. The stored values
    // are shifted down to plain ids: 0xFFFFFFF8 >> 3 gives 0x1FFFFFFF, to which the extended flag
    // is added, and 0xFFE0 >> 5 gives 0x7FF. With neither value the mask counts as disabled and a
    // default is shown.
    std::uint32_t mask32 = 0;
    std::uint16_t mask16 = 0;
    bool enabled = true;
    if (port->getValueTP<std::uint32_t>(VID_ADDRESS_MASK_32, &mask32))
        maskEdit_->setCanId((mask32 >> 3) | canid::kExtended);
    else if (port->getValueTP<std::uint16_t>(VID_ADDRESS_MASK_16, &mask16))
        maskEdit_->setCanId(static_cast<std::uint32_t>(mask16 >> 5));
    else {
        maskEdit_->setCanId(0x3FFFF800);
        enabled = false;
    }
    if (maskEnabled_->GetValue() != enabled)
        maskEnabled_->SetValue(enabled);
}

void CanReceiveTab::loadM800DataSet()
{
    if (!m800_)
        return;
    baseIdEdit_->setCanId(m800_->baseId());
    const int set = m800_->dataSet();
    // Sets 1 and 3 select the second and third button; any other number selects Off, which also
    // hides the id field below.
    const int chosenButton = set == 1 ? 1 : (set == 3 ? 2 : 0);
    if (!dataSetButtons_[std::size_t(chosenButton)]->GetValue())
        dataSetButtons_[std::size_t(chosenButton)]->SetValue(true);
    const bool chosen = set == 1 || set == 3;
    idLabel_->Show(chosen);
    baseIdEdit_->Show(chosen);
}

// The address mask and the M800 data sets exclude each other in the controls: an enabled mask
// opens the mask field and locks the M800 group, and a disabled one does the reverse.
void CanReceiveTab::updateMaskEnabling()
{
    const bool masked = maskEnabled_->GetValue();
    maskEdit_->Enable(masked);
    maskLabel_->Enable(masked);
    for (wxWindow* w : std::initializer_list<wxWindow*> { m800Box_, dataSetButtons_[0], dataSetButtons_[1],
             dataSetButtons_[2], idLabel_, baseIdEdit_ })
        w->Enable(!masked);
}

// Takes the current cell of the signals grid, also in OBDII mode, and translates it to a model
// row, because a sorted grid shows rows in another order. Without a valid row the result is an
// empty signal, so callers can test isEmpty().
CanSetupSignal CanReceiveTab::currentSignal() const
{
    AbstractModelGrid* grid = signalsGrid();
    const vork::ModelIndex row = cangui::currentBaseIndex(*grid);
    return signalsModel_->validRow(row.row()) ? signalsModel_->at(row.row()) : CanSetupSignal();
}

// Expects a row of the model, not of the grid; the translation to the sorted position happens
// here, and a row without a grid index leaves the selection as it is.
void CanReceiveTab::selectRow(AbstractModelGrid* grid, int modelRow, int column)
{
    const vork::ModelIndex index = cangui::gridIndexOfBaseRow(*grid, modelRow, column);
    if (index.isValid())
        cangui::selectCell(*grid, index);
}

void CanReceiveTab::reloadSignals()
{
    // Before the first setup there is no channel list, so early calls from the constructor end
    // here.
    if (!channels_)
        return;
    AbstractModelGrid* grid = signalsGrid();
    wxWindowUpdateLocker freeze(grid);
    // Scroll position, column and current signal are taken before the rows go. The signal itself
    // is remembered and not its row number, which may belong to another signal after the reload.
    const wxPoint scroll = grid->viewStartPixels();
    const int column = std::max(cangui::currentGridIndex(*grid).column(), 0);
    const CanSetupSignal remembered = currentSignal();

    std::vector<vork::GuardedPtr<Channel>> channels;
    const int port = portPanel_->portIndex();
    // Without a port the list stays empty, and rows left in the model are then removed below.
    if (port >= 0 && portPanel_->currentPort())
        channels = CanConnection(portPanel_->currentPort()).channels();
    ReceiveSignalsModel& model = activeModel();
    // The rows are replaced only if the channels differ, so that an unneeded reload does not close
    // an editor or lose the selection.
    if (model.differsFrom(channels)) {
        closeEditors();
        model.clearRows();
        // Three channels are announced as rows 0 to 2. For an empty list the last row would be -1,
        // so nothing is announced.
        if (!channels.empty()) {
            model.assignRows(channels);
            model.notifyRowsInserted(vork::ModelIndex(), 0, static_cast<int>(channels.size()) - 1);
            model.reset();
        }
        grid->clearSelection();
        selectRow(grid, signalsModel_->indexOf(remembered), column);
        grid->scrollTo(scroll);
        // Row numbers noted earlier no longer hold, so the next refresh repaints everything and
        // the item map is rebuilt.
        allRowsChanged_ = true;
        mapRowItems();
    } else if (mappedModel_ != &model) {
        // The rows already match, but the map still describes the other model, as after a switch
        // between a normal and an OBDII port.
        mapRowItems();
    }
    updateMessageLayout();
}

void CanReceiveTab::onNodeEvent(const SetupNodeEvent& event)
{
    // Only takes notes; refresh() acts on them later, once the setup is no longer in the middle of
    // an insertion.
    dirty_ = true;
    // A plain value change carries both flags. Anything else is treated as a change of the tree's
    // structure, which may add, remove or move signals, so the remembered layout signal is dropped
    // and the rows are compared again.
    if ((event.flags & (NodeItem | NodeValueChanged)) != (NodeItem | NodeValueChanged)) {
        layoutSignal_ = CanSetupSignal();
        reloadPending_ = true;
        allRowsChanged_ = true;
    } else if (!allRowsChanged_) {
        // a few changed items repaint their rows; a burst repaints everything
        if (changedItems_.size() < 64)
            changedItems_.push_back(event.item());
        else
            allRowsChanged_ = true;
    }
    // Tells refresh() that the change came while one of the models was carrying out an edit; the
    // open editor is then left alone.
    modelBusy_ = signalsModel_->traits().editInProgress || obdiiModel_->traits().editInProgress;
}

void CanReceiveTab::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    refresh();
}

void CanReceiveTab::refresh()
{
    // Leaving here keeps the flags as they are, so the work is done on a later update event.
    if (updating_ || (setup_ && setup_->isInInsert()))
        return;
    if (reloadPending_) {
        // Cleared before the reload, so that a request raised during it is not lost.
        reloadPending_ = false;
        reloadSignals();
    }
    if (!dirty_)
        return;
    AbstractModelGrid* grid = activeGrid();
    // An editor that has to close because a value changed from elsewhere is opened again after the
    // repaint.
    const bool wasEditing = grid->editor() != nullptr;
    if (!modelBusy_)
        closeEditors();
    // Also cleared before the work starts: an event raised by the steps below sets it again and
    // leads to another pass.
    dirty_ = false;
    refreshChangedRows();
    portPanel_->refreshIfPending();
    updatePortMode();
    if (wasEditing && !grid->editor())
        grid->beginEdit(true);
    updateMessageLayout();
}

// Lets refreshChangedRows() get from a changed item to its row without searching the model. A row
// can be reached through up to four items, hence the reserve of four entries per row: 40 for 10
// rows. The map must be rebuilt whenever the rows or the active model change.
void CanReceiveTab::mapRowItems()
{
    rowOfItem_.clear();
    const ReceiveSignalsModel& model = activeModel();
    mappedModel_ = &model;
    rowOfItem_.reserve(static_cast<std::size_t>(model.rowCount()) * 4);
    for (int row = 0; row < model.rowCount(); ++row) {
        const CanSetupSignal& s = model.at(row);
        // The value channel adds an entry only if it is a different channel from the setup
        // channel; otherwise its item is already covered.
        SetupItem* number = s.valueChannel && s.valueChannel != s.setupChannel ? s.valueChannel->item().get() : nullptr;
        for (const SetupItem* item : { s.sourceItem.get(), s.sensorItem.get(),
                 s.setupChannel ? s.setupChannel->item().get() : nullptr, number })
            if (item)
                rowOfItem_.emplace(item, row);
    }
}

// Repaints as little as possible on the visible page; the grid of the hidden page is simply
// invalidated.
void CanReceiveTab::refreshChangedRows()
{
    const bool obdii = showsObdiiPage();
    GenericModelEditor& shown = obdii ? *obdiiEditor_ : *signalsEditor_;
    ReceiveSignalsModel& model = obdii ? static_cast<ReceiveSignalsModel&>(*obdiiModel_) : *signalsModel_;
    (obdii ? signalsEditor_ : obdiiEditor_)->grid()->invalidateAll();
    const vork::ModelProxySort* proxy = shown.sortProxy();
    // In a sorted grid a changed value may move its row, so repainting single rows is not enough
    // there.
    bool all = allRowsChanged_ || (proxy && proxy->sortMode() != vork::ModelSortMode::Unsorted);
    std::vector<int> rows;
    for (const SetupItemPtr& changed : changedItems_) {
        if (all)
            break;
        int row = -1;
        int depth = 0;
        // The event may name an item below the mapped one, so the search climbs from the item
        // itself through at most seven parents. A value two levels below a row's sensor item is
        // found at depth 2.
        for (SetupItemPtr item = changed; item && row < 0 && depth < 8; item = item->parentItem(), ++depth)
            if (auto it = rowOfItem_.find(item.get()); it != rowOfItem_.end())
                row = it->second;
        // An item that leads to no row may still affect what is shown, so everything is repainted.
        if (row < 0 || row >= model.rowCount())
            all = true;
        else
            rows.push_back(row);
    }
    changedItems_.clear();
    allRowsChanged_ = false;
    if (all) {
        cangui::refreshTexts(shown, model);
        return;
    }
    // The map gives the row but not the column, so every cell of the row is reported as changed.
    vork::ModelSelection cells;
    for (int row : rows)
        for (int column = 0; column < model.columnCount(); ++column)
            cells.add(model.index(row, column));
    if (!cells.isEmpty())
        model.notifyDataChanged(cells);
}

// --- the layout view

std::vector<CanSetupSignal> CanReceiveTab::layoutSignals(const CanSetupSignal& signal) const
{
    // Collects the signals drawn together with the given one: same CAN id, not protected, and
    // valid for the multiplex value chosen in the selector. With no selection the value is 0. The
    // selector must therefore be filled before this is called.
    std::vector<CanSetupSignal> out;
    if (isObdiiMode() || signal.isEmpty())
        return out;
    const int selected = multiplexorSelector_->GetSelection();
    const auto value = static_cast<std::uint32_t>(selected >= 0 ? multiplexorSelector_->clientObject(selected) : 0);
    const vork::CanId id = signal.canId();
    for (const CanSetupSignal& s : signalsModel_->elements())
        if (!s.isEmpty() && s.canId() == id && !s.isProtected() && s.appliesToMultiplexValue(value))
            out.push_back(s);
    return out;
}

void CanReceiveTab::updateMessageLayout()
{
    // Filling the view and the selector can lead back here through their signals; the flag ends
    // such a nested call.
    if (inLayoutUpdate_)
        return;
    cangui::FlagScope guard(inLayoutUpdate_);
    const CanSetupSignal current = currentSignal();
    // The same channel is still selected, so the list of drawn signals is kept and only the view
    // and the selector are brought up to date. The user's multiplex choice survives this.
    if (current.channel.get() == layoutSignal_.channel.get()) {
        if (layoutSignal_.isEmpty()) {
            drawn_.clear();
            view_->setSignals(drawn_);
        }
        view_->refresh();
        fillMultiplexorSelector(true);
        return;
    }
    // Stored before the selector is filled, because fillMultiplexorSelector() works on
    // layoutSignal_.
    layoutSignal_ = current;
    // the selector first: a multiplexed signal is drawn with the signals of its own multiplex value
    fillMultiplexorSelector(choosingMultiplexor_);
    drawn_ = layoutSignals(current);
    view_->setSignals(drawn_);
    view_->setSelected(current);
}

void CanReceiveTab::fillMultiplexorSelector(bool keepChoice)
{
    cangui::FlagScope updating(updating_);
    if (!layoutSignal_.isEmpty() && layoutSignal_.isMultiplexParticipant()) {
        // The text is saved before Clear(), since positions may shift: if m=0 disappears from m=0,
        // m=1, m=2, the chosen m=2 moves from position 2 to 1 and is found again by its text.
        const vork::String before = multiplexorSelector_->GetStringSelection();
        const bool hadSelection = multiplexorSelector_->GetSelection() >= 0;
        multiplexorSelector_->Clear();
        for (std::uint32_t index : signalsModel_->multiplexIndexes(layoutSignal_.canId()))
            multiplexorSelector_->appendItem(vork::FormatArgs(vork::translate("m=%0")).argNumber(index).str(), index);
        // A choice is kept during a plain refresh or when the user has just made it; a newly
        // selected signal brings its own multiplex index instead.
        if (keepChoice && hadSelection)
            multiplexorSelector_->setSelection(multiplexorSelector_->FindString(before));
        else
            multiplexorSelector_->selectByData(layoutSignal_.multiplexIndex());
        multiplexorLabel_->Enable(true);
        multiplexorSelector_->Enable(true);
    } else {
        multiplexorSelector_->Clear();
        multiplexorLabel_->Enable(false);
        multiplexorSelector_->Enable(false);
    }
}

void CanReceiveTab::onMultiplexorSelected()
{
    // updateMessageLayout() collects signals anew only if the selected one differs from the
    // remembered one, so the remembered one has to go first. The flag makes the refill keep the
    // value just chosen instead of returning to the signal's own.
    cangui::FlagScope choosing(choosingMultiplexor_);
    forgetLayoutSignal();
    updateMessageLayout();
}

void CanReceiveTab::onLayoutSignalClicked(int index)
{
    // The index counts in drawn_, the list last handed to the view, and not in model rows; the
    // signal is therefore looked up in the model before its row is selected.
    if (index < 0 || index >= static_cast<int>(drawn_.size()))
        return;
    selectRow(signalsGrid(), signalsModel_->indexOf(drawn_[static_cast<std::size_t>(index)]), 0);
}

// The pointer is cast without a check, so callers must pass the address of a SetupItem or null.
bool CanReceiveTab::showItem(const void* location)
{
    return showSetupItem(static_cast<SetupItem*>(const_cast<void*>(location)));
}

bool CanReceiveTab::showSetupItem(SetupItem* item)
{
    if (!channels_ || !item)
        return false;
    UnifiedChannel* channel = channels_->findByItem(item);
    if (!channel || channel->getCanPort() < 0)
        return false;
    // The models hold the rows of one port, so the channel's port is selected before they are
    // searched. The port stays selected even if no row is found and the result is false.
    portPanel_->selectPort(channel->getCanPort());
    CanSetupSignal wanted { vork::GuardedPtr<Channel>(channel) };
    if (int row = signalsModel_->indexOf(wanted); row >= 0) {
        selectRow(signalsGrid(), row, 0);
        return true;
    }
    if (int row = obdiiModel_->indexOf(wanted); row >= 0) {
        selectRow(obdiiGrid(), row, 0);
        return true;
    }
    return false;
}

// --- the hexadecimal preference

void CanReceiveTab::applyHexPreference()
{
    const bool hex = cangui::hexCanIdsPreferred();
    hexBox_->SetValue(hex);
    signalsModel_->traits().idFormat = hex ? 0 : 2;
    signalsModel_->notifyAllChanged();
}

void CanReceiveTab::onHexToggled(bool on)
{
    // Only the preference is written here; the id format itself changes in applyHexPreference(),
    // which onSettingsChanged() calls.
    cangui::setHexCanIdsPreferred(on);
}

void CanReceiveTab::onSettingsChanged(SettingsChangedEvent& event)
{
    // Skip() passes the event on, so other handlers of the settings change still receive it.
    event.Skip();
    applyHexPreference();
}
