// The "Attributes" page of the object sheets: the object's user attributes by category in a tree
// grid, values edited in place on private copies, reset to the default, File contents exported and
// imported. The sheet's apply takes the values with ApplyAttributesTo.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/gui/property_sheets.h"
#include "editor/sheets/attribute_categories.h"
#include "editor/sheets/initial_value_links.h"
#include "editor/sheets/tree_rows.h"

#include <memory>
#include <string>

class wxButton;
class wxTextCtrl;

namespace editor {

class CGridListCtrlEx;
class VSgbViewDataRoot;

class VSgbUserAttributeListDialog : public VSgbPropertyPage, public IInitialValueObserver, public IValidationPublisher
{
public:
    enum : int {
        kTemplateId = 168,
        kReadFromDb = 1195,
        kWriteToDb = 1196,
        kReset = 1135,
        kDefinitionLabel = 1379,
        kDefinition = 1353,
        kGrid = 1402,
    };
    /// Editable when the object may change as a whole; the categories group the rows (none: every
    /// attribute under "No category assigned").
    explicit VSgbUserAttributeListDialog(VSgbViewDataRoot& view, VSgbAttrCategories categories = {});
    VSgbUserAttributeListDialog(VSgbViewDataRoot& view, bool editable, VSgbAttrCategories categories);
    ~VSgbUserAttributeListDialog() override;

    /// Links the page's "BusType" attribute with the network sheet's bus-type text: saving the page
    /// writes the attribute's text there, loading takes a text from there (but never "*", an empty
    /// text or "Unspecified"). Before the window exists.
    void SetBusTypeTarget(std::string* busTypeText) { mBusTypeTarget = busTypeText; }
    /// Links the page's message attribute "Prio" with the message sheet's priority: loading the page
    /// gives the attribute that priority, an accepted edit or a reset of the attribute writes its
    /// number back. Before the window exists.
    void SetPriorityTarget(int* priority) { mPriority = priority; }
    /// Rows show each value's whole text instead of its first line with "..." (the virtual message
    /// signals' page). Before the window exists.
    void SetWholeValueTexts(bool whole) { mWholeValueTexts = whole; }
    /// Gives the copy of the object the page's values (null where the object uses the default).
    void ApplyAttributesTo(VDataAdRoot& object);
    const VSgbAttributeList& GetAttributes() const { return *mAttributes; }

    CGridListCtrlEx* Grid() const { return mGrid; }
    const VSgbTreeRows& Rows() const { return mRows; }
    /// The grid row of the attribute named so, -1 when it is not shown.
    int RowOf(const std::string& attributeName) const;
    VSgbAttribute* AttributeAt(int row) const;
    /// Expands or collapses a category row.
    void Toggle(int row);
    /// The end of an in-place edit of a value: false when the value was refused (shown, editor kept).
    bool CommitValue(int row, const std::string& text);
    void Select(int row);
    void OnReset();
    wxButton* ResetButton() const { return mResetButton; }
    wxButton* ReadButton() const { return mReadButton; }
    wxButton* WriteButton() const { return mWriteButton; }
    const std::string& GetDefinitionText() const { return mDefinitionText; }

    /// A signal's page: a value set or reset for the initial-value attribute (the setting
    /// "AttrSigInitialStartValue") is published as the raw initial value, and values published by the
    /// other pages become that attribute's value on the page's copy.
    void SetInitialValuePublisher(IInitialValuePublisher* publisher);
    void OnInitialValueChanged(double raw) override;
    bool AttachValidationObserver(IValidationObserver* observer) override;
    bool DetachValidationObserver(IValidationObserver* observer) override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    bool OnKillActive() override;
    void OnDestroy() override;

private:
    void Fill();
    void RebuildGridRows();
    void RestoreLayout();
    void SaveLayout();
    void OnSelectionChanged();
    void OnReadFromDb();
    void OnWriteToDb();
    bool MayModify(const VSgbAttribute& attribute) const;
    void SetRowValueText(int row, const std::string& text);
    std::string ShownValueText(const std::string& text) const;
    bool BusTypeSyncOn() const;
    VSgbAttribute* InitialValueAttribute() const;
    void PublishInitialValue(const VSgbAttribute& attribute, bool atDefault);
    void SyncBusTypeIn();
    void SyncBusTypeOut();
    VSgbAttribute* PriorityAttribute() const;
    void SyncPriorityIn();
    /// The attribute's value, or one made for it (then also in created, the caller's to keep or
    /// delete); null when none can be made.
    VAttrValAd* ValueToWrite(VSgbAttribute& attribute, VAttrValAd*& created);

    VSgbViewDataRoot* mView;
    bool mEditable;
    VSgbAttrCategories mCategories;
    std::unique_ptr<VSgbAttributeList> mAttributes; // the page's copies
    VSgbTreeRows mRows;
    std::string mDefinitionText;
    CGridListCtrlEx* mGrid = nullptr;
    wxButton* mReadButton = nullptr;
    wxButton* mWriteButton = nullptr;
    wxButton* mResetButton = nullptr;
    bool mAcceptClick = true;
    std::string mEditStartText; // what the open edit box started with
    std::string* mBusTypeTarget = nullptr;
    int* mPriority = nullptr;
    bool mWholeValueTexts = false;
    IInitialValuePublisher* mInitialValuePublisher = nullptr;
    IValidationObserver* mValidationObserver = nullptr;
};

/// "HierAttrSetting\" of the profile: the column widths and each category's expanded flag.
inline constexpr char kAttributeGridSection[] = "HierAttrSetting\\";

} // namespace editor
