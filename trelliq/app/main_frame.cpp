#include "trelliq/app/main_frame.h"

#include "trelliq/app/action_schemes.h"
#include "trelliq/app/app.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/cache_context.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/configure_tab_link.h"
#include "trelliq/app/default_user_task_delegate.h"
#include "trelliq/app/drop_target.h"
#include "trelliq/app/ipc_server.h"
#include "trelliq/app/main_window_keys.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/app/status_bar.h"
#include "trelliq/app/unit_preferences_dialog.h"
#include "trelliq/common/device_commands.h"
#include "trelliq/common/product.h"
#include "trelliq/common/user_task.h"
#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/display/display_model.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/dockable_window_registry.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/properties_panel.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/can_id_format.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unit_preferences.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/anim_timer.h"
#include "vork/gui/menu.h"
#include "vork/gui/dialog.h"
#include "vork/gui/message_box.h"
#include "vork/gui/splash.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/ui_action.h"
#include "vork/gui/window_help.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/sys/shutdown_checker.h"
#include "vork/thread/app.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/drag_value.h"
#include "vork/widgets/icon.h"

#include <algorithm>
#include <cstring>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <iterator>

using vork::gui::wx::ActionEventArgs;
using vork::gui::wx::UiAction;

namespace {

AppMainFrame* g_frame = nullptr;

void trace(const char* text)
{
    vork::logging::logInfo(text);
}

vork::String fromU16(const std::u16string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(static_cast<wchar_t>(code));
    }
    return vork::String(out);
}

// Ends a modal run with Cancel. A toolkit dialog that runs its native loop (a message box) has no
// modal run of ours: it gets the native dialog's cancel response.
void cancelModal(wxDialog* dialog)
{
    if (dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
        return;
    }
#ifdef __WXGTK__
    using TypeGetter = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using Respond = void (*)(void* dialog, int response);
    static const auto dialogType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    constexpr int kCancelResponse = -6;
    if (dialogType && isA && respond && dialog->m_widget && isA(dialog->m_widget, dialogType()))
        respond(dialog->m_widget, kCancelResponse);
#endif
}

// Closes a popup menu as Escape in it does; false when the toolkit offers no way.
bool closePopupMenu(wxMenu* menu)
{
#ifdef __WXGTK__
    using Popdown = void (*)(void* menu);
    static const auto popdown = reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    if (!popdown || !menu->m_menu)
        return false;
    popdown(menu->m_menu);
    return true;
#else
    (void)menu;
    return false;
#endif
}

// Whether the menu runs as a popup: its caller waits in a loop of its own until it closes.
bool popupShown(const wxMenu* menu)
{
#ifdef __WXGTK__
    return menu->m_popupShown;
#else
    (void)menu;
    return true;
#endif
}

#ifdef __WXGTK__
// The head of every toolkit event: its type and the window it is for.
struct GdkEventHead
{
    int type;
    void* window;
};
constexpr int kGdkDelete = 0;
using GdkEventFunc = void (*)(void* event, void* data);
using GdkNotify = void (*)(void* data);
using GdkSetHandler = void (*)(GdkEventFunc handler, void* data, GdkNotify notify);

GdkSetHandler gdkSetHandler()
{
    static const auto set = reinterpret_cast<GdkSetHandler>(dlsym(RTLD_DEFAULT, "gdk_event_handler_set"));
    return set;
}

GdkEventFunc gtkMainDoEvent()
{
    static const auto run = reinterpret_cast<GdkEventFunc>(dlsym(RTLD_DEFAULT, "gtk_main_do_event"));
    return run;
}

void* gtkWindowOf(wxWindow* window)
{
    using WidgetWindow = void* (*)(void* widget);
    static const auto get = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    return get && window && window->m_widget ? get(window->m_widget) : nullptr;
}
#endif

// True while the toolkit's own yield runs, which puts an event handler of its own in place.
bool yielding()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && loop->IsYielding();
}

} // namespace

// Counts the modal dialogs and the popup menu that run, so that socket requests and an exit
// request can wait for them.
class AppMainFrame::ModalWatch : public wxModalDialogHook, public wxEventFilter
{
public:
    explicit ModalWatch(AppMainFrame* frame)
        : frame_(frame)
    {
        Register();
        wxEvtHandler::AddFilter(this);
    }
    ~ModalWatch() override
    {
        unwatchCloseBox();
        wxEvtHandler::RemoveFilter(this);
        Unregister();
    }
    bool anyOpen() const { return !open_.empty() || popup(); }
    /// The running modal dialogs, the outermost first.
    const std::vector<wxDialog*>& open() const { return open_; }
    /// The popup menu that runs, or null; always the innermost run (a dialog opened from it comes
    /// once it has closed).
    wxMenu* popup() const { return popup_ && popupShown(popup_.get()) ? popup_.get() : nullptr; }

    int FilterEvent(wxEvent& event) override
    {
        // (a yield of the toolkit puts the plain handler back when it ends)
        if (watching_ && !yielding())
            watchCloseBox();
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU_OPEN) {
            auto& opened = static_cast<wxMenuEvent&>(event);
            if (opened.IsPopup() && opened.GetMenu() && popupShown(opened.GetMenu())) {
                popup_ = opened.GetMenu();
                watchCloseBox();
            }
        } else if (type == wxEVT_MENU_CLOSE && popup_ && static_cast<wxMenuEvent&>(event).GetMenu() == popup_.get()) {
            popup_ = nullptr;
            allEnded();
        } else if (type == wxEVT_IDLE && !open_.empty()) {
            // the windows have their idle turn while a dialog runs: a tooltip set meanwhile is held too
            if (auto* top = dynamic_cast<wxWindow*>(event.GetEventObject()); top && top->IsTopLevel()
                && !isOwnedBy(top, open_.back()))
                holdTooltipsUnder(top, open_.back());
        }
        return Event_Skip;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // a dialog may pass the hook twice (its own run, then its base's)
        if (std::find(open_.begin(), open_.end(), dialog) == open_.end()) {
            open_.push_back(dialog);
            holdTooltipsOff(dialog);
        }
        watchCloseBox();
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (std::find(open_.begin(), open_.end(), dialog) != open_.end())
            giveTooltipsBack(dialog);
        std::erase(open_, dialog);
        allEnded();
    }

