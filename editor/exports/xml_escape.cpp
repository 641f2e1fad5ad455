#include "editor/exports/xml_escape.h"

#include "platform/codepage/codepage.h"

namespace editor {

std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        switch (c) {
        case '"': out += "&quot;"; continue;
        case '&': out += "&amp;"; continue;
        case '\'': out += "&apos;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        default: break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            out += ' ';
        } else if (byte < 0x80) {
            out += c;
        } else {
            const std::wstring wide = platform::codepage::toWide(platform::codepage::ansi, std::string_view(&c, 1));
            const unsigned long code = wide.empty() ? byte : static_cast<unsigned long>(wide[0]);
            out += "&#" + std::to_string(code) + ";";
        }
    }
    return out;
}

} // namespace editor
