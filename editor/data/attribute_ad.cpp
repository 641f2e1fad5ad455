#include "editor/data/attribute_ad.h"

#include "editor/data/checks.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/string_util.h"

#include "platform/files/atomic_save.h"
#include "vork/base/regular_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <utility>

namespace editor {
namespace {

constexpr char kSource[] = "Data\\SigbaseDataAdAttribute";

VValidationResult Entry(int code)
{
    return VValidationResult(code);
}

// The number a text starts with; 0 when none converts.
double TextToDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string FormatFloat(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", 15, value);
    return buffer;
}

std::int32_t ReadInteger(const std::string& text)
{
    std::int32_t value = 0;
    std::istringstream in(text);
    in >> HexOrDecimal<std::int32_t> { &value, IntegerAttributeFormat() };
    return value;
}

std::uint32_t ReadHex(const std::string& text)
{
    std::uint32_t value = 0;
    std::istringstream in(text);
    in >> HexOrDecimal<std::uint32_t> { &value, HexAttributeFormat() };
    return value;
}

// Whether the whole text (blanks around it aside) is a whole number as the attribute's format reads
// it: hexadecimal digits with or without "0x" in format 2, else decimal digits (a leading "-") or
// "0x" and hexadecimal digits.
bool IsWholeNumberText(const std::string& text, int format)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string entry = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const bool prefixed = entry.size() > 1 && entry[0] == '0' && (entry[1] == 'x' || entry[1] == 'X');
    const std::size_t from = prefixed ? 2 : (format != 2 && entry[0] == '-' ? 1 : 0);
    if (from >= entry.size())
        return false;
    const bool hex = prefixed || format == 2;
    for (std::size_t i = from; i < entry.size(); ++i)
        if (hex ? !std::isxdigit(static_cast<unsigned char>(entry[i])) : !std::isdigit(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// The index of the first enumeration text equal to the text, or -1.
int FindEnumIndex(const std::vector<std::string>& list, const std::string& text)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return static_cast<int>(i);
    return -1;
}

std::int32_t TruncateSigned(double value)
{
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        return value > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::uint32_t TruncateUnsigned(double value)
{
    if (!(value >= 0))
        return static_cast<std::uint32_t>(TruncateSigned(value));
    if (value > 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

VValidationResult ParamEntry(int code, const std::string& parameter)
{
    VValidationResult entry(code);
    entry.AddParam(parameter);
    return entry;
}

} // namespace

int IntegerAttributeFormat()
{
    return GetIntAttribDisplayFormat() ? 1 : GetNumberFormat();
}

int HexAttributeFormat()
{
    return GetHexAttribDisplayFormat() ? 2 : GetNumberFormat();
}

void SplitEnumValues(const std::string& text, std::vector<std::string>& list)
{
    list.clear();
    if (text.empty()) {
        list.emplace_back();
        return;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r')
            --end;
        list.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
}

std::string FormatIdValueStd(std::int32_t value, int format)
{
    if (format == 2)
        return FormatIdValue(static_cast<std::uint32_t>(value), 2);
    return std::to_string(value);
}

std::string FormatIdValue(std::uint32_t value, int format)
{
    if (format != 2)
        return std::to_string(value);
    // "0x%X" without the formatting machinery: the lists ask this for every identifier cell.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[10];
    char* at = buffer + sizeof buffer;
    do {
        *--at = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return "0x" + std::string(at, buffer + sizeof buffer);
}

VValidationResult ParseAttributeValueText(
    const VAttrDefAd& definition, const std::string& text, double& number, std::string& textOut)
{
    switch (definition.GetValueType()) {
    // a text that is no number of the kind is refused, not read as its leading number or 0
    case AttrValueType_Integer:
        if (!IsWholeNumberText(text, IntegerAttributeFormat()))
            return Entry(VValidationResult::UserError_InvalidLongString);
        number = ReadInteger(TrimSpaces(text));
        textOut.clear();
        return Entry(0);
    case AttrValueType_Float: {
        double read = 0;
        if (!StringToDouble(TrimSpaces(text), read))
            return Entry(190);
        number = read;
        textOut.clear();
        return Entry(0);
    }
    case AttrValueType_Enum: {
        const int index = FindEnumIndex(definition.GetEnumValueList(), text);
        number = index < 0 ? 0 : index;
        textOut.clear();
        return Entry(index < 0 ? VValidationResult::UserError_StringNotInList : 0);
    }
    case AttrValueType_Hex:
        if (!IsWholeNumberText(text, HexAttributeFormat()))
            return Entry(VValidationResult::UserError_InvalidLongString);
        number = ReadHex(TrimSpaces(text));
        textOut.clear();
        return Entry(0);
    case AttrValueType_String:
    case AttrValueType_File: {
        const int code = CheckText(text, false);
        if (code < 120) {
            number = 0;
            textOut = text;
        }
        return Entry(code);
    }
    default:
        return Entry(VValidationResult::RuntimeError_Unspecified);
    }
}

int ValidateAttrObjectType(int type, const VSgbDatabaseFacts& database)
{
    if (type == -1)
        return 12;
    if (type >= 0 && type <= 40 && IsAttrDefObjectType(type, database))
        return 0;
    return VValidationResult::RuntimeError_UnexpectedCase;
}

int ValidateAttrValueType(int type)
{
    if (type < -1 || type > 5)
        return VValidationResult::RuntimeError_UnexpectedCase;
    return type == -1 ? 13 : 0;
}

// ---- definition ----

VAttrDefAd::VAttrDefAd(VSgbRowsetAttrDef* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33182, mRow.dbId);
    mRow.objectType = { 8, DBSTATUS_S_OK };
    mRow.valueType = { AttrValueType_Integer, DBSTATUS_S_OK };
    RebuildEnumValueList();
}

VAttrDefAd::VAttrDefAd(const VAttrDef& row, VSgbRowsetAttrDef* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(11);
    if (row.dbId.status == DBSTATUS_S_OK && row.dbId.id > counter.id)
        counter.id = row.dbId.id;
    RebuildEnumValueList();
}

VAttrDefAd::VAttrDefAd(const VAttrDefAd& other)
    : Base(other)
{
    RebuildEnumValueList();
}

VAttrDefAd& VAttrDefAd::operator=(const VAttrDefAd& rhs)
{
    if (this == &rhs)
        return *this;
    mRow = rhs.mRow;
    SetAttributeList(const_cast<VAttrDefAd&>(rhs).GetAttributeList());
    RebuildEnumValueList();
    SgbAssert(*this == rhs, "*this == rhs", kSource, 300);
    return *this;
}

bool VAttrDefAd::operator==(const VAttrDefAd& other) const
{
    if (this == &other)
        return true;
    const auto& a = mRow;
    const auto& b = other.mRow;
    return a.name == b.name && a.objectType == b.objectType && a.valueType == b.valueType
        && a.minimum == b.minimum && a.maximum == b.maximum && a.enumValues == b.enumValues
        && a.defaultNumber == b.defaultNumber && a.defaultString == b.defaultString
        && a.columnIndex == b.columnIndex && a.comment == b.comment;
}

bool VAttrDefAd::operator<(const VAttrDefAd& other) const
{
    if (this == &other)
        return false;
    if (mRow.objectType.value != other.mRow.objectType.value)
        return mRow.objectType.value < other.mRow.objectType.value;
    return mRow.dbId.status == DBSTATUS_S_OK && other.mRow.dbId.status == DBSTATUS_S_OK
        && mRow.dbId.id < other.mRow.dbId.id;
}

void VAttrDefAd::AssertValid() const
{
    Base::AssertValid();
    if (GetValueType() == AttrValueType_Enum)
        SgbAssert(GetNumberValue() <= static_cast<double>(mEnumValueList.size()),
            "GetNumberValue() <= mEnumValueList.size()", kSource, 120);
}

VValidationResultSet VAttrDefAd::SetName(const std::string& name)
{
    const int code = CheckIdentifier(name, true, true);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(Entry(code));
}

VValidationResultSet VAttrDefAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    const auto statuses
        = std::apply([](const auto&... c) { return std::vector<DBSTATUS> { c.status... }; }, mRow.Columns());
    for (DBSTATUS status : statuses)
        result.Add(Entry(CheckColumnStatus(status)));
    result.Add(Entry(CheckIdentifier(GetName(), true, true)));
    result.Add(Entry(ValidateAttrObjectType(GetAttrObjectType(), database)));
    result.Add(Entry(ValidateAttrValueType(GetValueType())));
    result.Add(Entry(CheckMinMax(GetMinimum(), GetMaximum())));
    switch (GetValueType()) {
    case AttrValueType_Integer:
    case AttrValueType_Float:
    case AttrValueType_Hex:
        result.Add(CheckValueInRange(GetMinimum(), GetMaximum(), GetNumberValue(), GetName()));
        break;
    case AttrValueType_String:
        result.Add(Entry(CheckText(GetDefaultString(), false)));
        break;
    case AttrValueType_Enum:
    case AttrValueType_File:
    case AttrValueType_None:
        break;
    default:
        result.Add(Entry(VValidationResult::RuntimeError_UnexpectedCase));
        break;
    }
    result.Append(GetAttributeList().Validate(database));
    return result;
}

const std::string& VAttrDefAd::GetEnumValue(unsigned index) const
{
    static const std::string empty;
    return index < mEnumValueList.size() ? mEnumValueList[index] : empty;
}

std::string VAttrDefAd::GetDefaultValueText(bool markDefault) const
{
    std::string text;
    switch (GetValueType()) {
    case AttrValueType_None:
        text = "-";
        break;
    case AttrValueType_Integer:
        text = FormatIdValueStd(TruncateSigned(GetNumberValue()), IntegerAttributeFormat());
        break;
    case AttrValueType_Float:
        text = FormatFloat(GetNumberValue());
        break;
    case AttrValueType_Enum:
        text = GetEnumValue(TruncateUnsigned(GetNumberValue()));
        break;
    case AttrValueType_Hex:
        text = FormatIdValue(TruncateUnsigned(GetNumberValue()), HexAttributeFormat());
        break;
    case AttrValueType_String:
    case AttrValueType_File:
        text = GetDefaultString();
        break;
    default:
        text = VResString(33175).str();
        break;
    }
    if (markDefault)
        text += "*";
    return text;
}

namespace {
AttrDefRightsQuery& attrDefRightsQuery()
{
    static AttrDefRightsQuery query;
    return query;
}
} // namespace

AttrDefRightsQuery SetAttrDefRightsQuery(AttrDefRightsQuery query)
{
    return std::exchange(attrDefRightsQuery(), std::move(query));
}

int VAttrDefAd::GetModifyRights() const
{
    SgbAssert(GetDatabase() != nullptr, "db != 0", kSource, 400);
    // Plug-ins answer through event 60 of the plug-in host; without one nobody sets a right.
    const AttrDefRightsQuery& query = attrDefRightsQuery();
    return query ? query(*this) : 0;
}

VValidationResult VAttrDefAd::SetObjectType(int type)
{
    const int code = ValidateAttrObjectType(type, *GetDatabase());
    if (code < 120)
        mRow.objectType.Set(type, DBSTATUS_S_OK);
    return Entry(code);
}

VValidationResult VAttrDefAd::SetValueType(int type)
{
    const int code = ValidateAttrValueType(type);
    if (code < 120)
        mRow.valueType.Set(type, DBSTATUS_S_OK);
    return Entry(code);
}

VValidationResult VAttrDefAd::SetMinimum(double minimum)
{
    if (minimum > GetMaximum())
        return Entry(VValidationResult::UserError_MinMaxRange);
    mRow.minimum.Set(minimum, DBSTATUS_S_OK);
    return Entry(0);
}

VValidationResult VAttrDefAd::SetMaximum(double maximum)
{
    if (GetMinimum() > maximum)
        return Entry(VValidationResult::UserError_MinMaxRange);
    mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    return Entry(0);
}

VValidationResult VAttrDefAd::SetMinMax(double minimum, double maximum)
{
    const int code = CheckMinMax(minimum, maximum);
    if (code < 120) {
        mRow.minimum.Set(minimum, DBSTATUS_S_OK);
        mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    }
    return Entry(code);
}

VValidationResult VAttrDefAd::SetEnumValues(const std::string& text)
{
    mRow.enumValues.Set(text, DBSTATUS_S_OK);
    RebuildEnumValueList();
    return Entry(0);
}

VValidationResult VAttrDefAd::SetNumberValue(double value)
{
    VValidationResult entry = CheckValueInRange(GetMinimum(), GetMaximum(), value, GetName());
    if (entry.Code() < 120)
        mRow.defaultNumber.Set(value, DBSTATUS_S_OK);
    return entry;
}

VValidationResult VAttrDefAd::SetDefaultNumber(double value)
{
    mRow.defaultNumber.Set(value, DBSTATUS_S_OK);
    return Entry(0);
}

VValidationResult VAttrDefAd::SetDefaultString(const std::string& text)
{
    const int code = CheckText(text, false);
    if (code < 120)
        mRow.defaultString.Set(text, DBSTATUS_S_OK);
    return Entry(code);
}

VValidationResult VAttrDefAd::SetColumnIndex(int index)
{
    mRow.columnIndex.Set(index, DBSTATUS_S_OK);
    return Entry(0);
}

VValidationResult VAttrDefAd::SetValue(const std::string& text)
{
    switch (GetValueType()) {
    case AttrValueType_Integer:
        return SetNumberValue(ReadInteger(text));
    case AttrValueType_Float:
        return SetNumberValue(TextToDouble(text));
    case AttrValueType_String:
        return SetDefaultString(text);
    case AttrValueType_Enum: {
        const int index = FindEnumIndex(mEnumValueList, text);
        if (index < 0)
            return Entry(VValidationResult::UserError_StringNotInList);
        return SetDefaultNumber(index);
    }
    case AttrValueType_Hex:
        return SetNumberValue(ReadHex(text));
    default:
        return Entry(VValidationResult::RuntimeError_Unspecified);
    }
}

void VAttrDefAd::RebuildEnumValueList()
{
    SplitEnumValues(mRow.enumValues.value, mEnumValueList);
}

// ---- value ----

VAttrValAd::VAttrValAd(VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text,
    VSgbRowsetAttrVal* rowset, VSgbDatabase& database)
    : Base(database, rowset)
    , mAttrDefAd(&definition)
{
    mRow.objectId = *object.GetDbID();
    mRow.optObjectId1 = *object.GetOptID1();
    mRow.optObjectId2 = *object.GetOptID2();
    mRow.attributeDefinition = *definition.GetDbID();
    mRow.numValue = { number, DBSTATUS_S_OK };
    mRow.stringValue = { text, DBSTATUS_S_OK };
    mAttrDefAd->AddRef();
}

VAttrValAd::VAttrValAd(
    const VAttrVal& row, VAttrDefAd& definition, VSgbRowsetAttrVal* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mAttrDefAd(&definition)
{
    mAttrDefAd->AddRef();
}

VAttrValAd::VAttrValAd(const VAttrValAd& other)
    : Base(other)
    , mAttrDefAd(other.mAttrDefAd)
    , mObject(other.mObject)
{
    mAttrDefAd->AddRef();
    SgbAssert(mRow.attributeDefinition == *mAttrDefAd->GetDbID(),
        "DBObj().m_AttrDef_DB_ID == mAttrDefAd.GetDbID()", kSource, 700);
}

VAttrValAd& VAttrValAd::operator=(const VAttrValAd& rhs)
{
    if (this == &rhs)
        return *this;
    mRow.numValue.Set(rhs.mRow.numValue.value, rhs.mRow.numValue.status);
    mRow.stringValue.Set(rhs.mRow.stringValue.value, rhs.mRow.stringValue.status);
    SetAttributeList(const_cast<VAttrValAd&>(rhs).GetAttributeList());
    SgbAssert(IsEqual(rhs), "*this == rhs", kSource, 720);
    return *this;
}

VAttrValAd::~VAttrValAd()
{
    if (mInDefChain)
        mAttrDefAd->RemoveValue(*this);
    mAttrDefAd->Release();
}

VAttrValueChain::iterator& VAttrValueChain::iterator::operator++()
{
    mAt = mAt->mNextOfDef;
    return *this;
}

void VAttrDefAd::AddValue(VAttrValAd& value)
{
    SgbAssert(!value.mInDefChain && value.mAttrDefAd == this, "!value.mInDefChain", kSource, 1000);
    value.mPreviousOfDef = mLastValue;
    value.mNextOfDef = nullptr;
    (mLastValue ? mLastValue->mNextOfDef : mFirstValue) = &value;
    mLastValue = &value;
    value.mInDefChain = true;
}

void VAttrDefAd::RemoveValue(VAttrValAd& value)
{
    if (!value.mInDefChain)
        return;
    (value.mPreviousOfDef ? value.mPreviousOfDef->mNextOfDef : mFirstValue) = value.mNextOfDef;
    (value.mNextOfDef ? value.mNextOfDef->mPreviousOfDef : mLastValue) = value.mPreviousOfDef;
    value.mPreviousOfDef = value.mNextOfDef = nullptr;
    value.mInDefChain = false;
}

bool VAttrValAd::IsEqual(const VAttrValAd& other) const
{
    if (this == &other)
        return true;
    const auto& a = mRow;
    const auto& b = other.mRow;
    if (!(a.objectId == b.objectId && a.attributeDefinition == b.attributeDefinition
            && a.numValue == b.numValue && a.stringValue == b.stringValue && a.optObjectId1 == b.optObjectId1
            && a.optObjectId2 == b.optObjectId2))
        return false;
    auto& self = const_cast<VAttrValAd&>(*this);
    auto& that = const_cast<VAttrValAd&>(other);
    return self.GetAttributeList().IsEqual(that.GetAttributeList(), false, false, true);
}

std::string VAttrValAd::GetName() const
{
    return mAttrDefAd->GetName();
}

std::string VAttrValAd::GetDisplayName() const
{
    AssertFailed("false", kSource, 760);
}

VValidationResultSet VAttrValAd::Validate(VSgbDatabase&)
{
    VValidationResultSet result;
    for (DBSTATUS status : { mRow.objectId.status, mRow.attributeDefinition.status, mRow.numValue.status,
             mRow.stringValue.status })
        result.Add(Entry(CheckColumnStatus(status)));
    const int type = mAttrDefAd->GetValueType();
    if (type < -1 || type > 5)
        result.Add(Entry(VValidationResult::RuntimeError_UnexpectedCase));
    else if (type == AttrValueType_String)
        result.Add(Entry(CheckText(GetStringValue(), false)));
    else if (mRow.numValue.status == DBSTATUS_S_OK && type != AttrValueType_File && type != AttrValueType_None)
        // a value read from a file is stored as it stands: one outside its definition's range is
        // reported here, as a typed one is refused
        result.Add(ValidateNumberValue(*mAttrDefAd, GetNumberValue(), GetName()));
    return result;
}

std::string VAttrValAd::GetStringValue() const
{
    return mRow.stringValue.status == DBSTATUS_S_ISNULL ? std::string() : mRow.stringValue.value;
}

std::string VAttrValAd::GetValueText() const
{
    switch (mAttrDefAd->GetValueType()) {
    case AttrValueType_Integer:
        return FormatIdValueStd(TruncateSigned(GetNumberValue()), IntegerAttributeFormat());
    case AttrValueType_Float:
        return FormatFloat(GetNumberValue());
    case AttrValueType_Enum:
        return mAttrDefAd->GetEnumValue(TruncateUnsigned(GetNumberValue()));
    case AttrValueType_Hex:
        return FormatIdValue(TruncateUnsigned(GetNumberValue()), HexAttributeFormat());
    case AttrValueType_String:
    case AttrValueType_File:
        return GetStringValue();
    default:
        return VResString(33175).str();
    }
}

VValidationResult VAttrValAd::SetNumberValue(double value)
{
    VValidationResult entry = ValidateNumberValue(*mAttrDefAd, value, GetName());
    if (entry.Code() < 120)
        mRow.numValue.Set(value, DBSTATUS_S_OK);
    return entry;
}

VValidationResult VAttrValAd::SetStringValue(const std::string& text)
{
    int code = CheckText(text, false);
    // The column holds 255 bytes: a text of fewer characters but more bytes is refused, never cut.
    if (code < 120 && text.size() > 255)
        code = 187;
    if (code < 120)
        mRow.stringValue.Set(text, DBSTATUS_S_OK);
    return Entry(code);
}

VValidationResultSet VAttrValAd::SetValue(const std::string& text)
{
    double number = 0;
    std::string parsed;
    VValidationResultSet result(ParseAttributeValueText(*mAttrDefAd, text, number, parsed));
    if (result.Type() < 120) {
        result.Add(SetNumberValue(number));
        if (result.Type() < 120)
            result.Add(SetStringValue(parsed));
    }
    return result;
}

VValidationResult VAttrValAd::ValidateNumberValue(
    const VAttrDefAd& definition, double number, const std::string& name)
{
    switch (definition.GetValueType()) {
    case AttrValueType_String:
    case AttrValueType_File:
        return Entry(0);
    case AttrValueType_Enum:
        if (number >= static_cast<double>(definition.GetEnumValueList().size()))
            return ParamEntry(124, definition.GetName());
        return Entry(0);
    case AttrValueType_Integer:
    case AttrValueType_Float:
    case AttrValueType_Hex:
        return CheckValueInRange(definition.GetMinimum(), definition.GetMaximum(), number, name);
    default:
        return Entry(VValidationResult::RuntimeError_UnexpectedCase);
    }
}

VValidationResult VAttrValAd::SaveFileToDisk(const std::filesystem::path& path, VSgbDatabase& database) const
{
    const std::string bytes = database.ReadAttributeFile(*this);
    try {
        platform::files::saveFileAtomically(path, bytes);
    } catch (const std::system_error&) {
        return ParamEntry(281, path.string());
    }
    return Entry(0);
}

VValidationResult VAttrValAd::LoadFileFromDisk(
    const std::filesystem::path& path, VSgbDatabase& database) const
{
    std::string bytes;
    if (!vork::readRegularFile(path.string(), bytes))
        return ParamEntry(281, path.string());
    database.WriteAttributeFile(*this, bytes);
    return Entry(0);
}

VValidationResult VAttrValAd::CopyFileContent(const VAttrValAd& destination) const
{
    const std::string bytes = GetDatabase()->ReadAttributeFile(*this);
    destination.GetDatabase()->WriteAttributeFile(destination, bytes);
    return Entry(0);
}

// ---- attribute pair and list ----

VSgbAttribute::VSgbAttribute(VAttrDefAd* definition, VAttrValAd* value)
    : mAttrDefAd(definition)
    , mAttrValAd(value)
{
    if (mAttrDefAd)
        mAttrDefAd->AddRef();
    if (mAttrValAd)
        mAttrValAd->AddRef();
}

VSgbAttribute::VSgbAttribute(const VSgbAttribute& other)
    : VSgbAttribute(other.mAttrDefAd, other.mAttrValAd)
{
}

VSgbAttribute& VSgbAttribute::operator=(const VSgbAttribute& other)
{
    if (this != &other) {
        VSgbAttribute copy(other);
        std::swap(mAttrDefAd, copy.mAttrDefAd);
        std::swap(mAttrValAd, copy.mAttrValAd);
    }
    return *this;
}

VSgbAttribute::~VSgbAttribute() noexcept(false)
{
    VAttrValAd* value = std::exchange(mAttrValAd, nullptr);
    VAttrDefAd* definition = std::exchange(mAttrDefAd, nullptr);
    if (value)
        value->Release();
    if (definition)
        definition->Release();
}

void VSgbAttribute::SetAttrValAd(VAttrValAd* value)
{
    if (value)
        SgbAssert(value->GetAttrDefAd() == *mAttrDefAd, "mAttrValAd->GetAttrDefAd() == *mAttrDefAd",
            "Data\\VSgbAttribute", 80);
    if (value)
        value->AddRef();
    VAttrValAd* old = std::exchange(mAttrValAd, value);
    if (old)
        old->Release();
}

std::string VSgbAttribute::GetValueText(bool markDefault) const
{
    return mAttrValAd ? mAttrValAd->GetValueText() : mAttrDefAd->GetDefaultValueText(markDefault);
}

namespace {

std::string LimitText(const VAttrDefAd& definition, double limit)
{
    switch (definition.GetValueType()) {
    case AttrValueType_Integer:
        return FormatIdValueStd(TruncateSigned(limit), IntegerAttributeFormat());
    case AttrValueType_Float:
        return FormatFloat(limit);
    case AttrValueType_Hex:
        return FormatIdValue(TruncateUnsigned(limit), HexAttributeFormat());
    default:
        return "-";
    }
}

} // namespace

std::string VSgbAttribute::GetMinimumText() const
{
    return LimitText(*mAttrDefAd, mAttrDefAd->GetMinimum());
}

std::string VSgbAttribute::GetMaximumText() const
{
    return LimitText(*mAttrDefAd, mAttrDefAd->GetMaximum());
}

VValidationResultSet VSgbAttribute::SetValue(const std::string& text)
{
    SgbAssert(mAttrValAd != nullptr, "mAttrValAd", "Data\\VSgbAttribute", 120);
    return mAttrValAd->SetValue(text);
}

bool VSgbAttribute::IsEqual(
    const VSgbAttribute& other, bool useDefaults, bool compareEnumTexts, bool compareEnumLists) const
{
    const VAttrDefAd& myDef = *mAttrDefAd;
    const VAttrDefAd& otherDef = *other.mAttrDefAd;
    const int type = myDef.GetValueType();
    if (type != otherDef.GetValueType() || type < 0 || type > 5)
        return false;
    if (type == AttrValueType_File)
        return mAttrValAd == other.mAttrValAd;
    if ((mAttrValAd == nullptr) != (other.mAttrValAd == nullptr) && !useDefaults)
        return false;
    const double myNumber = mAttrValAd ? mAttrValAd->GetNumberValue() : myDef.GetNumberValue();
    const double otherNumber
        = other.mAttrValAd ? other.mAttrValAd->GetNumberValue() : otherDef.GetNumberValue();
    switch (type) {
    case AttrValueType_Integer:
    case AttrValueType_Float:
    case AttrValueType_Hex:
        return myNumber == otherNumber;
    case AttrValueType_String: {
        const std::string myText = mAttrValAd ? mAttrValAd->GetStringValue() : myDef.GetDefaultString();
        const std::string otherText
            = other.mAttrValAd ? other.mAttrValAd->GetStringValue() : otherDef.GetDefaultString();
        return myText == otherText;
    }
    default: {
        const std::uint32_t myIndex = TruncateUnsigned(myNumber);
        if (myIndex != TruncateUnsigned(otherNumber))
            return false;
        if (compareEnumLists)
            return myDef.GetEnumValuesText() == otherDef.GetEnumValuesText();
        if (compareEnumTexts)
            return myDef.GetEnumValue(myIndex) == otherDef.GetEnumValue(myIndex);
        return true;
    }
    }
}

bool VSgbAttribute::operator<(const VSgbAttribute& other) const
{
    return *mAttrDefAd < *other.mAttrDefAd;
}

namespace {
AttributeRightsQuery& attributeRightsQuery()
{
    static AttributeRightsQuery query;
    return query;
}
} // namespace

AttributeRightsQuery SetAttributeRightsQuery(AttributeRightsQuery query)
{
    return std::exchange(attributeRightsQuery(), std::move(query));
}

int VSgbAttribute::GetModifyRights() const
{
    // Plug-ins answer through event 61 of the plug-in host; without one nobody sets a right.
    const AttributeRightsQuery& query = attributeRightsQuery();
    return query ? query(*this) : 0;
}

VSgbAttribute* VSgbAttributeList::Find(const VDataAdRoot& attrDefAd)
{
    const VSgbKey& key = *attrDefAd.GetDbID();
    for (VSgbAttribute& attribute : *this)
        if (*attribute.GetAttrDefAd()->GetDbID() == key)
            return &attribute;
    return nullptr;
}

bool VSgbAttributeList::Remove(const VDataAdRoot& attrDefAd)
{
    const VSgbKey& key = *attrDefAd.GetDbID();
    for (auto it = begin(); it != end(); ++it)
        if (*it->GetAttrDefAd()->GetDbID() == key) {
            erase(it);
            return true;
        }
    return false;
}

VSgbAttribute* VSgbAttributeList::GetAt(std::size_t position)
{
    if (position >= size())
        return nullptr;
    auto it = begin();
    std::advance(it, static_cast<std::ptrdiff_t>(position));
    return &*it;
}

bool VSgbAttributeList::IsEqual(
    const VSgbAttributeList& other, bool useDefaults, bool compareEnumTexts, bool compareEnumLists) const
{
    if (size() != other.size()) {
        OutputDebugText(std::to_string(size()) + "\n");
        OutputDebugText(std::to_string(other.size()) + "\n");
        AssertFailed("0", "Data\\VSgbAttribute", 200);
    }
    for (auto my = begin(), theirs = other.begin(); my != end(); ++my, ++theirs) {
        SgbAssert(*my->GetAttrDefAd()->GetDbID() == *theirs->GetAttrDefAd()->GetDbID(),
            "attrIterMy ->GetAttrDefAd()->GetDbID() == attrIterOther->GetAttrDefAd()->GetDbID()",
            "Data\\VSgbAttribute", 205);
        if (!my->IsEqual(*theirs, useDefaults, compareEnumTexts, compareEnumLists))
            return false;
    }
    return true;
}

VValidationResultSet VSgbAttributeList::Validate(VSgbDatabase& database) const
{
    VValidationResultSet result;
    for (const VSgbAttribute& attribute : *this)
        if (attribute.GetAttrValAd())
            result.Append(attribute.GetAttrValAd()->Validate(database));
    return result;
}

} // namespace editor
