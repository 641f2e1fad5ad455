#include "editor/adapters/value_table_ad.h"

#include "editor/data/data_ad_list.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace editor {

namespace {

const char kSource[] = "Data\\SigbaseDataAdValueTable";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

VValueTableAd::VValueTableAd(VSgbRowsetValueTable* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33186, mRow.dbId);
}

VValueTableAd::VValueTableAd(const VValueTable& row, VSgbRowsetValueTable* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(22);
    if (!(counter.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK && row.dbId.id < counter.id))
        counter = row.dbId;
}

VValueTableAd& VValueTableAd::operator=(const VValueTableAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VValueTableAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", kSource, 120);
    return *this;
}

bool VValueTableAd::IsEqual(const VValueTableAd& other) const
{
    if (&other == this)
        return true;
    return mRow == other.mRow
        && const_cast<VValueTableAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VValueTableAd&>(other).GetAttributeList(), false, false, true);
}

VValidationResultSet VValueTableAd::SetName(const std::string& name)
{
    const int code = CheckIdentifier(name, true, false);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(VValidationResult(code));
}

struct VValueDescriptionIndexScope::Index
{
    VSgbDatabase* database = nullptr;
    /// The description list's version when the index was made: after a change (a plug-in's event) the
    /// walk answers.
    std::uint64_t version = 0;
    /// The descriptions by the key number of their table, in list order.
    std::unordered_map<DB_ID, std::vector<VValueDescriptionAd*>> byTableId;
};

namespace {

thread_local VValueDescriptionIndexScope::Index* tActiveDescriptionIndex = nullptr;

/// The value descriptions of the table, in list order.
std::vector<VValueDescriptionAd*> DescriptionsOfTable(const VValueTableAd& table, VSgbDatabase& database)
{
    std::vector<VValueDescriptionAd*> out;
    if (tActiveDescriptionIndex && tActiveDescriptionIndex->database == &database
        && tActiveDescriptionIndex->version == database.GetValueDescriptionList().Version()) {
        if (const auto* indexed = IndexedValueDescriptions(database, table.GetDbID()->id))
            for (VValueDescriptionAd* description : *indexed)
                if (description->BelongsTo(table))
                    out.push_back(description);
        return out;
    }
    for (VValueDescriptionAd* description : database.GetValueDescriptionAds())
        if (description->BelongsTo(table))
            out.push_back(description);
    return out;
}

} // namespace

const std::vector<VValueDescriptionAd*>* IndexedValueDescriptions(const VSgbDatabase& database, DB_ID tableId)
{
    static const std::vector<VValueDescriptionAd*> none;
    const VValueDescriptionIndexScope::Index* index = tActiveDescriptionIndex;
    if (!index || index->database != &database
        || index->version != const_cast<VSgbDatabase&>(database).GetValueDescriptionList().Version())
        return nullptr;
    const auto found = index->byTableId.find(tableId);
    return found == index->byTableId.end() ? &none : &found->second;
}

VValueDescriptionIndexScope::VValueDescriptionIndexScope(VSgbDatabase& database)
    : mIndex(new Index)
    , mOuter(tActiveDescriptionIndex)
{
    mIndex->database = &database;
    mIndex->version = database.GetValueDescriptionList().Version();
    for (VValueDescriptionAd* description : database.GetValueDescriptionAds())
        mIndex->byTableId[description->GetValueTableKey()->id].push_back(description);
    tActiveDescriptionIndex = mIndex;
}

VValueDescriptionIndexScope::~VValueDescriptionIndexScope()
{
    tActiveDescriptionIndex = mOuter;
    delete mIndex;
}

VValidationResultSet VValueTableAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.dbId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.name.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.comment.status)));
    const std::string name = GetName();
    const bool providerTable = StartsWith(name, "VtSig_") || StartsWith(name, "VtEv_");
    if (!(database.ProviderCanSave() && providerTable))
        result.Add(VValidationResult(CheckIdentifier(name, database.IsValueTableNameWritable(), false)));
    result.Append(GetAttributeList().Validate(database));
    const std::vector<VValueDescriptionAd*> descriptions = DescriptionsOfTable(*this, database);
    for (VValueDescriptionAd* a : descriptions)
        for (VValueDescriptionAd* b : descriptions)
            if (a != b && a->GetValue() == b->GetValue())
                result.Add(VValidationResult(194).AddParam(static_cast<int>(a->GetValue())));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valResSet", kSource, 200);
    return result;
}

