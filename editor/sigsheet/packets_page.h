// The "Packets" page of a signal: for a packet signal its sub-signals with their offsets (edited in
// place, overlaps shown by each row's status image), Add, Remove and View; for any other signal two
// read-only fields saying whether it is a sub-signal and of which packet.
#pragma once

#include "editor/gui/property_sheets.h"

#include <string>
#include <vector>

class wxButton;

namespace editor {

class VSgbGridListCtrl;
class VSgbViewSignal;
class VSignalSubsignalAd;

class VSgbSignalSignalListDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 278,
        kIconId = 227,
        kType = 1396,
        kTypeOf = 1397,
        kList = 1025,
        kAdd = 1088,
        kRemove = 1071,
        kView = 1343,
    };
    using SubsignalList = std::vector<VSignalSubsignalAd*>;

    VSgbSignalSignalListDialog(VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket, bool modifiable = true);
    ~VSgbSignalSignalListDialog() override;

    void UpdateTypeFields();
    void FillList();
    void UpdateButtons();
    void OnAdd();
    void OnRemove();
    void OnView();
    /// The end of an offset edit in row `row`: false when the offset was refused (shown).
    bool CommitOffset(int row, const std::string& text);

    VSgbGridListCtrl* List() const { return mList; }
    wxButton* Button(int id) const;
    std::string TypeText() const;
    std::string TypeOfText() const;
    /// The row's member in the working list.
    VSignalSubsignalAd* RowMember(int row) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;

private:
    void UpdateStatusIcons();

    VSgbViewSignal* mView;
    SubsignalList* mSubsignals;
    bool* mIsPacket;
    bool mModifiable;
    VSgbGridListCtrl* mList = nullptr;
};

} // namespace editor
