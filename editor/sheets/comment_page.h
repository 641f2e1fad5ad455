// The "Comment" page of the object sheets: the object's comment in a multi-line box; the sheet's
// apply reads GetText.
#pragma once

#include "editor/gui/property_sheets.h"

#include <string>

class wxTextCtrl;

namespace editor {

class VSgbViewDataRoot;

class VSgbCommentDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 134, kCommentEdit = 1024, kMaxChars = 511 };
    /// Editable when the object may change as a whole (CheckModifiable(-1) answers 0).
    explicit VSgbCommentDialog(VSgbViewDataRoot& view);
    VSgbCommentDialog(VSgbViewDataRoot& view, bool editable);

    /// The text as the last saving exchange left it (the object's comment until then).
    const std::string& GetText() const { return mText; }
    bool IsEditable() const { return mEditable; }
    wxTextCtrl* CommentEdit() const { return mEdit; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    bool WantsDialogFont() const override { return false; }

private:
    std::string mText;
    wxTextCtrl* mEdit = nullptr;
    VSgbViewDataRoot* mView;
    bool mEditable;
};

} // namespace editor
