// The binary archive over standard streams, its text value forms and the stream text decoders.
#include "vork/stream/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <locale>
#include <sstream>

#include "platform/codepage/codepage.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/stringstream.h"

namespace vork {
namespace {

// Counts units, not bytes: a wide string at this limit takes 0x10000000 bytes.
constexpr std::uint32_t maxStringCount = 0x8000000;

template <class T>
String formatText(T value)
{
    String text;
    StringStream stream(text);
    // The classic locale keeps the text independent of the process locale, so a decimal comma or
    // digit grouping never gets into a file. parseReal uses the same locale to read it back.
    stream.imbue(std::locale::classic());
    stream << value;
    return text;
}

[[noreturn]] void throwConversion(const String& text, const char* type)
{
    throw BadStringConversion(FormatArgs(translate("Converting: \"%1\" to type: %2")).arg(text).argText(type).str());
}

// Reads a real the way a number stream does; throws vork::BadStringConversion when nothing is readable.
template <class T>
T parseReal(const String& text, const char* type)
{
    std::wistringstream stream(text.ToStdWstring());
    stream.imbue(std::locale::classic());
    T value {};
    // Extraction stops at the first character that cannot belong to the number, and the rest is
    // ignored: "2.5 m" gives 2.5. Empty or non-numeric text fails and throws.
    if (!(stream >> value))
        throwConversion(text, type);
    return value;
}

// Little-endian bytes of an integer or IEEE value of the given width.
template <class T>
void toLittleEndian(T value, std::uint8_t* out)
{
    std::memcpy(out, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(out, out + sizeof(T));
}

template <class T>
T fromLittleEndian(const std::uint8_t* in)
{
    // The copy allows input at any alignment and leaves the caller's bytes unchanged when they
    // have to be reversed.
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, in, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The type on the wire for a value type: long double travels as a double.
template <class T>
struct Wire
{
    using type = T;
};
template <>
struct Wire<long double>
{
    using type = double;
};
// The size of bool is up to the compiler, so a flag travels as one byte. Reading it as an integer
// also matters because a byte other than 0 or 1 must not be copied straight into a bool.
template <>
struct Wire<bool>
{
    using type = std::uint8_t;
};

} // namespace

// The other stream pointer stays null, so a write to an input archive throws in writeBytes instead
// of reaching a stream.
Archive::Archive(std::istream* input, ArchiveMode mode) : Archive(mode)
{
    input_ = input;
}

Archive::Archive(std::ostream* output, ArchiveMode mode) : Archive(mode)
{
    output_ = output;
}

// The ArchiveText bit alone decides binary_. The error signal is created here because
// errorSignal() and reportError dereference it without a test.
Archive::Archive(ArchiveMode mode)
    : mode_(mode), binary_((mode & ArchiveText) == 0), errorSignal_(std::make_shared<ErrorSignal>())
{
}

// An owned stream dies with its owner, so a copied pointer to it could dangle; such a copy starts
// without streams and needs setStreams. The scratch text is working storage and is not copied.
Archive::Archive(const Archive& other)
    : mode_(other.mode_)
    , binary_(other.binary_)
    , codePage_(other.codePage_)
    , output_(other.ownedStream_ ? nullptr : other.output_)
    , input_(other.ownedStream_ ? nullptr : other.input_)
    , errorSignal_(other.errorSignal_)
    , wideStrings_(other.wideStrings_)
    , formatNumber_(other.formatNumber_)
{
}

Archive::~Archive() = default;

// Takes over the lifetime only. input_ and output_ are not changed, so setStreams must also be
// called to make the archive use the stream.
void Archive::setOwnedStream(std::unique_ptr<std::ios_base> stream)
{
    ownedStream_ = std::move(stream);
}

void Archive::setStreams(std::istream* input, std::ostream* output)
{
    input_ = input;
    output_ = output;
}

void Archive::readBytes(void* destination, std::size_t count)
{
    if (!input_)
        throw ArchiveException(translate("Attempted to get invalid input stream"));
    input_->read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
    // A short read sets the fail bit, so reaching the end early throws, though destination may
    // already be partly filled. The bit stays set, so later reads throw as well until the stream
    // is cleared.
    if (input_->fail() || input_->bad())
        throw ArchiveReadFailException(translate("Unexpected end of file or read failure"));
}

void Archive::writeBytes(const void* source, std::size_t count)
{
    if (!output_)
        throw ArchiveException(translate("Attempted to get invalid output stream"));
    output_->write(static_cast<const char*>(source), static_cast<std::streamsize>(count));
    if (output_->fail() || output_->bad())
        throw ArchiveWriteFailException(translate("Failed writing to file"));
}

void Archive::readString(String& value)
{
    // Needed to stop endless recursion: in a text archive, exchange(count) would go through
    // readTyped, which calls readString again.
    if (!binary_)
        throw InternalException("Archive::readString: text archives provide their own string form");
    std::uint32_t count = 0;
    // exchange follows the archive's mode, so this function must be called on a loading archive;
    // otherwise the count and the flag would be written instead of read.
    exchange(count);
    bool wide = false;
    exchange(wide);
    if (count > maxStringCount)
        throw ArchiveException(translate("Archive appears to be corrupted"));
    if (count == 0) {
        value.clear();
        return;
    }
    std::string bytes;
    // The count is widened before doubling so the product is formed in std::size_t. Five wide
    // units read 10 bytes, five narrow characters read 5.
    readCounted(bytes, wide ? std::size_t(count) * 2 : std::size_t(count));
    if (wide) {
        std::u16string units(count, u'\0');
        for (std::size_t i = 0; i < count; ++i)
            units[i] = fromLittleEndian<char16_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2 * i);
        value = String(platform::codepage::fromUtf16(units));
    } else {
        value = String(toWideN(bytes.data(), bytes.size()));
    }
}

std::int64_t Archive::inputLeft() const
{
    // Works on the buffer rather than the stream, so probing a source that cannot seek does not
    // set the stream's fail bit.
    std::streambuf* buffer = input_ ? input_->rdbuf() : nullptr;
    if (!buffer)
        return -1;
    const std::streampos at = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at == std::streampos(-1))
        return -1;
    const std::streampos end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // The position must be put back, since the next read continues from where the probe began.
    buffer->pubseekpos(at, std::ios_base::in);
    if (end == std::streampos(-1) || end < at)
        return -1;
    return static_cast<std::int64_t>(end - at);
}

void Archive::readCounted(std::string& out, std::size_t count)
{
    const std::int64_t left = inputLeft();
    // A damaged count is refused here, before resize would allocate for it.
    if (left >= 0 && count > static_cast<std::uint64_t>(left))
        throw ArchiveReadFailException(translate("Unexpected end of file or read failure"));
    if (left >= 0) {
        out.resize(count);
        readBytes(out.data(), count);
        return;
    }
    // a stream that cannot tell its size: grow with what really arrives
    constexpr std::size_t chunk = 0x10000;
    out.clear();
    while (out.size() < count) {
        const std::size_t at = out.size();
        // The string is never more than one chunk ahead of the bytes received. A count of 0x18000
        // is read as 0x10000 and then 0x8000 bytes, and a count that is too large fails at the
        // first short chunk.
        out.resize(at + std::min(chunk, count - at));
        readBytes(out.data() + at, out.size() - at);
    }
}

void Archive::writeString(const String& value)
{
    // As in readString, a text archive would recurse through exchange(count). The archive must
    // also be a saving one, or the exchange calls below would read.
    if (!binary_)
        throw InternalException("Archive::writeString: text archives provide their own string form");
    const std::wstring_view text(value.wc_str(), value.length());
    bool wide = wideStrings_;
    if (wide) {
        const std::u16string units = platform::codepage::toUtf16(text);
        // Counts UTF-16 units, which can exceed the number of characters: U+1F600 alone gives a
        // count of 2 and 4 bytes of data.
        auto count = static_cast<std::uint32_t>(units.size());
        // Count first, then the width flag, is the order readString expects. An empty string still
        // writes both and has no data after them.
        exchange(count);
        exchange(wide);
        std::string bytes(units.size() * 2, '\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            toLittleEndian(units[i], reinterpret_cast<std::uint8_t*>(bytes.data()) + 2 * i);
        if (!bytes.empty())
            writeBytes(bytes.data(), bytes.size());
    } else {
        const std::string bytes = toNarrow(value);
        // The length is taken after the conversion, because the reader needs the number of bytes
        // stored, not the number of wide characters.
        auto count = static_cast<std::uint32_t>(bytes.size());
        exchange(count);
        exchange(wide);
        if (!bytes.empty())
            writeBytes(bytes.data(), bytes.size());
    }
}

// This and the next three functions only convert and then use the virtual readString or
// writeString, so an archive that overrides those two changes the wide and UTF-8 forms as well.
void Archive::readWString(std::wstring& value)
{
    String text;
    readString(text);
    value = text.ToStdWstring();
}

void Archive::writeWString(const std::wstring& value)
{
    writeString(String(value));
}

void Archive::readUtf8(std::string& value)
{
    String text;
    readString(text);
    value = toUtf8(text);
}

void Archive::writeUtf8(const std::string& value)
{
    writeString(String::fromUtf8(value.data(), value.size()));
}

// A binary stream has no place for a comment; any bytes written here would be taken by the reader
// as the next value.
void Archive::writeComment(const String&) {}

// ---------------------------------------------------------------------------------------------
// Typed values.

template <class T>
void Archive::writeTyped(T value)
{
    if (binary_) {
        using W = typename Wire<T>::type;
        std::uint8_t bytes[sizeof(W)];
        toLittleEndian(static_cast<W>(value), bytes);
        writeBytes(bytes, sizeof(W));
        return;
    }
    // A char is stored as the character itself. Going through unsigned char maps 0xE9 to U+00E9
    // instead of a sign-extended value where char is signed.
    if constexpr (std::is_same_v<T, char>)
        writeString(String(std::size_t(1), static_cast<wchar_t>(static_cast<unsigned char>(value))));
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, signed char> || std::is_same_v<T, short>)
        writeString(formatText(static_cast<int>(value)));
    else if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>)
        writeString(formatText(static_cast<unsigned int>(value)));
    else
        writeString(formatText(value));
}

