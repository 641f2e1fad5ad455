/*
 * Runs dialogs, property pages and tabbed sheets on wx windows, and moves data between their
 * controls and the derived classes' members. Constructors only store settings; CreateWindow builds
 * the window when DoModal or CreateModeless first asks for it. OnInitDialog loads the controls
 * with UpdateData(false), and UpdateData(true) reads them back on a dialog's OK or when a page is
 * left; both pass through RunDataExchange, which turns a failed check into false. A sheet and its
 * pages point at each other without owning, so whichever is destroyed first has to clear the
 * other's pointer.
 */
#include "mfc/windows.h"

#include "mfc/dialog_keys.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/widgets/keyboard_return.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <algorithm>

namespace editor {

// A window not built yet and an unknown id both give empty text, which a caller cannot tell from
// an empty control.
std::string CWindowExchange::GetControlText(int controlId) const
{
    wxWindow* root = ExchangeWindow();
    wxWindow* control = root ? root->FindWindow(controlId) : nullptr;
    if (!control)
        return {};
    // wxTextEntry is a mixin beside wxWindow, so only a dynamic cast finds it. An edit's content
    // is its value, while other controls carry their text as the label.
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        return entry->GetValue().utf8_string();
    return control->GetLabel().utf8_string();
}

void CWindowExchange::SetControlText(int controlId, const std::string& text)
{
    wxWindow* root = ExchangeWindow();
    wxWindow* control = root ? root->FindWindow(controlId) : nullptr;
    if (!control)
        return;
    // ChangeValue, unlike SetValue, sends no text event, so loading a dialog does not run handlers
    // meant for the user's typing.
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        entry->ChangeValue(wxString::FromUTF8(text));
    else
        control->SetLabel(wxString::FromUTF8(text));
}

void CWindowExchange::LimitText(int controlId, int maxChars)
{
    wxWindow* root = ExchangeWindow();
    wxWindow* control = root ? root->FindWindow(controlId) : nullptr;
    // The toolkit limits single-line edits only; a multi-line one relies on the saving check.
    if (auto* text = dynamic_cast<wxTextCtrl*>(control); text && text->IsMultiLine())
        return;
    // To wx a maximum of 0 means no limit, so a negative maxChars also lifts it. Without the clamp
    // the cast would turn -1 into a huge length.
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        entry->SetMaxLength(static_cast<unsigned long>(std::max(maxChars, 0)));
}

// Only VDataExchangeFailure becomes false; other exceptions pass on to the caller. Nothing is
// rolled back: what the exchange moved before the failing check stays moved.
bool RunDataExchange(CDataExchangeWindow& window, wxWindow* focusRoot, bool save,
    const std::function<void(CDataExchange*)>& exchange)
{
    CDataExchange dx(save, &window);
    try {
        exchange(&dx);
    } catch (const VDataExchangeFailure& failure) {
        // A failure with control id 0 names no control, so the keyboard stays where it is.
        wxWindow* control = focusRoot && failure.ControlId() ? focusRoot->FindWindow(failure.ControlId()) : nullptr;
        if (control) {
            control->SetFocus();
            // With the rejected text selected, the user's next typing replaces it.
            if (auto* entry = dynamic_cast<wxTextEntry*>(control))
                entry->SelectAll();
        }
        return false;
    }
    return true;
}

namespace {

/// The keyboard back where it was before a dialog; where that window has gone (a file chooser had it
/// just before), to the window the dialog belongs to, which focuses the control it last had.
void GiveKeyboardBack(const vork::gui::wx::KeyboardReturn& keyboard, wxWindow* parent)
{
    keyboard.giveBack();
    // FindFocus gives null when no window of this program has the keyboard; only then is the owner
    // raised.
    if (wxWindow::FindFocus())
        return;
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (owner && owner->IsShown()) {
        owner->Raise();
        owner->SetFocus();
    }
}

} // namespace

// ---- CDialog

CDialog::CDialog(unsigned templateId, wxWindow* parent)
    : mTemplateId(templateId)
    , mParent(parent)
{
}

CDialog::~CDialog() = default;

// An existing window is kept and reported as success, so OnInitDialog runs once per window. The
// order counts: OnCreate may use the controls, OnSize hears nothing until OnCreate is through, and
// OnInitDialog comes after both because it fills the controls and may resize or place the dialog.
bool CDialog::CreateWindow()
{
    if (GetHandle())
        return true;
    if (!wxDialog::Create(mParent, wxID_ANY, wxString::FromUTF8(mCaption), wxDefaultPosition, wxDefaultSize,
            mCreateStyle))
        return false;
    // a Help button the dialog answers no other way asks help as F1 does (bound first, so the
    // dialog's own answer, bound later, comes before it)
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AskHelp(*this); }, wxID_HELP);
    CreateControls();
    // wx asks handlers bound later first, so OnButton sees a click before handlers that
    // CreateControls bound on the dialog itself. It must skip the ids it does not handle, or those
    // would never run.
    Bind(wxEVT_BUTTON, &CDialog::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDialog::OnCloseWindow, this);
    InstallDialogKeys(*this, false);
    OnCreate();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize client = GetClientSize();
        OnSize(client.x, client.y);
    });
    // Compared again after OnInitDialog: if the dialog was created at (100, 80) and is still
    // there, it counts as unplaced and is centred.
    const wxPoint unplaced = GetPosition();
    OnInitDialog();
    // A dialog its initialisation placed nowhere (no remembered place) opens over its parent, not at
    // the screen's corner; both with the window manager's frames.
    if (GetPosition() == unplaced)
        vork::centreOuterOn(this, GetParent());
    // Without a default button of its own, Return in a field presses OK, as a dialog's Enter does.
    if (!GetDefaultItem())
        if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
            ok->SetDefault();
    return true;
}

