// The Logger page.
#include "trelliq/app/configure/logger_tab.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/dcclient.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/app/configure/logger_setup.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_picker_model.h"
#include "trelliq/display/display_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

namespace {

// The constructor reads the stored layout under these keys and keepLayout writes it, so changing a
// key makes the page forget what users have set.
constexpr const char* kSplitterKey = "LoggerTab/splitter/main";
constexpr const char* kColumnsKey = "LoggerTab/channels";

using vork::gui::wx::App;

constexpr const char* kLogSetupFilter = "Log Setups (*.trellogsetup)|*.trellogsetup";

// The standard file chooser of the page. An empty path means that the user cancelled, and the
// callers then do nothing.
vork::String chooseLogSetupFile(wxWindow* parent, bool save, bool merge)
{
    const vork::String folder = UserSettings::instance().logSetupFolder();
    const vork::String title = vork::translate(save ? "Save Log Setup" : merge ? "Merge Log Setup" : "Load Log Setup");
    // Saving offers only the log setup type; opening also lets the user pick a file with another
    // extension.
    vork::String filter = vork::translate(kLogSetupFilter);
    if (!save)
        filter += vork::String("|") + vork::translate("All Files (*.*)|*.*");
    vork::gui::wx::FileDialog dialog(parent, title, folder, wxString(), filter,
        save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    if (dialog.ShowModal() != wxID_OK)
        return vork::String();
    // The folder is remembered only once the dialog is confirmed, so cancelling does not change
    // where the next one opens.
    UserSettings::instance().setLogSetupFolder(dialog.GetDirectory());
    return dialog.GetPath();
}

/// Runs a file step; an exception is shown in an error box.
template <class Step> void runReportingErrors(Step&& step, wxWindow* parent)
{
    // The step runs to its end before this returns, so callers can pass lambdas that capture their
    // local variables by reference.
    try {
        step();
    } catch (const vork::Exception& e) {
        showErrorMessage(e.message(), parent);
    } catch (const std::exception& e) {
        showErrorMessage(vork::String(e.what()), parent);
    }
}

/// The setup's logger item as it stands: found, never made or corrected. Showing the settings
/// must leave the setup and its undo history alone; the writes go through the item access.
SetupItemPtr shownLoggerItem(Setup& setup)
{
    // Null is a normal result, for a display without a logger or a setup whose logger item does
    // not exist yet. The page then shows both flags off and the trigger pickers empty.
    if (!setup.displayModel().hasLogger())
        return nullptr;
    SetupItemPtr page = setup.pageItem(0);
    return page ? page->findShallowUtf8(TID_GAUGE, VID_NAME, "LOGGER") : nullptr;
}

bool shownLoggerFlag(SetupItem* item, std::uint16_t vid)
{
    if (!item)
        return false;
    // The flag is read at the width it is stored with. The default covers one byte and also an
    // absent value, which reads as 0 and so as off.
    switch (item->vidSize(vid, 0)) {
    case 2: return item->getValueT<std::uint16_t>(vid, 0) != 0;
    case 4: return item->getValueT<std::uint32_t>(vid, 0) != 0;
    default: return item->getValueT<std::uint8_t>(vid, 0) != 0;
    }
}

} // namespace

// Makes the drop-down list for a cell of the rate column and writes the chosen rate through the
// row. Other columns and rows that no longer exist get no editor. After a write, the callback
// receives the other rows that changed along with the edited one, which the page turns into a
// note.
class LoggerRateEditorFactory final : public vork::gui::wx::ModelEditorFactory
{
public:
    /// `shared` hears of the other rows a rate edit set too, with the rate.
    LoggerRateEditorFactory(LoggerChannelModel& model, std::function<void(const std::vector<LoggerChannel>&, std::uint8_t)> shared)
        : model_(&model)
        , shared_(std::move(shared))
    {
    }

