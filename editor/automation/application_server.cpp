/*
 * Lets a client in another process open database files in the running editor and read them by
 * member name. StartApplicationServer stores the host's functions, registers the class object and
 * opens a socket that hands each call to the host's dispatch function. From there a call reaches
 * NamedObject::Invoke, which looks it up in the member table of the derived class, so an object
 * offers just what its table lists. The application object creates a database object, that one a
 * collection, and the collection a message object per item. Failures carry a text, either one
 * stored by Fail or one worded from the refusal code. The host functions and the serving state are
 * shared by the whole process.
 */
#include "editor/automation/application_server.h"

#include "platform/codepage/codepage.h"

#include "editor/automation/automation.h"
#include "editor/automation/internal/com_frame.h"
#include "editor/document/sgb_document.h"

#include "platform/com/activation.h"
#include "platform/com/automation_server.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/registrar.h"
#include "platform/com/server.h"
#include "platform/com/variant.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace editor::automation {
namespace {

using pcom::HRESULT;
using pcom::VARIANT;

// Late binding by member names over a table of the derived class; a failing member's text travels
// with its error.
template <class Derived> class NamedObject : public pcom::ObjectRoot, public pcom::IDispatch
{
public:
    using Entry = pcom::DispatchEntry<Derived>;

    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<pcom::IDispatch>(this, iid); }