template <class T>
void Archive::readTyped(T& value)
{
    if (binary_) {
        using W = typename Wire<T>::type;
        std::uint8_t bytes[sizeof(W)];
        readBytes(bytes, sizeof(W));
        if constexpr (std::is_same_v<T, bool>)
            value = fromLittleEndian<W>(bytes) != 0;
        else
            value = static_cast<T>(fromLittleEndian<W>(bytes));
        return;
    }
    // Cleared first so that a readString override that leaves its argument alone for an absent
    // value does not hand back the text of the previous read.
    scratch_.clear();
    readString(scratch_);
    if (scratch_.empty())
        return; // an absent or empty value keeps what the caller had
    // The branches must accept what writeTyped produces. For char, the one-character text "7" is
    // the character '7', not the number 7, while "65" is read as a number and gives 'A'.
    if constexpr (std::is_same_v<T, bool>) {
        value = scratch_.toBool();
    } else if constexpr (std::is_same_v<T, char>) {
        // the character itself, as written; other texts are read as a number
        value = scratch_.length() == 1 ? static_cast<char>(scratch_[0].GetValue())
                                       : static_cast<char>(scratch_.toInt(nullptr, -1));
    } else if constexpr (std::is_same_v<T, float>) {
        value = scratch_.toFloat();
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, long double>) {
        value = parseReal<T>(scratch_, "double");
    } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) {
        value = static_cast<T>(scratch_.toInt64(nullptr, -1));
    } else if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>) {
        value = static_cast<T>(scratch_.toUInt64(nullptr, -1));
    } else if constexpr (std::is_signed_v<T>) {
        value = static_cast<T>(scratch_.toInt(nullptr, -1));
    } else {
        value = static_cast<T>(scratch_.toUInt(nullptr, -1));
    }
}

