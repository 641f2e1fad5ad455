// The scenario editor of the timing analysis: one scenario at a time over the analysed messages, each
// row's check box saying whether the message is sent and its cycle time in this scenario, and the
// one-line name dialog it asks with.
#pragma once

#include "editor/gui/resize_window.h"
#include "editor/scenarios/scenarios.h"

#include "mfc/grid_list_ctrl.h"

#include <list>
#include <set>
#include <string>
#include <vector>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace editor {

class VMessageAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
struct VBusloadMessageResult;

/// A report list whose rows carry a check box (state image 1 clear, 2 set): a click on the box or
/// Space on the focused row switches it, and onItemChanged reports the change.
class CGridListCheckBox : public CGridListCtrlEx
{
public:
    CGridListCheckBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    bool GetCheck(int row) const;
    void SetCheck(int row, bool check);

protected:
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    void onViewportKeyDown(wxKeyEvent& event) override;
};

/// A caption, a prompt, a label and one edit; OK needs a text.
class VSimpleEditDialog : public CDialog
{
public:
    enum : int { kTemplateId = 288, kText = 1450, kPrompt = 1451, kLabel = 1452 };
    explicit VSimpleEditDialog(wxWindow* parent);
    /// The dialog with the texts of the three string ids; IDOK when a text was accepted (mText).
    int DoModalWithTexts(const std::string& text, unsigned captionId, unsigned promptId, unsigned labelId);
    std::string mText;
    bool mAccepted = false;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    unsigned mPromptId = 0;
    unsigned mLabelId = 0;
};

/// A message of the analysis as the scenario editor shows it.
struct VSgbScenarioBusMessage
{
    VMessageAd* message = nullptr;
    std::string name;
    int defaultCycleTime = 0; ///< ms
    std::string txBehavior;
};

/// One row per analysed message (its first copy), in the results' order.
std::vector<VSgbScenarioBusMessage> ScenarioBusMessagesOf(const std::vector<VBusloadMessageResult>& results);

/// The document's attribute operations as the scenarios store themselves with them, each one an
/// undoable step of the document.
class VSgbDocumentScenarioStore : public VSgbScenarioDocument
{
public:
    explicit VSgbDocumentScenarioStore(VSgbDatabaseDocument& document);
    VSgbDatabase& GetDatabase() override;
    bool IsReadOnly() const override;
    VAttrDefAd* CreateAttrDef() override;
    void AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties) override;
    void SetAttributeValue(VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text) override;
    void DeleteAttrDef(VAttrDefAd& definition) override;
    bool DeferUpdates(bool defer) override;
    /// The views hide the scenario columns again.
    void ScenariosSaved() override;

private:
    /// One undo step for everything the editor stores, registered with its first command.
    VSgbDoneCommands& Done();

    VSgbDatabaseDocument& mDocument;
    VSgbDoneCommands* mDone = nullptr;
};

class VSgbScenarioEditDialog : public VResizingDialog
{
public:
    enum : int {
        kTemplateId = 286,
        kCombo = 1424,
        kName = 1433,
        kNew = 1425,
        kDelete = 1426,
        kList = 1427,
        kNote = 1434,
        kReset = 1429,
        kInactive = 1430,
        kAdopt = 1431,
        kCommentLabel = 1439,
        kComment = 1428,
    };
    enum : int { kColumnMessage = 0, kColumnCycleTime = 1, kColumnDefault = 2, kColumnTxBehavior = 3 };

    VSgbScenarioEditDialog(VSgbScenarioDocument& document, std::vector<VSgbScenarioBusMessage> busMessages, wxWindow* parent);
    ~VSgbScenarioEditDialog() override;

    /// 0 without showing anything when there is nothing to edit (no scenario, read-only database).
    int DoModal();

    // What the controls do, also called by the tests.
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnResetRows();
    void OnInactiveRows();
    void OnAdoptRows();
    void OnCommentChanged();
    void OnScenarioChosen(const std::string& name);
    /// The row's check box switched by the user.
    void OnCheckChanged(int row);
    /// A text typed into the row's Cycle time cell.
    void OnCycleTimeTyped(int row, const std::string& text);
    void OnOK() override;

    CGridListCheckBox& List() const { return *mList; }
    VSgbScenarioManager* Current() const { return mCurrent; }
    std::vector<std::string> ScenarioNames() const;
    std::string NoteText() const;
    /// The row of the message, -1 when it is not listed.
    int RowOf(const std::string& messageName) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    bool IsDeleted(const VSgbScenarioManager& manager) const { return mDeletedNames.count(manager.GetName()) != 0; }
    bool CanModify() const;
    void SelectManager(VSgbScenarioManager* manager);
    void FillScenarioCombo();
    void FillMessageList();
    void RefreshMessageList();
    void UpdateMessageRow(int row);
    void ApplyToSelectedRows(int row);
    void ShowNote(unsigned id);
    void EnableEditing(bool on);
    std::vector<int> SelectedRows() const;
    const VSgbScenarioBusMessage& BusMessageOf(int row) const;
    /// Asks for a name; false when cancelled or refused (after the message box).
    bool AskName(const std::string& initial, unsigned captionId, unsigned promptId, unsigned labelId, std::string& name);

    VSgbScenarioDocument& mDocument;
    std::vector<VSgbScenarioBusMessage> mBusMessages;
    std::list<VSgbScenarioManager> mManagers;
    VSgbScenarioManager* mCurrent = nullptr;
    std::string mEditStartText; // what the open cycle time box started with
    std::set<std::string> mDeletedNames;
    bool mNotify = false;
    CGridListCheckBox* mList = nullptr;
    wxChoice* mCombo = nullptr;
    wxStaticText* mNote = nullptr;
    wxTextCtrl* mComment = nullptr;
};

/// "Define scenarios..." of the timing analysis: the analysed messages in the scenario editor; false
/// when there was nothing to edit.
bool RunScenarioEditor(VSgbScenarioDocument& document, const std::vector<VBusloadMessageResult>& results, wxWindow* parent);

} // namespace editor