    // Zero type descriptions tells a client to bind late, through GetIDsOfNames and Invoke, which
    // is the sole way these objects are called. GetTypeInfo therefore answers a bad index for
    // every number.
    HRESULT GetTypeInfoCount(pcom::UINT* count) override
    {
        if (!count)
            return pcom::E_POINTER;
        *count = 0;
        return pcom::S_OK;
    }
    HRESULT GetTypeInfo(pcom::UINT, pcom::LCID, pcom::ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return pcom::DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(pcom::REFIID, pcom::OLECHAR** names, pcom::UINT count, pcom::LCID, pcom::DISPID* ids) override
    {
        return pcom::idsOfNamesByTable<Derived>(Derived::Members(), names, count, ids);
    }
    HRESULT Invoke(pcom::DISPID id, pcom::REFIID iid, pcom::LCID, std::uint16_t flags, pcom::DISPPARAMS* params,
        VARIANT* result, pcom::EXCEPINFO* exception, pcom::UINT* argumentError) override
    {
        // The text belongs to one call. Left in place, the words of an earlier failure could be
        // reported for a later one that fails without words of its own.
        mError.clear();
        // The refused argument's place is needed for the words, also when the caller does not ask for it.
        pcom::UINT refusedArgument = ~pcom::UINT { 0 };
        if (!argumentError)
            argumentError = &refusedArgument;
        // ErrorText is handed over so that the table code can fetch the text a member left through
        // Fail. The cast to Derived holds because each class passes itself as the template
        // argument.
        const HRESULT hr = pcom::invokeByTable<Derived>(static_cast<Derived&>(*this), Derived::Members(), id, iid,
            flags, params, result, exception, argumentError, &ErrorText);
        // A call the table refuses keeps its code and says in words what was wrong with it.
        if (hr == pcom::DISP_E_EXCEPTION || !exception)
            return hr;
        // A successful call comes through here too: its code matches no case in RefusalText, the
        // text stays empty and the code is returned unchanged.
        const std::u16string text = RefusalText(hr, id, flags, params, argumentError);
        if (text.empty())
            return hr;
        *exception = pcom::EXCEPINFO {};
        // The original code moves into scode because the return value has to become
        // DISP_E_EXCEPTION, the code that makes an Automation caller look at the exception record.
        // A client that tests for a particular refusal finds it there.
        exception->scode = hr;
        // Ownership of the description passes to the caller with the record, as is usual for
        // EXCEPINFO.
        exception->bstrDescription = pcom::SysAllocString(text);
        return pcom::DISP_E_EXCEPTION;
    }

protected:
    // Stores the words and gives the code back, so that a member can end with "return Fail(code,
    // text)". Invoke clears the words at the start of the next call on this object.
    HRESULT Fail(HRESULT hr, std::u16string text)
    {
        mError = std::move(text);
        return hr;
    }

private:
    // The result is a view into mError and not a copy, so it must be used before the next Fail or
    // Invoke on the same object changes the string.
    static std::u16string_view ErrorText(Derived& self) { return static_cast<NamedObject&>(self).mError; }

    // Gives the number with its noun and adds the plural s for every number but 1: "1 argument",
    // "2 arguments".
    static std::u16string Count(pcom::UINT n, const char16_t* one)
    {
        return pcom::Utf16FromAnsi(std::to_string(n)) + u" " + one + (n == 1 ? u"" : u"s");
    }

    /// The words for a call the table refused; empty for a code it has no words for.
    static std::u16string RefusalText(
        HRESULT hr, pcom::DISPID id, std::uint16_t flags, const pcom::DISPPARAMS* params, const pcom::UINT* argumentError)
    {
        const Entry* member = nullptr;
        // More than one entry may carry the same id, for instance a getter and a setter. An entry
        // that is not a pure setter replaces one found before it, so that the kind and the
        // argument counts used below describe reading or calling the member.
        for (const Entry& entry : Derived::Members())
            if (entry.id == id && (!member || entry.kind != pcom::DISPATCH_PROPERTYPUT))
                member = &entry;
        // Without an entry there is no name to build a sentence on, so an unknown id is reported
        // by its number and any other code stays without words.
        if (!member)
            return hr == pcom::DISP_E_MEMBERNOTFOUND ? u"no member has the id " + pcom::Utf16FromAnsi(std::to_string(id))
                                                     : std::u16string();
        const std::u16string name = member->name;
        const bool put = (flags & (pcom::DISPATCH_PROPERTYPUT | pcom::DISPATCH_PROPERTYPUTREF)) != 0;
        const pcom::UINT given = params ? params->cArgs : 0;
        switch (hr) {
        // The id exists but was used in the wrong way. Setting is tested first, since the fault
        // then lies in the access and not in the member's kind; otherwise the member's kind tells
        // the caller how it is to be used.
        case pcom::DISP_E_MEMBERNOTFOUND:
            if (put)
                return name + u" is read-only: it cannot be set";
            return name + (member->kind == pcom::DISPATCH_METHOD ? u" is a method: call it" : u" is a property");
        case pcom::DISP_E_BADPARAMCOUNT: {
            // Words the range from the table's two counts. OpenDatabase has required 1 and count
            // 2, so three arguments give "OpenDatabase takes 1 or 2 arguments, not 3". Close has
            // required 0 and count 1 and gives "at most 1 argument". A gap wider than one is
            // written with "to".
            const pcom::UINT least = member->required, most = member->count;
            std::u16string takes;
            if (most == 0)
                takes = u"no arguments";
            else if (least == most)
                takes = Count(most, u"argument");
            else if (least == 0)
                takes = u"at most " + Count(most, u"argument");
            else
                takes = pcom::Utf16FromAnsi(std::to_string(least)) + (most == least + 1 ? u" or " : u" to ")
                    + Count(most, u"argument");
            return name + u" takes " + takes + u", not " + pcom::Utf16FromAnsi(std::to_string(given));
        }
        case pcom::DISP_E_TYPEMISMATCH:
            // The start value of refusedArgument is the largest UINT, which is never below the
            // number given, so an index nobody filled in falls through to the general sentence.
            if (argumentError && *argumentError < given) {
                // Automation passes arguments last first, so the index is turned round. With two
                // arguments given, index 1 is position 0 and is reported as "argument 1"; index 0
                // is reported as "argument 2".
                const pcom::UINT position = given - 1 - *argumentError;
                const bool path = position < member->params.size() && member->params[position] == pcom::VT_TEXT_ONLY;
                return u"argument " + pcom::Utf16FromAnsi(std::to_string(position + 1)) + u" of " + name
                    + (path ? u" must be the path of a file, as text" : u" is not of the type it takes");
            }
            return u"an argument of " + name + u" is not of the type it takes";
        case pcom::DISP_E_NONAMEDARGS:
            return name + u" takes no named arguments";
        case pcom::DISP_E_PARAMNOTOPTIONAL:
            return name + u" is set with one value";
        default:
            return {};
        }
    }
    std::u16string mError;
};

// Creates an object without an outer one and returns its IDispatch, or an empty pointer on any
// failure. The failure code is lost here; PutDispatch turns the empty pointer into E_OUTOFMEMORY.
template <class T, class... Args> pcom::ComPtr<pcom::IDispatch> Make(Args&&... args)
{
    pcom::ComPtr<pcom::IDispatch> made;
    if (FAILED(pcom::Object<T>::CreateInstance(nullptr, pcom::IDispatch::iid, made.putVoid(), std::forward<Args>(args)...)))
        return {};
    return made;
}

HRESULT PutDispatch(pcom::ComPtr<pcom::IDispatch> object, VARIANT* result)
{
    if (!object)
        return pcom::E_OUTOFMEMORY;
    result->vt = pcom::VT_DISPATCH;
    // detach gives the reference to the result without releasing it, so the client's copy keeps
    // the object alive after the local pointer is gone.
    result->pdispVal = object.detach();
    return pcom::S_OK;
}

// Takes over the string: it is stored without a copy, so a caller must pass one it owns and must
// not free it afterwards.
HRESULT PutText(pcom::BSTR text, VARIANT* result)
{
    result->vt = pcom::VT_BSTR;
    result->bstrVal = text;
    return pcom::S_OK;
}

HRESULT PutNumber(pcom::LONG value, VARIANT* result)
{
    result->vt = pcom::VT_I4;
    result->lVal = value;
    return pcom::S_OK;
}

HRESULT PutFlag(bool value, VARIANT* result)
{
    result->vt = pcom::VT_BOOL;
    result->boolVal = value ? pcom::VARIANT_TRUE : pcom::VARIANT_FALSE;
    return pcom::S_OK;
}

// An optional flag argument: missing is false.
bool OptionalFlag(const VARIANT& argument)
{
    // Automation marks an omitted optional argument with VT_ERROR. It is tested before the
    // conversion, and a value that cannot be converted to a flag counts as false as well. For
    // Close that means unsaved changes are kept unless the client clearly asks to drop them.
    if (argument.vt == pcom::VT_ERROR)
        return false;
    pcom::Variant flag;
    if (FAILED(pcom::VariantChangeType(flag.get(), &argument, 0, pcom::VT_BOOL)))
        return false;
    return flag.v.boolVal != pcom::VARIANT_FALSE;
}

// The one set of host functions for all objects. StartApplicationServer replaces it as a whole,
// and any function in it may be empty, which is why users test a function before calling it.
ApplicationHost& Host()
{
    static ApplicationHost host;
    return host;
}

// A message of an open database, read through the plug-ins' message object.
class MessageObject : public NamedObject<MessageObject>
{
public:
    explicit MessageObject(pcom::ComPtr<ISigbaseMessage> message)
        : mMessage(std::move(message))
    {
    }

