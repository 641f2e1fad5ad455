/*
 * Sets up the splash library's About window through its C functions and shows the installation
 * report in a wxWidgets dialog. ShowAboutWindow hands over the texts and the callback before it
 * opens the window; the info button then leads through the callback to the application's report
 * and on to ShowInfoDialog.
 */
#include "editor/app/about_window.h"

#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

// The splash library's exports.
extern "C" {
void swSetProductLine(const char* text);
void swSetProductName(const char* text);
void swSetCopyright(const char* text);
void swSetExtraLines(const char* first, const char* second, const char* third);
void swSetInfoButton(int show);
void swSetSplashboxCallBack(void (*callback)(void* buttonWindow, void* user), void* user);
void swShowSplashbox(void* parentWindow, int about);
}

namespace editor {

namespace {

/// The info button's callback: the installation report.
void OnAboutMoreInfo(void* buttonWindow, void*)
{
    VSgbEditorApp& app = VSgbEditorApp::GetApp();
    auto* button = static_cast<wxWindow*>(buttonWindow);
    // The dialog is parented to the window that holds the button, so it opens above the About
    // window; the main window serves when no button is passed.
    wxWindow* parent = button ? wxGetTopLevelParent(button) : app.m_pMainWnd;
    ShowInfoDialog(parent, app.BuildMoreInfoReport());
}

} // namespace

void ShowAboutWindow(VSgbEditorApp& app)
{
    swSetProductLine("Sigbase++ ");
    // The library has no version line of its own: the version is its first extra line, and the product
    // name gives the caption.
    swSetProductName("Sigbase++");
    swSetExtraLines("3.1.21 (SP2)", nullptr, nullptr);
    swSetCopyright("Copyright (C) Korvid. All rights reserved.");
    swSetInfoButton(1);
    swSetSplashboxCallBack(OnAboutMoreInfo, nullptr);
    swShowSplashbox(app.m_pMainWnd, 1);
}

void ShowInfoDialog(wxWindow* parent, const std::string& text)
{
    wxDialog dialog(parent, wxID_ANY, "More Info", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // FromUTF8 yields an empty string for invalid UTF-8, so the report must be well formed to
    // appear at all.
    wxString value = wxString::FromUTF8(text);
    // The report breaks lines with "\r\n", while the text control works with "\n".
    value.Replace("\r\n", "\n");
    auto* field = new wxTextCtrl(&dialog, wxID_ANY, value, wxDefaultPosition, wxSize(460, 300),
        wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    // The field takes all extra space when the dialog is resized. The dialog destroys its child
    // windows and its sizer, so nothing made with new here is deleted by hand.
    sizer->Add(field, 1, wxEXPAND | wxALL, 8);
    sizer->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
}

} // namespace editor
