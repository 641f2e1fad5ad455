// Number texts of the LIN model.
#include "zorov/lin/internal/numbers.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace zorov_lin {

double readNumber(const char* text)
{
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+')
        ++text;
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

std::string protocolText(float version)
{
    char buffer[32];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, static_cast<double>(version), std::chars_format::general, 2);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += '.';
    if (text == "1." || text == "2.")
        text += '0';
    return text;
}

int versionTimesTen(double value)
{
    // No version is this large: beyond the range (and NaN) gives 0, which matches none.
    const double scaled = (value + 0.05) * 10;
    return scaled > -1e9 && scaled < 1e9 ? static_cast<int>(scaled) : 0;
}

} // namespace zorov_lin
