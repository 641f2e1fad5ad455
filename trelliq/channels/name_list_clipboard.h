// NameListClipboardData: a list of names (channel names) on the clipboard and in drag and drop, in
// the program's own name-list format or as plain and Unicode text.
#pragma once

#include <string>
#include <vector>

#include <wx/dataobj.h>

#include "vork/base/string.h"

namespace vork {
class Archive;
namespace gui::wx {
class DragDropEvent;
}
} // namespace vork

/// The registered name of the own format.
inline constexpr const wchar_t* kNameListFormatName = L"VorkDataAnalysisNameList";

/// Formats in both directions: the own format (preferred), wxDF_TEXT (ANSI text) and
/// wxDF_UNICODETEXT (UTF-16LE; UTF-8 is read too, as GTK hands text over); the text forms join the
/// names with CR LF, without a terminating NUL.
/// The own format: a signed 32-bit version (0), an unsigned 32-bit count, then per name its length
/// in UTF-16 units, a form byte (0 narrow ANSI, else UTF-16LE) and its characters; little-endian.
class NameListClipboardData : public wxDataObject
{
public:
    NameListClipboardData();

    const std::vector<vork::String>& names() const { return names_; }
    /// Replaces the names; the own format's bytes are built again when next asked for.
    void setNames(std::vector<vork::String> names);

    /// The archive form: the 32-bit version, written as 0, then the names as a sequence of texts.
    /// A record of a later version is read without names (they stay empty).
    void serialize(vork::Archive& archive);

    /// Whether a drag offers the own format.
    static bool isSupported(const vork::gui::wx::DragDropEvent& event);
    /// Clears the names and fills them from the text: pieces between TAB, CR, LF and comma, empty
    /// pieces dropped, each trimmed of leading white space and trailing white space and NULs.
    void splitNames(const vork::String& text);

    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    /// Own format: a later version keeps the names; a damaged block (a count or a length beyond
    /// the bytes given) answers false with no names. Text formats: the names from the text.
    /// Any other format: no names.
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

private:
    enum class Form { Own, Ansi, Unicode, Other };
    Form formOf(const wxDataFormat& format) const;
    const std::string& encoded() const;
    std::string textBytes(Form form) const;
    bool readOwn(const unsigned char* bytes, std::size_t length);

    wxDataFormat format_;
    std::vector<vork::String> names_;
    mutable std::string encoded_;
    vork::String text_;
};

/// Whether a drag offers the name-list format.
bool offersNameList(const vork::gui::wx::DragDropEvent& event);