    wxWindow* createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
        const vork::EditorAlignment&, vork::ModelEditorHost*) override
    {
        LoggerChannelModel* model = model_.get();
        if (!model || index.column() != LoggerChannelModelTraits::RateColumn || !model->validRow(index.row()))
            return nullptr;
        auto* box = new vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>(parent, wxCB_READONLY);
        // The list offers indexes 0 to 9 and "-", the same set that parseLogRate can return, so
        // each rate that can be typed has an entry to select.
        for (std::uint8_t rate = 0; rate <= 9; ++rate)
            box->appendValue(logRateText(rate), rate);
        box->appendValue(logRateText(kRateNotLogged), kRateNotLogged);
        // A copy of the row, not a reference, so the handler below still has its channel and item
        // if the model's rows are replaced meanwhile.
        const LoggerChannel row = model->at(index.row());
        box->selectValue(row.rate());
        vork::GuardedPtr<LoggerChannelModel> guarded(model);
        // a typed rate ("10", "1k", "-") shows as the list's entry and is taken with Return
        auto typed = std::make_shared<std::string>();
        // The typed text has to last from one key press to the next and be changed by a handler
        // whose captures are constant, hence the shared pointer.
        box->Bind(wxEVT_KEY_DOWN, [box, typed](wxKeyEvent& event) {
            const int key = event.GetKeyCode();
            // SetSelection sends no event of its own, so typing only moves the selection and
            // Return has to announce it. The text is cleared first, so the next key starts a new
            // entry. With nothing typed, Return goes on to the normal handling below.
            if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !typed->empty()) {
                typed->clear();
                box->notifySelection(box->GetSelection());
                return;
            }
            // Letters arrive as capitals in a key-down event, which parseLogRate accepts. Shift is
            // allowed, while combinations with Ctrl or Alt are passed on and stay usable as
            // shortcuts.
            const wxChar c = event.GetUnicodeKey();
            if (key == WXK_BACK && !typed->empty())
                typed->pop_back();
            else if (c >= 32 && c < 127 && (event.GetModifiers() & ~wxMOD_SHIFT) == 0)
                *typed += static_cast<char>(c);
            else {
                event.Skip();
                return;
            }
            // The selection follows each key: typing "100" moves it to 1Hz, then 10Hz, then 100Hz.
            // Text that names no rate leaves it where it was, and deleting the last character
            // selects "-".
            if (const std::optional<std::uint8_t> rate = parseLogRate(vork::String(*typed)))
                for (unsigned i = 0; i < box->GetCount(); ++i)
                    if (static_cast<std::uint8_t>(box->clientObject(static_cast<int>(i))) == *rate)
                        box->SetSelection(static_cast<int>(i));
        });
        box->valueChanged.connect(box, [this, guarded, row, index](std::uint8_t rate) {
            // The model is reached through a guarded pointer because the list may still report a
            // value after the model is gone.
            LoggerChannelModel* m = guarded.get();
            if (!m)
                return;
            // a derived channel's rate is its inputs': rows on the same inputs change with it
            const std::vector<LoggerChannel> shared = row.sharingRate(m->elements());
            // The flag covers both the write and the notification. Its former value is put back
            // instead of false, so an edit inside another does not end the outer one early.
            const bool was = m->traits().editing;
            m->traits().editing = true;
            row.setRate(rate);
            // Only the edited cell is announced here. The rows sharing its source are redrawn when
            // the setup's change event is handled in processPending.
            m->notifyDataChanged(vork::ModelSelection(index));
            m->traits().editing = was;
            if (shared_)
                shared_(shared, rate);
        });
        return box;
    }

private:
    vork::GuardedPtr<LoggerChannelModel> model_;
    std::function<void(const std::vector<LoggerChannel>&, std::uint8_t)> shared_;
};

// One chooser serves all pages. It is returned by reference, so a caller can put another function
// in its place and have onSave and loadFromFile use that instead of the dialog.
LoggerTab::FileChooser& LoggerTab::fileChooser()
{
    static FileChooser chooser = &chooseLogSetupFile;
    return chooser;
}