template <class T>
void Archive::exchangeNumber(T& value)
{
    // With ArchiveTyped set, values pass through the virtual read and write, so a derived archive
    // can handle each type itself. Without it those overrides are bypassed, and only readBytes,
    // writeBytes, readString and writeString remain as points to override.
    if (mode_ & ArchiveTyped) {
        if (isLoading())
            read(value);
        else
            write(value);
    } else if (isLoading()) {
        readTyped(value);
    } else {
        writeTyped(value);
    }
}

// Generates the three members for one type. The templates they call are defined only in this
// source file, so their instantiations come from here.
#define VORK_ARCHIVE_TYPED(T)                                                                                \
    void Archive::write(T value) { writeTyped(value); }                                                     \
    void Archive::read(T& value) { readTyped(value); }                                                      \
    void Archive::exchangeValue(T& value) { exchangeNumber(value); }

// The list has to match the overloads declared in the class. int, long and long long are distinct
// types even where two of them have the same width, so each needs its own entry.
VORK_ARCHIVE_TYPED(bool)
VORK_ARCHIVE_TYPED(char)
VORK_ARCHIVE_TYPED(signed char)
VORK_ARCHIVE_TYPED(unsigned char)
VORK_ARCHIVE_TYPED(short)
VORK_ARCHIVE_TYPED(unsigned short)
VORK_ARCHIVE_TYPED(int)
VORK_ARCHIVE_TYPED(unsigned int)
VORK_ARCHIVE_TYPED(long long)
VORK_ARCHIVE_TYPED(unsigned long long)
VORK_ARCHIVE_TYPED(long)
VORK_ARCHIVE_TYPED(unsigned long)
VORK_ARCHIVE_TYPED(float)
VORK_ARCHIVE_TYPED(double)
VORK_ARCHIVE_TYPED(long double)
#undef VORK_ARCHIVE_TYPED