private:
    // the socket requests that waited run once no dialog or popup menu runs
    void allEnded()
    {
        if (!anyOpen())
            unwatchCloseBox();
        if (!anyOpen() && !frame_->waitingIpc_.empty()) {
            vork::GuardedPtr<AppMainFrame> frame(frame_);
            // after the dialog's modal run has returned
            frame_->CallAfter([frame] {
                if (AppMainFrame* f = frame.get())
                    f->runWaitingIpcRequests();
            });
        }
    }

    // While a dialog or popup menu runs, the toolkit drops the window manager's close request for
    // the main window (the grab is the dialog's). The request is taken before the toolkit drops it
    // and becomes an exit request, which ends the dialogs first and then asks what a close asks.
    void watchCloseBox()
    {
#ifdef __WXGTK__
        if (!anyOpen() || yielding() || !gdkSetHandler() || !gtkMainDoEvent())
            return;
        gdkSetHandler()(&ModalWatch::takeEvent, this, nullptr);
        watching_ = true;
#endif
    }
    void unwatchCloseBox()
    {
#ifdef __WXGTK__
        if (!watching_)
            return;
        watching_ = false;
        if (!yielding())
            gdkSetHandler()(gtkMainDoEvent(), nullptr, nullptr);
#endif
    }
#ifdef __WXGTK__
    static void takeEvent(void* event, void* data)
    {
        auto* self = static_cast<ModalWatch*>(data);
        const auto* head = static_cast<const GdkEventHead*>(event);
        if (head && head->type == kGdkDelete && self->anyOpen() && head->window
            && head->window == gtkWindowOf(self->frame_)) {
            vork::logging::logInfo("The main window's close box while a dialog runs: exit requested");
            vork::GuardedPtr<AppMainFrame> frame(self->frame_);
            self->frame_->CallAfter([frame] {
                if (AppMainFrame* f = frame.get())
                    f->requestExit();
            });
            return;
        }
        gtkMainDoEvent()(event, nullptr);
    }
#endif

    // The toolkit shows the tooltips of the windows under a modal dialog too, over the dialog:
    // while it runs, every other window's tooltip is taken away, the one a window sets meanwhile
    // too, and the last of them given back when it ends (unless its window set another since).
    struct HeldTooltip
    {
        const wxDialog* dialog;
        wxWeakRef<wxWindow> window;
        wxString text;
    };
    static bool isOwnedBy(const wxWindow* window, const wxDialog* dialog)
    {
        for (const wxWindow* w = window; w; w = w->GetParent())
            if (w == dialog)
                return true;
        return false;
    }
    /// Takes the tooltips of the window and its children (not the top-level ones) away while the
    /// dialog runs; a window's newest one is what it gets back.
    void holdTooltipsUnder(wxWindow* window, const wxDialog* dialog)
    {
        if (const wxToolTip* tip = window->GetToolTip()) {
            const wxString text = tip->GetTip();
            window->UnsetToolTip();
            const auto held = std::find_if(
                held_.begin(), held_.end(), [window](const HeldTooltip& h) { return h.window.get() == window; });
            if (held != held_.end())
                held->text = text;
            else
                held_.push_back(HeldTooltip { dialog, window, text });
        }
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                holdTooltipsUnder(child, dialog);
    }
    void holdTooltipsOff(const wxDialog* dialog)
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (!isOwnedBy(top, dialog))
                holdTooltipsUnder(top, dialog);
    }
    void giveTooltipsBack(const wxDialog* dialog)
    {
        for (HeldTooltip& tip : held_)
            if (tip.dialog == dialog && tip.window && !tip.window->GetToolTip())
                tip.window->SetToolTip(tip.text);
        std::erase_if(held_, [dialog](const HeldTooltip& tip) { return tip.dialog == dialog; });
    }

    AppMainFrame* frame_;
    std::vector<wxDialog*> open_;
    std::vector<HeldTooltip> held_;
    wxWeakRef<wxMenu> popup_;
    bool watching_ = false;
};

// --- construction and destruction

// The one preview cache of the process; without it (an unusable data folder) previews are simply
// not cached.
void AppMainFrame::createCacheContext()
{
    CacheContext::setCurrent(nullptr);
    cacheContext_.reset();
    try {
        cacheContext_ = std::make_unique<CacheContextDefault>();
        CacheContext::setCurrent(cacheContext_.get());
    } catch (const std::exception& error) {
        vork::logging::logError("The preview cache could not be opened: ", vork::String(error.what()));
    }
}

