// The update progress dialog.
#include "vork/update/gui/progress_dialog.h"

#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/message_box.h"
#include "vork/process/process.h"
#include "vork/settings/settings.h"
#include "vork/settings/settings_property.h"
#include "vork/signals/message_delegate.h"
#include "vork/thread/app.h"
#include "vork/thread/delegate_server.h"
#include "vork/update/installer_trust.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/html_view.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/progress_bar.h"

#include <wx/sizer.h>

#include <sys/stat.h>

namespace vork::gui::wx {

namespace {

const char* const geometryKey = "AppUpdaterProgressDialog/geometry";

Settings* appSettings()
{
    return theApp ? &theApp->settings() : nullptr;
}

} // namespace

AppUpdaterProgressDialog::AppUpdaterProgressDialog(
    wxWindow* parent, const AppUpdateItem& item, const AppUpdateProgress& progress)
    : Dialog(parent, FormatArgs(translate("Update %0")).arg(appTitle),
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
    , item_(item)
    , progress_(progress)
{
    whatsNewLabel_ = new Label(this, FormatArgs(translate("Whats new in %0")).arg(item.version));
    html_ = new HtmlView;
    createHtmlView(html_, this, "htmlWindow");
    bar_ = new ProgressBar(this, wxID_ANY, 1000);
    heading_ = new Label(this, FormatArgs(translate("Updating to %0")).arg(item.version));
    status_ = new Label(this, translate("Connecting..."));
    // a failure's text runs long: it wraps to the dialog's width instead of being cut
    status_->enableAutoWrap(true);
    install_ = new Button(this, translate("Install"), 0, wxID_OK);
    install_->Disable();
    cancel_ = createCancelButton(this);

    const int spacing = int(dpiScale(this, 5));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(whatsNewLabel_, 0, wxEXPAND | wxALL, spacing);
    column->Add(html_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    column->Add(bar_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    column->Add(heading_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    column->Add(status_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(install_, 0, wxRIGHT, spacing);
    buttons->Add(cancel_, 0);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizer(column);

    timer_ = AnimTimer::addClient();
    timer_->tick.connect(this, &AppUpdaterProgressDialog::onTick);
    progress_.statusChanged().connect(this, &AppUpdaterProgressDialog::status);
    progress_.itemChanged().connect(this, &AppUpdaterProgressDialog::onItemChanged);

    setWhatsNew(item.whats_new);

    SetSize(dpiScaleSize(this, 480, 480));
    Layout();
    CentreOnParent();
    if (Settings* settings = appSettings()) {
        auto geometry = geometryProperty(geometryKey);
        const Variant saved = settings->getValue(geometryKey);
        if (saved.isValid())
            geometry->apply(saved);
    }
    install_->Hide();
}

AppUpdaterProgressDialog::~AppUpdaterProgressDialog()
{
#ifdef __WXGTK__
    // The toolkit clears a timed attention request with a timer that holds the window and outlives
    // it: a new request without time limit removes that timer and sets none.
    if (m_urgency_hint >= 0)
        RequestUserAttention(wxUSER_ATTENTION_ERROR);
#endif
    try {
        if (Settings* settings = appSettings())
            settings->setValue(geometryKey, geometryProperty(geometryKey)->value());
    } catch (const std::exception& e) {
        logging::logWarning("Update dialog geometry not saved: ", String(e.what()));
    }
    progress_.cancel();
    if (timer_)
        timer_->tick.disconnect(this);
    timer_ = {};
}

void AppUpdaterProgressDialog::setWhatsNew(const String& html)
{
    const wxColour background = SmartColour(5).colour();
    const wxColour text = themeMode() == 1 ? wxColour(200, 200, 200) : GetForegroundColour();
    page_ = String(FormatArgs("<html><body bgcolor=\"%0\" text=\"%1\">")
                       .arg(String(background.GetAsString(wxC2S_HTML_SYNTAX)))
                       .arg(String(text.GetAsString(wxC2S_HTML_SYNTAX)))
                       .str())
        + html + String("</body></html>");
    html_->SetPage(page_);
}

void AppUpdaterProgressDialog::onTick()
{
    const AppUpdateProgressState state = progress_.progress();
    if (state.complete) {
        bar_->setState(ProgressBar::Normal);
        if (bar_->GetValue() != bar_->GetRange())
            bar_->SetValue(bar_->GetRange());
    } else if (state.total != 0) {
        bar_->setState(ProgressBar::Normal);
        const std::uint64_t value = std::uint64_t(bar_->GetRange()) * state.received / state.total;
        if (std::uint64_t(bar_->GetValue()) != value)
            bar_->SetValue(int(value));
        const String text
            = FormatArgs(translate("%0 of %1")).arg(formatSize(state.received)).arg(formatSize(state.total));
        if (String(status_->GetLabel()) != text)
            status_->SetLabel(text);
    } else {
        bar_->Pulse();
    }
}

void AppUpdaterProgressDialog::status(const String& text)
{
    heading_->SetLabel(text);
}

void AppUpdaterProgressDialog::onItemChanged(const AppUpdateItem& item)
{
    if (!item.error.empty()) {
        bar_->setState(ProgressBar::Error);
        heading_->SetLabel(translate("Download Failed"));
        status_->SetLabel(item.error);
        status_->SetToolTip(item.error);
        cancel_->SetLabel(translate("Close"));
        install_->Disable();
        Layout();
        // wrapped at the width the layout gave, then laid out again for the lines it took
        status_->SetSize(status_->GetSize());
        Layout();
        return;
    }
    item_ = item;
    const AppUpdateProgressState state = progress_.progress();
    heading_->SetLabel(
        translate(state.alreadyDownloaded ? "Installer was already downloaded" : "Download completed"));
    status_->SetLabel(FormatArgs(translate("%0 %1 is ready to install")).arg(item.name).arg(item.version));
    install_->Enable();
    install_->Show();
    Layout();
    RequestUserAttention(wxUSER_ATTENTION_INFO);
}

void AppUpdaterProgressDialog::runGuarded(wxCommandEvent& event)
{
    if (!item_.file_path.empty() && item_.error.empty()) {
        MessageDelegateServer::instance().post(
            makeMessageDelegate([](const AppUpdateItem& item) { startInstaller(item); }, item_));
    }
    Dialog::runGuarded(event);
}

bool startInstaller(const AppUpdateItem& item)
{
    String error;
    if (!verifyInstallerTrust(item.file_path, item.sha256, error)) {
        logging::logError("Installer not started: ", error);
        AppMessageBox(FormatArgs(translate("The installer could not be started:\n\n%0")).arg(error),
            wxOK | wxICON_ERROR);
        return false;
    }
    // a downloaded file is not executable here; the digest check above is what earns it the bit
    struct stat info
    {
    };
    const std::string path = toUtf8(item.file_path);
    if (::stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IXUSR))
        ::chmod(path.c_str(), info.st_mode | S_IXUSR);
    try {
        startDetached(String("\"") + item.file_path + String("\""));
    } catch (const Exception& e) {
        const String text = e.message();
        logging::logError("Installer not started: ", text);
        AppMessageBox(FormatArgs(translate("The installer could not be started:\n\n%0")).arg(text),
            wxOK | wxICON_ERROR);
        return false;
    }
    if (wxTheApp)
        if (wxWindow* top = wxTheApp->GetTopWindow())
            top->Close(false);
    return true;
}

} // namespace vork::gui::wx
