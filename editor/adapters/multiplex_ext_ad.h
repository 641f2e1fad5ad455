// The extended multiplexing adapter: a multiplexed signal present while its multiplexor takes a value
// in a set of ranges; the parsing, display and validation of the value-range texts.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace editor {

class VSgbRowsetMultiplexExt;
class VMessageSignalAd;

using VValueRange = std::pair<std::uint32_t, std::uint32_t>;

/// A value and its number format (2 hexadecimal, other decimal).
struct MultiplexorValue
{
    std::uint64_t value;
    int numberFormat;
};

/// Radix 2 reads hexadecimal; any other radix reads "0x" texts as hexadecimal and the rest as
/// unsigned decimal. 0 for a text that does not read.
std::uint32_t ParseMultiplexorValue(const std::string& text, int radix);
/// 0 invalid, 1 one value, 2 a range (low-high).
int ParseValueRange(const std::string& piece, int radix, VValueRange& out);
/// Appends every piece that is a range.
void ParseValueRanges(const std::string& text, std::vector<VValueRange>& out);
std::string FormatMultiplexorValue(const MultiplexorValue& value);
/// The display text of a range text in the NumberFormat setting (the multiplexor may be null).
std::string FormatValueRangesText(const std::string& text, int radix, const VMessageSignalAd* multiplexor);
/// 230 invalid, 231 reversed, 232 overlapping, 233 a large value the user refused (accepted 0).
VValidationResult ValidateValueRangesText(const std::string& text, VSgbDatabase* database, int& accepted);
VValidationResult ValidateValueRange(
    const std::string& piece, std::vector<VValueRange>& ranges, VSgbDatabase* database, int& accepted);
/// Closed ranges overlap when they share a value.
bool RangesOverlap(const VValueRange& a, const VValueRange& b);

class VMultiplexExtAd : public VDataAdRelImp<VMultiplexExt, VSgbRowsetMultiplexExt, 45>
{
    using Base = VDataAdRelImp<VMultiplexExt, VSgbRowsetMultiplexExt, 45>;

public:
    /// Both message signals must map onto the same message; holds a reference on each.
    VMultiplexExtAd(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor, const std::string& values,
        VSgbRowsetMultiplexExt* rowset, VSgbDatabase& database);
    VMultiplexExtAd(const VMultiplexExt& row, VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
        VSgbRowsetMultiplexExt* rowset, VSgbDatabase& database);
    VMultiplexExtAd(const VMultiplexExtAd& other);
    ~VMultiplexExtAd() noexcept(false) override;

    /// The value text only; the keys must already agree.
    VMultiplexExtAd& operator=(const VMultiplexExtAd& other);
    bool IsEqual(const VMultiplexExtAd& other) const;
    bool operator==(const VMultiplexExtAd& other) const { return IsEqual(other); }

    std::string GetOwnerName() const override;
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }

    VMessageSignalAd& GetMultiplexedSignalAd() const { return *mMultiplexed; }
    VMessageSignalAd& GetMultiplexorAd() const { return *mMultiplexor; }
    void AssignMultiplexedSignal(const VMessageSignalAd& values);
    void AssignMultiplexorSignal(const VMessageSignalAd& values);
    const std::string& GetValueRangesText() const { return mRow.multiplexorValues.value; }
    void GetValueRanges(std::vector<VValueRange>& out) const { ParseValueRanges(GetValueRangesText(), out); }
    bool IsMultiValued() const;
    bool HasLargeValues() const;
    bool Overlaps(const VMultiplexExtAd& other) const;

private:
    VMessageSignalAd* mMultiplexed;
    VMessageSignalAd* mMultiplexor;
};

} // namespace editor