void Archive::exchangeValue(String& value)
{
    if (isLoading())
        readString(value);
    else
        writeString(value);
}

void Archive::exchangeValue(std::wstring& value)
{
    if (isLoading())
        readWString(value);
    else
        writeWString(value);
}

// ---------------------------------------------------------------------------------------------
// Hooks.

bool Archive::isStructured() const
{
    // Sends exchangeSequence and exchangeMap down their path with a leading count instead of named
    // "item" groups.
    return false;
}

// Because this returns false, exchangeGroup on a plain stream archive exchanges nothing and also
// returns false. Code that must work with both kinds of archive has to test isStructured first.
bool Archive::beginGroup(const wchar_t*)
{
    return false;
}

void Archive::endGroup() {}

// Values in a stream are found by position, not by name, so there is nothing to look up. Answering
// true keeps a caller that asks first from skipping a value and shifting all later reads.
bool Archive::hasChild(const wchar_t*)
{
    return true;
}

bool Archive::beginCData()
{
    return false;
}

void Archive::endCData() {}

// As with beginGroup, false makes exchangeElement leave the value alone and return false; its
// guard still calls leaveElement, which does nothing here.
bool Archive::enterElement(const wchar_t*)
{
    return false;
}

bool Archive::inElement() const
{
    return false;
}

void Archive::leaveElement() {}

bool Archive::hasAttribute(const wchar_t*)
{
    return true;
}

void Archive::reportError(const String& text)
{
    // Copies share this signal, so an error reported by a copy reaches the listeners connected to
    // its source.
    errorSignal_->emit(text);
}

RCPtr<ArchiveMemento> Archive::createMemento()
{
    // Callers have to test for null before using the result.
    return nullptr;
}

bool Archive::enterFirstChild()
{
    return false;
}

bool Archive::nextChild()
{
    return false;
}

String Archive::currentName() const
{
    return String();
}

