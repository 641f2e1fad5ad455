// The signal adapter and the signal rules: value types (with the BCD types of ARINC 429 databases),
// lengths, scaling, ranges, the initial value from the row or an attribute, and validation.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/pointer_list.h"
#include "editor/data/row_records.h"

#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetSignal;
class VMessageSignalAd;

/// 8 for -1, else 0.
int CheckValueType(int valueType);
/// 0 for every byte order.
int CheckByteOrder(int byteOrder);
/// The accepted lengths of each value type (only while ValidateSignalLen is on).
int CheckSignalLength(int length, int valueType);
/// 167 for 0; 117 for a factor other than a power of ten up to 1 on long integer signals of NMEA 2000
/// and ISO 11783 databases.
int CheckFactor(double factor, int valueType, int length, const VSgbDatabase& database);
/// 118 for a non-zero offset on long integer signals of NMEA 2000 and ISO 11783 databases.
int CheckOffset(double offset, int valueType, int length, const VSgbDatabase& database);
/// The initial value against the signal range (103) and the raw range of the value type (101, 102);
/// a value whose raw value is in the value table skips the signal range.
VValidationResultSet CheckInitialValue(double value, double minimum, double maximum, double offset,
    double factor, int length, int valueType, const std::vector<long long>* valueTable);
/// In LIN and AFDX databases: 115 when a signal of signal type "Range" is not unsigned, 116 when one of
/// "RangeSigned" is not signed or floating.
int CheckSignalType(const VSgbDatabase& database, const VSignalAd& signal, int valueType);
/// Whether the stored value types 2 and 3 mean the BCD types (a saving provider and an ARINC 429 network).
bool UsesExtendedValueTypes(const VSgbDatabase& database);

class VSignalAd : public VDataAdEntityImp<VSignal, VSgbRowsetSignal, 10>
{
    using Base = VDataAdEntityImp<VSignal, VSgbRowsetSignal, 10>;

public:
    /// A new signal: "New_Signal_<n>", 8 bits, factor 1, the default byte order and value type.
    /// Without defaultName the name is left empty, for a caller that writes another at once.
    VSignalAd(VSgbRowsetSignal* rowset, VSgbDatabase& database, bool defaultName = true);
    VSignalAd(const VSignal& row, VSgbRowsetSignal* rowset, VSgbDatabase& database);
    /// The copy's message-signal list starts empty.
    VSignalAd(const VSignalAd& other);
    ~VSignalAd() noexcept(false) override = default;

    VSignalAd& operator=(const VSignalAd& other);
    bool IsEqual(const VSignalAd& other) const;
    bool operator==(const VSignalAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override;
    VValidationResultSet SetName(const std::string& name) override;
    using VDataAdRoot::ValidateChecked;
    void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database, const std::set<int>& skipped);
    VValidationResultSet Validate(VSgbDatabase& database) override;
    /// Passes a change on to the messages that map the signal and to the nodes that receive it.
    void MarkModified(VSgbDatabase& database) override;

    int GetBitsize() const { return mRow.bitsize.value; }
    int GetByteOrder() const { return mRow.byteorder.value; }
    int GetValueType() const;
    double GetFactor() const { return mRow.factor.value; }
    double GetOffset() const { return mRow.offset.value; }
    double GetMinimum() const { return mRow.minimum.value; }
    double GetMaximum() const { return mRow.maximum.value; }
    std::string GetUnit() const { return mRow.unit.value; }
    double GetInitialValue() const;
    bool IsPacketSignal() const { return GetValueType() == 8; }

    VValidationResult SetBitsize(int length);
    VValidationResult SetByteorder(int byteOrder);
    VValidationResult SetValuetype(int valueType);
    VValidationResult SetFormulaFactor(double factor);
    VValidationResult SetFormulaOffset(double offset);
    VValidationResult SetMinValue(double minimum);
    VValidationResult SetMaxValue(double maximum);
    VValidationResult SetMinMaxValue(double minimum, double maximum);
    VValidationResult SetUnit(const std::string& unit);
    VValidationResultSet SetInitialValue(double value);
    void SetRow(const VSignal& row) { mRow = row; }

    void AddMessageSignal(VMessageSignalAd* messageSignal);
    void RemoveMessageSignal(VMessageSignalAd* messageSignal);
    const VPointerList<VMessageSignalAd>& GetMessageSignals() const { return mMessageSignals; }

private:
    /// The initial-value attribute definition in attribute mode, or null.
    VAttrDefAd* InitialValueDef() const;

    VPointerList<VMessageSignalAd> mMessageSignals; ///< not owned, not counted
};

} // namespace editor