LoggerTab::LoggerTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , model_(new LoggerChannelModel)
    , rateEditors_(std::make_unique<LoggerRateEditorFactory>(*model_,
          [this](const std::vector<LoggerChannel>& shared, std::uint8_t rate) { showSharedRate(shared, rate); }))
{
    using namespace vork::gui::wx;
    const int gap = static_cast<int>(dpiScale(this, 5u));
    // the controls on the first pane of a splitter that fills the page; the second stays empty
    splitter_ = new Splitter(this);
    // the sash stops where a control would be cut; a smaller window scrolls the page
    splitter_->setContentsLeast(true);
    auto* content = new Panel(splitter_, 0, "LoggerTab/content");
    auto* rest = new Panel(splitter_, 0, "LoggerTab/rest");
    splitter_->split(content, rest, 1);
    splitter_->setSizes(static_cast<int>(dpiScale(this, 800u)), -1);
    warning_ = new IconLabel(content, App::findThemedIcon(L"warning.png"),
        vork::translate("The attached display does not support logging"));
    warning_->Hide();

    auto* controls = new wxBoxSizer(wxVERTICAL);
    triggering_ = new Label(content, vork::translate("Triggering"));
    logAlways_ = new CheckBox(content, vork::translate("Log Always"));
    loopLogging_ = new CheckBox(content, vork::translate("Loop Logging"));
    singleLabel_ = new Label(content, vork::translate("On/Off Trigger"));
    single_ = new ChannelPicker(content);
    startLabel_ = new Label(content, vork::translate("Start Trigger"));
    start_ = new ChannelPicker(content);
    stopLabel_ = new Label(content, vork::translate("Stop Trigger"));
    stop_ = new ChannelPicker(content);
    // Gives the three pickers the same least width, that of 28 capital X in the page's font and a
    // small margin, so their columns line up.
    const int pickerWidth = GetTextExtent(wxString(28, 'X')).GetWidth() + 8;
    for (ChannelPicker* picker : { single_, start_, stop_ })
        picker->SetMinSize(wxSize(pickerWidth, -1));
    // Rows 1 and 3 of the sizer hold nothing; the gaps they leave set the check boxes, the single
    // trigger and the start and stop pair apart.
    auto* bag = new wxGridBagSizer(gap, gap);
    bag->Add(logAlways_, wxGBPosition(0, 0));
    bag->Add(loopLogging_, wxGBPosition(0, 1));
    bag->Add(singleLabel_, wxGBPosition(2, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    bag->Add(single_, wxGBPosition(2, 1), wxDefaultSpan, wxEXPAND);
    bag->Add(startLabel_, wxGBPosition(4, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    bag->Add(start_, wxGBPosition(4, 1), wxDefaultSpan, wxEXPAND);
    bag->Add(stopLabel_, wxGBPosition(5, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    bag->Add(stop_, wxGBPosition(5, 1), wxDefaultSpan, wxEXPAND);
    bag->AddGrowableCol(1);
    logSetup_ = new Label(content, vork::translate("Log Setup"));
    save_ = new Button(content, App::findThemedIcon(L"save.png"), vork::translate("Save"));
    load_ = new Button(content, App::findThemedIcon(L"folder-open.png"), vork::translate("Load"));
    merge_ = new Button(content, App::findThemedIcon(L"plus.png"), vork::translate("Merge"));
    clear_ = new Button(content, App::findThemedIcon(L"delete.png"), vork::translate("Clear"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (Button* button : { save_, load_, merge_, clear_ })
        buttons->Add(button, 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    controls->Add(triggering_, 0, wxALL, gap);
    controls->Add(bag, 0, wxEXPAND | wxALL, gap);
    controls->Add(logSetup_, 0, wxALL, gap);
    controls->Add(buttons, 0, wxEXPAND | wxALL, gap);

    grid_ = new ModelGridAuto(content, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    grid_->setModel(model_.get());
    // however small the window, the list keeps room for a few rows and its scroll bars (the page
    // scrolls instead)
    grid_->SetMinSize(wxSize(grid_->GetMinSize().x, static_cast<int>(dpiScale(this, 80u))));
    grid_->setEditorFactory(rateEditors_.get());
    // a click on a rate opens its list; Space, Return and F2 open the list of the current row
    grid_->setEditTriggers(grid_->editTriggers() | 0x20);
    grid_->viewport()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const vork::ModelIndex current = grid_->currentIndex();
        // Combinations with modifier keys are left to the grid. The rate list opens whichever
        // column is current, since the name column has no editor.
        if ((key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_F2) && current.isValid()
            && !event.HasAnyModifiers()) {
            grid_->editCell(current.row(), LoggerChannelModelTraits::RateColumn, true);
            return;
        }
        event.Skip();
    });
    runTime_ = new Label(content, vork::translate("Run Time"));
    rateNote_ = new Label(content, vork::String());
    leftOutNote_ = new Label(content, vork::String());
    rateNote_->Hide();
    leftOutNote_->Hide();
    // a note wraps at the width it is given, so it asks for no width of its own: counted at the width
    // it was last wrapped at, it would hold the sash where it stood
    for (Label* note : { rateNote_, leftOutNote_ })
        note->SetMinSize(wxSize(static_cast<int>(dpiScale(this, 50u)), -1));
    // the notes wrap at the list's width, again whenever it changes
    grid_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // A change of height alone needs no new wrapping. The test also ends the cycle when the
        // Layout call below sends another size event with the same width.
        if (event.GetSize().x == wrappedWidth_)
            return;
        wrappedWidth_ = event.GetSize().x;
        // Wrapping changes the height of the notes and calls for a new layout, so it waits until
        // the layout that sent this event has finished.
        CallAfter([this] {
            wrapNote(rateNote_, rateNoteText_);
            wrapNote(leftOutNote_, leftOutNoteText_);
            if (rateNote_->IsShown() || leftOutNote_->IsShown())
                rateNote_->GetParent()->Layout();
        });
    });

    // the rows show the logger's icon beside the channel's name
    model_->traits().field(0)->icon = vork::Variant(App::findThemedIcon(L"log-channel.png"));
    renderer_ = vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new vork::ModelTraitsRenderer<LoggerChannelModel>(model_.get()));
    grid_->setDefaultRenderer(renderer_);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(warning_, 0, wxEXPAND | wxALL, gap);
    box->Add(controls, 0, wxEXPAND);
    box->Add(grid_, 1, wxEXPAND | wxALL, gap);
    box->Add(rateNote_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    box->Add(leftOutNote_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    box->Add(runTime_, 0, wxALL, gap);
    content->SetSizer(box);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(splitter_, 1, wxEXPAND);
    SetSizer(page);

    setWindowHelp("LoggerTab/channelsGrid", grid_);
    setWindowHelp("LoggerTab/triggerBox", triggering_);
    setWindowHelp("LoggerTab/triggerSingleLabel", singleLabel_);
    setWindowHelp("LoggerTab/triggerSingleChannel", single_);
    setWindowHelp("LoggerTab/triggerLabelStart", startLabel_);
    setWindowHelp("LoggerTab/triggerLabelStop", stopLabel_);
    setWindowHelp("LoggerTab/logSetupBox", logSetup_);
    setWindowHelp("LoggerTab/triggerChannelStart", start_);
    setWindowHelp("LoggerTab/triggerChannelStop", stop_);
    setWindowHelp("LoggerTab/triggerLogAlways", logAlways_);
    setWindowHelp("LoggerTab/loopLogging", loopLogging_);
    setWindowHelp("LoggerTab/logSetupSave", save_);
    setWindowHelp("LoggerTab/logSetupLoad", load_);
    setWindowHelp("LoggerTab/logSetupMerge", merge_);
    setWindowHelp("LoggerTab/logSetupClear", clear_);
    setWindowHelp("LoggerTab/runTimeLabel", runTime_);

    logAlways_->toggled.connect(this, [this](bool) { onLogAlways(); });
    loopLogging_->toggled.connect(this, [this](bool) { onLoopLogging(); });
    // The numbers 1, 2 and 3 are the reference keys of the triggers in the logger item;
    // triggerPicker and refreshControls use the same ones.
    single_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onTriggerChanged(1); });
    start_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onTriggerChanged(2); });
    stop_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onTriggerChanged(3); });
    save_->clicked.connect(this, [this] { onSave(); });
    load_->clicked.connect(this, [this] { onLoad(); });
    merge_->clicked.connect(this, [this] { onMerge(); });
    clear_->clicked.connect(this, [this] { clearLogSetup(); });
    // the sash and the grid's columns as the user left them, kept in the settings as they change:
    // the main window writes its settings out before its pages go
    splitter_->restoreState(UserSettings::instance().getValue(kSplitterKey).toString());
    const vork::String columns = UserSettings::instance().getValue(kColumnsKey).toString();
    grid_->loadColumnWidths(columns);
    // Without stored widths the columns are still to be sized, which applyWidthHints does once the
    // grid has a width.
    widthsSettled_ = !columns.empty();
    // Connected only after the stored layout has been restored, so restoring it cannot cause it to
    // be written back half loaded.
    splitter_->sashMoved.connect(this, [this] { keepLayout(); });
    grid_->columnSized.connect(this, [this](int, int) { keepLayout(); });
    // Changes in the setup are gathered as flags and handled here when the program is idle, so
    // many events in a row cost one rebuild.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        processPending();
        applyWidthHints();
    });
}

