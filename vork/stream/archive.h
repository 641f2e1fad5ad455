// vork::Archive, the one serialisation interface: an object describes its state once in a function
// taking an archive, and the same function saves or loads. The base class is a complete binary
// archive over a standard stream; structured archives (XML) override the string form and the hooks.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "vork/base/string.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"

namespace vork {

/// Mode bits given to every archive constructor.
using ArchiveMode = std::uint32_t;
enum : ArchiveMode {
    ArchiveLoad = 0x01,      ///< the archive reads; without it it writes
    ArchiveSaveFile = 0x02,  ///< an XML archive opens its target file for writing
    ArchiveText = 0x04,      ///< values travel as text through readString / writeString
    ArchiveClipboard = 0x08, ///< set by the binary clipboard formats; not tested here
    ArchiveTyped = 0x10,     ///< the exchange helpers call the virtual typed read / write
};

/// Code pages an archive reads or writes.
constexpr int CodePageLatin1 = 28591;
constexpr int CodePageUtf8 = 65001;
constexpr int CodePageUtf16LE = 1200;
constexpr int CodePageUtf16BE = 1201;
constexpr int CodePageUcs4LE = 12000;
constexpr int CodePageUcs4BE = 12001;

class ArchiveMemento;

class Archive
{
public:
    using ErrorSignal = Signal<String>;

    /// Stream archives; the caller owns the stream and keeps it alive.
    Archive(std::istream* input, ArchiveMode mode);
    Archive(std::ostream* output, ArchiveMode mode);
    /// No stream (structured archives and mementos).
    explicit Archive(ArchiveMode mode);
    /// The copy made when a memento is cloned: settings, stream pointers (none when the source owns
    /// its stream) and the error listeners (shared).
    Archive(const Archive& other);
    Archive& operator=(const Archive&) = delete;
    virtual ~Archive();

    /// Throws vork::ArchiveException without a stream, vork::ArchiveReadFailException on a short read.
    virtual void readBytes(void* destination, std::size_t count);
    /// Throws vork::ArchiveException without a stream, vork::ArchiveWriteFailException on failure.
    virtual void writeBytes(const void* source, std::size_t count);
    /// Binary string form: u32 count, wide byte, UTF-16LE units or ANSI bytes. A count above
    /// 0x8000000 throws vork::ArchiveException "Archive appears to be corrupted"; one above what the
    /// input still holds throws vork::ArchiveReadFailException before anything is allocated.
    virtual void readString(String& value);
    virtual void writeString(const String& value);
    virtual void readWString(std::wstring& value);
    virtual void writeWString(const std::wstring& value);
    virtual void readUtf8(std::string& value);
    virtual void writeUtf8(const std::string& value);
    virtual void writeComment(const String& text);

    /// Typed values: binary bytes (little-endian; long as 4 bytes, long double as a double), or
    /// text through writeString / readString. Text that does not parse throws vork::BadStringConversion.
    virtual void write(bool value);
    virtual void write(char value);
    virtual void write(signed char value);
    virtual void write(unsigned char value);
    virtual void write(short value);
    virtual void write(unsigned short value);
    virtual void write(int value);
    virtual void write(unsigned int value);
    virtual void write(long long value);
    virtual void write(unsigned long long value);
    virtual void write(long value);
    virtual void write(unsigned long value);
    virtual void write(float value);
    virtual void write(double value);
    virtual void write(long double value);
    virtual void read(bool& value);
    virtual void read(char& value);
    virtual void read(signed char& value);
    virtual void read(unsigned char& value);
    virtual void read(short& value);
    virtual void read(unsigned short& value);
    virtual void read(int& value);
    virtual void read(unsigned int& value);
    virtual void read(long long& value);
    virtual void read(unsigned long long& value);
    virtual void read(long& value);
    virtual void read(unsigned long& value);
    virtual void read(float& value);
    virtual void read(double& value);
    virtual void read(long double& value);

    // Hooks of structured archives; a stream archive has no names, groups or attributes.
    virtual bool isStructured() const;
    virtual bool beginGroup(const wchar_t* name);
    virtual void endGroup();
    virtual bool hasChild(const wchar_t* name);
    virtual bool beginCData();
    virtual void endCData();
    /// The next values are exchanged with the attribute of that name of the current group.
    virtual bool enterElement(const wchar_t* name);
    virtual bool inElement() const;
    virtual void leaveElement();
    virtual bool hasAttribute(const wchar_t* name);
    /// Emits the error signal with the text.
    virtual void reportError(const String& text);
    /// A memento at the current position, or null when the archive has none.
    virtual RCPtr<ArchiveMemento> createMemento();
    virtual bool enterFirstChild();
    virtual bool nextChild();
    virtual String currentName() const;