bool CDialog::CreateModeless()
{
    return CreateWindow();
}

// Gives -1 when the window cannot be made, and OnDestroy is not called then. Otherwise OnDestroy
// runs after the modal loop while the controls still exist, so an override can still read them.
int CDialog::DoModal()
{
    // the control that had the keyboard has it again once the dialog has gone
    const vork::gui::wx::KeyboardReturn keyboard;
    if (!CreateWindow())
        return -1;
    // the frame learnt before the first showing: shown at once where and as large as it was put
    vork::frameEdges(this);
    const int result = ShowModal();
    OnDestroy();
    GiveKeyboardBack(keyboard, mParent);
    return result;
}

// The window is hidden, not destroyed. Outside a modal loop nobody receives the result, so it is
// dropped.
void CDialog::EndDialog(int result)
{
    if (IsModal())
        EndModal(result);
    else
        Hide();
}

bool CDialog::UpdateData(bool save)
{
    return RunDataExchange(*this, this, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK)
        OnOK();
    else if (event.GetId() == wxID_CANCEL)
        OnCancel();
    else
        event.Skip();
}

// The event is not skipped, so wx's own close handling does not run. An OnCancel override that
// does not end the dialog therefore keeps it open.
void CDialog::OnCloseWindow(wxCloseEvent&)
{
    OnCancel();
}

// ---- CPropertyPage

CPropertyPage::CPropertyPage(unsigned templateId, const std::string& caption)
    : mTemplateId(templateId)
    , mCaption(caption)
{
}

// A page may go while its sheet lives: it leaves the sheet's list and takes its handler off the
// panel, which would otherwise call a dead object. After DetachWindow both pointers to the panel
// are null, so a panel already gone is not touched.
CPropertyPage::~CPropertyPage()
{
    if (mSheet)
        mSheet->ForgetPage(this);
    if (mHolder)
        mHolder->Unbind(wxEVT_SIZE, &CPropertyPage::OnPanelSize, this);
}

// mWnd stays null until the page is first shown. The sheet reads that null as "no controls yet"
// and leaves such pages out of saving and cancelling.
void CPropertyPage::Attach(CPropertySheet* sheet, wxPanel* panel)
{
    mSheet = sheet;
    mHolder = panel;
    mWnd = nullptr;
}

// Later activations return at the first test, so the controls are made and loaded once per panel.
// mWnd is set before CreateControls because the exchange and GetSafeWnd both rely on it.
void CPropertyPage::CreatePageWindow()
{
    if (mWnd || !mHolder)
        return;
    mWnd = mHolder;
    CreateControls();
    OnCreate();
    mWnd->Bind(wxEVT_SIZE, &CPropertyPage::OnPanelSize, this);
    OnInitDialog();
}

