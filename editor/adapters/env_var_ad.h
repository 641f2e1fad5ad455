// Environment variables (type, unit, range, start-up value, size, access) and gateway signals, which
// route a source signal through a gateway control unit to a destination signal.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <array>
#include <string>

namespace editor {

class VSgbRowsetEnvVar;
class VSgbRowsetGatewaySignal;

/// The strict identifier rules with the environment-variable name length (when limited).
int CheckEnvVarName(const std::string& text, bool limitLength);
/// 5 outside 0..3.
int ValidateEnvVarType(int type);
int ValidateEnvVarAccess(int access);
inline int ValidateEnvVarSize(int) { return 0; }

class VEnvVarAd : public VDataAdEntityImp<VEnvVar, VSgbRowsetEnvVar, 20>
{
    using Base = VDataAdEntityImp<VEnvVar, VSgbRowsetEnvVar, 20>;

public:
    /// A new variable: "New_Variable_<n>" with the next key, all numbers 0.
    VEnvVarAd(VSgbRowsetEnvVar* rowset, VSgbDatabase& database);
    VEnvVarAd(const VEnvVar& row, VSgbRowsetEnvVar* rowset, VSgbDatabase& database);
    VEnvVarAd(const VEnvVarAd&) = default;

    VEnvVarAd& operator=(const VEnvVarAd& other);
    bool IsEqual(const VEnvVarAd& other) const;
    bool operator==(const VEnvVarAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override { return GetName(); }
    /// CheckEnvVarName without the length limit; stored below 120.
    VValidationResultSet SetName(const std::string& name) override;
    VValidationResultSet Validate(VSgbDatabase& database) override;

    int GetVarType() const { return mRow.type.value; }
    std::string GetUnit() const { return mRow.unit.status == DBSTATUS_S_ISNULL ? std::string() : mRow.unit.value; }
    double GetMinimum() const { return mRow.minimum.value; }
    double GetMaximum() const { return mRow.maximum.value; }
    double GetStartupValue() const { return mRow.startupValue.value; }
    int GetSize() const { return mRow.size.value; }
    int GetAccess() const { return mRow.access.value; }

    VValidationResult SetValueType(int type);
    VValidationResult SetUnit(const std::string& unit);
    VValidationResult SetMinimum(double minimum);
    VValidationResult SetMaximum(double maximum);
    VValidationResult SetMinMax(double minimum, double maximum);
    VValidationResult SetStartupValue(double value);
    VValidationResult SetSize(int size);
    VValidationResult SetAccess(int access);

    void SetRow(const VEnvVar& row) { mRow = row; }
    void GetRow(VEnvVar& row) const { row = mRow; }
    using Base::GetRow;
};

class VGatewaySignalAd : public VDataAdEntityBase<VGatewaySignal, VSgbRowsetGatewaySignal, 40>
{
    using Base = VDataAdEntityBase<VGatewaySignal, VSgbRowsetGatewaySignal, 40>;

public:
    /// The seven adapters in the order destination signal, destination network, destination
    /// transmitter, gateway control unit, source signal, source network, source receiver.
    using Parts = std::array<VDataAdRoot*, 7>;

    VGatewaySignalAd(VSgbRowsetGatewaySignal* rowset, const Parts& parts, VSgbDatabase& database);
    VGatewaySignalAd(
        const VGatewaySignal& row, const Parts& parts, VSgbRowsetGatewaySignal* rowset, VSgbDatabase& database);
    VGatewaySignalAd(const VGatewaySignalAd& other);
    ~VGatewaySignalAd() noexcept(false) override;

    /// All thirteen columns; the held adapters and attributes stay.
    VGatewaySignalAd& operator=(const VGatewaySignalAd& other);
    bool operator==(const VGatewaySignalAd& other) const;
    /// Equal without the DB_ID.
    bool IsEqualContents(const VGatewaySignalAd& other) const;

    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
    const Parts& GetParts() const { return mParts; }

private:
    Parts mParts;
};

} // namespace editor