    ArchiveMode mode() const { return mode_; }
    bool isLoading() const { return (mode_ & ArchiveLoad) != 0; }
    bool isBinary() const { return binary_; }
    int codePage() const { return codePage_; }
    void setCodePage(int codePage) { codePage_ = codePage; }
    /// The form in which the binary string writer stores text (UTF-16 when set, the default).
    bool wideStrings() const { return wideStrings_; }
    void setWideStrings(bool wide) { wideStrings_ = wide; }
    /// The format number of the file being exchanged, set by the archive's owner; objects gate
    /// fields that later formats added on it. 0 until set.
    int formatNumber() const { return formatNumber_; }
    void setFormatNumber(int number) { formatNumber_ = number; }
    /// Listeners of reportError; shared with the archive's mementos.
    ErrorSignal& errorSignal() { return *errorSignal_; }

    /// Exchanges one value: a built-in type, String, std::wstring, an enumeration, or an object
    /// with a member serialize(Archive&).
    template <class T>
    void exchange(T& value);
    /// Exchanges a value with the named attribute of the current group; false when it is absent.
    template <class T>
    bool exchangeElement(const wchar_t* name, T& value);
    /// Exchanges a value as the content of a named group; false when the group is absent.
    template <class T>
    bool exchangeGroup(const wchar_t* name, T& value);
    /// Exchanges a sequence (vector, list, deque): structured archives write a "length" attribute
    /// and one "item" group per element, stream archives a u32 count and the elements.
    template <class Seq>
    void exchangeSequence(Seq& sequence);
    /// Exchanges a map in key order: structured archives write one "item" group per entry with the
    /// attributes "key" and "value", stream archives a u32 count and then key and value of each
    /// entry. Loading clears the map first.
    template <class Map>
    void exchangeMap(Map& map);

protected:
    /// Takes ownership of a stream the archive deletes with itself.
    void setOwnedStream(std::unique_ptr<std::ios_base> stream);
    std::istream* inputStream() const { return input_; }
    std::ostream* outputStream() const { return output_; }
    void setStreams(std::istream* input, std::ostream* output);

private:
    void exchangeValue(bool& v);
    void exchangeValue(char& v);
    void exchangeValue(signed char& v);
    void exchangeValue(unsigned char& v);
    void exchangeValue(short& v);
    void exchangeValue(unsigned short& v);
    void exchangeValue(int& v);
    void exchangeValue(unsigned int& v);
    void exchangeValue(long long& v);
    void exchangeValue(unsigned long long& v);
    void exchangeValue(long& v);
    void exchangeValue(unsigned long& v);
    void exchangeValue(float& v);
    void exchangeValue(double& v);
    void exchangeValue(long double& v);
    void exchangeValue(String& v);
    void exchangeValue(std::wstring& v);

    template <class T>
    void exchangeNumber(T& value);
    template <class T>
    void writeTyped(T value);
    template <class T>
    void readTyped(T& value);
    /// Bytes the input stream still holds, or -1 when it cannot tell.
    std::int64_t inputLeft() const;
    /// Reads count bytes, checking the count against what the input holds before allocating.
    void readCounted(std::string& out, std::size_t count);

    ArchiveMode mode_;
    bool binary_;
    int codePage_ = CodePageLatin1;
    std::ostream* output_ = nullptr;
    std::istream* input_ = nullptr;
    String scratch_;
    std::shared_ptr<ErrorSignal> errorSignal_;
    std::unique_ptr<std::ios_base> ownedStream_;
    bool wideStrings_ = true;
    int formatNumber_ = 0;
};

/// A second, reference-counted archive standing at a place of another archive's data, so that part
/// of an object's state can be read or written later or copied into another archive.
class ArchiveMemento : public Archive, public RCObject
{
public:
    using Archive::Archive;
    /// Takes the settings and error listeners of another archive (see the copy constructor).
    explicit ArchiveMemento(const Archive& settings) : Archive(settings) {}
    ArchiveMemento(const ArchiveMemento& other) : Archive(other), RCObject() {}
    /// Writes what the memento stands on into the given archive.
    virtual void writeContentsTo(Archive& target) = 0;
    /// A new memento with a copy of this one's settings and position, with one reference.
    virtual RCPtr<ArchiveMemento> clone() const = 0;
};

/// Calls leaveElement when it goes out of scope.
class ArchiveElementGuard
{
public:
    explicit ArchiveElementGuard(Archive& archive) : archive_(archive) {}
    ~ArchiveElementGuard() { archive_.leaveElement(); }
    ArchiveElementGuard(const ArchiveElementGuard&) = delete;
    ArchiveElementGuard& operator=(const ArchiveElementGuard&) = delete;

private:
    Archive& archive_;
};

/// Calls endGroup when it goes out of scope, once armed.
class ArchiveGroupGuard
{
public:
    explicit ArchiveGroupGuard(Archive& archive, bool armed = true) : archive_(archive), armed_(armed) {}
    ~ArchiveGroupGuard()
    {
        if (armed_)
            archive_.endGroup();
    }
    void arm() { armed_ = true; }
    ArchiveGroupGuard(const ArchiveGroupGuard&) = delete;
    ArchiveGroupGuard& operator=(const ArchiveGroupGuard&) = delete;

private:
    Archive& archive_;
    bool armed_;
};

/// A group opened again and again under one name (successive "item" groups): every attempt is
/// matched by one endGroup, before the next attempt and on destruction.
class ArchiveNamedGroup
{
public:
    ArchiveNamedGroup(Archive& archive, const wchar_t* name) : archive_(archive), name_(name) {}
    ~ArchiveNamedGroup() { close(); }
    ArchiveNamedGroup(const ArchiveNamedGroup&) = delete;
    ArchiveNamedGroup& operator=(const ArchiveNamedGroup&) = delete;

