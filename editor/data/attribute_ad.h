// User-defined attributes: the definition adapter (name, object type, value type, range, enumeration
// texts, default) and the value adapter (one object's number and text for one definition), with the
// conversions between text and number and the checks their setters apply.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetAttrDef;
class VSgbRowsetAttrVal;
class VAttrValAd;

/// Value types of a definition.
enum VEnumAttrDefValueType : int {
    AttrValueType_None = -1,
    AttrValueType_Integer = 0,
    AttrValueType_Float = 1,
    AttrValueType_String = 2,
    AttrValueType_Enum = 3,
    AttrValueType_Hex = 4,
    AttrValueType_File = 5,
};

class VAttrValAd;

/// A forward range over a definition's chain of values.
class VAttrValueChain
{
public:
    class iterator
    {
    public:
        explicit iterator(VAttrValAd* at)
            : mAt(at)
        {
        }
        VAttrValAd* operator*() const { return mAt; }
        iterator& operator++();
        bool operator!=(const iterator& other) const { return mAt != other.mAt; }

    private:
        VAttrValAd* mAt;
    };
    explicit VAttrValueChain(VAttrValAd* first)
        : mFirst(first)
    {
    }
    iterator begin() const { return iterator(mFirst); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return mFirst == nullptr; }

private:
    VAttrValAd* mFirst;
};

class VAttrDefAd : public VDataAdEntityImp<VAttrDef, VSgbRowsetAttrDef, 11>
{
    using Base = VDataAdEntityImp<VAttrDef, VSgbRowsetAttrDef, 11>;

public:
    /// A new definition: next temporary key, "New_AttrDef_<n>", object type 8 (message), value type
    /// 0 (integer).
    VAttrDefAd(VSgbRowsetAttrDef* rowset, VSgbDatabase& database);
    /// A definition read from its table; raises the table's key counter to its key.
    VAttrDefAd(const VAttrDef& row, VSgbRowsetAttrDef* rowset, VSgbDatabase& database);
    VAttrDefAd(const VAttrDefAd& other);
    /// Copies the columns and the attribute list; asserts "*this == rhs".
    VAttrDefAd& operator=(const VAttrDefAd& rhs);

    /// Every column but DB_ID, each with its status.
    bool operator==(const VAttrDefAd& other) const;
    /// By object type, then by key when both keys are present.
    bool operator<(const VAttrDefAd& other) const;

    void AssertValid() const override;
    std::string GetDisplayName() const override { return GetName(); }
    /// CheckIdentifier as a symbol in warning mode.
    VValidationResultSet SetName(const std::string& name) override;
    VValidationResultSet Validate(VSgbDatabase& database) override;

    int GetValueType() const { return mRow.valueType.value; }
    int GetAttrObjectType() const { return mRow.objectType.value; }
    double GetNumberValue() const { return mRow.defaultNumber.value; }
    double GetMinimum() const { return mRow.minimum.value; }
    double GetMaximum() const { return mRow.maximum.value; }
    std::string GetDefaultString() const { return mRow.defaultString.value; }
    const std::string& GetEnumValuesText() const { return mRow.enumValues.value; }
    const std::vector<std::string>& GetEnumValueList() const { return mEnumValueList; }
    /// The text at the index, or an empty text.
    const std::string& GetEnumValue(unsigned index) const;
    /// The default as text by the value type; "*" appended when markDefault.
    std::string GetDefaultValueText(bool markDefault) const;
    /// The rights a plug-in grants for editing the definition; 0 when none answers.
    int GetModifyRights() const;

    VValidationResult SetObjectType(int type);
    VValidationResult SetValueType(int type);
    VValidationResult SetMinimum(double minimum);
    VValidationResult SetMaximum(double maximum);
    VValidationResult SetMinMax(double minimum, double maximum);
    VValidationResult SetEnumValues(const std::string& text);
    VValidationResult SetNumberValue(double value);
    VValidationResult SetDefaultNumber(double value);
    VValidationResult SetDefaultString(const std::string& text);
    VValidationResult SetColumnIndex(int index);
    /// Sets the default from a text by the value type; 189 for an unknown enumeration text, 282 for
    /// File and unknown value types.
    VValidationResult SetValue(const std::string& text);