AppMainFrame::AppMainFrame()
    : wxFrame(nullptr, wxID_ANY, product::kFullName, wxDefaultPosition, wxSize(500, 430),
          wxDEFAULT_FRAME_STYLE | wxWANTS_CHARS, product::kIdentifier)
{
    // the theme's button face and workspace (the dark theme puts its own over the system's)
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    trace("AppMainFrame::AppMainFrame()");
    createCacheContext();
    titleUpdateRequested.connect(this, &AppMainFrame::rebuildTitle);
    actions_ = std::make_unique<AppActions>(this);
    keys_ = std::make_unique<MainWindowKeys>(*this, *actions_);
    taskDelegate_ = std::make_unique<DefaultUserTaskDelegate>();
    // the CAN pages change their id format through the frame, which checks its menu item
    setHexCanIdsHandler([](bool hex) { AppMainFrame::setHexCanIds(hex); });
    taskDelegate_->setupSaved->connect(static_cast<const vork::GuardedObject*>(this),
        [this](std::shared_ptr<Setup> saved) {
            if (saved) {
                addRecentFile(saved->path());
                if (saved == setup_)
                    rememberLayoutLockOf(saved->path());
            }
            refreshFrame();
        });
    if (const DeviceCommandsFactory& factory = deviceCommandsFactory())
        deviceCommands_ = factory(*this, *taskDelegate_);
    Bind(wxEVT_UPDATE_UI, &AppMainFrame::onUpdateUi, this);
    Bind(wxEVT_CLOSE_WINDOW, &AppMainFrame::onClose, this);
    Bind(EVT_SETTINGS_CHANGED, [](SettingsChangedEvent& event) {
        vork::gui::wx::ActionHandler::instance().refresh();
        event.Skip();
    });
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    g_frame = this;

    registerDockingClasses();
    DockableWindowRegistry::instance().registerClass(typeid(PropertiesPanel), "PropertiesPanel",
        [](wxWindow* parent) -> wxWindow* { return PropertiesPanel::instance(parent); }, true);
    DockableWindowRegistry::instance().registerClass(typeid(SetupCheckFrame), "SetupCheckFrame",
        [](wxWindow* parent) -> wxWindow* { return SetupCheckFrame::instance(parent); }, true);
    DockableWindowRegistry::instance().registerClass(typeid(UndoHistoryPanel), "UndoHistoryPanel",
        [](wxWindow* parent) -> wxWindow* { return UndoHistoryPanel::instance(parent); }, true);
    AppPanel::setSettingsChangedType(EVT_SETTINGS_CHANGED);
    AppPanel::setActionStateUpdater([] {
        if (AppMainFrame* frame = AppMainFrame::instance())
            frame->updateActionStates();
    });
    dockPanel_ = new MainDockPanel(this);
    dockPanel_->SetBackgroundColour(vork::gui::wx::SmartColour(12).colour());
    dockPanel_->leastSizeChanged.connect(static_cast<const vork::GuardedObject*>(this), [this] { followDockedLeastSize(); });
    // The toolbar and the menu bar come with their own steps; the actions' shortcuts work through
    // the action handler.
    vork::gui::wx::ActionHandler::instance().attachWindow(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(dockPanel_, 1, wxEXPAND);
    SetSizer(box);
    createToolBar();
    createMenuBar();
    statusBar_ = new StatusBar(this);
    SetStatusBar(statusBar_);
    if (deviceCommands_)
        statusBar_->setDeviceModel(deviceCommands_->deviceModel());
    if (const ConfigureTabFactory& makeTab = configureTabFactory()) {
        configureLink_ = makeTab(dockPanel_->contentWindow());
        configureTab_ = &configureLink_->panel();
        AppPanel::setCentralPageProvider([this]() -> wxWindow* { return configureTab_.get(); });
        vork::gui::wx::setWindowHelp("AppMainFrame/main\t", configureTab_.get());
        dockConfigureTab();
        if (Display::DeviceModel* devices = deviceCommands_ ? deviceCommands_->deviceModel() : nullptr) {
            devices->currentDeviceChanged.connect(this, [this](Display::DriverFactoryPtr display) {
                if (configureLink_ && configureTab_.get())
                    configureLink_->setLoggingSupported(loggingSupportedBy(display.get()));
            });
            configureLink_->setLoggingSupported(loggingSupportedBy(devices->currentDevice().get()));
        }
    }
    setStatusText(vork::translate("Ready"));
    applyInitialSize();
    requestTitleUpdate();
    Layout();
    trace("AppMainFrame::AppMainFrame():loadSettings");
    loadSettings();
    SetDropTarget(new AppDropTarget(this));

    if (UiAction* undo = actions_->find("actions/undo"))
        undo->setEnabled(false);
    if (UiAction* redo = actions_->find("actions/redo"))
        redo->setEnabled(false);
    appCommandHistory().addListener(this);
    vork::gui::wx::ActionHandler::instance().refreshStates();
    SetToolTip(wxString(47, '8') + "\n");
    SetToolTip(wxString());

    trace("AppMainFrame::AppMainFrame():CreateIPCFrame");
    modalWatch_ = std::make_unique<ModalWatch>(this);
    {
        vork::GuardedPtr<AppMainFrame> self(this);
        // the server's worker hands each request to the GUI thread
        ipc_ = std::make_unique<IpcServer>(kIpcPipeName, [self](const IpcRequest& request) {
            if (wxTheApp)
                wxTheApp->CallAfter([self, request] {
                    if (AppMainFrame* frame = self.get())
                        frame->onIpcRequest(request);
                });
        });
    }
    animTimer_ = vork::gui::wx::AnimTimer::shared();

    vork::gui::wx::DragValueController::dragStarted().connect(static_cast<const vork::GuardedObject*>(this), [this] {
        if (setup_)
            setup_->beginUndoMacro(vork::translate("Adjust Value"));
    });
    vork::gui::wx::DragValueController::dragEnded().connect(static_cast<const vork::GuardedObject*>(this), [this] {
        if (setup_)
            setup_->endUndoMacro();
    });
    trace("AppMainFrame ctor finished");
}

AppMainFrame::~AppMainFrame()
{
    trace("AppMainFrame::~AppMainFrame");
    vork::gui::wx::Dialog::setHelpOpener({});
    keys_.reset();
    destroySplash();
    ipc_.reset();
    modalWatch_.reset();
    waitingIpc_.clear();
    if (animTimer_)
        animTimer_->stopTicks();
    animTimer_ = nullptr;
    if (dockPanel_) {
        dockPanel_->clear();
        dockPanel_ = nullptr;
    }
    vork::gui::wx::ActionHandler::instance().detachWindow(this);
    trace("AppMainFrame::~AppMainFrame: DestroyChildren");
    DestroyChildren();
    // after the task dialogs, which follow its devices and tasks
    deviceCommands_.reset();
    releaseMembers();
    vork::gui::wx::ActionHandler::instance().detachWindow(this);
    // the run is marked as ended cleanly by the application object, once the process really ends
    if (g_frame == this)
        g_frame = nullptr;
}

void AppMainFrame::releaseMembers()
{
    appCommandHistory().removeListener(this);
    if (setup_) {
        setup_->removeSetupListener(this);
        setup_->setUndoHandler(nullptr);
        setup_.reset();
    }
    actions_.reset();
}

AppMainFrame* AppMainFrame::instance()
{
    return g_frame;
}

bool AppMainFrame::isServingIpc() const
{
    return ipc_ && ipc_->isServing();
}

void AppMainFrame::applyInitialSize()
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    const int margin = area.height / 10;
    const int height = area.height - 2 * margin;
    const int width = static_cast<int>(height * 1.414);
    wxRect rect(area.x + (area.width - width) / 2, area.y + margin, width, height);
    if (width < 1024 || width > area.width)
        rect = area;
    // the rectangle with the window manager's frame, whatever the toolkit guesses of it
    vork::setOuterRect(this, rect);
    followDockedLeastSize();
}