    /// Closes the previous attempt, then begins the group again; true when it exists.
    bool open()
    {
        close();
        attempted_ = true;
        return archive_.beginGroup(name_);
    }
    void close()
    {
        if (attempted_) {
            attempted_ = false;
            archive_.endGroup();
        }
    }

private:
    Archive& archive_;
    const wchar_t* name_;
    bool attempted_ = false;
};

/// The code page of a byte-order mark at the start of the stream (the mark is skipped), or 28591
/// when there is none (the stream is left at 0). Throws vork::ArchiveException when the stream is
/// not at its start.
int readByteOrderMark(std::istream& stream);

/// Decodes the rest of the stream in code page 1200, 1201, 28591 (read as Windows-1252) or 65001;
/// any other code page throws vork::ArchiveException "Unhandled codepage". Text that decodes to
/// nothing is decoded once more as Windows-1252.
void decodeStreamText(std::istream& stream, String& out, int codePage);

// ---------------------------------------------------------------------------------------------

namespace detail {
template <class T>
concept ArchiveSerializable = requires(T& t, Archive& a) { t.serialize(a); };
template <class T>
concept ArchiveSequence = requires(T& s) {
    typename T::value_type;
    s.clear();
    s.size();
    s.emplace_back();
};
} // namespace detail

template <class T>
void Archive::exchange(T& value)
{
    if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(value);
        exchangeValue(raw);
        if (isLoading())
            value = static_cast<T>(raw);
    } else if constexpr (detail::ArchiveSerializable<T>) {
        value.serialize(*this);
    } else {
        exchangeValue(value);
    }
}

template <class T>
bool Archive::exchangeElement(const wchar_t* name, T& value)
{
    ArchiveElementGuard guard(*this);
    if (!enterElement(name))
        return false;
    exchange(value);
    return true;
}

template <class T>
bool Archive::exchangeGroup(const wchar_t* name, T& value)
{
    if (!beginGroup(name)) {
        endGroup();
        return false;
    }
    ArchiveGroupGuard guard(*this);
    exchange(value);
    return true;
}

template <class Seq>
void Archive::exchangeSequence(Seq& sequence)
{
    static_assert(detail::ArchiveSequence<Seq>);
    if (isStructured()) {
        if (isLoading()) {
            unsigned int length = 0;
            exchangeElement(L"length", length);
            sequence.clear();
            if constexpr (requires { sequence.reserve(length); })
                sequence.reserve(length < 4096 ? length : 4096);
            ArchiveNamedGroup item(*this, L"item");
            while (item.open())
                exchange(sequence.emplace_back());
        } else if (!sequence.empty()) {
            auto length = static_cast<unsigned int>(sequence.size());
            exchangeElement(L"length", length);
            for (auto& element : sequence) {
                ArchiveNamedGroup item(*this, L"item");
                item.open();
                exchange(element);
            }
        }
        return;
    }
    auto count = static_cast<std::uint32_t>(sequence.size());
    exchange(count);
    if (isLoading()) {
        sequence.clear();
        if constexpr (requires { sequence.reserve(count); })
            sequence.reserve(count < 4096 ? count : 4096);
        for (std::uint32_t i = 0; i < count; ++i)
            exchange(sequence.emplace_back());
    } else {
        for (auto& element : sequence)
            exchange(element);
    }
}

template <class Map>
void Archive::exchangeMap(Map& map)
{
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    if (isStructured()) {
        if (isLoading()) {
            map.clear();
            ArchiveNamedGroup item(*this, L"item");
            while (item.open()) {
                Key key {};
                Value value {};
                exchangeElement(L"key", key);
                exchangeElement(L"value", value);
                map.emplace(std::move(key), std::move(value));
            }
        } else {
            for (auto& entry : map) {
                ArchiveNamedGroup item(*this, L"item");
                item.open();
                Key key = entry.first;
                exchangeElement(L"key", key);
                exchangeElement(L"value", entry.second);
            }
        }
        return;
    }
    auto count = static_cast<std::uint32_t>(map.size());
    exchange(count);
    if (isLoading()) {
        map.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            Key key {};
            Value value {};
            exchange(key);
            exchange(value);
            map.emplace(std::move(key), std::move(value));
        }
    } else {
        for (auto& entry : map) {
            Key key = entry.first;
            exchange(key);
            exchange(entry.second);
        }
    }
}

} // namespace vork
