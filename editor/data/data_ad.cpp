#include "editor/data/data_ad.h"

#include "editor/data/database.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/validate/validation_result.h"

#include <algorithm>
#include <map>

namespace editor {

VRefHandler::VRefHandler()
    : mMyAddress(this)
{
}

VRefHandler::VRefHandler(const VRefHandler&)
    : mMyAddress(this)
{
}

VRefHandler::~VRefHandler() noexcept(false)
{
    SgbAssert(mMyAddress == this, "mMyAddress == this", "Data\\SigbaseDataAd", 250);
    SgbAssert(mRefCount == 0, "mRefCount == 0", "Data\\SigbaseDataAd", 251);
    mRefCount = -1;
    mMyAddress = nullptr;
}

void VObjValidator::AssertValid() const
{
    // A call through a null pointer is caught by the caller's own check; here the object exists.
    const void* self = this;
    SgbAssert(self != nullptr, "this", "Data\\VObjValidator", 91);
    SgbAssert(mValidationState == created, "mValidationState == created", "Data\\VObjValidator", 93);
}

VSgbAttribute::VSgbAttribute(VDataAdRoot* definition, VDataAdRoot* value)
    : mDefinition(definition)
    , mValue(value)
{
    if (mDefinition)
        mDefinition->AddRef();
    if (mValue)
        mValue->AddRef();
}

VSgbAttribute::VSgbAttribute(const VSgbAttribute& other)
    : VSgbAttribute(other.mDefinition, other.mValue)
{
}

VSgbAttribute& VSgbAttribute::operator=(const VSgbAttribute& other)
{
    if (this != &other) {
        VSgbAttribute copy(other);
        std::swap(mDefinition, copy.mDefinition);
        std::swap(mValue, copy.mValue);
    }
    return *this;
}

VSgbAttribute::~VSgbAttribute()
{
    if (mValue)
        mValue->Release();
    if (mDefinition)
        mDefinition->Release();
}

void VSgbAttribute::SetAttrVal(VDataAdRoot* value)
{
    if (value)
        value->AddRef();
    if (mValue)
        mValue->Release();
    mValue = value;
}

bool VSgbAttribute::operator==(const VSgbAttribute& other) const
{
    return mDefinition == other.mDefinition && mValue == other.mValue;
}

const VSgbAttributeList& SharedEmptyAttributeList()
{
    static const VSgbAttributeList list;
    return list;
}

VDataAdRoot::VDataAdRoot(VSgbDatabase& database)
    : mDatabase(&database)
{
}

VDataAdRoot::VDataAdRoot(const VDataAdRoot& other)
    : VRefHandler()
    , VObjValidator()
    , mAttributesLoaded(other.mAttributesLoaded)
    , mDatabase(other.mDatabase)
{
    if (other.mAttributeList) {
        mAttributeList = std::make_unique<VSgbAttributeList>();
        mAttributeList->assign(other.mAttributeList->begin(), other.mAttributeList->end());
    }
}

VDataAdRoot::~VDataAdRoot()
{
    mAttributeList.reset();
    mValidationResult.reset();
}

void VDataAdRoot::ValidateChecked(VValidationResultSet& result, VSgbDatabase& database,
    std::vector<const VDataAdRoot*>& /*validated*/)
{
    result = Validate(database);
}

VValidationResultSet VDataAdRoot::Validate(VSgbDatabase&)
{
    return VValidationResultSet();
}

const VSgbAttributeList& VDataAdRoot::GetAttributeList()
{
    LoadAttributes();
    return mAttributeList ? *mAttributeList : SharedEmptyAttributeList();
}

void VDataAdRoot::SetAttributeList(const VSgbAttributeList& list)
{
    mAttributesLoaded = 1;
    std::unique_ptr<VSgbAttributeList> replaced = std::move(mAttributeList);
    if (!list.empty()) {
        mAttributeList = std::make_unique<VSgbAttributeList>();
        mAttributeList->assign(list.begin(), list.end());
    }
}

VSgbAttribute* VDataAdRoot::FindAttribute(const VDataAdRoot& attrDefAd)
{
    LoadAttributes();
    if (!mAttributeList)
        return nullptr;
    const VSgbKey& key = *attrDefAd.GetDbID();
    for (VSgbAttribute& attribute : *mAttributeList)
        if (attribute.GetAttrDef() && *attribute.GetAttrDef()->GetDbID() == key)
            return &attribute;
    return nullptr;
}

VSgbAttribute* VDataAdRoot::GetAttributeAt(int index)
{
    const std::vector<VDataAdRoot*> definitions = mDatabase->CollectAttrDefsOfObjectType(GetObjectType());
    if (index < 0 || static_cast<std::size_t>(index) >= definitions.size())
        return nullptr;
    VDataAdRoot* definition = definitions[static_cast<std::size_t>(index)];
    SgbAssert(definition != nullptr, "pAttrDef", "Data\\SigbaseDataAd", 608);
    if (!mAttributeList)
        return nullptr;
    for (VSgbAttribute& attribute : *mAttributeList)
        if (attribute.GetAttrDef() == definition)
            return &attribute;
    return nullptr;
}

bool VDataAdRoot::RemoveAttribute(const VDataAdRoot& attrDefAd)
{
    if (!mAttributesLoaded || !mAttributeList)
        return true;
    const VSgbKey& key = *attrDefAd.GetDbID();
    auto it = std::find_if(mAttributeList->begin(), mAttributeList->end(), [&](const VSgbAttribute& a) {
        return a.GetAttrDef() && *a.GetAttrDef()->GetDbID() == key;
    });
    if (it == mAttributeList->end())
        return false;
    mAttributeList->erase(it);
    return true;
}

void VDataAdRoot::AddAttribute(const VSgbAttribute& attribute)
{
    if (mAttributesLoaded != 1)
        return;
    if (!mAttributeList)
        mAttributeList = std::make_unique<VSgbAttributeList>();
    mAttributeList->push_back(attribute);
}

bool VDataAdRoot::IsRelation() const
{
    AssertFailed("0", "data\\SigbaseDataAdRoot", 211);
}

const VValidationResultSet& VDataAdRoot::EmptyValidationResult()
{
    static const VValidationResultSet empty;
    return empty;
}

const VValidationResultSet& VDataAdRoot::GetValidationResult() const
{
    return mValidationResult ? *mValidationResult : EmptyValidationResult();
}

void VDataAdRoot::SetValidationResult(const VValidationResultSet& result)
{
    if (&result == mValidationResult.get()) {
        return;
    }
    mValidationResult.reset();
    if (&result != &EmptyValidationResult())
        mValidationResult = std::make_unique<VValidationResultSet>(result);
}

void VDataAdRoot::AddValidationEntry(const VValidationResult& entry)
{
    if (!mValidationResult)
        mValidationResult = std::make_unique<VValidationResultSet>();
    mValidationResult->Add(entry);
}

int VDataAdRoot::CheckColumnStatus(DBSTATUS status)
{
    switch (status) {
    case 0:
    case 3:
        return 0;
    case 1:
        return 248;
    case 2:
        return 249;
    case 4:
        return 251;
    case 5:
        return 252;
    case 6:
        return 253;
    case 7:
        return 254;
    case 8:
        return 255;
    case 9:
        return 256;
    case 10:
        return 257;
    case 11:
        return 258;
    case 12:
        return 259;
    case 13:
        return 260;
    case 15:
        return 261;
    default:
        break;
    }
    OutputDebugText(FormatMessageText(VResString(33167).str(),
        { static_cast<int>(status), "dbStatus", "Data\\SigbaseDataAdRoot", 260 }));
    OutputDebugText(FormatMessageText(VResString(33152).str(), { "Data\\SigbaseDataAdRoot", 261, 282 }));
    return 282;
}

namespace {

std::map<int, VSgbKey>& NewKeyCounters()
{
    static std::map<int, VSgbKey> counters;
    return counters;
}

// The entity tables whose counters the document template resets.
constexpr int kEntityTypes[] = { 0, 2, 4, 6, 8, 10, 11, 20, 22 };

} // namespace

VSgbKey& NewKeyCounter(int objectType)
{
    auto [it, inserted] = NewKeyCounters().try_emplace(objectType, VSgbKey { 0, DBSTATUS_S_OK });
    return it->second;
}

void ResetNewKeyCounters()
{
    for (int type : kEntityTypes)
        NewKeyCounter(type) = { 0, DBSTATUS_S_OK };
}

} // namespace editor
