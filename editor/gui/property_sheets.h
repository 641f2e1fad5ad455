// The bases of the editor's object dialogs: VSgbPropertyPage, whose data exchange runs in two
// strengths (full with checks for the framework's transfers, plain for the page's own refreshes) and
// whose modified flag the sheet's apply step reads; and the sheets, VPropertySheet (the toolkit's
// dialog font on the sheet, optionally on every page) and the resizable VSgbPropertySheet, whose
// placement all object sheets share ("Dialogs\0").
#pragma once

#include "editor/gui/resize_window.h"

#include <wx/font.h>

namespace editor {

class VSgbPropertyPage : public VResizingPropertyPage
{
public:
    explicit VSgbPropertyPage(unsigned templateId, unsigned captionId = 0, unsigned iconId = 0);

    /// IsModified becomes true only for 1; any non-zero flag enables the sheet's Apply button.
    void SetModified(int flag);
    bool IsModified() const { return mIsModified; }

    /// The page's own transfer: the plain exchange without checks; false when it failed. The page
    /// must have its window; while it runs, IsExchanging is true (handlers ignore the controls'
    /// notifications then) and a nested transfer is an assertion.
    bool UpdateData(bool save = true);
    bool IsExchanging() const { return mExchanging; }

    /// The page's exchange: full with checks for the framework's transfers, plain for UpdateData.
    virtual void DoDataExchange(CDataExchange* /*pDX*/, bool /*full*/) { }
    /// Whether initialisation gives the page and its controls the dialog font.
    virtual bool WantsDialogFont() const { return true; }
    const wxFont& GetDialogFont() const { return mDlgFont; }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DoDataExchange(pDX, true); }
    bool OnInitDialog() override;

private:
    bool mIsModified = false;
    bool mExchanging = false;
    wxFont mDlgFont;
};

class VPropertySheet : public CPropertySheet
{
public:
    VPropertySheet(const std::string& caption, wxWindow* parent, unsigned selectPage = 0);
    /// The caption from the string table.
    VPropertySheet(unsigned captionId, wxWindow* parent, unsigned selectPage = 0);

    /// Initialisation then gives the dialog font to every page (creating each one).
    void SetFontOnAllPages(bool onAll) { mFontOnAllPages = onAll; }
    const wxFont& GetDialogFont() const { return mDlgFont; }

protected:
    bool OnInitDialog() override;

private:
    wxFont mDlgFont;
    bool mFontOnAllPages = false;
};

/// A resizable sheet; every one keeps its placement under id 0.
class VResizePropSheet : public VResizeWindow<VPropertySheet>
{
public:
    VResizePropSheet(const std::string& caption, wxWindow* parent, unsigned selectPage, bool savePlacement)
        : VResizeWindow<VPropertySheet>(0, savePlacement, caption, parent, selectPage)
    {
    }
};

/// The base of every object sheet: resizable, its placement saved.
class VSgbPropertySheet : public VResizePropSheet
{
public:
    VSgbPropertySheet(const std::string& caption, wxWindow* parent, unsigned selectPage = 0)
        : VResizePropSheet(caption, parent, selectPage, true)
    {
    }
    VSgbPropertySheet(unsigned captionId, wxWindow* parent, unsigned selectPage = 0);
};

/// The toolkit's dialog font given to the window and its direct children.
void SetFontOnChildren(wxWindow* window, const wxFont& font);

} // namespace editor
