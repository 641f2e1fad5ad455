// Validation results: a coded message with parameters that fill the numbered placeholders of the
// code's texts, and a set of them with a summary whose band (information, warning, error, runtime
// error) tells the caller to go on, warn or refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

struct VSgbCheckOptions;
class CDataExchange;

class VValidationResult
{
public:
    enum : std::int32_t {
        Info_Ok = 0,
        Warning_TableControlUnitGroupNotExists = 68,
        Warning_TableControlUnitGroupControlUnitNotExists = 69,
        Warning_TableVehicleControlUnitGroupNotExists = 70,
        Warning_TableNodeGroupNotExists = 71,
        Warning_TableNodeGroupNodeNotExists = 72,
        Warning_TableNetworkNodeGroupNotExists = 73,
        Warning_TableSignalGroupNotExists = 74,
        Warning_TableSignalGroupSignalNotExists = 75,
        Warning_TableMessageSignalGroupNotExists = 76,
        Warning_TableSignalGroupSignalGroupNotExists = 77,
        Warning_TableNodeTxMsgNotExists = 78,
        Warning_TableNodeRxSigNotExists = 79,
        Warning_TableNodeTxSigNotExists = 80,
        Warning_TableVTEntryNotExists = 83,
        Warning_TableMultiplexExtNotExists = 84,
        Warning_TableGatewaySignalNotExists = 85,
        UserError_EmptyStringNotAllowed = 186,
        UserError_SymbolLongerMaxSpecifiedLen = 188,
        UserError_StringNotInList = 189,
        UserError_InvalidLongString = 191,
        UserError_ValueAlreadyExists_Compact = 195,
        UserError_MinMaxRange = 196,
        UserError_TableAttrDefNotExists = 206,
        UserError_TableEnvVarNotExists = 207,
        UserError_TableControlUnitNotExists = 208,
        UserError_TableControlUnitEnvVarNotExists = 209,
        UserError_TableControlUnitNodeNotExists = 210,
        UserError_TableMessageNotExists = 211,
        UserError_TableMessageSignalNotExists = 212,
        UserError_TableNetworkNotExists = 213,
        UserError_TableNetworkNodeNotExists = 214,
        UserError_TableNodeNotExists = 215,
        UserError_TableNodeRxSignalNotExists = 216,
        UserError_TableObjectValueTableNotExists = 217,
        UserError_TableSignalNotExists = 218,
        UserError_TableValueDescriptionNotExists = 219,
        UserError_TableValueTableNotExists = 220,
        UserError_TableVehicleNotExists = 221,
        UserError_TableVehicleControlUnitNotExists = 222,
        UserError_TableVehicleNetworkNotExists = 223,
        RuntimeError_CanNotCreateNewName = 279,
        RuntimeError_UnexpectedCase = 280,
        RuntimeError_Unspecified = 282,
    };

    VValidationResult(std::int32_t code = Info_Ok)
        : mCode(code)
    {
    }

    std::int32_t Code() const { return mCode; }
    const std::vector<std::string>& Params() const { return mParams; }

    /// Appends the next parameter: a copy of the text.
    VValidationResult& AddParam(const std::string& text);
    VValidationResult& AddParam(const char* text);
    /// Appends the decimal text of the number.
    VValidationResult& AddParam(int value);
    /// Appends the number as a default-formatted stream writes it (six significant digits).
    VValidationResult& AddParam(double value);

    bool operator==(std::int32_t code) const { return mCode == code; }
    bool operator!=(std::int32_t code) const { return mCode != code; }
    /// Equal codes; for codes 31, 106 and 229 also equal parameters.
    bool operator==(const VValidationResult& other) const;
    bool operator!=(const VValidationResult& other) const { return !(*this == other); }
    /// Smaller code first; for equal codes 31, 106 and 229 the parameters in byte order.
    bool operator<(const VValidationResult& other) const;

    /// The type name of the code ("Ok", "Info", "Warning", "Error", "Database Error", ...).
    std::string GetType() const;
    /// The code's title and/or explanation with the parameters put in. A code without texts gives the
    /// generic texts, a debugger trace line and (outside 120 to 244) the message beep.
    std::string GetExplanation(bool withTitle, bool withText) const;
    /// The state-image value for list and tree items (index shifted left by 12).
    int GetStatusIconIndex() const;
    /// Whether the consistency-check view shows the result under the options.
    bool MatchesOptions(const VSgbCheckOptions& options) const;

private:
    std::int32_t mCode;
    std::vector<std::string> mParams;
};

class VValidationResultSet
{
public:
    /// The empty set: type 0, no parameters, no entries.
    VValidationResultSet() = default;
    /// The empty set with the result added (a result of code 0 leaves it empty).
    VValidationResultSet(const VValidationResult& result);

    /// The summary: the type and its parameters.
    const VValidationResult& ValidationResult() const { return mSummary; }
    std::int32_t Type() const { return mSummary.Code(); }
    bool operator==(std::int32_t code) const { return mSummary.Code() == code; }
    bool operator!=(std::int32_t code) const { return mSummary.Code() != code; }

    /// Adds a non-zero entry and updates the summary: a single entry is the summary; with more the
    /// summary is the band's summary code (245, 121, 54, 51 or 1), which never falls.
    VValidationResultSet& Add(const VValidationResult& entry);
    /// Adds each entry of the other set in its order.
    VValidationResultSet& Append(const VValidationResultSet& other);
    const std::vector<VValidationResult>& GetEntries() const { return mEntries; }

    /// Keeps the entries the options show; the summary is computed anew when some are dropped.
    void Filter(const VSgbCheckOptions& options);
    /// The titles of the distinct codes of the entries, in order, joined by "; ".
    std::string GetAllHints() const;
    /// Orders the entries by code (stable).
    void SortEntries();

    /// A message box with the explanation when the type is at least the threshold.
    void ShowMessage(int threshold) const;
    /// The detail dialog for the summaries 1, 54, 121 and 245, else ShowMessage, when the type is at
    /// least the threshold.
    void ShowDialog(int threshold) const;

    /// Judges a set of non-zero type while a dialog's data is exchanged: information and warnings ask
    /// (Cancel fails the exchange), errors are shown and fail it. Nothing while the dialog loads.
    static void CheckInDDX(CDataExchange& exchange, int controlId, const VValidationResultSet& set);
    /// CheckInDDX for each entry of a sorted copy of the set; the first failure ends the exchange.
    static void CheckAllInDDX(CDataExchange& exchange, int controlId, const VValidationResultSet& set);
    /// Shows a result of that code with one parameter by ShowMessage with threshold 5.
    static void ShowCodeMessage(std::int32_t code, const std::string& parameter);

private:
    VValidationResult mSummary;
    std::vector<VValidationResult> mEntries;
};

/// Writes the debugger trace line of a runtime error ("ERROR: Validation result %d received from ...")
/// when the result's code is 244 or more; the result is not changed.
void TraceValidationResult(
    const VValidationResult& result, const char* expression, const char* file, int line);

} // namespace editor
