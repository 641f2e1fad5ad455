/*
 * Turns a list of names into clipboard bytes and back, as a binary block, narrow text or UTF-16
 * text. Outgoing data goes through formOf to encoded or textBytes, and GetDataSize reports the
 * length of just what GetDataHere copies. Incoming data enters at SetData, which gives a binary
 * block to readOwn and decodes text before splitNames cuts it up. The binary block is cached in
 * encoded_, where an empty string means it has to be built from names_.
 */
#include "trelliq/channels/name_list_clipboard.h"

#include <cstdint>
#include <cstring>

#include "vork/gui/drag_drop.h"
#include "vork/stream/archive.h"

namespace {

constexpr unsigned kAnsiCodePage = 1252;

// Shifts rather than copying memory, so the low byte comes first on any machine: 258 is written as
// 02 01 00 00.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads four bytes without a length check; readOwn tests the remaining length before each call.
std::uint32_t getU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

/// UTF-16 code units of a text (characters beyond the basic plane as surrogate pairs).
std::u16string utf16(const vork::String& text)
{
    std::u16string out;
    for (wxUniChar c : text) {
        const std::uint32_t cp = c.GetValue();
        // U+1F600 less 0x10000 is 0xF600: its upper bits (0x3D) give D83D, its lower ten (0x200)
        // give DE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

vork::String fromUtf16(const unsigned char* bytes, std::size_t units)
{
    std::wstring out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t u = bytes[2 * i] | std::uint32_t(bytes[2 * i + 1]) << 8;
        // Joins a high surrogate only with a low one right behind it, and looks ahead only while a
        // unit is left. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; an unpaired
        // surrogate is passed on as it is.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const std::uint32_t lo = bytes[2 * i + 2] | std::uint32_t(bytes[2 * i + 3]) << 8;
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        out.push_back(static_cast<wchar_t>(u));
    }
    return vork::String(out);
}

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isUtf8(const unsigned char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length;) {
        const unsigned char b = bytes[i];
        std::size_t more = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        // The lead byte needs "more" bytes behind it: E2 82 at the end has 2 bytes left with more
        // = 2 and is refused, so the loop below stays inside the data.
        if (length - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below
        // 0x800, and is refused here.
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

/// Unicode text as other programs hand it over: GTK gives UTF-8, others UTF-16LE. A byte-order mark
/// decides; else a NUL before the trailing ones means UTF-16LE; else well-formed UTF-8 is UTF-8.
vork::String unicodeText(const unsigned char* bytes, std::size_t length)
{
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return fromUtf16(bytes + 2, (length - 2) / 2);
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return vork::String::fromUtf8(reinterpret_cast<const char*>(bytes + 3), length - 3);
    std::size_t end = length;
    // Trailing NULs prove nothing: they may be a terminator or the high byte of the last UTF-16
    // unit.
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    if (end == 0)
        return vork::String();
    // "AB" in UTF-16LE is 41 00 42 00; without the last NUL one remains inside, so it is not taken
    // for UTF-8. A lone "A" (41 00) passes as UTF-8 and gives the same text.
    if (std::memchr(bytes, 0, end) == nullptr && isUtf8(bytes, end))
        return vork::String::fromUtf8(reinterpret_cast<const char*>(bytes), end);
    // Counts units from the full length, not from end, since end may have cut off the high byte of
    // the last unit.
    return fromUtf16(bytes, length / 2);
}

} // namespace

NameListClipboardData::NameListClipboardData()
    : format_(wxString(kNameListFormatName))
{
}

void NameListClipboardData::setNames(std::vector<vork::String> names)
{
    names_ = std::move(names);
    encoded_.clear();
}

void NameListClipboardData::serialize(vork::Archive& archive)
{
    std::uint32_t version = 0;
    archive.exchange(version);
    // The layout behind a later version is unknown, so the sequence is not read at all.
    if (archive.isLoading() && version > 0) {
        names_.clear();
        return;
    }
    archive.exchangeSequence(names_);
    encoded_.clear();
}

bool NameListClipboardData::isSupported(const vork::gui::wx::DragDropEvent& event)
{
    return event.hasFormat(kNameListFormatName);
}

bool offersNameList(const vork::gui::wx::DragDropEvent& event)
{
    return NameListClipboardData::isSupported(event);
}

void NameListClipboardData::splitNames(const vork::String& text)
{
    names_.clear();
    std::wstring piece;
    // Runs at each separator and once after the loop for the last piece. CR LF leaves an empty
    // piece between its two characters, which is dropped, so "A\r\nB" gives two names.
    auto flush = [&] {
        if (!piece.empty())
            names_.push_back(vork::String(piece).trimmed());
        piece.clear();
    };
    for (wxUniChar c : text) {
        const wchar_t w = static_cast<wchar_t>(c.GetValue());
        if (w == L'\t' || w == L'\r' || w == L'\n' || w == L',')
            flush();
        else
            piece.push_back(w);
    }
    flush();
}

NameListClipboardData::Form NameListClipboardData::formOf(const wxDataFormat& format) const
{
    if (format == format_)
        return Form::Own;
    if (format.GetType() == wxDF_UNICODETEXT)
        return Form::Unicode;
    if (format.GetType() == wxDF_TEXT)
        return Form::Ansi;
    return Form::Other;
}

wxDataFormat NameListClipboardData::GetPreferredFormat(Direction) const
{
    return format_;
}

size_t NameListClipboardData::GetFormatCount(Direction) const
{
    return 3;
}

void NameListClipboardData::GetAllFormats(wxDataFormat* formats, Direction) const
{
    formats[0] = format_;
    formats[1] = wxDataFormat(wxDF_TEXT);
    formats[2] = wxDataFormat(wxDF_UNICODETEXT);
}

const std::string& NameListClipboardData::encoded() const
{
    // A built block holds at least the 8 bytes of version and count, even with no names, so empty
    // can stand for "not built".
    if (!encoded_.empty())
        return encoded_;
    std::string out;
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(names_.size()));
    for (const vork::String& name : names_) {
        const std::u16string units = utf16(name);
        putU32(out, static_cast<std::uint32_t>(units.size()));
        // Names are written in the wide form only; readOwn takes the narrow one as well. The name
        // "AB" takes 4 + 1 + 4 = 9 bytes, length field and form byte included.
        out.push_back('\1');
        for (char16_t u : units) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
    }
    encoded_ = std::move(out);
    return encoded_;
}

std::string NameListClipboardData::textBytes(Form form) const
{
    vork::String text;
    // The separator goes between names, not after the last: "A" and "B" give 4 characters, so 8
    // bytes in the Unicode form.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += names_[i];
    }
    if (form == Form::Ansi)
        return vork::toNarrow(text);
    std::string out;
    for (char16_t u : utf16(text)) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

size_t NameListClipboardData::GetDataSize(const wxDataFormat& format) const
{
    switch (formOf(format)) {
    case Form::Own:
        return encoded().size();
    case Form::Ansi:
    case Form::Unicode:
        return textBytes(formOf(format)).size();
    case Form::Other:
        break;
    }
    return 0;
}

bool NameListClipboardData::GetDataHere(const wxDataFormat& format, void* buffer) const
{
    const Form form = formOf(format);
    if (form == Form::Other)
        return false;
    // The buffer's size is not known here; the caller must have sized it with GetDataSize for the
    // same format and unchanged names.
    const std::string bytes = form == Form::Own ? encoded() : textBytes(form);
    if (form == Form::Own && bytes.empty())
        return false;
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool NameListClipboardData::readOwn(const unsigned char* bytes, std::size_t length)
{
    if (length < 4)
        return false;
    // Read as signed, so a negative version does not count as later and is parsed with the layout
    // below.
    const auto version = static_cast<std::int32_t>(getU32(bytes));
    if (version > 0)
        return true; // a later version: the names stay
    if (length < 8)
        return false;
    const std::uint32_t count = getU32(bytes + 4);
    std::size_t at = 8;
    // Every record takes at least five bytes: no count beyond what the block can hold.
    if (count > (length - at) / 5)
        return false;
    // Filled aside and moved into names_ only once every record has been read.
    std::vector<vork::String> names;
    names.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (length - at < 5)
            return false;
        const std::uint32_t units = getU32(bytes + at);
        const bool narrow = bytes[at + 4] == 0;
        at += 5;
        // The length field counts characters, so a wide name takes twice as many bytes. The check
        // below compares with what is left, before anything is read.
        const std::size_t size = narrow ? std::size_t(units) : 2 * std::size_t(units);
        if (size > length - at)
            return false;
        if (narrow)
            names.push_back(vork::String::fromCodePage(
                kAnsiCodePage, std::string(reinterpret_cast<const char*>(bytes + at), size)));
        else
            names.push_back(fromUtf16(bytes + at, units));
        at += size;
    }
    names_ = std::move(names);
    return true;
}

bool NameListClipboardData::SetData(const wxDataFormat& format, size_t length, const void* buffer)
{
    // The cached block belongs to the old names and must not be offered for the new data.
    encoded_.clear();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (!bytes)
        length = 0;
    switch (formOf(format)) {
    case Form::Own: {
        if (!readOwn(bytes, length)) {
            names_.clear();
            return false;
        }
        // Keeps the received bytes as the cached block. A block of a later version, which readOwn
        // accepts without reading its names, is thus offered on unchanged.
        if (length > 0)
            encoded_.assign(reinterpret_cast<const char*>(bytes), length);
        return true;
    }
    case Form::Ansi:
        text_ = vork::String::fromCodePage(kAnsiCodePage, std::string(reinterpret_cast<const char*>(bytes), length));
        break;
    case Form::Unicode:
        text_ = unicodeText(bytes, length);
        break;
    case Form::Other:
        // Without this the text of an earlier call would be split again below.
        text_.clear();
        break;
    }
    splitNames(text_);
    return true;
}
