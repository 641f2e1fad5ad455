#include "editor/adapters/env_var_ad.h"

#include "editor/adapters/relation_ad.h"
#include "editor/data/checks.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"

namespace editor {

namespace {

const char kEnvVarSource[] = "Data\\SigbaseDataAdEnvVar";

VValidationResult Traced(int code)
{
    if (code >= 244)
        TraceValidationResult(code, "valRes", kEnvVarSource, 100);
    return VValidationResult(code);
}

} // namespace

int CheckEnvVarName(const std::string& text, bool limitLength)
{
    return CheckStrictIdentifierWithin(text, limitLength ? GetEnvVarNameLen() : -1);
}

int ValidateEnvVarType(int type)
{
    return type < 0 || type > 3 ? 5 : 0;
}

int ValidateEnvVarAccess(int access)
{
    return access < 0 || access > 3 ? 5 : 0;
}

VEnvVarAd::VEnvVarAd(VSgbRowsetEnvVar* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33183, mRow.dbId);
}

VEnvVarAd::VEnvVarAd(const VEnvVar& row, VSgbRowsetEnvVar* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(20);
    if (counter.status != DBSTATUS_S_OK || row.dbId.status != DBSTATUS_S_OK || row.dbId.id > counter.id)
        counter = row.dbId;
}

VEnvVarAd& VEnvVarAd::operator=(const VEnvVarAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VEnvVarAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", kEnvVarSource, 200);
    return *this;
}

bool VEnvVarAd::IsEqual(const VEnvVarAd& other) const
{
    if (&other == this)
        return true;
    return mRow == other.mRow
        && const_cast<VEnvVarAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VEnvVarAd&>(other).GetAttributeList(), false, false, true);
}

VValidationResultSet VEnvVarAd::SetName(const std::string& name)
{
    const int code = CheckEnvVarName(name, false);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(Traced(code));
}

VValidationResult VEnvVarAd::SetValueType(int type)
{
    const int code = ValidateEnvVarType(type);
    if (code < 120)
        mRow.type.Set(type, DBSTATUS_S_OK);
    return Traced(code);
}

VValidationResult VEnvVarAd::SetUnit(const std::string& unit)
{
    const VValidationResult result = CheckUnit(unit);
    if (result.Code() < 120)
        mRow.unit.Set(unit, DBSTATUS_S_OK);
    return result;
}

VValidationResult VEnvVarAd::SetMinimum(double minimum)
{
    const int code = minimum > mRow.maximum.value ? 196 : 0;
    if (code < 120)
        mRow.minimum.Set(minimum, DBSTATUS_S_OK);
    return Traced(code);
}

VValidationResult VEnvVarAd::SetMaximum(double maximum)
{
    const int code = maximum < mRow.minimum.value ? 196 : 0;
    if (code < 120)
        mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    return Traced(code);
}

VValidationResult VEnvVarAd::SetMinMax(double minimum, double maximum)
{
    const int code = CheckMinMax(minimum, maximum);
    if (code < 120) {
        mRow.minimum.Set(minimum, DBSTATUS_S_OK);
        mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    }
    return Traced(code);
}

VValidationResult VEnvVarAd::SetStartupValue(double value)
{
    VValidationResult entry = CheckValueInRange(mRow.minimum.value, mRow.maximum.value, value, GetName());
    if (entry.Code() < 120)
        mRow.startupValue.Set(value, DBSTATUS_S_OK);
    return entry;
}

VValidationResult VEnvVarAd::SetSize(int size)
{
    mRow.size.Set(size, DBSTATUS_S_OK);
    return VValidationResult(ValidateEnvVarSize(size));
}

VValidationResult VEnvVarAd::SetAccess(int access)
{
    const int code = ValidateEnvVarAccess(access);
    if (code < 120)
        mRow.access.Set(access, DBSTATUS_S_OK);
    return Traced(code);
}

VValidationResultSet VEnvVarAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    std::apply([&](const auto&... column) { (result.Add(VValidationResult(CheckColumnStatus(column.status))), ...); },
        mRow.Columns());
    result.Add(VValidationResult(CheckEnvVarName(GetName(), true)));
    result.Add(VValidationResult(ValidateEnvVarType(mRow.type.value)));
    result.Add(VValidationResult(CheckText(GetUnit(), false)));
    result.Add(VValidationResult(CheckMinMax(mRow.minimum.value, mRow.maximum.value)));
    result.Add(CheckValueInRange(mRow.minimum.value, mRow.maximum.value, mRow.startupValue.value, GetName()));
    result.Add(VValidationResult(ValidateEnvVarAccess(mRow.access.value)));
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", kEnvVarSource, 300);
    return result;
}

VGatewaySignalAd::VGatewaySignalAd(VSgbRowsetGatewaySignal* rowset, const Parts& parts, VSgbDatabase& database)
    : Base(database, rowset)
    , mParts(parts)
{
    VGatewaySignal& r = mRow;
    VSgbKey* keys[] = { &r.destSignal, &r.destNetwork, &r.destTxNode, &r.gatewayEcu, &r.srcSignal,
        &r.srcNetwork, &r.srcRxNode };
    for (std::size_t i = 0; i < mParts.size(); ++i)
        rows::CopyColumn(*keys[i], *mParts[i]->GetDbID());
    r.vehicle = NoKey();
    r.destMessage = NoKey();
    r.srcMessage = NoKey();
    r.reservedId = { -1, DBSTATUS_S_OK };
    for (VDataAdRoot* part : mParts)
        part->AddRef();
}

VGatewaySignalAd::VGatewaySignalAd(
    const VGatewaySignal& row, const Parts& parts, VSgbRowsetGatewaySignal* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mParts(parts)
{
    VSgbKey& counter = NewKeyCounter(40);
    if (counter.status != DBSTATUS_S_OK || row.dbId.status != DBSTATUS_S_OK || row.dbId.id > counter.id)
        counter = row.dbId;
    for (VDataAdRoot* part : mParts)
        part->AddRef();
}

VGatewaySignalAd::VGatewaySignalAd(const VGatewaySignalAd& other)
    : Base(other)
    , mParts(other.mParts)
{
    for (VDataAdRoot* part : mParts)
        part->AddRef();
}

VGatewaySignalAd::~VGatewaySignalAd() noexcept(false)
{
    for (VDataAdRoot* part : mParts)
        part->Release();
}

VGatewaySignalAd& VGatewaySignalAd::operator=(const VGatewaySignalAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SgbAssert(*this == other, "*this == other", "Data\\SigbaseDataAdGatewaySignal", 150);
    return *this;
}

bool VGatewaySignalAd::operator==(const VGatewaySignalAd& other) const
{
    return &other == this || mRow == other.mRow;
}

bool VGatewaySignalAd::IsEqualContents(const VGatewaySignalAd& other) const
{
    VGatewaySignal a = mRow;
    a.dbId = other.mRow.dbId;
    return a == other.mRow;
}

} // namespace editor
