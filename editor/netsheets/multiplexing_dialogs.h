// The multiplexing dialogs of selected message signals: the extended one (multiplexor and a list of
// values and ranges, values also ticked by their value descriptions), the value description
// selection, and the simple one (one multiplexor value). After OK the caller lets the dialog write
// its choice as commands; RunMultiplexingDialog does all of it for a selection.
#pragma once

#include "editor/netsheets/multiplexing_apply.h"
#include "mfc/windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxCheckListBox;
class wxTextCtrl;

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSortableListCtrl;
class VValueDescrCombo;

/// Window ids stop at 32767: the dialogs' ids from 32768 on are moved down by this much, as the
/// program's command ids are.
inline constexpr int kToolkitIdShift = 26768;

/// Picks one multiplexor among the candidates (null: none picked). The dialogs' "Select signal..."
/// asks it; by default the message-signal chooser with one row at most.
using VMultiplexorChooser = std::function<VMessageSignalAd*(const std::vector<VMessageSignalAd*>& candidates)>;

class VSelectValueDescriptionDlg : public CDialog
{
public:
    enum : int { kTemplateId = 510, kLabel = 34417 - kToolkitIdShift, kList = 34409 - kToolkitIdShift };
    struct Entry
    {
        std::int32_t value = 0;
        std::string text; ///< "3 (Idle)"
        bool ticked = false;
        bool enabled = true; ///< false: covered by a range of the current values (ticked, fixed)
    };
    VSelectValueDescriptionDlg(VSgbDatabaseDocument& document, VMessageSignalAd& multiplexor,
        const VMultiplexValueRanges& current, wxWindow* parent = nullptr);

    /// The entries in the list's (text) order, after OnInitDialog.
    const std::vector<Entry>& Entries() const { return mEntries; }
    /// Ticks or unticks the entry as a click does; a disabled entry keeps its tick.
    void SetTicked(std::size_t index, bool ticked);
    /// After IDOK: the values of the enabled entries left ticked and left unticked.
    const std::vector<std::int32_t>& TickedValues() const { return mTicked; }
    const std::vector<std::int32_t>& UntickedValues() const { return mUnticked; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    VSgbDatabaseDocument* mDocument;
    VMessageSignalAd* mMultiplexor;
    VMultiplexValueRanges mCurrent;
    std::vector<Entry> mEntries;
    std::vector<std::int32_t> mTicked;
    std::vector<std::int32_t> mUnticked;
    wxCheckListBox* mList = nullptr;
};

class VMultiplexingDialog : public CDialog
{
public:
    enum : int { kTemplateId = 507, kMultiplexor = 34402 - kToolkitIdShift, kSelect = 34403 - kToolkitIdShift,
        kValues = 34407 - kToolkitIdShift, kDescriptions = 34408 - kToolkitIdShift, kHint = 1493,
        kValuesLabel = 34436 - kToolkitIdShift, kSignalList = 34404 - kToolkitIdShift, kAdd = 34405 - kToolkitIdShift,
        kRemove = 34406 - kToolkitIdShift };
    VMultiplexingDialog(VSgbDatabaseDocument& document, VMessageAd& message, VMessageSignalList edited, bool editable);

    void SetChooser(VMultiplexorChooser chooser) { mChooser = std::move(chooser); }
    void OnSelectSignal();
    void OnAddValueDescriptions();
    bool IsDescriptionButtonEnabled() const;

    /// After IDOK: the rows, flags and value as commands into done (see ApplyExtendedMultiplexing).
    VValidationResultSet ApplyChanges(VSgbDoneCommands& done);
    VMessageSignalAd* GetMultiplexor() const { return mMultiplexorChosen; }
    const VMultiplexValueRanges& GetValueRanges() const { return mRanges; }
    /// The signal list below the dialog's visible area: one row per edited signal (name, its
    /// multiplexor and values when multiplexed, the signal as item data). OK takes the edited
    /// signals from its rows.
    VSortableListCtrl* SignalList() const { return mSignalList; }
    /// After IDOK: the signals of the list's rows.
    const VMessageSignalList& GetEditedSignals() const { return mEdited; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateDescriptionButton();
    bool Extended() const;
    void FillSignalList();
    VMessageSignalList SignalsOfRows() const;

    VSgbDatabaseDocument* mDocument;
    VMessageAd* mMessage;
    VMessageSignalList mEdited;
    bool mEditable;
    VMultiplexorChooser mChooser;
    VMessageSignalAd* mMultiplexorChosen = nullptr;
    VMultiplexValueRanges mRanges;
    VSortableListCtrl* mSignalList = nullptr;
};

class VSimpleMultiplexingDialog : public CDialog
{
public:
    enum : int { kTemplateId = 34517, kMultiplexor = 34402 - kToolkitIdShift, kSelect = 34403 - kToolkitIdShift,
        kValue = 34407 - kToolkitIdShift, kHint = 1493 };
    /// edited must not be empty (assertion "!mSelectedSignals.empty()").
    VSimpleMultiplexingDialog(VSgbDatabaseDocument& document, VMessageAd& message, VMessageSignalList edited, bool editable);

    void SetChooser(VMultiplexorChooser chooser) { mChooser = std::move(chooser); }
    void OnSelectSignal();
    VValueDescrCombo* ValueField() const { return mValue; }

    VValidationResultSet ApplyChanges(VSgbDoneCommands& done);
    VMessageSignalAd* GetMultiplexor() const { return mMultiplexorChosen; }
    std::uint32_t GetMultiplexValue() const { return mValueChosen; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillDescriptions(VMessageSignalAd* signal);

    VSgbDatabaseDocument* mDocument;
    VMessageAd* mMessage;
    VMessageSignalList mEdited;
    bool mEditable;
    VMultiplexorChooser mChooser;
    VMessageSignalAd* mMultiplexorChosen = nullptr;
    std::uint32_t mValueChosen = 0;
    VValueDescrCombo* mValue = nullptr;
};

/// The dialog for the selected message signals of one message (extended or simple by the database);
/// after OK, unless the document is read-only, its commands as one undo step (none when nothing was
/// done) and a result other than success shown. The dialog's answer.
int RunMultiplexingDialog(VSgbDatabaseDocument& document, VMessageAd& message, const VMessageSignalList& edited,
    VMultiplexorChooser chooser = {});

} // namespace editor