LoggerTab::~LoggerTab()
{
    // The order matters. The setup must stop calling this page first, and the layout has to be
    // read while the grid still has its columns. The factory and the model are members and go
    // before the base class destroys the grid, so the grid lets go of both here.
    listen(false);
    keepLayout();
    grid_->setEditorFactory(nullptr);
    grid_->setModel(nullptr);
}

void LoggerTab::keepLayout()
{
    UserSettings& settings = UserSettings::instance();
    settings.setValue(kSplitterKey, splitter_->saveState());
    // a grid not laid out yet has no widths to keep: the ones loaded stay
    if (grid_->columnAxis()->totalSize() > 0)
        settings.setValue(kColumnsKey, grid_->saveColumnWidths());
}

void LoggerTab::applyWidthHints()
{
    const int available = grid_->columnAxis()->totalSize();
    // Runs on each idle event but acts once: it waits until the grid has been laid out, and stored
    // widths make it do nothing at all.
    if (widthsSettled_ || available <= 0)
        return;
    widthsSettled_ = true;
    wxClientDC dc(grid_);
    dc.SetFont(grid_->GetFont());
    const auto hinted = [&dc](int column) {
        return dc.GetTextExtent(wxString(LoggerChannelModelTraits::widthHint(column) + "    ")).GetWidth();
    };
    const int rate = hinted(LoggerChannelModelTraits::RateColumn);
    // The channel column takes what the rate column leaves. With 600 pixels available, a rate
    // width of 110 and a name width of 160 it gets 490; with only 200 available it keeps 160, and
    // the list scrolls sideways.
    const int sizes[] = { std::max(hinted(LoggerChannelModelTraits::ChannelColumn), available - rate), rate };
    grid_->setColumnSizes(sizes, 2);
    grid_->Refresh();
}

