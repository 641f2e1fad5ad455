// The delete and copy/move questions as dialogs. Their check box and the copy/move choice go into
// the application's settings at the click, whatever button then closes the dialog.
#pragma once

#include "mfc/windows.h"

#include <string>

class wxCheckBox;
class wxRadioButton;

namespace editor {

/// Whether the delete question is asked ("NoConfirmForObjectsDeletion" 1) and the flag the check
/// box sets (suppressed: 0 stored).
bool IsDeleteConfirmSuppressed();
void SetDeleteConfirmSuppressed(bool suppressed);
/// The same for the copy/move question ("NoConfirmForCopyMoveObjects").
bool IsCopyMoveConfirmSuppressed();
void SetCopyMoveConfirmSuppressed(bool suppressed);
/// The copy/move choice ("RadioCopyMoveConfirm": 1 move, 0 copy).
bool IsCopyChosen();
void SetCopyMoveChoice(bool move);

class VSgbDelConfirmDialog : public CDialog
{
public:
    enum : int { kTemplateId = 269, kMessage = 1361, kSuppress = 1360 };
    /// The parent is the program's main window when there is one.
    explicit VSgbDelConfirmDialog(const std::string& message);

    wxCheckBox* SuppressBox() const { return mSuppressBox; }

protected:
    void CreateControls() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSuppressClicked();

    std::string mMessage;
    bool mSuppress = false;
    wxCheckBox* mSuppressBox = nullptr;
};

class VSgbCopyMoveConfirmDialog : public CDialog
{
public:
    enum : int { kTemplateId = 291, kMessage = 1448, kCopy = 1449, kMove = 1450, kSuppress = 1447 };
    enum : int { ActionCopy = 0, ActionMove = 1 };
    VSgbCopyMoveConfirmDialog(const std::string& message, wxWindow* parent);

    int GetAction() const { return mAction; }
    wxCheckBox* SuppressBox() const { return mSuppressBox; }
    wxRadioButton* CopyButton() const { return mCopyButton; }
    wxRadioButton* MoveButton() const { return mMoveButton; }

protected:
    void CreateControls() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSuppressClicked();
    void OnActionClicked();

    std::string mMessage;
    int mAction;
    bool mSuppress = false;
    wxCheckBox* mSuppressBox = nullptr;
    wxRadioButton* mCopyButton = nullptr;
    wxRadioButton* mMoveButton = nullptr;
};

/// Makes the two dialogs the program's questions (confirm_questions.h).
void InstallConfirmDialogs();

} // namespace editor