    static std::span<const Entry> Members()
    {
        static const std::array<Entry, 4> table { {
            { 1, u"Name", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](MessageObject& self, VARIANT*, VARIANT* result) {
                    pcom::BSTR name = nullptr;
                    return self.Read(self.mMessage->get_Name(&name), [&] { return PutText(name, result); });
                } },
            { 2, u"Id", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](MessageObject& self, VARIANT*, VARIANT* result) {
                    pcom::LONG id = 0;
                    return self.Read(self.mMessage->get_CanId(&id), [&] { return PutNumber(id, result); });
                } },
            { 3, u"Dlc", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](MessageObject& self, VARIANT*, VARIANT* result) {
                    pcom::LONG dlc = 0;
                    return self.Read(self.mMessage->get_Dlc(&dlc), [&] { return PutNumber(dlc, result); });
                } },
            { 4, u"Comment", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](MessageObject& self, VARIANT*, VARIANT* result) {
                    pcom::BSTR comment = nullptr;
                    return self.Read(self.mMessage->get_Comment(&comment), [&] { return PutText(comment, result); });
                } },
        } };
        return table;
    }

private:
    // Takes the code of a getter that has already run and calls put only on success. The getter's
    // argument is evaluated before Read is entered, so the variable that put captures by reference
    // is filled by then. A failure keeps its code and gains the text.
    template <class Put> HRESULT Read(HRESULT hr, Put&& put)
    {
        if (FAILED(hr))
            return Fail(hr, u"the database of this message is closed");
        return put();
    }

    pcom::ComPtr<ISigbaseMessage> mMessage;
};

// The items of a collection the plug-ins' objects hand out, each message as a MessageObject.
class CollectionObject : public NamedObject<CollectionObject>
{
public:
    explicit CollectionObject(pcom::ComPtr<ISigbaseCollection> collection)
        : mCollection(std::move(collection))
    {
    }