vork::gui::wx::ModelEditorFactory& LoggerTab::rateEditors() const
{
    return *rateEditors_;
}

ChannelPicker* LoggerTab::triggerPicker(std::uint16_t key) const
{
    return key == 1 ? single_ : key == 2 ? start_ : key == 3 ? stop_ : nullptr;
}

void LoggerTab::listen(bool on)
{
    // The old registration is always taken back first, so a repeated call cannot register the page
    // twice. It works on the current setup_, which is why setSetup calls this before replacing the
    // pointer.
    if (listening_ && setup_)
        setup_->rootItem()->removeListener(this);
    listening_ = false;
    if (on && setup_) {
        setup_->rootItem()->addListener(this);
        listening_ = true;
    }
}

void LoggerTab::setSetup(std::shared_ptr<Setup> setup)
{
    // an open rate list belongs to a row of the setup that goes
    grid_->endEdit(vork::CloseEditorAction::Cancel);
    listen(false);
    // The rows and pickers refer to the old setup, so they are emptied while it is still held by
    // setup_.
    model_->clear();
    for (ChannelPicker* picker : { single_, start_, stop_ })
        picker->setModel({});
    // The base class gets its copy first, as the next line moves the pointer away.
    AppPanel::setSetup(setup);
    setup_ = std::move(setup);
    settings_.setSetup(setup_);
    if (setup_ && setup_->displayModel().hasLogger()) {
        listen(true);
        vork::RefCountedGuardedPtr<ChannelFilterModel> channels(&setup_->channelFilterModel(1024));
        for (ChannelPicker* picker : { single_, start_, stop_ })
            picker->setModel(channels);
    }
    rebuildChannels();
    refreshControls();
    // The two calls above have already brought everything up to date, so flags left from the old
    // setup or raised on the way would only repeat the work.
    refreshPending_ = rebuildPending_ = false;
}

