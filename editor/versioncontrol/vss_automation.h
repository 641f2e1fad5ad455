// The objects of the version-control server's automation library as the editor's client calls them:
// the database, items (files and projects), item collections, check-outs and versions. The server is
// an outside product; only the database interface id is its own, the rest are this client's.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

/// An automation date: days since 30 December 1899, the time as the fraction.
using DATE = double;

struct IVSSItem;

struct IVSSDatabase : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{2A0DE0E2-2E9F-11D0-9236-00AA00A1EB95}");

    virtual platform::com::HRESULT Open(platform::com::BSTR iniPath, platform::com::BSTR user, platform::com::BSTR password) = 0;
    /// The item of a spec ("$/project/file"); deleted items only when asked.
    virtual platform::com::HRESULT get_VSSItem(platform::com::BSTR spec, platform::com::VARIANT_BOOL deleted, IVSSItem** item) = 0;

protected:
    ~IVSSDatabase() = default;
};

/// Item types.
inline constexpr int kVssItemProject = 0;
inline constexpr int kVssItemFile = 1;
// Flags.
inline constexpr long kVssFlagKeepCheckedOut = 0x20000;
inline constexpr long kVssFlagNoGet = 0x8000000;
/// Open's answer when the user and password do not fit.
inline constexpr platform::com::HRESULT kVssBadPassword = platform::com::hresult(0x8004D6C9u);

struct IVSSItems;
struct IVSSCheckouts;
struct IVSSVersions;

struct IVSSItem : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D11}");

    virtual platform::com::HRESULT get_Spec(platform::com::BSTR* spec) = 0;
    virtual platform::com::HRESULT get_Type(int* type) = 0;
    /// 0 when nobody has it checked out.
    virtual platform::com::HRESULT get_IsCheckedOut(platform::com::LONG* status) = 0;
    virtual platform::com::HRESULT get_VersionNumber(platform::com::LONG* number) = 0;
    virtual platform::com::HRESULT get_Items(platform::com::VARIANT_BOOL includeDeleted, IVSSItems** items) = 0;
    virtual platform::com::HRESULT get_Checkouts(IVSSCheckouts** checkouts) = 0;
    virtual platform::com::HRESULT get_Versions(platform::com::LONG flags, IVSSVersions** versions) = 0;
    /// The item as it was in a version (a number as VT_I4).
    virtual platform::com::HRESULT get_Version(platform::com::VARIANT version, IVSSItem** item) = 0;
    virtual platform::com::HRESULT Add(
        platform::com::BSTR localPath, platform::com::BSTR comment, platform::com::LONG flags, IVSSItem** item)
        = 0;
    virtual platform::com::HRESULT NewSubproject(platform::com::BSTR name, platform::com::BSTR comment, IVSSItem** item) = 0;
    virtual platform::com::HRESULT Checkin(platform::com::BSTR comment, platform::com::BSTR localPath, platform::com::LONG flags) = 0;
    virtual platform::com::HRESULT Checkout(platform::com::BSTR comment, platform::com::BSTR localPath, platform::com::LONG flags) = 0;
    virtual platform::com::HRESULT UndoCheckout(platform::com::BSTR localPath, platform::com::LONG flags) = 0;
    /// Writes the item's file to the local path.
    virtual platform::com::HRESULT Get(platform::com::BSTR* localPath, platform::com::LONG flags) = 0;

protected:
    ~IVSSItem() = default;
};

struct IVSSItems : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D12}");
    virtual platform::com::HRESULT get_Count(platform::com::LONG* count) = 0;
    /// Items by 1-based number.
    virtual platform::com::HRESULT get_Item(platform::com::LONG index, IVSSItem** item) = 0;

protected:
    ~IVSSItems() = default;
};

struct IVSSCheckout : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D13}");
    virtual platform::com::HRESULT get_Username(platform::com::BSTR* user) = 0;
    virtual platform::com::HRESULT get_Machine(platform::com::BSTR* machine) = 0;
    virtual platform::com::HRESULT get_LocalSpec(platform::com::BSTR* folder) = 0;
    virtual platform::com::HRESULT get_Date(DATE* date) = 0;

protected:
    ~IVSSCheckout() = default;
};

struct IVSSCheckouts : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D14}");
    virtual platform::com::HRESULT get_Count(platform::com::LONG* count) = 0;
    virtual platform::com::HRESULT get_Item(platform::com::LONG index, IVSSCheckout** checkout) = 0;

protected:
    ~IVSSCheckouts() = default;
};

struct IVSSVersion : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D15}");
    virtual platform::com::HRESULT get_Action(platform::com::BSTR* action) = 0;
    virtual platform::com::HRESULT get_Comment(platform::com::BSTR* comment) = 0;
    virtual platform::com::HRESULT get_Date(DATE* date) = 0;
    virtual platform::com::HRESULT get_Label(platform::com::BSTR* label) = 0;
    virtual platform::com::HRESULT get_Username(platform::com::BSTR* user) = 0;
    virtual platform::com::HRESULT get_VersionNumber(platform::com::LONG* number) = 0;
    virtual platform::com::HRESULT get_VSSItem(IVSSItem** item) = 0;

protected:
    ~IVSSVersion() = default;
};

struct IVSSVersions : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6E2A1B07-84C2-4F3E-9D61-0A5B7C3E2D16}");
    virtual platform::com::HRESULT get_Count(platform::com::LONG* count) = 0;
    virtual platform::com::HRESULT get_Item(platform::com::LONG index, IVSSVersion** version) = 0;

protected:
    ~IVSSVersions() = default;
};

} // namespace editor
