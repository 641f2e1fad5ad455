// The framework's dialog, property page and property sheet over the toolkit. A dialog and a sheet are
// toolkit dialogs; a page is an object that owns a panel inside its sheet's book while the sheet is open
// (derived sheets keep their pages as members). Controls are made in CreateControls with the ids of
// the Parts' templates; data goes through the exchange object of data_exchange.h.
#pragma once

#include "mfc/data_exchange.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <functional>
#include <string>
#include <vector>

class wxPanel;

namespace editor {

/// End codes of the framework's dialogs.
enum : int { IDOK = 1, IDCANCEL = 2 };
/// The Apply button of a sheet.
inline constexpr int ID_APPLY_NOW = 0x3021;

/// Text, number and limit exchange with the children of a window, found by id.
class CWindowExchange : public CDataExchangeWindow
{
public:
    std::string GetControlText(int controlId) const override;
    void SetControlText(int controlId, const std::string& text) override;
    void LimitText(int controlId, int maxChars) override;

protected:
    ~CWindowExchange() = default;
    /// The window whose children are exchanged; null while it does not exist.
    virtual wxWindow* ExchangeWindow() const = 0;
};

/// Runs one exchange: true when it passed; a failed check focuses its control and gives false.
bool RunDataExchange(CDataExchangeWindow& window, wxWindow* focusRoot, bool save,
    const std::function<void(CDataExchange*)>& exchange);

class CDialog : public wxDialog, public CWindowExchange
{
public:
    CDialog(unsigned templateId, wxWindow* parent);
    ~CDialog() override;

    unsigned GetTemplateId() const { return mTemplateId; }
    void SetCaption(const std::string& caption) { mCaption = caption; }
    /// Makes the window, its controls and runs the modal loop; IDOK, IDCANCEL or EndDialog's code.
    int DoModal();
    /// Makes the window and its controls without showing it; true when it exists.
    bool CreateModeless();
    void EndDialog(int result);

    /// Transfers the controls into the members (save) or back; false when a check failed.
    bool UpdateData(bool save = true);

protected:
    /// Makes the child controls (the window exists).
    virtual void CreateControls() { }
    /// After the controls exist: loads them (UpdateData(false)).
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* /*pDX*/) { }
    /// OK: saves the data; a failed check keeps the dialog open.
    virtual void OnOK();
    virtual void OnCancel();
    /// The window and its controls exist, before OnInitDialog.
    virtual void OnCreate() { }
    /// A size change of the client area (pixels).
    virtual void OnSize(int /*cx*/, int /*cy*/) { }
    /// The modal run ended; the window is about to go.
    virtual void OnDestroy() { }

    wxWindow* ExchangeWindow() const override { return const_cast<CDialog*>(this); }
    /// The window style the dialog is made with.
    long mCreateStyle = wxDEFAULT_DIALOG_STYLE;

private:
    bool CreateWindow();
    void OnButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    unsigned mTemplateId;
    wxWindow* mParent;
    std::string mCaption;
    bool mDestroying = false;
};

class CPropertySheet;

class CPropertyPage : public CWindowExchange
{
public:
    explicit CPropertyPage(unsigned templateId, const std::string& caption = {});
    virtual ~CPropertyPage();
    CPropertyPage(const CPropertyPage&) = delete;
    CPropertyPage& operator=(const CPropertyPage&) = delete;

    unsigned GetTemplateId() const { return mTemplateId; }
    const std::string& GetCaption() const { return mCaption; }
    void SetCaption(const std::string& caption) { mCaption = caption; }
    /// The page's panel; null until the page was first shown, and after its sheet closed.
    wxPanel* GetSafeWnd() const { return mWnd; }
    CPropertySheet* GetSheet() const { return mSheet; }

    /// Marks the page changed, which enables the sheet's Apply button.
    virtual void SetModified(bool modified = true);
    bool IsPageModified() const { return mPageModified; }
    bool UpdateData(bool save = true);

    virtual bool OnSetActive() { return true; }
    /// Leaving the page: saves its data; false keeps it in front.
    virtual bool OnKillActive() { return UpdateData(true); }
    virtual void OnOK() { mPageModified = false; }
    virtual void OnCancel() { }
    /// Apply or OK: OnOK; true when applied.
    virtual bool OnApply();

protected:
    virtual void CreateControls() { }
    virtual void OnCreate() { }
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* /*pDX*/) { }
    virtual void OnSize(int /*cx*/, int /*cy*/) { }
    virtual void OnDestroy() { }

    wxWindow* ExchangeWindow() const override { return mWnd; }

private:
    friend class CPropertySheet;
    void Attach(CPropertySheet* sheet, wxPanel* panel);
    /// Makes the controls on the first activation.
    void CreatePageWindow();
    /// The sheet's window goes: the page forgets its panel.
    void DetachWindow();
    void OnPanelSize(wxSizeEvent& event);

    unsigned mTemplateId;
    std::string mCaption;
    CPropertySheet* mSheet = nullptr;
    wxPanel* mHolder = nullptr; // the book's page while the sheet is open
    wxPanel* mWnd = nullptr; // the same once the controls exist
    bool mPageModified = false;
};

class CPropertySheet : public wxPropertySheetDialog
{
public:
    CPropertySheet(const std::string& caption, wxWindow* parent, unsigned selectPage = 0);
    ~CPropertySheet() override;

    /// Appends a page (not owned); before the sheet opens.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(mPages.size()); }
    CPropertyPage* GetPage(int index) const { return mPages.at(static_cast<std::size_t>(index)); }
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    /// Leaves the active page (which may refuse) and shows the other; true when it is shown.
    bool SetActivePage(int index);

    /// Without an Apply button (set before the sheet opens).
    void SetNoApplyButton(bool none) { mNoApply = none; }
    bool HasApplyButton() const { return !mNoApply; }
    void SetHasHelp(bool help) { mHasHelp = help; }
    bool HasHelp() const { return mHasHelp; }

    int DoModal();
    bool CreateModeless();
    void EndDialog(int result);

    /// A page changed: enables Apply.
    void OnPageModified(CPropertyPage* page);
    /// OK, Cancel and Apply as the buttons do them.
    void PressOK();
    void PressCancel();
    bool PressApply();

protected:
    virtual void OnCreate() { }
    virtual bool OnInitDialog();
    virtual void OnSize(int /*cx*/, int /*cy*/) { }
    virtual void OnDestroy() { }

    long mCreateStyle = wxDEFAULT_DIALOG_STYLE;

private:
    friend class CPropertyPage;
    bool CreateWindow();
    void ForgetPage(CPropertyPage* page);
    void Activate(int index);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void DetachPages();

    std::string mCaption;
    wxWindow* mParent;
    unsigned mSelectPage;
    std::vector<CPropertyPage*> mPages;
    bool mNoApply = false;
    bool mHasHelp = false;
    bool mChangingPage = false;
};

} // namespace editor