bool VValueTableAd::HasValue(std::int32_t value) const
{
    SgbAssert(GetDatabase() != nullptr, "database", kSource, 230);
    for (VValueDescriptionAd* description : GetDatabase()->GetValueDescriptionAds())
        if (description->BelongsTo(*this) && description->GetValue() == value)
            return true;
    return false;
}

VValueDescriptionAd::VValueDescriptionAd(VSgbRowsetValueDescription* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
}

VValueDescriptionAd::VValueDescriptionAd(
    const VValueDescription& row, VSgbRowsetValueDescription* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
}

VValueDescriptionAd& VValueDescriptionAd::operator=(const VValueDescriptionAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VValueDescriptionAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", kSource, 320);
    return *this;
}

bool VValueDescriptionAd::IsEqual(const VValueDescriptionAd& other) const
{
    if (&other == this)
        return true;
    return mRow == other.mRow
        && const_cast<VValueDescriptionAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VValueDescriptionAd&>(other).GetAttributeList(), false, false, true);
}

std::string VValueDescriptionAd::GetName() const
{
    return std::to_string(mRow.value.value);
}

std::string VValueDescriptionAd::GetDisplayText() const
{
    return FormatIdValueStd(mRow.value.value, GetNumberFormat()) + " : " + mRow.description.value;
}

std::string VValueDescriptionAd::GetQualifiedName() const
{
    std::string text = GetDisplayText();
    const VValueTableAd* table = GetValueTableAd();
    if (!table)
        return text + std::to_string(mRow.value.value);
    return text + " (" + GetDatabase()->GetValueTableUsage(table->GetDbID()->id) + "::"
        + table->GetDisplayText() + " )";
}

VValidationResultSet VValueDescriptionAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.valueTable.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.value.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.description.status)));
    const std::string& text = mRow.description.value;
    result.Add(VValidationResult(
        CheckTextMaxLength(text, static_cast<unsigned>(std::max(GetValueDescriptionLen(), 0)), true)));
    result.Add(VValidationResult(CheckValueDescriptionText(text)));
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", kSource, 400);
    return result;
}

int CheckValueDescriptionText(const std::string& text)
{
    if (const int code = CheckText(text, false))
        return code;
    return text.find('\\') != std::string::npos ? 192 : 0;
}

VValidationResult VValueDescriptionAd::SetValue(std::int32_t value)
{
    mRow.value.Set(value, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VValueDescriptionAd::SetDescription(const std::string& text)
{
    mRow.description.Set(text, DBSTATUS_S_OK);
    return VValidationResult();
}

VValueTableAd* VValueDescriptionAd::GetValueTableAd() const
{
    for (VValueTableAd* table : GetDatabase()->GetValueTableAds())
        if (*table->GetDbID() == mRow.valueTable)
            return table;
    return nullptr;
}

void VValueDescriptionAd::SetValueTableAd(VValueTableAd* table)
{
    if (!table)
        return;
    SgbAssert(*table->GetDbID() == mRow.valueTable, "pValueTableAd->GetDbID() == GetValueTableDbID()", kSource,
        470);
}

VObjectValueTableAd::VObjectValueTableAd(VSgbRowsetObjectValueTable* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
}

VObjectValueTableAd::VObjectValueTableAd(
    const VObjectValueTable& row, VSgbRowsetObjectValueTable* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
}

VObjectValueTableAd& VObjectValueTableAd::operator=(const VObjectValueTableAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VObjectValueTableAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", kSource, 520);
    return *this;
}

bool VObjectValueTableAd::IsEqual(const VObjectValueTableAd& other) const
{
    if (&other == this)
        return true;
    return mRow == other.mRow
        && const_cast<VObjectValueTableAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VObjectValueTableAd&>(other).GetAttributeList(), false, false, true);
}

VValidationResult VObjectValueTableAd::SetObjectType(std::int32_t type)
{
    SgbAssert(type == 20 || type == 10,
        "objectType == VEnumAttrDefObjectType::EnvVar || objectType == VEnumAttrDefObjectType::Signal", kSource,
        560);
    mRow.objectType.Set(type, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResultSet VObjectValueTableAd::Validate(VSgbDatabase&)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.objectType.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.objectDbId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.valueTable.status)));
    const int type = mRow.objectType.value;
    SgbAssert(type == 20 || type == 10,
        "objectType == VEnumAttrDefObjectType::EnvVar || objectType == VEnumAttrDefObjectType::Signal", kSource,
        590);
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", kSource, 600);
    return result;
}

} // namespace editor
