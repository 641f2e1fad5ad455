/*
 * Moves values between dialog controls and variables and checks entered texts, with
 * m_bSaveAndValidate giving the direction: the variable goes to the control while loading and
 * comes back while saving. The number functions meet in shared helpers for showing and reading,
 * and most of the text checks pass through checkText, which differs only by the checker handed in.
 * Checker results end in reportCheck, which stays quiet, beeps or fails the exchange. The control
 * is prepared before its text is read or checked, so that a failure is tied to the right one.
 */
#include "editor/exchange/dialog_exchange.h"

#include "editor/data/checks.h"
#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/utilities/string_util.h"
#include "editor/validate/validation_result.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace editor {

namespace {

// Compared only when a number is shown, where any other format gives decimal; for reading, the
// format is passed on as it is.
constexpr int kHexFormat = 2;
constexpr int kMaxTextChars = 255;

// The prefix is written out by hand, because std::showbase together with std::uppercase would give
// "0X". 255 becomes "0xFF".
std::string hexText(std::uint64_t bits)
{
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << bits;
    return out.str();
}

// The number the whole text holds; any other text (empty, letters, too large) is refused with the
// box of a value that is no integer, and the exchange fails with the old value kept.
std::uint32_t readWholeNumber(CDataExchange* pDX, int controlId, const std::string& text, int format, bool isSigned)
{
    std::uint32_t bits = 0;
    if (!ReadWholeNumber(text, format, isSigned, bits))
        VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(VValidationResult(191)));
    return bits;
}

template <typename Value> void exchangeSignedNumber(CDataExchange* pDX, int controlId, Value& value, int format)
{
    pDX->PrepareEditCtrl(controlId);
    std::string text;
    if (!pDX->m_bSaveAndValidate) {
        // The cast to 32 bits keeps a negative number at eight hex digits even where long is
        // wider: -1 is shown as "0xFFFFFFFF".
        text = format == kHexFormat ? hexText(static_cast<std::uint32_t>(value)) : std::to_string(value);
        DDX_Text(pDX, controlId, text);
        return;
    }
    DDX_Text(pDX, controlId, text);
    // The step through std::int32_t restores the sign before widening: the bits 0xFFFFFFFF become
    // -1, where a direct cast to a 64-bit long would give 4294967295.
    value = static_cast<Value>(static_cast<std::int32_t>(readWholeNumber(pDX, controlId, text, format, true)));
}

// The exchange's outcome for a checker's result: nothing for 0; while saving the result decides
// through CheckInDDX, while loading it only beeps.
void reportCheck(CDataExchange* pDX, int controlId, const VValidationResult& result)
{
    if (result.Code() == 0)
        return;
    if (pDX->m_bSaveAndValidate)
        VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(result));
    else
        Beep();
}

// The length limit comes before the checker, so while saving a text of more than 255 characters
// fails there and the checker does not see it.
template <typename Checker> void checkText(CDataExchange* pDX, int controlId, const std::string& text, Checker checker)
{
    pDX->PrepareEditCtrl(controlId);
    DDV_MaxChars(pDX, text, kMaxTextChars);
    reportCheck(pDX, controlId, VValidationResult(checker(text)));
}

// -1 takes the place of the configured length when the check is switched off.
int lengthLimit(bool lengthCheck, int configured)
{
    return lengthCheck ? configured : -1;
}

} // namespace

void DDX_Number(CDataExchange* pDX, int controlId, int& value, int format)
{
    exchangeSignedNumber(pDX, controlId, value, format);
}

void DDX_Number(CDataExchange* pDX, int controlId, long& value, int format)
{
    exchangeSignedNumber(pDX, controlId, value, format);
}

// Kept apart from the signed helper, since nothing here may pass through a signed type: 4294967295
// is shown and read back as itself.
void DDX_Number(CDataExchange* pDX, int controlId, unsigned long& value, int format)
{
    pDX->PrepareEditCtrl(controlId);
    std::string text;
    if (!pDX->m_bSaveAndValidate) {
        text = format == kHexFormat ? hexText(value) : std::to_string(value);
        DDX_Text(pDX, controlId, text);
        return;
    }
    DDX_Text(pDX, controlId, text);
    value = readWholeNumber(pDX, controlId, text, format, false);
}

// The format is fetched on each call, so a changed setting applies from the next exchange on.
void DDX_NumberDefault(CDataExchange* pDX, int controlId, int& value)
{
    DDX_Number(pDX, controlId, value, GetNumberFormat());
}

