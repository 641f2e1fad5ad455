// The plug-in's assignment, node-copy and removal dialogs, and the J1939Dialogs that shows them.
#pragma once

#include "plugins/j1939/j1939_events.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace j1939 {

/// Control ids (the buttons are the toolkit's OK, Cancel, Yes and No).
enum : int {
    kIdMessageName = 3020,
    kIdNodeName = 3021,
    kIdOnlyWithShift = 3019,
    kIdDontShowAgain = 3033,
    kIdNewMessageName = 3017,
    kIdUsedElsewhereNote = 3022,
    kIdNewNodeName = 3138,
    kIdNodeAddress = 3139,
    kIdTxQuestion = 3034,
    kIdRxQuestion = 3032,
    kIdChoiceDuplicate = 3013,
    kIdChoiceUnchanged = 3015,
    kIdChoiceSetSource = 3014,
    kIdChoiceGlobalDestination = 3026,
    kIdChoiceNodeDestination = 3025,
};

/// The Tx, Rx and insert-node questions: a group of choices, choice 0 with a new name (and address).
class AssignDialog : public wxDialog
{
public:
    enum class Kind { tx, rx, insertNode };
    AssignDialog(wxWindow* parent, Kind kind, AssignQuestion& question);
    AssignDialog(wxWindow* parent, InsertNodeQuestion& question);

    int Choice() const;
    /// Runs the checks of choice 0; shows the first failure, focuses its field and gives false.
    bool CheckFields();

private:
    void Build(const std::string& messageName, const std::string& nodeName, int choice, const std::string& newName,
        const std::string& address, bool onlyWithShift);
    void UpdateFields();
    void OnOk(wxCommandEvent& event);

    Kind mKind;
    AssignQuestion* mAssign = nullptr;
    InsertNodeQuestion* mInsert = nullptr;
    std::vector<wxRadioButton*> mChoices;
    wxTextCtrl* mNewName = nullptr;
    wxTextCtrl* mAddress = nullptr;
    wxCheckBox* mOnlyWithShift = nullptr;
};

/// A removal question (Yes ends with wxID_YES, No with wxID_NO), or with informOnly the note that
/// the message is no longer needed (its one button ends with wxID_OK).
class RemovalDialog : public wxDialog
{
public:
    RemovalDialog(wxWindow* parent, bool receiveSide, int removalCase, const std::string& messageName,
        const std::string& nodeName, bool informOnly);
    bool DontShowAgain() const;

private:
    wxCheckBox* mDontShow = nullptr;
};

/// Shows the dialogs above modally; Shift from the keyboard.
class WindowDialogs : public J1939Dialogs
{
public:
    bool ShiftHeld() override;
    bool ShowTxAssign(AssignQuestion& question) override;
    bool ShowRxAssign(AssignQuestion& question) override;
    bool ShowInsertNode(InsertNodeQuestion& question) override;
    bool ShowRemoval(bool receiveSide, int removalCase, const std::string& messageName, const std::string& nodeName,
        bool& dontShowAgain) override;
    void ShowUnusedMessage(
        bool receiveSide, const std::string& messageName, const std::string& nodeName, bool& dontShowAgain) override;
};

} // namespace j1939