void AppMainFrame::followDockedLeastSize()
{
    // the window's own area (its bars and docked windows, the window manager's frame not counted)
    // never below 200 by 200, nor below what the docked windows need (their scroll bars' room among
    // it)
    wxSize least(200, 200);
#ifdef __WXGTK__
    least += wxSize(m_decorSize.left + m_decorSize.right, m_decorSize.top + m_decorSize.bottom);
#endif
    if (wxSizer* sizer = GetSizer())
        least.IncTo(ClientToWindowSize(sizer->CalcMin()));
    if (least == GetMinSize())
        return;
    SetMinSize(least);
    const wxSize now = GetSize();
    if ((now.x < least.x || now.y < least.y) && !IsMaximized() && !IsFullScreen())
        SetSize(wxSize(std::max(now.x, least.x), std::max(now.y, least.y)));
}

bool AppMainFrame::ProcessEvent(wxEvent& event)
{
    ++messageDepth_;
    struct Lower
    {
        int& depth;
        ~Lower() { --depth; }
    } lower { messageDepth_ };
    return wxFrame::ProcessEvent(event);
}

// --- start-up

void AppMainFrame::startup()
{
    trace("AppMainFrame::startup");
    // an exit asked while the start-up runs (Ctrl+Q while the splash stands) waits for its end:
    // closed inside one of its yields, the window would go from under it
    struct Running
    {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running { startingUp_ };
    Refresh();
    {
        wxWindowDisabler disabler(this);
        if (wxTheApp)
            wxTheApp->Yield(true);
    }
    Update();
    trace("AppMainFrame::startup (2)");
    const std::vector<std::string> arguments = App::current() ? App::current()->commandLine() : std::vector<std::string>();
    startedWithArguments_ = !arguments.empty();
    try {
        wxBusyCursor busy;
        RecentFileList& recent = UserSettings::instance().recentFiles();
        if (vork::pathExists(recent.path()))
            recent.load();
        updateRecentFilesMenu(false);
        applyUserActionScheme(*actions_);
        loadWorkspace();
        // A start as a COM server carries switches, not a file, and shows no window.
        if (startedWithArguments_ && !App::startedByCom()) {
            // a relative name is the user's, from the folder the program was started in
            std::error_code error;
            const std::filesystem::path given = std::filesystem::absolute(arguments.front(), error);
            openCommandLineFile(vork::fromNativePath(error ? std::filesystem::path(arguments.front()) : given.lexically_normal()));
        }
        if (!App::startedByCom()) {
            bool ask = true;
            if (!vork::ShutdownChecker::wasLastShutdownClean()) {
                const vork::String question = vork::FormatArgs(vork::translate(
                    "It looks like %0 may have crashed the last time you were using it.\nAttempt to load last setup?"))
                                                  .arg(vork::String(product::kShortName))
                                                  .str();
                ask = vork::gui::wx::AppMessageBox(question, wxYES_NO | wxICON_QUESTION, this) == wxID_YES;
            }
            if (ask) {
                if (recent.files().empty()) {
                    openDemoSetup();
                } else if (!setup_ && !startedWithArguments_) {
                    // (a file the command line named and that did not open has said why: no other
                    // setup takes its place)
                    if (UserSettings::instance().getValue("open_last_file_at_startup", true).toBool())
                        openLastSetup();
                }
            }
        }
    } catch (const vork::Exception& e) {
        showWarningMessage(
            vork::FormatArgs(vork::translate("An error occured during startup:\n%1")).arg(e.message()).str(), wxOK);
    }
    if (!setup_ && !App::startedByCom())
        newSetupOfCurrentModel();
    startupFinished_ = true;
    if (endAfterStartup_) {
        startupDialogsEnder_.reset();
        CallAfter([this] { endSession(); });
        return;
    }
    // what a session's end kept is offered once the window stands (a client's start shows no box)
    if (!App::startedByCom())
        CallAfter([this] { offerKeptWork(); });
    // F1 in a dialog opens the help book at that dialog's page
    // (over a dialog that runs while a modal one does, the help runs modally too: a window of its own
    // would get no input)
    vork::gui::wx::Dialog::setHelpOpener([this](vork::gui::wx::Dialog& dialog) {
        const bool modal = dialog.IsModal() || modalDialogRunning();
        if (!modal) {
            // the help window gives the keyboard back to the dialog when it closes
            wxWindow* focus = wxWindow::FindFocus();
            helpAskedFrom_ = focus && wxGetTopLevelParent(focus) == &dialog ? focus : static_cast<wxWindow*>(&dialog);
        }
        showHelpFor(vork::String(dialog.GetTitle()), modal ? &dialog : nullptr);
    });
    if (configureTab_.get())
        configureLink_->selectScreensPage();
}

AppPanel* AppMainFrame::configureTab() const
{
    return configureTab_.get();
}

void AppMainFrame::dockConfigureTab()
{
    AppPanel* tab = configureTab_.get();
    if (!tab || !dockPanel_ || (dockPanel_->root() && dockPanel_->root()->findPanel(tab)))
        return;
    DockComponentRef document(new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(tab))));
    dockPanel_->dockComponent(document, DockRight, dockPanel_->root());
}