void CPropertyPage::OnPanelSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize client = mWnd->GetClientSize();
    OnSize(client.x, client.y);
}

// OnDestroy runs while the panel is still reachable, and only for pages whose controls were made.
// A second call finds mWnd null and does not repeat it.
void CPropertyPage::DetachWindow()
{
    if (mWnd) {
        OnDestroy();
        mWnd->Unbind(wxEVT_SIZE, &CPropertyPage::OnPanelSize, this);
    }
    mHolder = nullptr;
    mWnd = nullptr;
}

// Apply serves the whole sheet: with pages A and B changed, clearing A leaves it enabled because
// B's flag is still set.
void CPropertyPage::SetModified(bool modified)
{
    mPageModified = modified;
    if (!mSheet)
        return;
    if (modified) {
        mSheet->OnPageModified(this);
        return;
    }
    // Back to its saved state: Apply goes off once no page of the sheet holds a change.
    for (const CPropertyPage* page : mSheet->mPages)
        if (page->mPageModified)
            return;
    if (wxWindow* apply = mSheet->FindWindow(wxID_APPLY))
        apply->Disable();
}

// Without a panel the controls would read as empty text and could overwrite the members, which is
// why the sheet tests GetSafeWnd before it has a page save.
bool CPropertyPage::UpdateData(bool save)
{
    return RunDataExchange(*this, mWnd, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

bool CPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

// Saves nothing from the controls itself: OnKillActive has already done that, either when the page
// was left or just before the sheet applies.
bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

// ---- CPropertySheet

CPropertySheet::CPropertySheet(const std::string& caption, wxWindow* parent, unsigned selectPage)
    : mCaption(caption)
    , mParent(parent)
    , mSelectPage(selectPage)
{
}

// Runs before the wx base destroys the panels, so the pages can still unbind from them.
CPropertySheet::~CPropertySheet()
{
    DetachPages();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    mPages.push_back(page);
    page->mSheet = this;
}

void CPropertySheet::ForgetPage(CPropertyPage* page)
{
    mPages.erase(std::remove(mPages.begin(), mPages.end(), page), mPages.end());
}

// Clearing mSheet keeps a page destroyed later from calling ForgetPage on a sheet that is gone.
void CPropertySheet::DetachPages()
{
    for (CPropertyPage* page : mPages) {
        page->DetachWindow();
        page->mSheet = nullptr;
    }
    mPages.clear();
}

bool CPropertySheet::CreateWindow()
{
    if (GetHandle())
        return true;
    if (!wxPropertySheetDialog::Create(mParent, wxID_ANY, wxString::FromUTF8(mCaption), wxDefaultPosition,
            wxDefaultSize, mCreateStyle))
        return false;
    wxBookCtrlBase* book = GetBookCtrl();
    for (CPropertyPage* page : mPages) {
        auto* panel = new wxPanel(book, wxID_ANY);
        // Panel i belongs to mPages[i]. GetActivePage uses the book's selection as an index into
        // mPages, so the two orders must agree.
        page->Attach(this, panel);
        book->AddPage(panel, wxString::FromUTF8(page->GetCaption()));
    }

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    if (!mNoApply) {
        auto* apply = new wxButton(this, wxID_APPLY);
        apply->Disable();
        buttons->AddButton(apply);
    }
    // no marked letter: F1 asks for help, and the pages' own letters stay theirs
    if (mHasHelp)
        buttons->AddButton(new wxButton(this, wxID_HELP, "Help"));
    buttons->Realize();
    GetSizer()->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 4));

    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CPropertySheet::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CPropertySheet::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPropertySheet::OnCloseWindow, this);
    InstallDialogKeys(*this, true);

    // A start page out of range falls back to the first: 5 with three pages gives 0.
    const int first = mSelectPage < mPages.size() ? static_cast<int>(mSelectPage) : 0;
    if (!mPages.empty()) {
        // ChangeSelection sends no page events, so the first page has to be activated by hand.
        book->ChangeSelection(static_cast<std::size_t>(first));
        Activate(first);
    }
    // Comes after Activate so that the first page's controls count when the sheet is sized.
    LayoutDialog();
    OnCreate();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize client = GetClientSize();
        OnSize(client.x, client.y);
    });
    OnInitDialog();
    return true;
}

bool CPropertySheet::CreateModeless()
{
    return CreateWindow();
}

