#include "mfc/win_app.h"

#include "mfc/doc_template.h"
#include "mfc/frames.h"

#include "platform/codepage/codepage.h"
#include "platform/ui/ui.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/widgets/keyboard_return.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cctype>
#include <string>

namespace editor {

namespace {

CWinApp* gCurrentApp = nullptr;

const char* AnswerLabel(int answer)
{
    switch (answer) {
    case platform::ui::IDOK: return "OK";
    case platform::ui::IDCANCEL: return "Cancel";
    case platform::ui::IDABORT: return "&Abort";
    case platform::ui::IDRETRY: return "&Retry";
    case platform::ui::IDIGNORE: return "&Ignore";
    case platform::ui::IDYES: return "&Yes";
    case platform::ui::IDNO: return "&No";
    case platform::ui::IDTRYAGAIN: return "&Try Again";
    case platform::ui::IDCONTINUE: return "&Continue";
    default: return "?";
    }
}

/// The letter an answer's label marks for its key ('\0' for none), in upper case.
char AnswerKey(int answer)
{
    const std::string label = AnswerLabel(answer);
    const std::size_t mark = label.find('&');
    if (mark == std::string::npos || mark + 1 >= label.size())
        return '\0';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(label[mark + 1])));
}

/// A message box on the toolkit: the text and one button per answer of the style, the button's id
/// being its answer.
int ShowToolkitBox(const platform::ui::MessageBoxRequest& request)
{
    // As a system box does, the control that had the keyboard gets it back once the box is answered.
    const vork::gui::wx::KeyboardReturn keyboard;
    wxWindow* owner = static_cast<wxWindow*>(request.owner);
    if (!owner && gCurrentApp && gCurrentApp->m_pMainWnd)
        owner = gCurrentApp->m_pMainWnd;
    const std::string caption = request.caption.empty() ? std::string("Sigbase++") : request.caption;
    wxDialog box(owner, wxID_ANY, wxString::FromUTF8(caption));
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Bytes that are no UTF-8 (a damaged file's name or text) show as U+FFFD, not as an empty box.
    const wxString text(platform::codepage::toWide(platform::codepage::utf8, request.text));
    column->Add(new wxStaticText(&box, wxID_ANY, text), 1, wxALL | wxEXPAND, 12);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const std::vector<int> buttons = platform::ui::buttonsOf(request.style);
    const int defaultId = platform::ui::defaultAnswer(request.style);
    bool hasCancel = false;
    for (int answer : buttons) {
        auto* button = new wxButton(&box, answer, wxString::FromUTF8(AnswerLabel(answer)));
        button->Bind(wxEVT_BUTTON, [&box, answer](wxCommandEvent&) { box.EndModal(answer); });
        if (answer == defaultId)
            button->SetDefault();
        hasCancel = hasCancel || answer == platform::ui::IDCANCEL;
        row->Add(button, 0, wxALL, 4);
    }
    column->Add(row, 0, wxALIGN_CENTER | wxBOTTOM, 8);
    box.SetSizerAndFit(column);
    // An answer's marked letter answers by itself too, as with Alt (Y for Yes, N for No).
    box.Bind(wxEVT_CHAR_HOOK, [&box, buttons](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if ((event.GetModifiers() & ~wxMOD_SHIFT) == 0 && code > 0 && code < 128 && std::isalpha(code))
            for (int answer : buttons)
                if (AnswerKey(answer) == std::toupper(code)) {
                    box.EndModal(answer);
                    return;
                }
        event.Skip();
    });
    box.SetEscapeId(hasCancel ? platform::ui::IDCANCEL : (buttons.size() == 1 ? buttons.front() : wxID_NONE));
    box.SetAffirmativeId(defaultId);
    vork::centreOuterOn(&box, owner);
    // Enter answers the default, whichever button the toolkit would focus first.
    if (wxWindow* preferred = box.FindWindow(defaultId))
        preferred->SetFocus();
    const int result = box.ShowModal();
    keyboard.giveBack();
    for (int answer : buttons)
        if (answer == result)
            return answer;
    return hasCancel ? platform::ui::IDCANCEL : defaultId;
}

} // namespace

CWinApp::CWinApp()
    : mDocManager(new wxDocManager(0, false))
{
    gCurrentApp = this;
}

CWinApp::~CWinApp()
{
    mDocManager->CloseDocuments(true);
    if (m_pMainWnd) {
        wxWindow* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        delete main;
    }
    delete mDocManager;
    if (mBoxesInstalled)
        platform::ui::setMessageBoxHandler(mPreviousBoxes);
    if (gCurrentApp == this)
        gCurrentApp = nullptr;
}

CWinApp* CWinApp::GetCurrent()
{
    return gCurrentApp;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The template joined the manager when it was made.
    if (!mDocManager->GetTemplatesVector().empty()) {
        for (wxDocTemplate* known : mDocManager->GetTemplatesVector())
            if (known == docTemplate)
                return;
    }
    mDocManager->AssociateTemplate(docTemplate);
}

std::vector<CDocTemplate*> CWinApp::GetDocTemplates() const
{
    std::vector<CDocTemplate*> templates;
    for (wxDocTemplate* known : mDocManager->GetTemplatesVector())
        if (auto* docTemplate = dynamic_cast<CDocTemplate*>(known))
            templates.push_back(docTemplate);
    return templates;
}

bool CWinApp::SaveAllModified()
{
    for (wxDocument* document : mDocManager->GetDocumentsVector())
        if (!document->OnSaveModified())
            return false;
    return true;
}

bool CWinApp::OnCommand(unsigned)
{
    return false;
}

bool CWinApp::OnUpdateCommand(unsigned, wxUpdateUIEvent&)
{
    return false;
}

void CWinApp::InstallMessageBoxes()
{
    if (mBoxesInstalled)
        return;
    mPreviousBoxes = platform::ui::setMessageBoxHandler(ShowToolkitBox);
    mBoxesInstalled = true;
}

} // namespace editor