void AppMainFrame::connectSetupCheckNavigator()
{
    SetupCheckFrame* checks = SetupCheckFrame::existing();
    if (!checks)
        return;
    vork::GuardedPtr<AppMainFrame> self(this);
    checks->view()->setNavigator([self](const SetupItemPtr& subject) {
        AppMainFrame* frame = self.get();
        AppPanel* tab = frame ? frame->configureTab() : nullptr;
        if (tab && frame->setup() && subject)
            tab->showItem(subject.get());
    });
}

// --- the current setup

void AppMainFrame::setSetup(std::shared_ptr<Setup> setup)
{
    std::shared_ptr<Setup> old = setup_;
    if (old) {
        old->removeSetupListener(this);
        old->setUndoHandler(nullptr);
    }
    setup_ = std::move(setup);
    lockOfSetup_ = layoutLocked();
    if (SetupCheckFrame* checks = SetupCheckFrame::existing()) {
        checks->setSetup(setup_);
        connectSetupCheckNavigator();
    }
    vork::CommandHistory& history = appCommandHistory();
    history.clear();
    if (setup_) {
        setup_->addSetupListener(this);
        setup_->setDeferredUpdates(true);
        setup_->setUndoHandler(&history);
    }
    if (statusBar_)
        statusBar_->setupCheckPanel()->setSetup(setup_.get());
    if (deviceCommands_)
        deviceCommands_->setSetup(setup_);
    setupChanged.emit(setup_);
    AppPanel::setupChangedSignal().emit(setup_);
    refreshFrame();
    const Setup* gone = old.get();
    old.reset();
    if (gone != setup_.get())
        discardKeptCopy(gone);
}

void AppMainFrame::discardKeptCopy(const Setup* closing)
{
    if (!closing || closing != keptSetup_)
        return;
    platform::files::KeptPiece piece;
    piece.copy = keptCopy_;
    if (platform::files::KeptWorkFolder::discard(piece))
        vork::logging::logInfo("Removed the kept work the closed setup was opened from: ", vork::fromNativePath(keptCopy_));
    keptSetup_ = nullptr;
    keptCopy_.clear();
}

void AppMainFrame::runDeviceCommand(const char* actionId)
{
    if (!deviceCommands_ || !deviceCommands_->run(actionId))
        vork::logging::logInfo("Action not available yet: ", vork::String(actionId));
}

void AppMainFrame::importObdiiScanLog(const vork::String& path)
{
    vork::logging::logInfo("AppMainFrame::importObdiiScanLog: ", path);
    if (!::importObdiiScanLog(path))
        vork::logging::logInfo("AppMainFrame::importObdiiScanLog: no CAN page takes the log");
}

bool AppMainFrame::loggingSupportedBy(const Display::DriverFactory* display)
{
    // the device list's placeholder row stands for "nothing connected"
    if (!display || !display->isDevice())
        return true;
    const Display::DriverInfoRef info = display->driverInfo();
    return !info || info->hasLogger();
}

std::uint16_t AppMainFrame::currentModel() const
{
    return setup_ ? static_cast<std::uint16_t>(setup_->displayModel().code) : 0;
}

std::uint16_t AppMainFrame::currentOrDefaultModel() const
{
    const std::uint16_t model = currentModel();
    return model != 0 ? model : defaultModel();
}

std::uint16_t AppMainFrame::defaultModel()
{
    const std::vector<std::int16_t>& models = DisplayModelTable::newSetupModels();
    return models.empty() ? 0 : static_cast<std::uint16_t>(models.front());
}

// --- title

void AppMainFrame::requestTitleUpdate()
{
    if (titleUpdatePending_)
        return;
    titleUpdatePending_ = true;
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->postToMainThread(titleUpdateRequested.impl());
}

void AppMainFrame::rebuildTitle()
{
    titleUpdatePending_ = false;
    vork::String title;
    if (!setup_) {
        title = product::kFullName;
        shownModified_ = false;
    } else {
        vork::String name = setup_->fileName();
        if (name.empty())
            name = vork::translate("Untitled");
        shownModified_ = setupModified();
        if (shownModified_)
            name = "*" + name + " [Modified]";
        title = name + " - " + product::kFullName;
    }
    if (GetTitle() != title)
        SetTitle(title);
}

void AppMainFrame::refreshFrame()
{
    requestTitleUpdate();
    Refresh(true);
    Update();
}

void AppMainFrame::setStatusText(const vork::String& text)
{
    if (GetStatusBar())
        SetStatusText(text, 0);
}

void AppMainFrame::setSplash(vork::gui::wx::SplashFrame* splash)
{
    splash_ = splash;
    if (splash)
        splash->destroyed.connect(static_cast<const vork::GuardedObject*>(this),
            [] { trace("AppMainFrame::onSplashDestroyed"); });
}

void AppMainFrame::destroySplash()
{
    if (vork::gui::wx::SplashFrame* splash = splash_.get())
        splash->Close(false);
}

void AppMainFrame::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != this)
        return;
    updateActionStates();
    if (setup_ && setupModified() != shownModified_)
        requestTitleUpdate();
}

void AppMainFrame::endNotify()
{
    const vork::CommandHistory& history = appCommandHistory();
    if (actions_) {
        if (UiAction* undo = actions_->find("actions/undo"))
            undo->setEnabled(history.canUndo());
        if (UiAction* redo = actions_->find("actions/redo"))
            redo->setEnabled(history.canRedo());
    }
    vork::gui::wx::ActionHandler::instance().refreshStates();
    requestTitleUpdate();
    // a step undone or redone takes what it changed back: the check messages about it are then out
    // of date, so the setup is checked afresh (once the history is done)
    const int count = history.commandCount();
    const int position = history.position();
    if (count == seenCommands_ && position != seenPosition_ && setup_ && !recheckPending_) {
        recheckPending_ = true;
        CallAfter([this] {
            recheckPending_ = false;
            if (setup_ && setup_->setupCheckModel().rowCount() > 0)
                setup_->setupCheckModel().recheck();
        });
    }
    seenCommands_ = count;
    seenPosition_ = position;
}

