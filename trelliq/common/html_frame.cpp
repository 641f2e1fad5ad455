#include "trelliq/common/html_frame.h"

#include "platform/files/atomic_save.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/menu.h"
#include "vork/gui/message_box.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/widgets/scroll_bars.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmprint.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cstring>
#include <string>

// --- HtmlWindow

HtmlWindow::HtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
    const vork::String& name)
{
    create(parent, name);
    if (id != wxID_ANY)
        SetId(id);
    if (position != wxDefaultPosition || size != wxDefaultSize)
        SetSize(wxRect(position, size));
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &HtmlWindow::onCaptureLost, this);
}

void HtmlWindow::onCaptureLost(wxMouseCaptureLostEvent&)
{
    if (vork::gui::wx::ScrollBarPainter* bars = painter())
        bars->endCapture();
}

// --- HtmlFrame

std::function<vork::String()> HtmlFrame::chooseSaveFile = [] {
    vork::gui::wx::FileDialog dialog(
        nullptr, vork::translate("Save HTML"), wxEmptyString, wxEmptyString, "*.html|*.html", 0);
    return dialog.ShowModal() == wxID_OK ? vork::String(dialog.GetPath()) : vork::String();
};

std::function<void(wxWindow*, const vork::String&)> HtmlFrame::reportError
    = [](wxWindow* parent, const vork::String& message) {
          vork::gui::wx::AppMessageBox(message, wxOK | wxICON_ERROR, parent);
      };

wxHtmlEasyPrinting* HtmlFrame::printing()
{
    static wxHtmlEasyPrinting shared("Printing", nullptr);
    return &shared;
}

HtmlFrame::HtmlFrame(wxWindow* parent, const vork::String& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600),
          wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, "frame")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    Freeze();
    auto* pageSetupButton = new wxButton(this, wxID_ANY, vork::translate("Page &Setup..."));
    auto* previewButton = new wxButton(this, wxID_ANY, vork::translate("Print Pre&view..."));
    auto* printButton = new wxButton(this, wxID_ANY, vork::translate("&Print..."));
    auto* closeButton = new wxButton(this, wxID_ANY, vork::translate("&Close"));

    auto* outer = new wxBoxSizer(wxVERTICAL);
    viewSizer_ = new wxBoxSizer(wxVERTICAL);
    outer->Add(viewSizer_, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(pageSetupButton, 0, wxEXPAND | wxRIGHT, 5);
    row->Add(previewButton, 0, wxEXPAND | wxRIGHT, 5);
    row->Add(printButton, 0, wxEXPAND | wxRIGHT, 5);
    row->AddStretchSpacer();
    row->Add(closeButton, 0);
    outer->Add(row, 0, wxEXPAND | wxALL, 5);
    SetSizer(outer);

    view_ = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
        wxHW_SCROLLBAR_AUTO | wxBORDER_THEME, "htmlWindow");
    view_->SetPage(page_);
    view_->Show();
    viewSizer_->Add(view_, 1, wxEXPAND);
    Layout();
    Thaw();

    if (wxPageSetupDialogData* setup = printing()->GetPageSetupData()) {
        setup->SetMarginTopLeft(wxPoint(10, 10));
        setup->SetMarginBottomRight(wxPoint(10, 10));
    }

    pageSetupButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { pageSetup(); });
    previewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { printPreview(); });
    printButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { print(); });
    closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(false); });
    Bind(wxEVT_CLOSE_WINDOW, &HtmlFrame::onClose, this);
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { showFrameMenu(); });
    view_->GetTargetWindow()->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { showPageMenu(); });
    if (parent)
        vork::centreOuterOn(this, parent); // with the window manager's frames counted
}

void HtmlFrame::setPage(const vork::String& html)
{
    page_ = html;
    base_.clear();
    // The view never loads a file, so its location stays the empty path for relative links.
    view_->SetPage(page_);
}

void HtmlFrame::onClose(wxCloseEvent& event)
{
    Destroy();
    event.Skip();
}

void HtmlFrame::pageSetup()
{
    printing()->SetParentWindow(this);
    printing()->PageSetup();
}

void HtmlFrame::printPreview()
{
    printing()->SetParentWindow(this);
    printing()->PreviewText(page_, base_);
}

void HtmlFrame::print()
{
    printing()->SetParentWindow(this);
    printing()->PrintText(page_, base_);
}

void HtmlFrame::showFrameMenu()
{
    vork::gui::wx::MenuPopup menu;
    menu.append(vork::translate("Copy"), [this] { copySelection(); });
    PopupMenu(&menu);
}

void HtmlFrame::showPageMenu()
{
    vork::gui::wx::MenuPopup menu;
    menu.append(vork::translate("Copy"), [this] { copySelection(); });
    menu.append(vork::translate("Copy HTML"), [this] { copyHtml(); });
    menu.append(vork::translate("Save HTML"), [this] { saveHtml(); });
    PopupMenu(&menu);
}

void HtmlFrame::copySelection()
{
    if (!view_)
        return;
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    copy.SetEventObject(view_);
    copy.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    view_->GetEventHandler()->ProcessEvent(copy);
}

namespace {

// The toolkit's HTML data object states the text's length as its size but copies the closing zero
// too, one byte past the buffer the clipboard makes; this one copies exactly the stated bytes.
class HtmlClipboardData : public wxHTMLDataObject
{
public:
    using wxHTMLDataObject::wxHTMLDataObject;

    size_t GetDataSize() const override
    {
        const wxString page = GetHTML(); // the text's bytes may live in the string itself
        return page.utf8_str().length();
    }
    bool GetDataHere(void* buffer) const override
    {
        const wxString page = GetHTML();
        const wxScopedCharBuffer html(page.utf8_str());
        if (!html)
            return false;
        std::memcpy(buffer, html.data(), html.length());
        return true;
    }
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buffer) const override { return GetDataHere(buffer); }
};

} // namespace

void HtmlFrame::copyHtml()
{
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->SetData(new HtmlClipboardData(page_));
}

bool HtmlFrame::writeHtml(const vork::String& path) const
{
    std::string text;
    const std::string utf8 = vork::toUtf8(page_);
    text.reserve(utf8.size() + utf8.size() / 16);
    for (char c : utf8) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return !platform::files::trySaveFileAtomically(vork::nativePath(path), text);
}

void HtmlFrame::saveHtml()
{
    const vork::String path = chooseSaveFile();
    if (path.empty())
        return;
    if (!writeHtml(path))
        reportError(this, vork::FormatArgs(vork::translate("Could not save the file \"%0\".")).arg(path).str());
}
