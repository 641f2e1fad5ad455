// The sheets of a signal group's placement: in a message (name, the kind shown, the multiplexor for
// a multiplexor group, the value for a multiplexed one) and in another group (the child's value).
// Each apply is one step of the sheet's list of done commands.
#pragma once

#include "editor/sheets/comment_page.h"
#include "editor/sheets/object_sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VMessageSignalAd;
class VMessageSignalGroupAd;
class VSgbViewMessageSignalGroup;
class VSgbViewSignalGroup;
class VSgbViewSignalGroupSignalGroup;
class VSignalGroupAd;
class VSignalGroupSignalGroupAd;

/// What both definition pages share: the controls, the kind list and the enabling.
class VSgbGroupPlacementPage : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 215, kName = 1003, kKind = 1157, kMultiplexor = 1155, kValue = 1156,
        kValueLabel = 33673 - 26768 }; // window ids stop at 32767
    int GetKind() const { return mKind; }
    int GetMultiplexValue() const { return mMultiplexValue; }
    const std::string& GetName() const { return mName; }
    /// The texts of the multiplexor list.
    std::vector<std::string> MultiplexorTexts() const;
    /// Chooses the list entry as a user does.
    void ChooseMultiplexor(int index);

protected:
    VSgbGroupPlacementPage(VSignalGroupAd& group, VSgbDatabaseDocument& document);
    ~VSgbGroupPlacementPage() override;
    void CreateControls() override;
    bool OnInitDialog() override;
    virtual void FillMultiplexors() = 0;
    virtual void UpdateControls() = 0;
    bool Modifiable() const;

    std::string mName;
    int mMultiplexValue = 0;
    int mKindIndex = 0;
    int mKind = 0;
    int mMultiplexorIndex = 0;
    VMessageSignalAd* mMultiplexor = nullptr;
    std::vector<VMessageSignalAd*> mMultiplexors; ///< per list entry; null for "-- No Multiplexor --"
    std::vector<std::string> mMultiplexorTexts;
    std::unique_ptr<VSgbViewSignalGroup> mViewGroup;
};

class VSgbMessageSignalGroupDialog : public VSgbGroupPlacementPage
{
public:
    explicit VSgbMessageSignalGroupDialog(VSgbViewMessageSignalGroup& view);
    /// The name and kind into the group copy; the multiplexor and value into the relation copy.
    void WriteTo(VMessageSignalGroupAd& relation, VSignalGroupAd& group) const;

protected:
    void FillMultiplexors() override;
    void UpdateControls() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    VSgbViewMessageSignalGroup* mView;
};

class VSgbSignalGroupSignalGroupDialog : public VSgbGroupPlacementPage
{
public:
    explicit VSgbSignalGroupSignalGroupDialog(VSgbViewSignalGroupSignalGroup& view);
    void WriteTo(VSignalGroupSignalGroupAd& relation, VSignalGroupAd& child) const;

protected:
    void FillMultiplexors() override;
    void UpdateControls() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    VSgbViewSignalGroupSignalGroup* mView;
};

class VSgbMessageSignalGroupSheet : public VSgbEntitySheet
{
public:
    VSgbMessageSignalGroupSheet(VSgbViewMessageSignalGroup& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands);
    /// Unchanged and nothing handed in waiting: success; else the relation, the group and the move of
    /// the multiplexor flag into the sheet's list; success (code 0) unless an assignment is refused.
    VValidationResultSet ApplyChanges() override;
    VSgbMessageSignalGroupDialog& DefinitionPage() { return mDefinition; }

private:
    VSgbViewMessageSignalGroup* mView;
    VSgbMessageSignalGroupDialog mDefinition;
    VSgbCommentDialog mComment;
};

class VSgbSignalGroupSignalGroupSheet : public VSgbEntitySheet
{
public:
    VSgbSignalGroupSignalGroupSheet(VSgbViewSignalGroupSignalGroup& view, const std::string& caption,
        wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands);
    /// A multiplexed child whose value another child of the parent uses: the warning 33789 first (the
    /// value is stored all the same). Then as the message sheet, the members getting the value.
    VValidationResultSet ApplyChanges() override;
    VSgbSignalGroupSignalGroupDialog& DefinitionPage() { return mDefinition; }

private:
    VSgbViewSignalGroupSignalGroup* mView;
    VSgbSignalGroupSignalGroupDialog mDefinition;
    VSgbCommentDialog mComment;
};

/// "<kind> '<group>'": "Multiplexor Signal Group", "Multiplexed Signal Group" or "Signal Group".
std::string GroupPlacementCaption(const VSignalGroupAd& group);
int OpenMessageSignalGroupSheet(VSgbViewMessageSignalGroup& view, VSgbDoneCommands* handedIn = nullptr);
int OpenSignalGroupSignalGroupSheet(VSgbViewSignalGroupSignalGroup& view, VSgbDoneCommands* handedIn = nullptr);

} // namespace editor