// --- close

void AppMainFrame::onClose(wxCloseEvent& event)
{
    trace("AppMainFrame::onClose");
    // Children destroyed under a running modal dialog would take the dialog from its own loop: the
    // dialogs end first and the close comes again after them.
    if (modalDialogRunning()) {
        if (event.CanVeto())
            event.Veto();
        requestExit();
        return;
    }
    if (!checkAndPromptSaveSetup()) {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The close is handled here and the window destroyed at its end: passed on to the toolkit's own
    // handler, the close event would go on through the window's handler table after the children
    // have let go of their handlers in it, and the toolkit's tidying of that table trips over the
    // entries the children's teardown has tidied already.
    wxBusyCursor busy;
    if (animTimer_)
        animTimer_->stopTicks();
    const bool settingsSaved = saveSettings();
    saveWorkspace();
    if (dockPanel_) {
        dockPanel_->clear();
        dockPanel_ = nullptr;
    }
    vork::gui::wx::ActionHandler::instance().detachWindow(this);
    trace("AppMainFrame::onClose DestroyChildren");
    DestroyChildren();
    saveSettingsLeftByPages(!settingsSaved);
    appCommandHistory().removeListener(this);
    if (setup_) {
        setup_->removeSetupListener(this);
        setup_->setUndoHandler(nullptr);
        const Setup* gone = setup_.get();
        setup_.reset(); // released without setupChanged
        discardKeptCopy(gone);
    }
    actions_.reset();
    closed_ = true;
    Destroy();
    // A window that outlives the frame (hidden, or not a child of it) must not keep the process
    // running without a main window.
    if (wxTheApp)
        wxTheApp->CallAfter([] {
            if (wxTheApp)
                wxTheApp->ExitMainLoop();
        });
}

bool AppMainFrame::modalDialogRunning() const
{
    return modalWatch_ && modalWatch_->anyOpen();
}

bool AppMainFrame::endModalDialogs()
{
    if (!modalDialogRunning())
        return false;
    if (wxMenu* menu = modalWatch_->popup()) {
        vork::logging::logInfo("Closing the popup menu");
        return closePopupMenu(menu);
    }
    // Only the innermost run can end now (the toolkit ends the loop that is active); the one
    // under it is ended once this one has returned.
    wxDialog* innermost = modalWatch_->open().back();
    if (innermost->IsModal())
        vork::logging::logInfo("Ending the modal dialog ", vork::String(innermost->GetTitle()));
    cancelModal(innermost);
    return true;
}

void AppMainFrame::requestExit()
{
    trace("AppMainFrame::requestExit");
    // a later request that asks nothing (a script's Exit while the close's save question ends)
    // is not turned into a second question by the earlier one
    if (!exitRequested_ || !(comFileOptions() & vork::gui::wx::promptSaveModified)) {
        exitRequested_ = true;
        exitOptions_ = comFileOptions();
    }
    afterModalDialogs([this] { finishExit(); });
}

void AppMainFrame::endSession()
{
    trace("AppMainFrame::endSession");
    // Nobody is there to answer the save question: unsaved changes, of a named setup or of one never
    // saved, become a piece of kept work in the program's own folder, which the next start offers;
    // the setup's own file and whatever lies beside it stay as they were.
    if (auto* model = dynamic_cast<SetupModel*>(setup_.get()); model && model->isModified()) {
        const std::filesystem::path origin = vork::nativePath(model->path());
        std::string name = origin.filename().string();
        if (name.empty()) {
            const DisplayModelRow* row = DisplayModelTable::byCode(model->displayModel().code);
            name = "Untitled." + vork::toUtf8(row && !row->extension.empty() ? row->extension : DisplayModelTable::defaultExtension());
        }
        std::string failure;
        const std::optional<platform::files::KeptPiece> piece = keptWork().keep(
            origin, name, [model](const std::filesystem::path& copy) { return model->saveCopyTo(vork::fromNativePath(copy)); },
            &failure);
        if (piece)
            vork::logging::logInfo("Session end: the unsaved changes are kept in ", vork::fromNativePath(piece->copy));
        else
            vork::logging::logInfo("Session end: the unsaved changes could not be kept: ", vork::String::fromUtf8(failure.data(), failure.size()));
    }
    exitRequested_ = true;
    exitOptions_ = vork::gui::wx::discardModifiedFiles;
    requestExit();
}

void AppMainFrame::endSessionAfterStartup()
{
    trace("AppMainFrame::endSessionAfterStartup");
    if (startupFinished_) {
        endSession();
        return;
    }
    endAfterStartup_ = true;
    // a question of the start-up (the crash warning, say) has nobody to answer it
    endModalDialogs();
    if (!startupDialogsEnder_) {
        startupDialogsEnder_ = std::make_unique<wxTimer>();
        startupDialogsEnder_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { endModalDialogs(); });
        startupDialogsEnder_->Start(20);
    }
}

platform::files::KeptWorkFolder AppMainFrame::keptWork()
{
    return platform::files::KeptWorkFolder(vork::nativePath(vork::joinPath(vork::userDataFolder(), "Kept work")));
}

void AppMainFrame::endForLastClient()
{
    trace("AppMainFrame::endForLastClient");
    const auto endLoop = [] {
        if (wxTheApp)
            wxTheApp->ExitMainLoop();
    };
    if (closed_) {
        endLoop();
        return;
    }
    exitRequested_ = true;
    exitOptions_ = vork::gui::wx::defaultAutomationFileOptions;
    afterModalDialogs([this, endLoop] {
        finishExit();
        if (!closed_)
            endLoop();
    });
}