    static std::span<const Entry> Members()
    {
        // Item has the id 0, the id Automation reserves for the default member, so a client may
        // write messages(1) for messages.Item(1). It is marked as both method and property because
        // clients use either form.
        static const std::array<Entry, 2> table { {
            { 1, u"Count", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](CollectionObject& self, VARIANT*, VARIANT* result) {
                    pcom::LONG count = 0;
                    const HRESULT hr = self.mCollection->get_Count(&count);
                    return FAILED(hr) ? hr : PutNumber(count, result);
                } },
            { 0, u"Item", pcom::DISPATCH_METHOD | pcom::DISPATCH_PROPERTYGET, { pcom::VT_I4 }, 1, 1,
                [](CollectionObject& self, VARIANT* args, VARIANT* result) { return self.Item(args[0].lVal, result); } },
        } };
        return table;
    }

private:
    HRESULT Item(pcom::LONG index, VARIANT* result)
    {
        pcom::LONG count = 0;
        mCollection->get_Count(&count);
        // Items count from 1: with three items, 1 to 3 are accepted, while 0 and 4 give "no item 0
        // of 3" and "no item 4 of 3". An empty collection refuses every index.
        if (index < 1 || index > count)
            return Fail(pcom::DISP_E_BADINDEX, u"no item " + pcom::Utf16FromAnsi(std::to_string(index)) + u" of "
                    + pcom::Utf16FromAnsi(std::to_string(count)));
        pcom::Variant item;
        HRESULT hr = mCollection->get_Item(index, item.get());
        if (FAILED(hr))
            return hr;
        // The item is asked for the message interface and is not assumed to have it. Reading
        // punkVal is right for both variant types, because IDispatch derives from IUnknown and the
        // two share the union's pointer. Anything else ends in E_NOTIMPL.
        pcom::ComPtr<ISigbaseMessage> message;
        if ((item.v.vt == pcom::VT_UNKNOWN || item.v.vt == pcom::VT_DISPATCH) && item.v.punkVal
            && SUCCEEDED(item.v.punkVal->QueryInterface(ISigbaseMessage::iid, message.putVoid())))
            return PutDispatch(Make<MessageObject>(std::move(message)), result);
        return Fail(pcom::E_NOTIMPL, u"items of this kind are not served");
    }

    pcom::ComPtr<ISigbaseCollection> mCollection;
};

// A database the application object opened; Close ends its windows.
class DatabaseObject : public NamedObject<DatabaseObject>
{
public:
    // The document is held by a plain pointer that does not keep it alive. The weak life token
    // tells whether it still exists, since a user can close the window while the client holds this
    // object.
    explicit DatabaseObject(VSgbDatabaseDocument* document)
        : mDocument(document)
        , mLife(document->GetLifeToken())
        , mDatabase(CreateDatabaseObject(document->GetDatabase(), *document))
    {
    }

    static std::span<const Entry> Members()
    {
        static const std::array<Entry, 5> table { {
            { 1, u"Path", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](DatabaseObject& self, VARIANT*, VARIANT* result) {
                    return self.Open([&] {
                        pcom::BSTR path = nullptr;
                        const HRESULT hr = self.mDatabase->get_DatabasePath(&path);
                        if (FAILED(hr))
                            return hr;
                        // the plug-ins' form carries the bytes one to a character; a client gets the file's name
                        const std::string bytes = pcom::AnsiFromUtf16(pcom::bstrView(path));
                        // The string from the getter is ours to free, and its characters were
                        // copied into bytes just before. PutText then receives a newly allocated
                        // one, which the result takes over.
                        pcom::SysFreeString(path);
                        return PutText(pcom::SysAllocString(platform::codepage::fileNameToUtf16(bytes)), result);
                    });
                } },
            { 2, u"ReadOnly", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](DatabaseObject& self, VARIANT*, VARIANT* result) {
                    return self.Open([&] {
                        pcom::LONG readOnly = 0;
                        const HRESULT hr = self.mDatabase->get_ReadOnly(&readOnly);
                        return FAILED(hr) ? hr : PutFlag(readOnly != 0, result);
                    });
                } },
            { 3, u"IsModified", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](DatabaseObject& self, VARIANT*, VARIANT* result) {
                    return self.Open([&] {
                        pcom::LONG modified = 0;
                        const HRESULT hr = self.mDatabase->get_IsModified(&modified);
                        return FAILED(hr) ? hr : PutFlag(modified != 0, result);
                    });
                } },
            { 4, u"Messages", pcom::DISPATCH_PROPERTYGET, {}, 0, 0,
                [](DatabaseObject& self, VARIANT*, VARIANT* result) {
                    return self.Open([&] {
                        pcom::ComPtr<ISigbaseCollection> messages;
                        const HRESULT hr = self.mDatabase->get_Messages(messages.put());
                        return FAILED(hr) ? hr : PutDispatch(Make<CollectionObject>(std::move(messages)), result);
                    });
                } },
            { 5, u"Close", pcom::DISPATCH_METHOD, { pcom::VT_VARIANT }, 1, 0,
                [](DatabaseObject& self, VARIANT* args, VARIANT*) { return self.Close(OptionalFlag(args[0])); } },
        } };
        return table;
    }