void LoggerTab::setLoggingSupported(bool supported)
{
    warning_->Show(!supported);
    // Showing or hiding the warning changes the height that the page needs, so every parent up to
    // the top-level window is laid out again.
    for (wxWindow* w = warning_; w; w = w->GetParent()) {
        w->Layout();
        if (w->IsTopLevel())
            break;
    }
}

void LoggerTab::rebuildChannels()
{
    if (!setup_)
        return;
    // An open rate list refers to its row by number, and the rows are about to be replaced.
    grid_->endEdit(vork::CloseEditorAction::Cancel);
    std::vector<LoggerChannel> rows;
    std::vector<vork::String> leftOut;
    if (setup_->displayModel().hasLogger()) {
        ChannelFilterModel& channels = setup_->channelFilterModel(1);
        for (int row = 0; row < channels.rowCount(); ++row) {
            UnifiedChannel* channel = channels.objectAt(row);
            if (channel && channel->isLoggable()) {
                // A loggable channel can still give an empty row, when its item leads to no source
                // that keeps a rate; it is then not listed.
                LoggerChannel made { vork::GuardedPtr<Channel>(channel) };
                if (!made.isEmpty())
                    rows.push_back(made);
                // a text channel's number (a CAN signal's value in its scale) right after it, by its
                // own name; it reads the same source, so the two share one rate
                if (SetupChannel* number = numberBesideText(channel)) {
                    LoggerChannel beside { vork::GuardedPtr<Channel>(static_cast<Channel*>(number)) };
                    if (!beside.isEmpty())
                        rows.push_back(beside);
                }
            } else if (channel && isOnUnloggedButton(*channel)) {
                leftOut.push_back(channel->getName());
            }
        }
    }
    model_->setRows(std::move(rows));
    showLeftOut(leftOut);
}

void LoggerTab::showLeftOut(const std::vector<vork::String>& names)
{
    vork::String text;
    // With no names the text stays empty, and setNote hides the note.
    if (!names.empty()) {
        vork::String list;
        for (const vork::String& name : names)
            list += (list.empty() ? vork::String() : vork::String(", ")) + name;
        text = vork::FormatArgs(vork::translate("Not listed, as the display cannot log the button inputs they read: %0."))
                   .arg(list)
                   .str();
    }
    setNote(leftOutNote_, text);
}

void LoggerTab::showSharedRate(const std::vector<LoggerChannel>& shared, std::uint8_t rate)
{
    vork::String text;
    // Called after each rate edit, so the note describes the latest one: an edit that changes no
    // other row removes what an earlier edit left there.
    if (!shared.empty()) {
        vork::String list;
        for (const LoggerChannel& row : shared)
            list += (list.empty() ? vork::String() : vork::String(", ")) + row.displayName();
        text = vork::FormatArgs(vork::translate("Also set to %0, on the same input (the input keeps the rate): %1."))
                   .arg(logRateText(rate))
                   .arg(list)
                   .str();
    }
    setNote(rateNote_, text);
}

void LoggerTab::setNote(vork::gui::wx::Label* note, const vork::String& text)
{
    // The full text is kept apart from the label, whose own text may contain line breaks made for
    // a certain width. The size handler wraps again from this copy.
    vork::String& kept = note == rateNote_ ? rateNoteText_ : leftOutNoteText_;
    // Nothing is laid out again when both the text and the visibility are already right.
    if (kept == text && note->IsShown() == !text.empty())
        return;
    kept = text;
    note->Show(!text.empty());
    wrapNote(note, kept);
    note->GetParent()->Layout();
}

void LoggerTab::wrapNote(vork::gui::wx::Label* note, const vork::String& text)
{
    // as wide as the list above it (the page's width before the list has one)
    const int width = grid_->GetSize().x > 50 ? grid_->GetSize().x : note->GetParent()->GetClientSize().x - 20;
    // Set anew before wrapping, so breaks made for an earlier width disappear when the list gets
    // wider.
    note->SetLabel(text);
    if (!text.empty() && width > 50)
        note->Wrap(width);
}