void AppMainFrame::afterModalDialogs(std::function<void()> then)
{
    afterModals_ = std::move(then);
    modalAttempts_ = 0;
    runAfterModalDialogs();
}

void AppMainFrame::runAfterModalDialogs()
{
    const bool dialogs = modalDialogRunning();
    // A timer fires inside the toolkit's yield too (a clipboard query waiting for its owner), which
    // holds the user's input back until it returns: a save question asked in there takes no key.
    // The close waits for the yield to end as it waits for the dialogs.
    if (dialogs || yielding() || startingUp_) {
        // Ended runs return once their loops come round; a caller may also open another dialog on
        // its way out. Looked at again a little later: an idle call would keep the loops from ending.
        if (dialogs && modalAttempts_++ % 50 == 0)
            vork::logging::logInfo("AppMainFrame: ending the modal dialogs that run");
        if (dialogs)
            endModalDialogs();
        if (!modalRetry_) {
            modalRetry_ = std::make_unique<wxTimer>();
            modalRetry_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { runAfterModalDialogs(); });
        }
        modalRetry_->StartOnce(20);
        return;
    }
    if (std::function<void()> then = std::exchange(afterModals_, {}))
        then();
}

void AppMainFrame::finishExit()
{
    // the close asks or not as the request's options said
    const int saved = comFileOptions();
    comFileOptions() = exitOptions_;
    Close(true);
    comFileOptions() = saved;
    // a close the user kept open (Cancel in the save question) takes the next request afresh
    if (!closed_)
        exitRequested_ = false;
}

// --- actions

namespace {

/// A main window action carried out by the active panel: what it runs and what enables it.
struct PanelCommand
{
    const char* id;
    std::function<bool(AppPanel&)> run; // true: handled
    std::function<bool(AppPanel&)> query;
};

/// The panel the main window's commands go to: the one the user works in, as it hands them on.
AppPanel* commandPanel()
{
    AppPanel* panel = activeAppPanel();
    return panel ? panel->commandTarget() : nullptr;
}

const std::vector<PanelCommand>& panelCommands()
{
    auto act = [](void (AppPanel::*f)()) { return [f](AppPanel& p) { (p.*f)(); return true; }; };
    auto ask = [](bool (AppPanel::*f)()) { return [f](AppPanel& p) { return (p.*f)(); }; };
    static const std::vector<PanelCommand> commands {
        { "actions/editCut", act(&AppPanel::cut), ask(&AppPanel::canCut) },
        { "actions/editCopy", act(&AppPanel::copy), ask(&AppPanel::canCopy) },
        { "actions/editPaste", act(&AppPanel::paste), ask(&AppPanel::canPaste) },
        { "actions/editDelete", [](AppPanel& p) { p.deleteSelection(false); return true; }, ask(&AppPanel::canDelete) },
        { "actions/selectAll", act(&AppPanel::selectAll), ask(&AppPanel::canSelectAll) },
        { "actions/selectNone", act(&AppPanel::selectNone), ask(&AppPanel::canSelectNone) },
        { "actions/group", act(&AppPanel::group), ask(&AppPanel::canGroup) },
        { "actions/ungroup", act(&AppPanel::ungroup), ask(&AppPanel::canUngroup) },
        { "actions/raise", act(&AppPanel::raiseSelection), ask(&AppPanel::canRaise) },
        { "actions/lower", act(&AppPanel::lowerSelection), ask(&AppPanel::canLower) },
        { "actions/raiseToTop", act(&AppPanel::raiseSelectionToTop), ask(&AppPanel::canRaiseToTop) },
        { "actions/lowerToBottom", act(&AppPanel::lowerSelectionToBottom), ask(&AppPanel::canLowerToBottom) },
        { "actions/selectPrevious", act(&AppPanel::selectPrevious), ask(&AppPanel::canSelectNextPrevious) },
        { "actions/selectNext", act(&AppPanel::selectNext), ask(&AppPanel::canSelectNextPrevious) },
        { "actions/screenClear", act(&AppPanel::clearScreen), ask(&AppPanel::canClearScreen) },
        { "actions/screenDuplicate", act(&AppPanel::duplicateScreen), ask(&AppPanel::canDuplicateScreen) },
        { "actions/screenImport", act(&AppPanel::importScreen), ask(&AppPanel::canImportScreen) },
        { "actions/screenExport", act(&AppPanel::exportScreen), ask(&AppPanel::canExportScreen) },
        { "actions/screenSelect", act(&AppPanel::selectScreen), nullptr },
        { "actions/screenEnable", act(&AppPanel::enableScreen), ask(&AppPanel::canEnableScreen) },
        { "actions/context/configureView", [](AppPanel& p) { return p.configureViewAction(); }, nullptr },
        { "actions/context/renameView", [](AppPanel& p) { return p.renameViewAction(); }, nullptr },
        { "actions/context/screenShot", [](AppPanel& p) { return p.screenShotAction(); }, nullptr },
        { "actions/context/copySensor", [](AppPanel& p) { return p.copySensorAction(); }, nullptr },
        { "actions/context/pasteSensor", [](AppPanel& p) { return p.pasteSensorAction(); }, nullptr },
    };
    return commands;
}

} // namespace

void AppMainFrame::updateActionStates()
{
    if (!actions_)
        return;
    auto enable = [this](const char* id, bool on) {
        if (UiAction* action = actions_->find(id))
            action->setEnabled(on);
    };
    enable("actions/fileOpen", true);
    enable("actions/fileSave", setup_ != nullptr);
    enable("actions/fileSaveAs", setup_ != nullptr);
    enable("actions/fileSaveNewVersion", setup_ && !setup_->path().empty());
    // no binary export in this program: the action stays off
    enable("actions/exportSetupBinary", false);
    // the edit and screen actions follow the panel the user works in; none: all off
    AppPanel* panel = commandPanel();
    for (const PanelCommand& c : panelCommands()) {
        if (!c.query)
            continue;
        const bool on = panel && c.query(*panel);
        // a query may wait for the clipboard's owner, while a script's exit closes the window
        if (!actions_ || closed_)
            return;
        enable(c.id, on);
    }
    // the whole "&Screen" menu follows whether any screen command can run
    bool anyScreen = false;
    for (const char* id : { "actions/screenClear", "actions/screenDuplicate", "actions/screenImport",
             "actions/screenExport", "actions/screenEnable" })
        if (UiAction* action = actions_->find(id))
            anyScreen = anyScreen || action->isEnabled();
    enableTopMenu(GetMenuBar(), topMenu(2), anyScreen);
    vork::gui::wx::ActionHandler::instance().refreshStates();
}

