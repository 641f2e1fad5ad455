#include "editor/app/tool_icons.h"

#include <wx/bmpbndl.h>

#include <string>

namespace editor {

namespace {

struct ToolIconEntry
{
    unsigned command;
    const char* shapes; ///< the inside of a 16 by 16 picture
};

// Outlines in dark grey, fills in the colour of the tool's group.
const ToolIconEntry kIcons[] = {
    // Open: an open folder.
    { 57601, R"(<path d="M1.5 3.5h5l1.5 1.5h6v2h-11l-1.5 6z" fill="#f2c14e" stroke="#7a5a12"/>
        <path d="M3 7.5h12l-2 6h-11.5z" fill="#f7d77f" stroke="#7a5a12"/>)" },
    // Save: a diskette.
    { 57603, R"(<path d="M1.5 1.5h11l2 2v11h-13z" fill="#4f7fc6" stroke="#1f3b66"/>
        <rect x="4" y="1.5" width="7" height="4.5" fill="#e8eef7" stroke="#1f3b66"/>
        <rect x="8.5" y="2.5" width="1.5" height="2.5" fill="#1f3b66"/>
        <rect x="3.5" y="9" width="9" height="5.5" fill="#ffffff" stroke="#1f3b66"/>)" },
    // Copy: two sheets.
    { 57634, R"(<rect x="1.5" y="1.5" width="8" height="10" fill="#ffffff" stroke="#3d6b3d"/>
        <rect x="6.5" y="4.5" width="8" height="10" fill="#dcefdc" stroke="#3d6b3d"/>
        <path d="M8.5 7.5h4M8.5 9.5h4M8.5 11.5h4" stroke="#3d6b3d"/>)" },
    // Paste: a clipboard with a sheet.
    { 57637, R"(<rect x="2.5" y="2.5" width="10" height="12" rx="1" fill="#c89b5a" stroke="#6b4a1c"/>
        <rect x="5.5" y="1.5" width="4" height="2.5" fill="#e0e0e0" stroke="#555555"/>
        <rect x="7.5" y="6.5" width="7" height="8" fill="#dcefdc" stroke="#3d6b3d"/>)" },
    // Edit: a pencil.
    { 32782, R"(<path d="M2.5 13.5l1-3.5 8-8 2.5 2.5-8 8z" fill="#f0a830" stroke="#6b4a1c"/>
        <path d="M3.5 10l2.5 2.5" stroke="#6b4a1c"/><path d="M2.5 13.5l1-3.5 2.5 2.5z" fill="#333333"/>)" },
    // Object status: a sheet with a tick and a cross.
    { 32841, R"(<rect x="2.5" y="1.5" width="11" height="13" fill="#ffffff" stroke="#6b4a1c"/>
        <path d="M4 5l1.5 1.5 2.5-3" fill="none" stroke="#2e8b2e" stroke-width="1.5"/>
        <path d="M4.5 9.5l3 3M7.5 9.5l-3 3" stroke="#c0392b" stroke-width="1.5"/>
        <path d="M9.5 5h2.5M9.5 11h2.5" stroke="#6b4a1c"/>)" },
    // Compare: two sheets with arrows between them.
    { 32812, R"(<rect x="0.5" y="2.5" width="5" height="11" fill="#ffffff" stroke="#6b4a1c"/>
        <rect x="10.5" y="2.5" width="5" height="11" fill="#ffffff" stroke="#6b4a1c"/>
        <path d="M6.5 6h3l-1.5-1.5M9.5 10h-3l1.5 1.5" fill="none" stroke="#c86414" stroke-width="1.2"/>)" },
    // Overview: a tree of objects.
    { 32783, R"(<rect x="1.5" y="1.5" width="5" height="3" fill="#8a6bbf" stroke="#3e2a66"/>
        <rect x="8.5" y="6.5" width="6" height="3" fill="#b9a4dd" stroke="#3e2a66"/>
        <rect x="8.5" y="11.5" width="6" height="3" fill="#b9a4dd" stroke="#3e2a66"/>
        <path d="M4 4.5v8.5h4.5M4 8h4.5" fill="none" stroke="#3e2a66"/>)" },
    // Attribute definitions: a label.
    { 32826, R"(<path d="M1.5 3.5v5l7 7 6-6-7-7h-5z" fill="#b9a4dd" stroke="#3e2a66"/>
        <circle cx="4.5" cy="5.5" r="1.3" fill="#ffffff" stroke="#3e2a66"/>)" },
    // Value tables: a table of two columns.
    { 32861, R"(<rect x="1.5" y="2.5" width="13" height="11" fill="#ffffff" stroke="#3e2a66"/>
        <rect x="1.5" y="2.5" width="13" height="3" fill="#8a6bbf" stroke="#3e2a66"/>
        <path d="M6.5 5.5v8M1.5 8.5h13M1.5 11h13" stroke="#3e2a66"/>)" },
    // Communication matrix: a grid with marks at crossings.
    { 32784, R"(<rect x="1.5" y="1.5" width="13" height="13" fill="#ffffff" stroke="#3e2a66"/>
        <path d="M5.5 1.5v13M9.5 1.5v13M1.5 5.5h13M1.5 9.5h13" stroke="#3e2a66"/>
        <rect x="6.5" y="6.5" width="2" height="2" fill="#8a6bbf"/><rect x="10.5" y="2.5" width="3" height="2" fill="#8a6bbf"/>
        <rect x="2.5" y="10.5" width="2" height="3" fill="#8a6bbf"/>)" },
    // J1939 communication matrix: the grid with a truck's cab.
    { 34300, R"(<rect x="1.5" y="1.5" width="13" height="13" fill="#ffffff" stroke="#3e2a66"/>
        <path d="M5.5 1.5v4M1.5 5.5h4" stroke="#3e2a66"/>
        <path d="M6.5 12.5v-5h4l2 2.5v2.5z" fill="#8a6bbf" stroke="#3e2a66"/>
        <circle cx="8" cy="13" r="1.2" fill="#333333"/><circle cx="11.5" cy="13" r="1.2" fill="#333333"/>)" },
    // Decimal or hexadecimal numbers: the digits 1 0 beside the letters of a hex number.
    { 33579, R"(<rect x="0.5" y="2.5" width="15" height="11" rx="2" fill="#f6dada" stroke="#8c2a2a"/>
        <path d="M3 5.5l1.5-1v7" fill="none" stroke="#8c2a2a" stroke-width="1.3"/>
        <ellipse cx="7.5" cy="8" rx="1.6" ry="3.2" fill="none" stroke="#8c2a2a" stroke-width="1.3"/>
        <path d="M10.5 6.5l3.5 5M14 6.5l-3.5 5" stroke="#8c2a2a" stroke-width="1.3"/>)" },
    // Cascade: windows one behind the other.
    { 57650, R"(<rect x="0.5" y="0.5" width="10" height="8" fill="#ffffff" stroke="#555555"/>
        <rect x="0.5" y="0.5" width="10" height="2" fill="#6e8fb5"/>
        <rect x="5.5" y="6.5" width="10" height="8" fill="#ffffff" stroke="#555555"/>
        <rect x="5.5" y="6.5" width="10" height="2" fill="#6e8fb5"/>)" },
    // Tile horizontally: two windows one above the other.
    { 57651, R"(<rect x="1.5" y="0.5" width="13" height="7" fill="#ffffff" stroke="#555555"/>
        <rect x="1.5" y="0.5" width="13" height="2" fill="#6e8fb5"/>
        <rect x="1.5" y="8.5" width="13" height="7" fill="#ffffff" stroke="#555555"/>
        <rect x="1.5" y="8.5" width="13" height="2" fill="#6e8fb5"/>)" },
    // Tile vertically: two windows side by side.
    { 57652, R"(<rect x="0.5" y="1.5" width="7" height="13" fill="#ffffff" stroke="#555555"/>
        <rect x="0.5" y="1.5" width="7" height="2" fill="#6e8fb5"/>
        <rect x="8.5" y="1.5" width="7" height="13" fill="#ffffff" stroke="#555555"/>
        <rect x="8.5" y="1.5" width="7" height="2" fill="#6e8fb5"/>)" },
};

} // namespace

std::string ToolIconSvg(unsigned command)
{
    for (const ToolIconEntry& entry : kIcons)
        if (entry.command == command)
            return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">")
                + entry.shapes + "</svg>";
    return {};
}

wxBitmapBundle ToolIcon(unsigned command)
{
    const std::string svg = ToolIconSvg(command);
    if (svg.empty())
        return {};
    return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(16, 16));
}

} // namespace editor