private:
    // Every member goes through this check before it touches mDocument or mDatabase. A new member
    // must do the same, because after the document has gone mDocument points to nothing usable.
    template <class Body> HRESULT Open(Body&& body)
    {
        if (mLife.expired() || !mDatabase)
            return Fail(pcom::E_UNEXPECTED, u"the database is closed");
        return body();
    }

    HRESULT Close(bool discardChanges)
    {
        return Open([&] {
            // The reasons to refuse are tested before anything changes: first an open dialog, then
            // unsaved changes, then a host that cannot close. A host without a busy function
            // counts as free.
            if (const std::string busy = Host().busy ? Host().busy() : std::string(); !busy.empty())
                return Fail(pcom::E_FAIL, pcom::Utf16FromUtf8(busy));
            if (mDocument->IsModified() && !discardChanges)
                return Fail(pcom::E_FAIL, u"the database has unsaved changes: Close(True) drops them");
            if (!Host().close)
                return Fail(pcom::E_UNEXPECTED, u"the program cannot close databases");
            // The document may be destroyed by this call, so nothing after it may use mDocument.
            // Once the life token has expired, later calls on this object answer that the database
            // is closed.
            Host().close(*mDocument);
            return pcom::S_OK;
        });
    }

    VSgbDatabaseDocument* mDocument;
    std::weak_ptr<const int> mLife;
    pcom::ComPtr<ISigbaseDatabase2> mDatabase;
};

// The creatable object: opens database files for its client.
class ApplicationObject : public NamedObject<ApplicationObject>
{
public:
    static std::span<const Entry> Members()
    {
        // The path must be text and is required; the flag may be left out, which opens the file
        // for writing as far as the client's request goes.
        static const std::array<Entry, 1> table { {
            { 1, u"OpenDatabase", pcom::DISPATCH_METHOD, { pcom::VT_TEXT_ONLY, pcom::VT_VARIANT }, 2, 1,
                [](ApplicationObject& self, VARIANT* args, VARIANT* result) {
                    return self.OpenDatabase(
                        platform::codepage::fileNameFromUtf16(pcom::bstrView(args[0].bstrVal)), OptionalFlag(args[1]), result);
                } },
        } };
        return table;
    }

private:
    HRESULT OpenDatabase(const std::string& path, bool readOnly, VARIANT* result)
    {
        if (path.empty())
            return Fail(pcom::E_INVALIDARG, u"no database file named");
        if (!Host().open)
            return Fail(pcom::E_UNEXPECTED, u"the program cannot open databases");
        if (const std::string busy = Host().busy ? Host().busy() : std::string(); !busy.empty())
            return Fail(pcom::E_FAIL, pcom::Utf16FromUtf8(busy));
        // The host fills in the reason when it returns null. If it leaves the reason empty, the
        // client still gets a sentence with the path in it.
        std::string failure;
        VSgbDatabaseDocument* document = Host().open(path, readOnly, failure);
        if (!document)
            return Fail(pcom::E_FAIL, pcom::Utf16FromAnsi(failure.empty() ? "cannot open " + path : failure));
        return PutDispatch(Make<DatabaseObject>(document), result);
    }
};

// What one start has set up. The cookie has a meaning only while registered is true, and server
// stays null when the class object is registered but the socket could not be taken.
struct Serving
{
    pcom::DWORD cookie = 0;
    bool registered = false;
    std::unique_ptr<pcom::AutomationServer> server;
};

Serving& TheServing()
{
    static Serving* serving = new Serving; // lives until exit: StopApplicationServer ends its parts
    return *serving;
}

