// The definition pages of nodes, control units, node groups and environment variables: the name
// (and the node's address, the variable's type, access, unit, range, initial value, length and value
// table) with their checks; read-only in relation sheets. The sheet's apply writes them into a copy.
#pragma once

#include "editor/gui/property_sheets.h"

#include <memory>
#include <string>

namespace editor {

class VControlUnitAd;
class VEnvVarAd;
class VNodeAd;
class VNodeGroupAd;
class VSgbDatabaseDocument;
class VSgbViewControlUnit;
class VSgbViewEnvVar;
class VSgbViewNode;
class VSgbViewNodeGroup;
class VValueTableAd;

class VSgbNodeDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 139, kNameEdit = 1003, kAddressLabel = 1224, kAddressEdit = 1026 };
    /// The node's own sheet: editable unless the document is read-only.
    VSgbNodeDialog(VNodeAd& node, VSgbDatabaseDocument& document);
    /// modifiable false: both edits disabled; captionId 0 keeps "Definition".
    VSgbNodeDialog(VNodeAd& node, VSgbDatabaseDocument& document, bool modifiable, unsigned captionId = 0);
    ~VSgbNodeDialog() override;

    /// Name, then address into the copy; a refusal is an internal error (assertion).
    void WriteTo(VNodeAd& node) const;
    const std::string& GetName() const { return mName; }
    int GetAddress() const { return mAddress; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mName;
    int mAddress = 0;
    bool mModifiable;
    std::unique_ptr<VSgbViewNode> mNode;
};

class VSgbControlUnitDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 166, kNameEdit = 1003 };
    /// Editable when the view lets the name change.
    explicit VSgbControlUnitDialog(VSgbViewControlUnit& view);
    VSgbControlUnitDialog(VSgbViewControlUnit& view, bool editable);
    /// The relation form: never editable, caption from the string table.
    VSgbControlUnitDialog(VControlUnitAd& unit, VSgbDatabaseDocument& document, unsigned captionId);
    ~VSgbControlUnitDialog() override;

    void WriteTo(VControlUnitAd& unit) const;
    const std::string& GetName() const { return mName; }
    bool IsEditable() const { return mEditable; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mName;
    std::unique_ptr<VSgbViewControlUnit> mView;
    bool mEditable;
};

class VSgbNodeGroupDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 213, kNameEdit = 1003 };
    explicit VSgbNodeGroupDialog(VSgbViewNodeGroup& view);

    void WriteTo(VNodeGroupAd& group) const;
    const std::string& GetName() const { return mName; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mName;
    VSgbViewNodeGroup* mView;
};

class VSgbEnvVarDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 211,
        kNameEdit = 1003,
        kValueType = 1117,
        kAccess = 1127,
        kUnitEdit = 1042,
        kValueTable = 1165,
        kInitialLabel = 1161,
        kInitialEdit = 1160,
        kMinimumLabel = 1120,
        kMinimumEdit = 1104,
        kMaximumLabel = 1119,
        kMaximumEdit = 1106,
        kLengthLabel = 1124,
        kLengthEdit = 1110,
    };
    /// The variable's sheet: valueTable is the sheet's chosen table, written when the page saves.
    VSgbEnvVarDialog(VSgbViewEnvVar& view, VValueTableAd** valueTable, bool modifiable);
    /// The relation form: never modifiable, caption from the string table.
    VSgbEnvVarDialog(
        VEnvVarAd& envVar, VSgbDatabaseDocument& document, VValueTableAd** valueTable, unsigned captionId);
    ~VSgbEnvVarDialog() override;

    /// The setters in turn; a refusal is an internal error (assertion). The value-table text back.
    void WriteToEnvVar(VEnvVarAd& envVar, std::string& valueTableText) const;
    /// Shows, hides and enables the controls for the value type.
    void UpdateControls();
    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }
    double GetStartupValue() const { return mStartupValue; }
    const std::string& GetValueTypeText() const { return mValueTypeText; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void LoadFromEnvVar();
    void ExchangeNumber(CDataExchange* pDX, int controlId, double& value, int oldType, int newType);
    bool Modifiable() const;

    std::unique_ptr<VSgbViewEnvVar> mView;
    std::string mName;
    std::string mValueTypeText;
    std::string mUnit;
    std::string mAccessText;
    std::string mValueTableText;
    double mMinimum = 0;
    double mMaximum = 0;
    double mStartupValue = 0;
    int mSize = 0;
    VValueTableAd** mpValueTable;
    int mValueTableIndex = 0;
    bool mModifiable;
};

} // namespace editor
