/*
 * Moves dialog values between variables and controls in the direction the exchange object carries,
 * and checks them. The DDX functions prepare their control first; a DDV check then acts on the
 * control prepared last, so it must directly follow the DDX call for its value. A failed check
 * shows a message and throws, which skips the rest of the exchange.
 */
#include "mfc/data_exchange.h"

#include "platform/ui/ui.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace editor {

namespace {

namespace ui = platform::ui;

[[noreturn]] void failWithMessage(CDataExchange* pDX, const std::string& text)
{
    ui::messageBox(text, {}, ui::MB_OK | ui::MB_ICONWARNING);
    pDX->Fail();
}

bool blankChar(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A decimal floating-point number with blanks around it.
bool parseFrameworkDouble(const std::string& text, double& value)
{
    std::size_t begin = 0;
    while (begin < text.size() && blankChar(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && blankChar(text[end - 1]))
        --end;
    if (begin == end)
        return false;
    // from_chars accepts a leading minus but no plus.
    if (text[begin] == '+')
        ++begin;
    // from_chars would also take "inf", "nan" and hexadecimal forms: only digits, point, exponent.
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')
            return false;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(text.data() + begin, text.data() + end, parsed);
    // The whole text must be used up: for "1.5e" the parse stops after 1.5, so the text is
    // refused. The caller's value is written only on success.
    if (result.ec != std::errc() || result.ptr != text.data() + end)
        return false;
    value = parsed;
    return true;
}

} // namespace

std::size_t Utf8CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" takes two bytes but
    // adds 1.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void DDX_Text(CDataExchange* pDX, int controlId, std::string& value)
{
    pDX->PrepareEditCtrl(controlId);
    CDataExchangeWindow* window = pDX->Window();
    if (pDX->m_bSaveAndValidate)
        value = window ? window->GetControlText(controlId) : std::string();
    else if (window)
        window->SetControlText(controlId, value);
}

void DDX_Text(CDataExchange* pDX, int controlId, double& value)
{
    pDX->PrepareEditCtrl(controlId);
    CDataExchangeWindow* window = pDX->Window();
    if (pDX->m_bSaveAndValidate) {
        const std::string text = window ? window->GetControlText(controlId) : std::string();
        if (!parseFrameworkDouble(text, value))
            failWithMessage(pDX, "Please enter a number.");
        return;
    }
    char buffer[64];
    // With 15 significant digits, rounding noise disappears: 0.1 + 0.2 shows as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.*g", 15, value);
    if (window)
        window->SetControlText(controlId, buffer);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars)
{
    if (pDX->m_bSaveAndValidate) {
        // Counts characters, not bytes, so accented text is not refused early.
        if (Utf8CharacterCount(value) > static_cast<std::size_t>(maxChars))
            failWithMessage(pDX, "Please enter no more than " + std::to_string(maxChars) + " characters.");
        return;
    }
    if (CDataExchangeWindow* window = pDX->Window())
        window->LimitText(pDX->ControlId(), maxChars);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minValue, long maxValue)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Both bounds are themselves allowed.
    if (value < minValue || value > maxValue)
        failWithMessage(pDX,
            "Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) + ".");
}

} // namespace editor
