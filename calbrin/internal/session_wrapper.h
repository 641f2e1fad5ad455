// Session wrapper with a cursor over the item tree, used by the legacy import to build documents.
// Kept inside namespace calbrin: programs that link the store statically (the fuzz build) also hold
// the display program's own Calbrin5 wrapper classes.
#pragma once

#include "calbrin/calbrin.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace calbrin {

namespace Calbrin5 {

class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Holds one reference to a session.
class Session
{
public:
    explicit Session(uint8_t referenceMapOption = 0)
        : option_(referenceMapOption)
    {
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session()
    {
        if (handle_)
            CBX_remRefCount(handle_);
    }
    virtual void close()
    {
        if (handle_)
            CBX_remRefCount(handle_);
        handle_ = nullptr;
    }
    /// Throws Exception "Failed to create session".
    virtual void create()
    {
        close();
        handle_ = CBX_newSession();
        if (!handle_)
            throw Exception("Failed to create session");
        CBX_addRefCount(handle_);
        if (option_)
            CBX_enableReferenceMap(handle_, option_);
    }
    virtual int32_t open(const StoreOpenParams& params)
    {
        create();
        CBX_open(handle_, &params);
        return CBX_lastError(handle_);
    }
    virtual int32_t save(const StoreOpenParams& params)
    {
        CBX_save(handle_, &params);
        return CBX_lastError(handle_);
    }
    StoreSession* handle() const { return handle_; }

protected:
    StoreSession* handle_ = nullptr;
    uint8_t option_;
};

} // namespace Calbrin5

namespace clbrn {

/// Cursor operations over the item a derived class keeps as its cursor.
template <typename Derived> class ReadWriteValueMixin
{
public:
    bool down(uint16_t tid, uint32_t index)
    {
        StoreItem* child = CBX_getItem(cursor(), tid, index);
        if (!child)
            return false;
        cursor() = child;
        return true;
    }
    bool up()
    {
        StoreItem* parent = CBX_getParent(cursor());
        if (!parent)
            return false;
        cursor() = parent;
        return true;
    }
    bool append(uint16_t tid, uint32_t count) { return CBX_appendItems(cursor(), tid, count) == 0; }
    bool set(uint16_t vid, const void* data) { return CBX_setValue(cursor(), vid, data, 0) == 0; }
    bool set(uint16_t vid, const void* data, uint32_t length)
    {
        return CBX_setValue(cursor(), vid, data, length) == 0;
    }
    bool setText(uint16_t vid, const std::string& text) { return set(vid, text.c_str()); }

private:
    StoreItem*& cursor() { return static_cast<Derived*>(this)->cursor_; }
};

} // namespace clbrn

namespace Calbrin5 {

class LegacySession : public Session, public clbrn::ReadWriteValueMixin<LegacySession>
{
public:
    using Session::Session;
    void create() override
    {
        Session::create();
        cursor_ = CBX_getRoot(handle_);
    }
    int32_t open(const StoreOpenParams& params) override
    {
        int32_t rc = Session::open(params);
        cursor_ = CBX_getRoot(handle_);
        return rc;
    }
    void close() override
    {
        Session::close();
        cursor_ = nullptr;
    }
    StoreItem* cursor() const { return cursor_; }
    void setCursor(StoreItem* item) { cursor_ = item; }

private:
    friend class clbrn::ReadWriteValueMixin<LegacySession>;
    StoreItem* cursor_ = nullptr;
};

} // namespace Calbrin5

} // namespace calbrin