void DDX_NumberDefault(CDataExchange* pDX, int controlId, long& value)
{
    DDX_Number(pDX, controlId, value, GetNumberFormat());
}

void DDX_NumberDefault(CDataExchange* pDX, int controlId, unsigned long& value)
{
    DDX_Number(pDX, controlId, value, GetNumberFormat());
}

// While saving, a readable text is accepted here and the control rewritten in normal form, "2.50"
// as "2.5". An unreadable text falls through to DDX_Text, which deals with it as with any double;
// loading takes that path too.
void DDX_Double(CDataExchange* pDX, int controlId, double& value)
{
    pDX->PrepareEditCtrl(controlId);
    CDataExchangeWindow* window = pDX->Window();
    if (pDX->m_bSaveAndValidate) {
        const std::string text = window ? window->GetControlText(controlId) : std::string();
        double read = 0.0;
        if (StringToDouble(text, read)) {
            value = read;
            char shown[32];
            // At most 22 characters are written, as in "-1.23456789012345e+308", so the buffer
            // holds them with the terminator. Only the display is cut to 15 digits; the variable
            // keeps the number as read.
            std::snprintf(shown, sizeof shown, "%.*g", 15, read);
            if (window)
                window->SetControlText(controlId, shown);
            return;
        }
    }
    DDX_Text(pDX, controlId, value);
}

void DDX_EditText(CDataExchange* pDX, int controlId, std::string& value)
{
    pDX->PrepareEditCtrl(controlId);
    DDX_Text(pDX, controlId, value);
}

void DDV_MinMaxLongCtrl(CDataExchange* pDX, int controlId, long value, long minValue, long maxValue)
{
    pDX->PrepareEditCtrl(controlId);
    DDV_MinMaxLong(pDX, value, minValue, maxValue);
}

void DDV_ObjectName(CDataExchange* pDX, int controlId, const std::string& text, bool required)
{
    checkText(pDX, controlId, text, [required](const std::string& t) { return CheckObjectName(t, required); });
}

void DDV_Text(CDataExchange* pDX, int controlId, const std::string& text)
{
    checkText(pDX, controlId, text, [](const std::string& t) { return CheckText(t, false); });
}

void DDV_Unit(CDataExchange* pDX, int controlId, const std::string& text)
{
    checkText(pDX, controlId, text, [](const std::string& t) { return CheckUnit(t); });
}

void DDV_Identifier(CDataExchange* pDX, int controlId, const std::string& text, bool required, bool warning)
{
    checkText(pDX, controlId, text,
        [required, warning](const std::string& t) { return CheckIdentifier(t, required, warning); });
}

// Hands the flag itself to the checker, unlike the message, node and environment variable names
// below, which turn it into a configured length or -1.
void DDV_SignalName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck)
{
    checkText(
        pDX, controlId, text, [lengthCheck](const std::string& t) { return CheckStrictIdentifier(t, lengthCheck); });
}

void DDV_MessageName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck)
{
    checkText(pDX, controlId, text, [lengthCheck](const std::string& t) {
        return CheckStrictIdentifierWithin(t, lengthLimit(lengthCheck, GetMessageNameLen()));
    });
}

void DDV_NodeName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck)
{
    checkText(pDX, controlId, text, [lengthCheck](const std::string& t) {
        return CheckStrictIdentifierWithin(t, lengthLimit(lengthCheck, GetNodeNameLen()));
    });
}

void DDV_EnvVarName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck)
{
    checkText(pDX, controlId, text, [lengthCheck](const std::string& t) {
        return CheckStrictIdentifierWithin(t, lengthLimit(lengthCheck, GetEnvVarNameLen()));
    });
}

// Does not go through checkText, so the limit of 255 characters is not applied here, nor in
// DDV_BCDLength; the checker's own argument is the bound.
void DDV_DigitString(CDataExchange* pDX, int controlId, const std::string& text)
{
    pDX->PrepareEditCtrl(controlId);
    reportCheck(pDX, controlId, CheckDecimalDigits(text, 8));
}

void DDV_BCDLength(CDataExchange* pDX, int controlId, const std::string& text, unsigned maxDigits)
{
    pDX->PrepareEditCtrl(controlId);
    reportCheck(pDX, controlId, CheckDigitCount(text, maxDigits));
}

} // namespace editor
