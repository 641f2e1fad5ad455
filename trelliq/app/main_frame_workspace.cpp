// The workspace of the main frame: the arrangement of its docked windows, saved to
// "workspace2.xml" when the frame closes and restored at start-up.
#include "trelliq/app/main_frame.h"

#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/panel_serialization.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/message_box.h"
#include "vork/gui/task_dialog.h"
#include "vork/stream/archive.h"
#include "vork/widgets/icon.h"
#include "vork/xml/archive_xml.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <vector>

namespace {

void trace(const char* text)
{
    vork::logging::logInfo(text);
}

/// Pops the serialisation stacks and re-enables the layout when an exchange ends, also on failure.
class WorkspaceExchange
{
public:
    WorkspaceExchange(MainDockPanel* dock, const std::shared_ptr<Setup>& setup) : dock_(dock)
    {
        if (dock_)
            dock_->setLayoutEnabled(false);
        pushSetup(setup);
        pushParentWindow(dock_ ? dock_->contentWindow() : nullptr);
    }
    ~WorkspaceExchange()
    {
        popParentWindow();
        popSetup();
        if (dock_ && !dock_->layoutEnabled())
            dock_->setLayoutEnabled(true);
    }

private:
    MainDockPanel* dock_;
};

} // namespace

vork::String AppMainFrame::workspaceFilePath()
{
    const vork::String folder = vork::userDataFolder();
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return vork::joinPath(folder, "workspace2.xml");
}

void AppMainFrame::serializeWorkspace(vork::Archive& archive)
{
    trace("AppMainFrame::serializeWorkspace");
    wxBusyCursor busy;
    WorkspaceExchange exchange(dockPanel_, setup_);
    const bool reading = archive.isLoading();
    const bool workspace = archive.beginGroup(L"workspace");
    vork::ArchiveGroupGuard workspaceGroup(archive);
    wxWindow* content = dockPanel_ ? dockPanel_->contentWindow() : nullptr;
    if (content)
        content->Freeze();
    struct Thaw
    {
        wxWindow* w;
        ~Thaw()
        {
            if (w && w->IsFrozen())
                w->Thaw();
        }
    } thaw { content };
    if (reading)
        clearWorkspace();
    bool layout = false;
    if (workspace) {
        layout = !reading || archive.hasChild(L"layout");
        if (layout) {
            archive.beginGroup(L"layout");
            vork::ArchiveGroupGuard layoutGroup(archive);
            if (dockPanel_)
                dockPanel_->serialize(archive);
        }
    }
    if (reading) {
        if (layout) {
            if (dockPanel_) {
                dockPanel_->setLayoutEnabled(true);
                dockPanel_->refreshState();
                dockPanel_->layout();
            }
        } else {
            doResetWorkspace();
        }
        Refresh();
    }
}

void AppMainFrame::saveWorkspace()
{
    trace("AppMainFrame::saveWorkspace");
    wxBusyCursor busy;
    std::vector<vork::String> failures;
    try {
        if (dockPanel_) {
            // a floating window is saved in its docked place with where it floats
            dockBackFloatingWindows(*dockPanel_);
            dockPanel_->refreshState();
        }
        {
            vork::ArchiveXml archive(workspaceFilePath(), vork::ArchiveSaveFile);
            archive.errorSignal().connect(this, [this, &failures](const vork::String& text) {
                failures.push_back(text);
                onArchiveWarning(text);
            });
            serializeWorkspace(archive);
            failures.clear(); // what the exchange warned about is logged; the writing follows
        }
        if (!failures.empty())
            throw vork::ArchiveWriteFailException(failures.front());
    } catch (const vork::Exception& e) {
        showErrorMessage(vork::FormatArgs(vork::translate("An error occurred whilst saving the workspace layout:\n\n%1"))
                             .arg(e.message())
                             .str(),
            this);
    }
}

void AppMainFrame::loadWorkspace()
{
    setupDefaultWorkspace();
    trace("AppMainFrame::loadWorkspace");
    wxBusyCursor busy;
    const vork::String path = workspaceFilePath();
    if (!vork::pathExists(path)) {
        setupDefaultWorkspace();
    } else {
        bool loaded = false;
        vork::String failure;
        if (dockPanel_)
            dockPanel_->setLayoutEnabled(false);
        try {
            vork::ArchiveXml archive(path, vork::ArchiveLoad);
            archive.errorSignal().connect(this, [this](const vork::String& text) { onArchiveWarning(text); });
            serializeWorkspace(archive);
            if (dockPanel_) {
                dockPanel_->setLayoutEnabled(true);
                dockPanel_->refreshState();
                dockPanel_->layout();
                // the windows that floated when the layout was saved float again
                floatSavedWindows(*dockPanel_);
            }
            refreshFrame();
            loaded = true;
        } catch (const vork::Exception& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = vork::String(e.what());
        }
        if (!loaded) {
            vork::logging::logWarning("AppMainFrame::loadWorkspace: ", failure);
            showDetailedMessage(vork::translate("Could not load the workspace layout.\r\nSetting to default."), failure,
                okButtonList(vork::String(), true, vork::gui::wx::Icon()));
            doResetWorkspace();
        }
        if (dockPanel_)
            dockPanel_->setLayoutEnabled(true);
        if (!loaded)
            setupDefaultWorkspace();
    }
    Refresh(true);
    Update();
}

void AppMainFrame::clearWorkspace()
{
    trace("AppMainFrame::clearWorkspace");
    // the configure tab survives a clear: it is docked again as the document
    if (dockPanel_)
        dockPanel_->clear();
    dockConfigureTab();
}

void AppMainFrame::doResetWorkspace()
{
    trace("AppMainFrame::doResetWorkspace");
    wxBusyCursor busy;
    if (dockPanel_) {
        // a floating panel is out of the layout: back in it first, so that it goes with the rest
        dockBackFloatingWindows(*dockPanel_);
        dockPanel_->clear();
    }
    setupDefaultWorkspace();
}

void AppMainFrame::resetWorkspace()
{
    trace("AppMainFrame::resetWorkspace");
    // an automation call gets the question's default, Yes, at once, unless its options let it ask
    if (comCallDepth() != 0 && !(comFileOptions() & vork::gui::wx::promptSaveModified)) {
        doResetWorkspace();
        return;
    }
    if (vork::gui::wx::AppMessageBox(vork::translate("Are you sure you wish to reset the workspace?"),
            wxYES_NO | wxICON_QUESTION, this)
        == wxID_YES)
        doResetWorkspace();
}

void AppMainFrame::setupDefaultWorkspace()
{
    // the default workspace is the configure tab docked alone
    trace("AppMainFrame::setupDefaultWorkspace");
    wxBusyCursor busy;
    dockConfigureTab();
}

void AppMainFrame::onArchiveWarning(const vork::String& text)
{
    vork::logging::logWarning("AppMainFrame::onArchiveWarning: ", text);
}
