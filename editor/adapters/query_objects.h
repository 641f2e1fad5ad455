// The query objects that carry one question about a message (or a node's transmitted message) to the
// plug-ins and the answer back: cycle time, transmission type and transmission method. Each is a dual
// interface on IDispatch; the slots after IDispatch are GetDatabase, GetMessage (GetNodeTxMessage for
// the node variants), SetValue and GetValue, with the dispatch ids 1 to 4.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

class VSgbDatabase;
class VSgbDocument;
class VDataAdRoot;

template <typename Value> struct ISigbaseQuery : platform::com::IDispatch
{
    /// The database automation object (an ISigbaseDatabase); E_NOTIMPL and null while the object
    /// model is not installed (SetEventObjects).
    virtual platform::com::HRESULT GetDatabase(platform::com::IDispatch** database) = 0;
    /// The owner's automation object: ISigbaseMessage3 for transmission types, ISigbaseMessage for
    /// cycle times and methods, ISigbaseNodeTxMessage for the node variants; E_NOTIMPL and null as above.
    virtual platform::com::HRESULT GetMessage(platform::com::IDispatch** message) = 0;
    virtual platform::com::HRESULT SetValue(Value value) = 0;
    /// Texts come back as a new BSTR the caller frees.
    virtual platform::com::HRESULT GetValue(Value* value) = 0;

protected:
    ~ISigbaseQuery() = default;
};

using ISigbaseLongQuery = ISigbaseQuery<platform::com::LONG>;
using ISigbaseTextQuery = ISigbaseQuery<platform::com::BSTR>;

#define EDITOR_QUERY_INTERFACE(Name, Base, Iid)                                                              \
    struct Name : Base                                                                                       \
    {                                                                                                        \
        static constexpr platform::com::IID iid = platform::com::guid(Iid);                                  \
                                                                                                             \
    protected:                                                                                               \
        ~Name() = default;                                                                                   \
    };

EDITOR_QUERY_INTERFACE(ISigbaseCycleTime, ISigbaseLongQuery, "{8576099E-DDE5-4826-BAFB-F2529EA9C3C5}")
EDITOR_QUERY_INTERFACE(ISigbaseTxType, ISigbaseLongQuery, "{DB681B5B-4E9C-4EF0-ACF7-1B4CB022BF1B}")
EDITOR_QUERY_INTERFACE(IZurividIdgTxMethod, ISigbaseTextQuery, "{9F426F93-93E4-4EBE-AC4A-C60FAD395FEC}")
EDITOR_QUERY_INTERFACE(
    ISigbaseNodeTxMessageCycleTime, ISigbaseLongQuery, "{B4507C29-D89D-40A8-883B-1D60C252718F}")
EDITOR_QUERY_INTERFACE(
    ISigbaseNodeTxMessageTxType, ISigbaseLongQuery, "{6FFC14CD-DED7-4B0D-A3DD-FB3589FBC5BB}")
EDITOR_QUERY_INTERFACE(ISigbaseNodeTxMsgTxMethod, ISigbaseTextQuery, "{0D4741F2-A3DE-4764-9D2A-E3BA94FC7CBA}")

#undef EDITOR_QUERY_INTERFACE

/// Event kinds of the questions.
enum : int {
    kEventMessageTxType = 10,
    kEventMessageTxMethod = 16,
    kEventMessageCycleTime = 20,
    kEventNodeTxMessageTxType = 30,
    kEventNodeTxMessageTxMethod = 31,
    kEventNodeTxMessageCycleTime = 35,
};

/// Asks the plug-ins through a new query object of Interface bound to the object: fires the event of
/// the kind with the interface and returns the value left in it (-1 for cycle times, 255 for
/// transmission types and the empty text when nobody answered).
platform::com::LONG AskPlugIns(const platform::com::IID& iid, int kind, VDataAdRoot& object);
std::string AskPlugInsText(const platform::com::IID& iid, int kind, VDataAdRoot& object);

/// The object a check hands to the plug-ins with events 25 (a message) and 26 (a node's transmitted
/// message): the database object and the object under validation (its IUnknown), each new per call;
/// E_NOTIMPL and null while the object model is not installed. A plug-in in the same process also
/// reaches the adapter through BoundObjectOf.
struct ISigbaseValidate : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{F464EACA-0720-4A35-94E1-31338F327B42}");
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    virtual platform::com::HRESULT get_Object(platform::com::IUnknown** object) = 0;

protected:
    ~ISigbaseValidate() = default;
};

/// Fires the event of the kind with a new validation object bound to the object; the plug-ins add their
/// findings to the object's stored result.
void LetPlugInsValidate(int kind, VDataAdRoot& object);

/// The object a query interface is bound to (for plug-ins in the same process, and tests).
VDataAdRoot* BoundObjectOf(platform::com::IUnknown* query);

} // namespace editor
