// Character classes, full paths and drive kinds from realpath and the mount table, and the tree
// broadcast of events.
#include "vork/widgets/core_utils.h"

#include "vork/files/paths.h"

#include "platform/files/mount_table.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vork {

bool isZeroWidthSpace(wchar_t c)
{
    return c == 0x200B;
}

int digitValue(wchar_t c)
{
    // There is no range test: '7' gives 7, but 'a' gives 49, so callers check isDigit first if
    // they need a real digit.
    return int(c) - int(L'0');
}

bool isPrint(wchar_t c)
{
    return std::iswprint(wint_t(c)) != 0;
}

bool isAlpha(wchar_t c)
{
    return std::iswalpha(wint_t(c)) != 0;
}

bool isDigit(wchar_t c)
{
    return std::iswdigit(wint_t(c)) != 0;
}

bool isPunct(wchar_t c)
{
    return std::iswpunct(wint_t(c)) != 0;
}

bool isSpace(wchar_t c)
{
    // U+200B is tested separately because Unicode classes it as a format character, not as white
    // space.
    return std::iswspace(wint_t(c)) != 0 || isZeroWidthSpace(c);
}

namespace fs = std::filesystem;

String fullPathName(const String& text)
{
    if (text.empty())
        return text;
    std::string narrow(text.utf8_str());
    // Backslashes count as separators here, although they are legal in POSIX file names. The
    // change is made on a copy, so a failure below still returns the text as it was given.
    std::replace(narrow.begin(), narrow.end(), '\\', '/');
    std::error_code ec;
    // links are resolved along the part of the path that exists; the rest is kept as written
    const fs::path full = fs::weakly_canonical(fs::absolute(fs::path(narrow), ec), ec);
    if (ec || full.empty())
        return text;
    return String::FromUTF8(full.string().c_str());
}

namespace {

bool isUnder(const std::string& path, const std::string& mount)
{
    // The root needs its own case because its slash is already the end of the prefix: in "/home"
    // the character after "/" is 'h', which the boundary test below would reject.
    if (mount == "/")
        return !path.empty() && path[0] == '/';
    // The character after the prefix must end a folder name: "/mnt/a" holds "/mnt/a" and
    // "/mnt/a/x" but not "/mnt/ab".
    return path.compare(0, mount.size(), mount) == 0
        && (path.size() == mount.size() || path[mount.size()] == '/');
}

} // namespace

String driveRoot(const String& text)
{
    const std::string full(fullPathName(text).utf8_str());
    std::string best = "/";
    for (const platform::files::MountEntry& entry : platform::files::mountTable()) {
        // The longest matching mount point wins whatever the table's order: with "/", "/home" and
        // "/home/usb" mounted, "/home/usb/x" gives "/home/usb".
        if (entry.point.size() >= best.size() && isUnder(full, entry.point))
            best = entry.point;
    }
    return String::FromUTF8(best.c_str());
}

std::uint32_t getDriveType(const String& text)
{
    return driveTypeOf(driveRoot(text));
}

bool isFixedDrive(const String& text)
{
    return getDriveType(text) == DriveFixed;
}

} // namespace vork

namespace vork::gui::wx {

namespace {

void deliver(wxWindow* window, wxEvent& event)
{
    // Without this a command event would climb to the parents, which get their own delivery from
    // the walk, and they would see it repeatedly.
    event.StopPropagation();
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace

void sendEventToTree(wxWindow* window, wxEvent& event)
{
    if (!window)
        return;
    for (wxWindow* child : window->GetChildren()) {
        // A childless window is delivered to directly; any other is delivered to at the end of its
        // own recursive call, so each gets the event once.
        if (child->GetChildren().empty())
            deliver(child, event);
        else
            sendEventToTree(child, event);
    }
    deliver(window, event);
}

} // namespace vork::gui::wx
