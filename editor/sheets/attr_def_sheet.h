// The sheet of one attribute definition: the definition page (name, object type, value type, range,
// default, enumeration values) and the comment page.
#pragma once

#include "editor/sheets/comment_page.h"
#include "editor/sheets/object_sheet.h"

#include <cstdint>
#include <string>
#include <vector>

class wxChoice;

namespace editor {

class VAttrDefAd;
class VSgbDatabaseDocument;
class VSgbViewAttrDef;

class VSgbAttrDefDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 175,
        kName = 1003,
        kObjectType = 1115,
        kValueType = 1117,
        kDefaultLabel = 1138,
        kDefaultInt = 1136,
        kDefaultHex = 1139, // the toolkit takes no window id above 32767
        kDefaultFloat = 1137,
        kDefaultString = 1108,
        kDefaultEnum = 1133,
        kMinimumLabel = 1120,
        kMinimum = 1104,
        kMaximumLabel = 1119,
        kMaximum = 1106,
        kValueRangeLabel = 1123,
        kValueRange = 1112,
    };
    explicit VSgbAttrDefDialog(VSgbViewAttrDef& view);

    /// Writes the fields into the copy; a refused setter is an internal error (assertion).
    void WriteToAdapter(VAttrDefAd& attrDef) const;
    /// The object types the page offers, in its order, by the database's provider and tables.
    std::vector<int> OfferedObjectTypes() const;
    /// After a change of the value type: the controls read without checks, shown anew, written back.
    void OnValueTypeChanged();
    /// After a change of the value range: the default list holds its values, the selection kept.
    void OnValueRangeChanged();

    const std::string& GetObjectTypeText() const { return mObjectType; }
    const std::string& GetValueTypeText() const { return mValueType; }
    std::int32_t GetDefaultInt() const { return mDefaultInt; }
    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void UpdateControls();
    wxChoice* Choice(int id) const;

    std::string mAttrDefName;
    std::string mObjectType;
    std::string mValueType;
    std::string mEnumValues;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    std::int32_t mDefaultInt = 0;
    unsigned long mDefaultHex = 0;
    double mDefaultDouble = 0.0;
    std::string mDefaultString;
    std::string mDefaultEnum;
    VSgbViewAttrDef* mView;
    bool mLocked = false;
};

class VSgbAttrDefSheet : public VSgbEntitySheet
{
public:
    VSgbAttrDefSheet(VSgbViewAttrDef& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);
    VSgbAttrDefSheet(VSgbViewAttrDef& view, unsigned captionId, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);

    /// The definition page and the comment into a copy, assigned when it differs; informations and
    /// warnings of the assignment are dropped.
    VValidationResultSet ApplyChanges() override;

    VSgbAttrDefDialog& DefinitionPage() { return mDefinition; }
    VSgbCommentDialog& CommentPage() { return mComment; }

private:
    VSgbViewAttrDef* mViewAttrDef;
    VSgbAttrDefDialog mDefinition;
    VSgbCommentDialog mComment;
};

/// "Attribute Definition '<name>'", run modally and applied on OK; the database's change flags are
/// cleared afterwards, whatever the answer.
int OpenAttrDefSheet(VSgbViewAttrDef& view, VSgbDoneCommands* handedIn = nullptr);
/// The same for the document's definition, through a view of its own.
int OpenAttrDefSheet(VSgbDatabaseDocument& document, VAttrDefAd& definition, VSgbDoneCommands* handedIn = nullptr);

} // namespace editor
