// The "Definition" page of a message: name, frame format, identifier (with its protocol editor behind
// "..." and the "Add. Info:" rows), DLC (an edit with a spin, a list for CAN FD), transmitter, Tx
// method and cycle time. It never writes to the database: the sheet's apply calls WriteToMessage on
// a copy.
#pragma once

#include "editor/gui/property_sheets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class wxButton;
class wxChoice;
class wxComboBox;
class wxSpinButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

namespace editor {

class VMessageAd;
class VNodeAd;
class VSgbDatabaseDocument;
class VSgbViewMessage;

class VSgbMessageDialog : public VSgbPropertyPage
{
public:
    // The toolkit takes ids below 32767: the ids above it lose 20000.
    enum : int {
        kTemplateId = 129,
        kName = 1003,
        kType = 1220,
        kId = 1005,
        kDlcLabel = 1506,
        kDlcCombo = 14613,
        kDlcEdit = 1011,
        kDlcSpin = 1009,
        kTransmitterLabel = 14623,
        kTransmitter = 1021,
        kTxMethodLabel = 1222,
        kTxMethod = 1014,
        kCycleTimeLabel = 1223,
        kCycleTime = 1018,
        kIdEditor = 1286,
        kLongName = 1460,
        kUseLongNames = 1461,
        kInfoGroup = 30000,
    };

    /// The sheet's page: dlc, priority (may be null) and the sheet's senders are the sheet's own;
    /// modifiable when asked and the document is not read-only.
    VSgbMessageDialog(VSgbViewMessage& view, int* dlc, int* priority, std::vector<VNodeAd*>* txNodes, bool modifiable);
    /// The read-only page of the relation sheets: the message of the relation (a message signal's,
    /// a reception's, a sender's); captionId 0 keeps "Definition".
    VSgbMessageDialog(VMessageAd& message, VSgbDatabaseDocument& document, unsigned captionId);
    ~VSgbMessageDialog() override;

    /// Writes the page's values into the copy; a refused value is an internal error.
    void WriteToMessage(VMessageAd& copy);
    void UpdateFullId();
    std::uint32_t ComposeJ1939Id(std::uint32_t internalId) const;
    bool IsPriorityAttributeDefined() const;
    /// The "Add. Info:" rows of the identifier by the current frame format.
    void RefreshIdInfo(std::int32_t canId);
    /// What "..." does.
    void OnIdEditor();
    /// The DLC field shows the sheet's DLC again (another page changed it); the other fields keep
    /// what is typed in them.
    void ShowDlc();
    /// The bytes the sheet's placed signals reach into: a DLC below them is judged when OK, Apply or
    /// a page change takes the page's values.
    void SetNeededDlc(std::function<int()> needed) { mNeededDlc = std::move(needed); }
    /// An identifier an editor of "..." gave: shown, its "Add. Info:" rows, and the page modified
    /// when it (or, with otherFieldsChanged, another field the editor set) differs.
    void TakeEditedId(std::int32_t canId, bool otherFieldsChanged);
    /// A new frame format or the identifier field left: reread, rules again, shown again.
    void OnFrameFormatOrIdCommitted();

    std::int32_t GetCanId() const { return mCanId; }
    std::int32_t GetFullId() const { return mFullId; }
    int GetFrameFormat() const;
    const std::string& GetName() const { return mName; }
    bool IsModifiable() const { return mModifiable; }
    const std::vector<std::pair<std::string, std::string>>& InfoRows() const { return mInfoTexts; }

    wxTextCtrl* NameEdit() const { return mNameEdit; }
    wxChoice* TypeCombo() const { return mTypeCombo; }
    wxTextCtrl* IdEdit() const { return mIdEdit; }
    wxComboBox* DlcCombo() const { return mDlcCombo; }
    wxTextCtrl* DlcEdit() const { return mDlcEdit; }
    wxSpinButton* DlcSpin() const { return mDlcSpin; }
    wxChoice* TransmitterCombo() const { return mTransmitterCombo; }
    wxChoice* TxMethodCombo() const { return mTxMethodCombo; }
    wxTextCtrl* CycleTimeEdit() const { return mCycleTimeEdit; }
    wxButton* IdEditorButton() const { return mIdEditorButton; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

private:
    void AddResizedControls();
    void LoadFromMessage(const VMessageAd& message);
    void UpdateControls();
    void UpdateDlcControls(int frameFormat);
    void FillTransmitterCombo();
    void OnIdChanged();
    std::string IdTextOf(std::int32_t canId) const;
    std::int32_t ReadShownId(const std::string& text) const;
    bool TxFieldsEditable() const;
    void RemoveInfoBlock();
    void MoveLowerControls(int dy);

    std::unique_ptr<VSgbViewMessage> mOwnView; ///< the relation sheets' page's own
    VSgbViewMessage* mViewMessage;
    int mOwnDlc = 0;
    std::string mName;
    std::string mFrameFormatText;
    std::int32_t mCanId = 0;
    std::int32_t mFullId = 0;
    int* mpDlc;
    std::function<int()> mNeededDlc;
    int* mpPriority;
    std::vector<VNodeAd*>* mpTxNodes;
    std::string mTxMethodText;
    int mCycleTime = 0;
    // As loaded: only a value the page changed is written, so that an untouched one stays where the
    // database keeps it (a file read leaves the row's empty and the attributes decide).
    std::string mLoadedTxMethodText;
    int mLoadedCycleTime = 0;
    /// The database keeps a cycle time for the message (else the field shows none).
    bool mCycleTimeKnown = true;
    /// Shown in the field of a cycle time the database keeps none of: what the attribute gives.
    std::string mAttributeCycleTimeText;
    int mTransmitterIndex = 0;
    VNodeAd* mTransmitterAd = nullptr;
    bool mModifiable;
    bool mSingleTransmitter = true;

    wxTextCtrl* mNameEdit = nullptr;
    wxChoice* mTypeCombo = nullptr;
    wxTextCtrl* mIdEdit = nullptr;
    wxComboBox* mDlcCombo = nullptr;
    wxTextCtrl* mDlcEdit = nullptr;
    wxSpinButton* mDlcSpin = nullptr;
    wxChoice* mTransmitterCombo = nullptr;
    wxChoice* mTxMethodCombo = nullptr;
    wxTextCtrl* mCycleTimeEdit = nullptr;
    wxButton* mIdEditorButton = nullptr;
    wxStaticText* mTransmitterLabel = nullptr;
    std::vector<VNodeAd*> mTransmitterNodes; ///< item i + 1 of the transmitter combo
    std::vector<std::pair<std::string, std::string>> mInfoTexts;
    std::vector<std::pair<wxStaticText*, wxStaticText*>> mFadeInControls;
    wxStaticBox* mInfoGroup = nullptr;
    wxStaticText* mInfoCaption = nullptr;
    int mInfoShift = 0;
};

} // namespace editor