std::wstring Wide(std::u16string_view text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one character, as wchar_t has 32 bits here. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i steps over the second half; a half
        // without its partner is passed on as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wide;
}

// One tree serves both registering and unregistering, so a key added here is also covered by the
// removal. %MODULE% stands for the program's path, which is filled in on registering.
std::vector<pcom::RegistryScriptKey> RegistryScript()
{
    using Key = pcom::RegistryScriptKey;
    const std::wstring description = L"Sigbase++ database editor";
    const std::wstring classId = Wide(pcom::toU16String(kApplicationClassId));
    const std::wstring progId = Wide(kApplicationProgId);
    const std::wstring versioned = Wide(kApplicationProgIdVersioned);

    Key independent { progId, Key::normal, description, {}, {} };
    independent.subkeys.push_back(Key { L"CLSID", Key::normal, classId, {}, {} });
    independent.subkeys.push_back(Key { L"CurVer", Key::normal, versioned, {}, {} });
    Key current { versioned, Key::normal, description, {}, {} };
    current.subkeys.push_back(Key { L"CLSID", Key::normal, classId, {}, {} });
    Key server { classId, Key::forceRemove, description, {}, {} };
    server.subkeys.push_back(Key { L"ProgID", Key::normal, versioned, {}, {} });
    server.subkeys.push_back(Key { L"VersionIndependentProgID", Key::normal, progId, {}, {} });
    server.subkeys.push_back(Key { L"LocalServer32", Key::normal, L"%MODULE%", {}, {} });
    // The CLSID key is shared by all registered classes. It is therefore marked noRemove and has
    // no value of its own, while the class's key below it is marked forceRemove.
    Key classes { L"CLSID", Key::noRemove, std::nullopt, {}, {} };
    classes.subkeys.push_back(std::move(server));
    return { std::move(independent), std::move(current), std::move(classes) };
}

} // namespace

pcom::HRESULT RegisterApplicationServer(const std::string& programPath)
{
    return pcom::UpdateRegistryFromScript(
        RegistryScript(), true, { { L"%MODULE%", Wide(pcom::Utf16FromUtf8(programPath)) } });
}

pcom::HRESULT UnregisterApplicationServer()
{
    return pcom::UpdateRegistryFromScript(RegistryScript(), false, {});
}

pcom::HRESULT StartApplicationServer(ApplicationHost host)
{
    // The old socket must be down before the host functions are replaced, and the new functions
    // must be in place before the class object is registered, since a client may call from then
    // on.
    StopApplicationServer();
    Host() = std::move(host);
    Serving& serving = TheServing();
    // one reference of its own, so that a revoke does not end it before the next start
    static pcom::IClassFactory* factory = [] {
        pcom::IClassFactory* made = pcom::makeClassFactory<ApplicationObject>();
        made->AddRef();
        return made;
    }();
    const HRESULT hr = pcom::CoRegisterClassObject(
        kApplicationClassId, factory, pcom::CLSCTX_LOCAL_SERVER, pcom::REGCLS_MULTIPLEUSE, &serving.cookie);
    serving.registered = SUCCEEDED(hr);
    if (FAILED(hr))
        return hr;
    try {
        // Both ProgIDs lead to the same class, so a client may ask with or without the version.
        pcom::AutomationServer::KnownClasses classes { { kApplicationProgId, kApplicationClassId },
            { kApplicationProgIdVersioned, kApplicationClassId } };
        serving.server = std::make_unique<pcom::AutomationServer>(pcom::AutomationServer::socketPathFor("Sigbase"),
            [](std::function<void()> call) {
                if (Host().dispatch)
                    Host().dispatch(std::move(call));
            },
            std::move(classes));
    } catch (const std::exception&) {
        // another instance serves the socket, or the runtime folder is not usable
        serving.server.reset();
    }
    // Success here speaks for the class object alone. It is also returned when the socket could
    // not be opened; IsServingApplication tells the two cases apart.
    return pcom::S_OK;
}

// The socket goes first so that no new call comes in through it while the class object is being
// revoked. Calling this twice, or before any start, does nothing, because the server is then null
// and registered is false.
void StopApplicationServer()
{
    Serving& serving = TheServing();
    serving.server.reset();
    if (serving.registered)
        pcom::CoRevokeClassObject(serving.cookie);
    serving.registered = false;
}

bool IsServingApplication()
{
    return TheServing().server != nullptr;
}

} // namespace editor::automation
