// The "Signals" page of a message: the message signals of the sheet with the sub-signals of packet
// signals below their packet; Add places new signals at free start bits, Remove takes mappings out
// (also out of their multiplex groups), View opens a signal's sheet. Only the sheet's lists change.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/msgsheet/message_sheet_data.h"

#include <functional>
#include <vector>

class wxButton;

namespace editor {

class VMessageSignalAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbListCtrlEx;
class VSgbViewMessage;

class VSgbMessageSignalListSignalsDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 135, kIconId = 253, kList = 1025, kAdd = 1088, kRemove = 1071, kView = 1343 };

    /// signals: the message signals in the message (one reference each); layout: the layout page's
    /// list of the plain ones (no references).
    VSgbMessageSignalListSignalsDialog(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& signals,
        std::vector<VMessageSignalAd*>& layout, std::vector<VSgbMultiplexGroup>& groups, bool modifiable);
    ~VSgbMessageSignalListSignalsDialog() override;

    virtual VSgbDatabaseDocument& GetDocument() const;
    virtual VSgbDatabase& GetDatabase() const;

    void OnAdd();
    void OnRemove();
    void OnView();
    void UpdateButtons();
    /// A selected sub-signal row whose packet's row is not selected.
    bool IsSubsignalSelectedAlone() const;

    /// Run after Add placed signals: the sheet fits the message's length to them as every path that
    /// places a signal does (the automatic DLC adaption and its question).
    std::function<void()> onSignalsPlaced;

    VSgbListCtrlEx* List() const { return mSignalList; }
    wxButton* AddButton() const { return mAddButton; }
    wxButton* RemoveButton() const { return mRemoveButton; }
    wxButton* ViewButton() const { return mViewButton; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;

private:
    void FillList();

    wxButton* mRemoveButton = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mViewButton = nullptr;
    VSgbListCtrlEx* mSignalList = nullptr;
    bool mModifiable;
    VSgbViewMessage* mViewData;
    std::vector<VMessageSignalAd*>* mMessageSignals;
    std::vector<VMessageSignalAd*>* mLayoutSignals;
    std::vector<VSgbMultiplexGroup>* mMultiplexGroups;
    bool mColumnsFitted = false;
};

} // namespace editor