int CPropertySheet::DoModal()
{
    const vork::gui::wx::KeyboardReturn keyboard;
    if (!CreateWindow())
        return -1;
    vork::frameEdges(this); // as for a dialog
    const int result = ShowModal();
    OnDestroy();
    for (CPropertyPage* page : mPages)
        page->DetachWindow();
    GiveKeyboardBack(keyboard, mParent);
    return result;
}

void CPropertySheet::EndDialog(int result)
{
    if (IsModal())
        EndModal(result);
    else
        Hide();
}

bool CPropertySheet::OnInitDialog()
{
    return true;
}

// Before the window exists this is the page chosen to open first; a book without pages gives -1,
// which GetActivePage turns into null.
int CPropertySheet::GetActiveIndex() const
{
    const wxBookCtrlBase* book = GetBookCtrl();
    return book ? book->GetSelection() : static_cast<int>(mSelectPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    const int index = GetActiveIndex();
    return index >= 0 && index < GetPageCount() ? mPages[static_cast<std::size_t>(index)] : nullptr;
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    if (!GetBookCtrl()) {
        mSelectPage = static_cast<unsigned>(index);
        return true;
    }
    if (index == GetActiveIndex())
        return true;
    if (CPropertyPage* current = GetActivePage(); current && current->GetSafeWnd() && !current->OnKillActive())
        return false;
    // While the flag is set the two page event handlers do nothing, so OnKillActive and
    // OnSetActive run once for this change.
    mChangingPage = true;
    GetBookCtrl()->ChangeSelection(static_cast<std::size_t>(index));
    mChangingPage = false;
    Activate(index);
    return true;
}

// The index is not checked here; callers pass one within mPages. Controls come first, so
// OnSetActive can use them.
void CPropertySheet::Activate(int index)
{
    CPropertyPage* page = mPages[static_cast<std::size_t>(index)];
    page->CreatePageWindow();
    page->OnSetActive();
}

// The book still has the old selection at this point, so GetActivePage is the page being left; the
// veto keeps it in front.
void CPropertySheet::OnPageChanging(wxBookCtrlEvent& event)
{
    CPropertyPage* current = GetActivePage();
    if (!mChangingPage && current && current->GetSafeWnd() && !current->OnKillActive())
        event.Veto();
}

void CPropertySheet::OnPageChanged(wxBookCtrlEvent& event)
{
    if (!mChangingPage && event.GetSelection() >= 0 && event.GetSelection() < GetPageCount())
        Activate(event.GetSelection());
}

void CPropertySheet::OnPageModified(CPropertyPage*)
{
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Enable();
}

// Pages never shown are passed over and keep their members as they were. If page 1 of 0 to 2
// refuses, the sheet stays open, page 0 has already applied and page 2 is not asked.
void CPropertySheet::PressOK()
{
    CPropertyPage* current = GetActivePage();
    if (current && current->GetSafeWnd() && !current->OnKillActive())
        return;
    for (CPropertyPage* page : mPages)
        if (page->GetSafeWnd() && !page->OnApply())
            return;
    EndDialog(IDOK);
}

void CPropertySheet::PressCancel()
{
    for (CPropertyPage* page : mPages)
        if (page->GetSafeWnd())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

// Works as PressOK but leaves the sheet open. Apply goes off only when no page refused, so the
// user can correct the data and press it again.
bool CPropertySheet::PressApply()
{
    CPropertyPage* current = GetActivePage();
    if (current && current->GetSafeWnd() && !current->OnKillActive())
        return false;
    for (CPropertyPage* page : mPages)
        if (page->GetSafeWnd() && !page->OnApply())
            return false;
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Disable();
    return true;
}

void CPropertySheet::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case wxID_OK:
        PressOK();
        break;
    case wxID_CANCEL:
        PressCancel();
        break;
    case wxID_APPLY:
        PressApply();
        break;
    case wxID_HELP:
        // as F1: the shown page answers for itself, else the sheet
        if (wxWindow* page = GetBookCtrl() ? GetBookCtrl()->GetCurrentPage() : nullptr)
            AskHelp(*page);
        else
            AskHelp(*this);
        break;
    default:
        event.Skip();
    }
}

void CPropertySheet::OnCloseWindow(wxCloseEvent&)
{
    PressCancel();
}

} // namespace editor