// ---------------------------------------------------------------------------------------------
// Stream text.

int readByteOrderMark(std::istream& stream)
{
    const std::istream::pos_type start = stream.tellg();
    // A stream that has already failed reports -1 here and is refused as well.
    if (start != std::istream::pos_type(0)) {
        stream.clear();
        stream.seekg(start);
        throw ArchiveException("Byte order mark may only be read when stream is at start position");
    }
    struct Candidate
    {
        const char* bytes;
        // Stored explicitly because the four-byte marks contain zero bytes, at which a string
        // length function would stop.
        std::size_t length;
        int codePage;
    };
    static constexpr Candidate candidates[] = {
        {"\xEF\xBB\xBF", 3, CodePageUtf8},
        {"\xFF\xFE", 2, CodePageUtf16LE},
        {"\xFE\xFF", 2, CodePageUtf16BE},
        {"\xFF\xFE\x00\x00", 4, CodePageUcs4LE},
        {"\x00\x00\xFE\xFF", 4, CodePageUcs4BE},
    };
    constexpr std::size_t n = std::size(candidates);
    bool alive[n];
    std::fill(alive, alive + n, true);
    // Tests all marks side by side, one byte per pass, until no live mark needs more. For FF FE 41
    // 00 the two-byte mark is complete after two passes, and the third byte rules out the
    // four-byte one.
    for (std::size_t read = 0;; ++read) {
        bool pending = false;
        for (std::size_t i = 0; i < n; ++i)
            pending = pending || (alive[i] && candidates[i].length > read);
        if (!pending)
            break;
        const int c = stream.get();
        if (c == std::char_traits<char>::eof()) {
            // At the end of input, only marks already matched in full survive: a stream holding
            // just FF FE still yields UTF-16LE.
            for (std::size_t i = 0; i < n; ++i)
                alive[i] = alive[i] && candidates[i].length <= read;
            break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // get() returns 0 to 255 while char may be signed; without the cast 0xEF would compare
            // as -17 and never match.
            if (alive[i] && candidates[i].length > read && static_cast<unsigned char>(candidates[i].bytes[read]) != c)
                alive[i] = false;
        }
    }
    const Candidate* best = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        // The longest match wins, since FF FE 00 00 fits both the two-byte and the four-byte
        // little-endian mark.
        if (alive[i] && (!best || candidates[i].length > best->length))
            best = &candidates[i];
    }
    // Must come before the seek: reading past the end of a short stream sets the fail bit, and
    // seekg does nothing on a failed stream.
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(best ? best->length : 0), std::ios_base::beg);
    return best ? best->codePage : CodePageLatin1;
}

void decodeStreamText(std::istream& stream, String& out, int codePage)
{
    // Buffer iterators take the bytes as they are, without skipping white space, from the current
    // position on. A byte order mark has to be skipped beforehand, as readByteOrderMark does.
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::wstring text;
    switch (codePage) {
    case CodePageUtf16LE:
    case CodePageUtf16BE: {
        // An odd last byte is dropped: 5 bytes give 2 units.
        std::u16string units(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto a = static_cast<unsigned char>(bytes[2 * i]);
            const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
            // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
            units[i] = static_cast<char16_t>(codePage == CodePageUtf16LE ? a | (b << 8) : (a << 8) | b);
        }
        text = platform::codepage::fromUtf16(units);
        break;
    }
    case CodePageLatin1:
        text = platform::codepage::toWide(platform::codepage::ansi, bytes);
        break;
    case CodePageUtf8:
        text = platform::codepage::toWide(platform::codepage::utf8, bytes);
        break;
    // The two UCS-4 code pages that readByteOrderMark can return also end here.
    default:
        throw ArchiveException(translate("Unhandled codepage"));
    }
    // A single byte 41 in a UTF-16 code page forms no unit, so it is decoded here and gives "A".
    // An empty stream passes through here too.
    if (text.empty())
        text = platform::codepage::toWide(platform::codepage::ansi, bytes);
    out = String(text);
}

} // namespace vork