void AppMainFrame::onCheckForUpdate()
{
    if (App* app = App::current())
        app->checkForUpdates();
}

void AppMainFrame::onCheckForUpdateTest()
{
    checkForUpdateTest();
}

void AppMainFrame::showUnitPreferences()
{
    if (UnitPreferencesDialog* open = unitPreferencesDialog_.get()) {
        open->Show();
        open->Raise();
        return;
    }
    if (!setup_ || !setup_->unitPreferences())
        return;
    auto* dialog = new UnitPreferencesDialog(this, setup_->unitPreferences());
    dialog->setDestroyOnHide(true);
    unitPreferencesDialog_ = dialog;
    dialog->Show();
}

UnitPreferencesDialog* AppMainFrame::unitPreferencesDialog() const
{
    return unitPreferencesDialog_.get();
}

void AppMainFrame::dispatchToActivePanel(ActionEventArgs& args)
{
    AppPanel* panel = commandPanel();
    const std::string id = args.action ? args.action->helpId().utf8_string() : std::string();
    for (const PanelCommand& c : panelCommands()) {
        if (id != c.id)
            continue;
        if (!panel) {
            args.handled = false;
            return;
        }
        args.handled = c.run(*panel);
        return;
    }
    args.handled = false;
}

// --- inter-process requests

void AppMainFrame::onIpcRequest(const IpcRequest& request)
{
    if ((modalWatch_ && modalWatch_->anyOpen()) || !waitingIpc_.empty()) {
        waitingIpc_.push_back(request);
        return;
    }
    handleIpcRequest(request);
}

void AppMainFrame::handleIpcRequest(const IpcRequest& request)
{
    if (request.id == kIpcOpenFile) {
        openSetupFile(fromU16(request.path));
    } else if (request.id != kIpcRaiseFrame) {
        return;
    }
    Show();
    Raise();
}

void AppMainFrame::runWaitingIpcRequests()
{
    while (!waitingIpc_.empty() && !(modalWatch_ && modalWatch_->anyOpen())) {
        const IpcRequest request = waitingIpc_.front();
        waitingIpc_.erase(waitingIpc_.begin());
        handleIpcRequest(request);
    }
}

// --- dropped files and the command line's

void AppMainFrame::openCommandLineFile(const vork::String& file)
{
    const vork::String extension = vork::extensionOf(file);
    const vork::String bare = extension.empty() ? extension : extension.mid(1).toLower();
    if (bare.empty() || DisplayModelTable::byExtension(bare)) {
        // a file without an extension is tried as a setup: its open says why it is none
        openSetupFile(file);
        return;
    }
    const vork::String lowerName = vork::fileNameOf(file).toLower();
    const bool canFile = lowerName.endsWith(".dbc") || lowerName.endsWith(".qorcan");
    if ((canFile && ::importCanFile(file)) || (bare == "obdiilog" && ::importObdiiScanLog(file)))
        return;
    const vork::String name = vork::String(product::kShortName);
    vork::String text;
    if (bare == "vxscreen")
        text = vork::FormatArgs(vork::translate("%0 cannot open the screen package\n%1\n\n%0 opens setup files (.%2). "
                                                "A screen package holds one screen: to copy it into a setup,\nchoose a "
                                                "screen on the Screens page, then Screen > Import Screen, and pick the "
                                                "package there."))
                   .arg(name)
                   .arg(file)
                   .arg(DisplayModelTable::defaultExtension())
                   .str();
    else
        text = vork::FormatArgs(vork::translate("%0 cannot open\n%1\n\nFiles of type '%2' are not setups: %0 opens "
                                                "setup files (.%3)."))
                   .arg(name)
                   .arg(file)
                   .arg(extension)
                   .arg(DisplayModelTable::defaultExtension())
                   .str();
    showWarningMessage(text, wxOK);
}

void AppMainFrame::openDroppedFiles(int, int, const std::vector<vork::String>& files)
{
    if (messageDepth_ >= 2 || files.empty())
        return;
    Raise();
    vork::String file = files.front();
    vork::String extension = vork::extensionOf(file);
    SetFocus();
    // Shell shortcuts have no counterpart here: a ".lnk" file is taken as it is.
    const vork::String bare = extension.empty() ? extension : extension.mid(1).toLower();
    if (!bare.empty() && DisplayModelTable::byExtension(bare)) {
        openSetupFile(file);
        return;
    }
    const vork::String lowerName = vork::fileNameOf(file).toLower();
    const bool canFile = lowerName.endsWith(".dbc") || lowerName.endsWith(".qorcan");
    if (canFile && ::importCanFile(file))
        return;
    if (extension == ".obdiilog" && ::importObdiiScanLog(file))
        return;
    if (canFile || extension == ".obdiilog") {
        // without a CAN page nothing imports them
        showWarningMessage(vork::FormatArgs(vork::translate("You cannot drop files of type '%1' onto %2"))
                               .arg(extension)
                               .arg(vork::String(product::kShortName))
                               .str(),
            wxOK);
        return;
    }
    if (!extension.empty())
        showWarningMessage(vork::FormatArgs(vork::translate("You cannot drop files of type '%1' onto %2"))
                               .arg(extension)
                               .arg(vork::String(product::kShortName))
                               .str(),
            wxOK);
}
