#include "tools/common/tool_app.h"

#include "platform/codepage/codepage.h"
#include "platform/ui/ui.h"
#include "tools/common/tool_ui.h"
#include "vork/gui/file_dialog.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

namespace tools {

namespace {

class ToolApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

long wxStyleOf(unsigned style)
{
    namespace ui = platform::ui;
    long flags = 0;
    switch (style & ui::MB_TYPEMASK) {
    case ui::MB_OKCANCEL: flags = wxOK | wxCANCEL; break;
    case ui::MB_YESNO: flags = wxYES_NO; break;
    case ui::MB_YESNOCANCEL: flags = wxYES_NO | wxCANCEL; break;
    default: flags = wxOK; break;
    }
    switch (style & ui::MB_ICONMASK) {
    case ui::MB_ICONERROR: flags |= wxICON_ERROR; break;
    case ui::MB_ICONQUESTION: flags |= wxICON_QUESTION; break;
    case ui::MB_ICONWARNING: flags |= wxICON_WARNING; break;
    case ui::MB_ICONINFORMATION: flags |= wxICON_INFORMATION; break;
    default: flags |= wxICON_NONE; break;
    }
    return flags;
}

int answerOf(int wxAnswer)
{
    namespace ui = platform::ui;
    switch (wxAnswer) {
    case wxID_OK: return ui::IDOK;
    case wxID_YES: return ui::IDYES;
    case wxID_NO: return ui::IDNO;
    default: return ui::IDCANCEL;
    }
}

// The X display, else the Wayland display; empty without either.
std::string displayName()
{
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

/// The text with a zero-width space after every kRun characters of a longer word (a long path, a
/// long name quoted from a file), so that the box wraps it and stays within the screen.
std::wstring wrappable(const std::wstring& text)
{
    constexpr std::size_t kRun = 40;
    std::wstring out;
    out.reserve(text.size() + text.size() / kRun);
    std::size_t run = 0;
    for (wchar_t c : text) {
        const bool space = c == L' ' || c == L'\n' || c == L'\t' || c == L'\r';
        run = space ? 0 : run + 1;
        if (run > kRun) {
            out.push_back(L'\u200B');
            run = 1;
        }
        out.push_back(c);
    }
    return out;
}

/// Without a display a box's text goes to standard error and it takes its default answer.
void installConsoleUi()
{
    platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return platform::ui::defaultAnswer(request.style);
    });
}

} // namespace

ToolUi::ToolUi(int& argc, char** argv)
{
    if (installScriptedUi()) {
        mDialogs = true;
        return;
    }
    if (displayName().empty()) {
        mNoDialogsReason = "DISPLAY is not set";
        installConsoleUi();
        return;
    }
    wxApp::SetInstance(new ToolApp);
    // Until the toolkit runs, its own complaints go to standard error: a box needs the display.
    wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        mNoDialogsReason = "the display \"" + displayName() + "\" could not be opened";
        installConsoleUi();
        return;
    }
    delete wxLog::SetActiveTarget(nullptr);
    mToolkit = true;
    mDialogs = true;
    platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest& request) {
        // Bytes that are no UTF-8 (a damaged file's name or text) show as U+FFFD, never as an empty box;
        // a box without a caption of its own carries the tool's name.
        const std::string caption = request.caption.empty() ? wxTheApp->GetAppName().utf8_string() : request.caption;
        wxMessageDialog box(nullptr,
            wxString(wrappable(platform::codepage::toWide(platform::codepage::utf8, request.text))),
            wxString(platform::codepage::toWide(platform::codepage::utf8, caption)), wxStyleOf(request.style));
        return answerOf(box.ShowModal());
    });
    setFileDialogHandler([](const FileDialogRequest& request) {
        wxString filter = wxString::FromUTF8(BothCasesFilter(request.filter));
        if (filter.EndsWith("|"))
            filter.RemoveLast();
        vork::gui::wx::FileDialog dialog(nullptr, wxString::FromUTF8(request.title), wxString(),
            wxString::FromUTF8(request.initialName), filter, wxFD_OPEN);
        if (dialog.ShowModal() != wxID_OK)
            return std::string();
        return dialog.GetPath().utf8_string();
    });
}

int RequireDialogs(const ToolUi& ui, const char* tool, const char* what)
{
    if (ui.HasDialogs())
        return 0;
    std::fprintf(stderr, "%s: %s needs a display: %s\n", tool, what, ui.NoDialogsReason().c_str());
    return 1;
}

ToolUi::~ToolUi()
{
    if (!mToolkit)
        return;
    platform::ui::setMessageBoxHandler({});
    setFileDialogHandler({});
    wxTheApp->OnExit();
    wxEntryCleanup();
}

} // namespace tools