void LoggerTab::refreshControls()
{
    if (!setup_)
        return;
    // Setting the controls can send the same signals as a user's change. While the flag is set the
    // handlers ignore them; otherwise merely showing a setup would write to it and add undo steps.
    // The former value is put back so that nested calls work.
    const bool was = updatingControls_;
    updatingControls_ = true;
    SetupItemPtr logger = shownLoggerItem(*setup_);
    logAlways_->SetValue(shownLoggerFlag(logger.get(), VID_BOOL));
    loopLogging_->SetValue(shownLoggerFlag(logger.get(), VID_LOOP_LOG_ENABLED));
    for (std::uint16_t key = 1; key <= 3; ++key) {
        SetupItemPtr item = logger ? logger->getReference(key) : nullptr;
        triggerPicker(key)->setChannelItem(item.get());
    }
    // The estimate follows the rates as they now stand in the setup, so an edited, loaded or
    // undone rate reaches the run time through the same refresh.
    runTime_->SetLabel(logRunTimeText(estimateLogDataRate(setup_.get())));
    updatingControls_ = was;
}

void LoggerTab::onNodeEvent(const SetupNodeEvent& event)
{
    // Only notes what has to be done. Rebuilding here would replace the rows while the code that
    // changed the setup, such as the loop in applyLogSetup, is still going through them.
    refreshPending_ = true;
    // Only an event carrying both bits leaves the list of rows alone: flags of 34 cause a refresh,
    // while 2 or 32 alone cause a rebuild as well.
    if ((event.flags & 2u) == 0 || (event.flags & 32u) == 0)
        rebuildPending_ = true;
}

void LoggerTab::processPending()
{
    if (rebuildPending_) {
        // Each flag is cleared before its work starts, so an event that arrives during the work
        // sets it again and is handled at the next idle time. The rebuild goes first because the
        // refresh should show the new rows.
        rebuildPending_ = false;
        rebuildChannels();
    }
    if (refreshPending_) {
        refreshPending_ = false;
        model_->notifyAllChanged();
        refreshControls();
    }
}

void LoggerTab::onLogAlways()
{
    // Leaves early when refreshControls is the one setting the box, as the value then comes from
    // the setup and must not be written back.
    if (updatingControls_ || !setup_)
        return;
    SetupUndoScope scope(*setup_, vork::translate("Set Log Always"));
    settings_.setLogAlways(logAlways_->GetValue());
}

void LoggerTab::onLoopLogging()
{
    if (updatingControls_ || !setup_)
        return;
    SetupUndoScope scope(*setup_, vork::translate("Set Loop Logging"));
    settings_.setLoopLogging(loopLogging_->GetValue());
}

void LoggerTab::onTriggerChanged(std::uint16_t key)
{
    if (updatingControls_ || !setup_)
        return;
    static const char* const texts[] = { "Set single log trigger channel", "Set start log trigger channel",
        "Set stop log trigger channel" };
    // The key must be 1 to 3, as it picks both the undo text, at key - 1, and the picker; the
    // constructor connects no other keys.
    SetupUndoScope scope(*setup_, vork::translate(texts[key - 1]));
    SetupItemPtr item = triggerPicker(key)->channelItem();
    settings_.setTriggerChannel(key, item.get());
}

void LoggerTab::onSave()
{
    if (!setup_)
        return;
    const std::vector<LoggerChannel>& rows = model_->elements();
    // Without a logged row the file would hold a logger with no outputs, which readLogSetup
    // refuses to load, so the user is told before choosing a file.
    if (!anyRowLogged(rows)) {
        showWarningMessage(vork::translate("Current log setup does not log any outputs."), 4, this);
        return;
    }
    const vork::String path = fileChooser()(this, true, false);
    if (path.empty())
        return;
    runReportingErrors([&] { saveLogSetupFile(path, rows); }, this);
}

void LoggerTab::loadFromFile(bool merge)
{
    if (!setup_)
        return;
    const vork::String path = fileChooser()(this, false, merge);
    if (path.empty())
        return;
    runReportingErrors(
        [&] {
            // The file is read completely before any rate is touched. If it cannot be read or
            // holds no logger setup, the exception leaves before the rows are cleared, and the
            // setup keeps its rates.
            const std::vector<LogSetupEntry> entries = readLogSetupFile(path);
            loadLogSetup(*setup_, model_->elements(), entries, merge);
        },
        this);
}

void LoggerTab::clearLogSetup()
{
    // The leading colons select the free function; inside the class the plain name means this
    // method.
    if (setup_)
        ::clearLogSetup(*setup_, model_->elements());
}
