// Store sessions of the setup side: Calbrin5::Session owns one reference to one store session and
// opens and saves it; Calbrin5::LegacySession adds a current item with typed value access;
// CalbrinError reports the store's last error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/setup/value_interface.h"
#include "vork/base/exception.h"

namespace Calbrin5 {

class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The store's result of open and save: 0 is success, anything else one of its error codes.
class ResultCode
{
public:
    constexpr explicit ResultCode(std::int32_t code = 0)
        : code_(code)
    {
    }
    constexpr std::int32_t code() const { return code_; }
    constexpr bool ok() const { return code_ == 0; }

private:
    std::int32_t code_;
};

/// Parameter records: a file by its UTF-16 path, a memory block, and the all-zero record that asks
/// for the size of the whole session.
StoreOpenParams pathParams(const char16_t* path);
StoreOpenParams memoryParams(void* block, std::uint64_t length);
StoreOpenParams sizeParams();

/// Holds exactly one reference to one store session. Not copyable; one thread.
class Session
{
public:
    /// Creates a new store session; throws Calbrin5::Exception "Failed to create session".
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session();

    /// Drops the reference; the object is then empty. Closing twice does nothing.
    virtual void close();
    /// close(), then a new store session as the constructor makes it (empty after a throw).
    virtual void create();
    /// create(), then reads the record's file or memory block into the new session. Never throws
    /// for store errors: the code is returned and the new session kept whatever it is.
    virtual ResultCode open(const StoreOpenParams& params);
    /// Writes the session to the record's target; the session stays open.
    virtual ResultCode save(const StoreOpenParams& params);

    StoreSession* handle() const { return handle_; }

protected:
    void newStoreSession();

    StoreSession* handle_ = nullptr;
    /// When set, every new store session gets the reverse reference map.
    bool wantsReferenceMap_ = false;
};

/// A session with a current item on which the value operations act: the root after construction,
/// create and open (also a failed open), null after close.
class LegacySession : public Session, public clbrn::ReadWriteValueMixin<LegacySession>
{
public:
    LegacySession();
    ~LegacySession() override;

    void close() override;
    void create() override;
    ResultCode open(const StoreOpenParams& params) override;

    StoreItem* root() const;
    StoreItem* currentItem() const { return current_; }
    void setCurrentItem(StoreItem* item) { current_ = item; }

    /// Appends one child of the type to the current item and makes it current; false (current item
    /// unchanged) when the store refuses.
    bool appendChild(std::uint16_t tid);
    /// VID_DATA_SIZE and VID_DATA on the current item; true when the store accepted the block.
    bool setDataBlock(std::uint32_t length, const void* bytes);
    /// Gives the current item the reference rid (keyed by VID_NAME) to the bookmarked item; false
    /// and no change when the bookmark is gone or the store made no reference.
    bool referenceBookmark(std::int32_t bookmark, std::uint16_t rid);

    // Value primitives of the current item, as ValueInterface names them.
    bool getValue(std::uint16_t vid, void* buffer, std::uint32_t size);
    bool insertValue(std::uint16_t vid, const void* data, std::uint32_t size);
    bool hasValue(std::uint16_t vid);
    bool getVids(std::vector<std::uint16_t>& out);
    std::uint32_t vidSize(std::uint16_t vid, std::uint32_t length);
    std::uint32_t getValueSize(std::uint16_t vid);
    bool isVariableSize(std::uint16_t vid);
    bool isLongVariableSize(std::uint16_t vid);
    bool deleteValue(std::uint16_t vid);
    bool insertString(std::uint16_t vid, const char* text);
    bool insertUtf8(std::uint16_t vid, const char* text);
    bool insertUtf16(std::uint16_t vid, const char16_t* text);
    bool insertData(std::uint32_t size, const void* data);
    bool getString(std::uint16_t vid, std::string& out);
    bool getUtf8(std::uint16_t vid, std::string& out);
    bool getUtf16(std::uint16_t vid, std::u16string& out);
    using ReadWriteValueMixin::getString;
    using ReadWriteValueMixin::insertUtf16;

private:
    StoreItem* current_ = nullptr;
};

/// Appends one child of the type to the item; the new last child of that type, or null when the
/// store refuses. Moves no current item.
StoreItem* appendItem(StoreItem* item, std::uint16_t tid);

} // namespace Calbrin5

/// A store failure: the translated "Calbrin Error: " (or a given text and ": ") followed by the
/// session's last error text; the code is the session's last error at construction.
class CalbrinError : public vork::Exception
{
public:
    explicit CalbrinError(const Calbrin5::Session& session);
    CalbrinError(const vork::String& text, const Calbrin5::Session& session);

    std::int32_t code() const { return code_; }

private:
    std::int32_t code_;
};