    /// The database's values of this definition in the order added, chained through the values (a
    /// value leaves the chain when it goes); not counted. Copies start without values.
    VAttrValueChain GetValues() const { return VAttrValueChain(mFirstValue); }
    void AddValue(VAttrValAd& value);
    void RemoveValue(VAttrValAd& value);
    /// Rebuilds the list of enumeration texts from the row's text (after the row was read back).
    void RefreshEnumValueList() { RebuildEnumValueList(); }

private:
    void RebuildEnumValueList();

    std::vector<std::string> mEnumValueList;
    VAttrValAd* mFirstValue = nullptr;
    VAttrValAd* mLastValue = nullptr;
};

class VAttrValAd : public VDataAdRelImp<VAttrVal, VSgbRowsetAttrVal, 12>
{
    using Base = VDataAdRelImp<VAttrVal, VSgbRowsetAttrVal, 12>;

public:
    /// A value of the definition for the object, holding one reference on the definition. The text
    /// must fit the column (the database checks it first).
    VAttrValAd(VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text,
        VSgbRowsetAttrVal* rowset, VSgbDatabase& database);
    /// A value read from its table.
    VAttrValAd(
        const VAttrVal& row, VAttrDefAd& definition, VSgbRowsetAttrVal* rowset, VSgbDatabase& database);
    VAttrValAd(const VAttrValAd& other);
    VAttrValAd& operator=(const VAttrValAd& rhs);
    ~VAttrValAd() override;

    bool IsEqual(const VAttrValAd& other) const;
    bool operator==(const VAttrValAd& other) const { return IsEqual(other); }

    std::string GetName() const override;
    std::string GetOwnerName() const override { return GetName(); }
    /// A value has no display name: the assertion "false".
    std::string GetDisplayName() const override;
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VAttrDefAd& GetAttrDefAd() const { return *mAttrDefAd; }
    VDataAdRoot* GetObjectAd() const { return mObject; }
    void SetObjectAd(VDataAdRoot* object) { mObject = object; }
    double GetNumberValue() const { return mRow.numValue.value; }
    std::string GetStringValue() const;
    std::string GetValueText() const;

    /// ValidateNumberValue; stored when below 120.
    VValidationResult SetNumberValue(double value);
    /// CheckText; a text over 255 bytes is refused with 187.
    VValidationResult SetStringValue(const std::string& text);
    /// Parses the text by the definition's value type and stores number and text.
    VValidationResultSet SetValue(const std::string& text);

    static VValidationResult ValidateNumberValue(
        const VAttrDefAd& definition, double number, const std::string& name);

    /// Writes the file bytes stored with the value to the path (saved whole or not at all); 281 with
    /// the path when it cannot be written.
    VValidationResult SaveFileToDisk(const std::filesystem::path& path, VSgbDatabase& database) const;
    /// Stores the bytes of the regular file at the path; 281 with the path when it cannot be read.
    VValidationResult LoadFileFromDisk(const std::filesystem::path& path, VSgbDatabase& database) const;
    /// Copies the stored file bytes to the destination value's row; 0.
    VValidationResult CopyFileContent(const VAttrValAd& destination) const;

private:
    friend class VAttrDefAd;
    friend class VAttrValueChain::iterator;

    VAttrDefAd* mAttrDefAd;
    VDataAdRoot* mObject = nullptr;
    // The definition's chain of values.
    VAttrValAd* mPreviousOfDef = nullptr;
    VAttrValAd* mNextOfDef = nullptr;
    bool mInDefChain = false;
};

/// Splits the enumeration texts at line feeds; a CR before a line feed is dropped. An empty text
/// gives one empty item.
void SplitEnumValues(const std::string& text, std::vector<std::string>& list);
/// "0x" and upper-case hexadecimal digits for format 2 (negative values as 32-bit two's
/// complement), else signed decimal.
std::string FormatIdValueStd(std::int32_t value, int format);
/// The same for an unsigned value.
std::string FormatIdValue(std::uint32_t value, int format);
/// Reads a text as a value of the definition: number and text out. 189 for an unknown enumeration
/// text, a text check's code for String and File, 282 for an unknown value type (outputs untouched).
VValidationResult ParseAttributeValueText(
    const VAttrDefAd& definition, const std::string& text, double& number, std::string& textOut);
/// 12 for -1, 0 for an allowed type in 0..40, else 280.
int ValidateAttrObjectType(int type, const VSgbDatabaseFacts& database);
/// 13 for -1, 280 outside -1..5, else 0.
int ValidateAttrValueType(int type);
/// The display formats of integer and hexadecimal attributes (1 decimal, 2 hexadecimal).
int IntegerAttributeFormat();
int HexAttributeFormat();

} // namespace editor
