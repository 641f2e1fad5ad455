#include "editor/adapters/query_objects.h"

#include "editor/adapters/plugin_events.h"
#include "editor/adapters/sigbase_automation.h"
#include "editor/data/data_ad.h"
#include "editor/shell/assertion.h"

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

#include <array>
#include <span>
#include <string>

namespace editor {

using namespace platform::com;

namespace {

/// The automation object an argument hands out, as iid; E_NOTIMPL while the object model is not installed.
template <typename Out>
HRESULT MakeEventObject(const VSgbEventObjectMaker& maker, VDataAdRoot* bound, const IID& iid, Out** out)
{
    if (!maker)
        return E_NOTIMPL;
    SgbAssert(bound != nullptr, "mpDataRoot != 0", "SgbCOMEventObjects", 0);
    return maker(*bound, iid, reinterpret_cast<void**>(out));
}

/// The answer of Invoke for an operation that hands out an object: the object in the result (released
/// when there is none), or the failure.
template <typename Out> HRESULT ObjectResult(HRESULT hr, Out* out, VARIANT* result, EXCEPINFO* exception)
{
    if (FAILED(hr))
        return DispatchFailure(hr, exception);
    if (!result) {
        if (out)
            out->Release();
        return S_OK;
    }
    if constexpr (std::is_same_v<Out, IDispatch>) {
        result->vt = VT_DISPATCH;
        result->pdispVal = out;
    } else {
        result->vt = VT_UNKNOWN;
        result->punkVal = out;
    }
    return S_OK;
}

/// The interface the owner of a query is handed out as.
template <typename Interface> IID OwnerIid()
{
    if constexpr (std::is_same_v<Interface, ISigbaseTxType>)
        return editor::ISigbaseMessage3::iid;
    else if constexpr (std::is_same_v<Interface, ISigbaseCycleTime> || std::is_same_v<Interface, IZurividIdgTxMethod>)
        return editor::ISigbaseMessage::iid;
    else
        return editor::ISigbaseNodeTxMessage::iid;
}

/// The object behind the query interfaces other than through its vtable.
struct IQueryBinding : IUnknown
{
    static constexpr IID iid = guid("{3C0F0D51-8E2B-4E4B-9C0E-6F3A44D1B7A2}");
    virtual VDataAdRoot* Bound() const = 0;

protected:
    ~IQueryBinding() = default;
};

template <typename Interface, typename Value>
class VSgbCOMQuery : public ObjectRoot,
                     public TableDispatch<Interface, VSgbCOMQuery<Interface, Value>>,
                     public IQueryBinding
{
public:
    VSgbCOMQuery(VDataAdRoot* object, Value initial)
        : mObject(object)
        , mValue(initial)
    {
    }
    ~VSgbCOMQuery()
    {
        if constexpr (std::is_same_v<Value, BSTR>)
            SysFreeString(mValue);
    }
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<Interface, IDispatch, IQueryBinding>(this, iid); }

    HRESULT GetDatabase(IDispatch** database) override
    {
        if (!database)
            return E_POINTER;
        *database = nullptr;
        return MakeEventObject(GetEventObjects().database, mObject, editor::ISigbaseDatabase::iid, database);
    }
    HRESULT GetMessage(IDispatch** message) override
    {
        if (!message)
            return E_POINTER;
        *message = nullptr;
        return MakeEventObject(GetEventObjects().object, mObject, OwnerIid<Interface>(), message);
    }
    HRESULT SetValue(Value value) override
    {
        if constexpr (std::is_same_v<Value, BSTR>) {
            BSTR copy = SysAllocString(bstrView(value));
            if (value && !copy)
                return E_OUTOFMEMORY;
            SysFreeString(mValue);
            mValue = copy;
        } else {
            mValue = value;
        }
        return S_OK;
    }
    HRESULT GetValue(Value* value) override
    {
        if (!value)
            return E_POINTER;
        if constexpr (std::is_same_v<Value, BSTR>)
            *value = SysAllocString(bstrView(mValue));
        else
            *value = mValue;
        return S_OK;
    }
    VDataAdRoot* Bound() const override { return mObject; }

    static std::span<const DispatchMember<VSgbCOMQuery>> DispatchMembers()
    {
        static const std::array<DispatchMember<VSgbCOMQuery>, 4> members { {
            { 1, u"GetDatabase", 0,
                [](VSgbCOMQuery& self, const DISPPARAMS&, VARIANT* result, EXCEPINFO* e, UINT*) {
                    IDispatch* out = nullptr;
                    return ObjectResult(self.GetDatabase(&out), out, result, e);
                } },
            { 2, u"GetMessage", 0,
                [](VSgbCOMQuery& self, const DISPPARAMS&, VARIANT* result, EXCEPINFO* e, UINT*) {
                    IDispatch* out = nullptr;
                    return ObjectResult(self.GetMessage(&out), out, result, e);
                } },
            { 3, u"SetValue", 1,
                [](VSgbCOMQuery& self, const DISPPARAMS& params, VARIANT*, EXCEPINFO*, UINT* argumentError) {
                    const VARIANT& v = params.rgvarg[0];
                    if constexpr (std::is_same_v<Value, BSTR>) {
                        if (v.vt != VT_BSTR) {
                            if (argumentError)
                                *argumentError = 0;
                            return DISP_E_TYPEMISMATCH;
                        }
                        return self.SetValue(v.bstrVal);
                    } else {
                        if (v.vt != VT_I4) {
                            if (argumentError)
                                *argumentError = 0;
                            return DISP_E_TYPEMISMATCH;
                        }
                        return self.SetValue(v.lVal);
                    }
                } },
            { 4, u"GetValue", 0,
                [](VSgbCOMQuery& self, const DISPPARAMS&, VARIANT* result, EXCEPINFO*, UINT*) {
                    if (!result)
                        return S_OK;
                    if constexpr (std::is_same_v<Value, BSTR>) {
                        result->vt = VT_BSTR;
                        return self.GetValue(&result->bstrVal);
                    } else {
                        result->vt = VT_I4;
                        return self.GetValue(&result->lVal);
                    }
                } },
        } };
        return members;
    }

private:
    VDataAdRoot* mObject;
    Value mValue;
};

template <typename Interface, typename Value> Value Ask(int kind, VDataAdRoot& object, Value initial)
{
    using Query = VSgbCOMQuery<Interface, Value>;
    ComPtr<Interface> query;
    const HRESULT hr
        = Object<Query>::CreateInstance(nullptr, Interface::iid, query.putVoid(), &object, initial);
    SgbAssert(SUCCEEDED(hr), "(((HRESULT)(hRes)) >= 0)", "Data\\SigbaseDataAdMessage", 120);
    FirePlugInEvent(kind, query.get());
    Value value {};
    query->GetValue(&value);
    return value;
}

class VSgbCOMValidate : public ObjectRoot,
                        public TableDispatch<ISigbaseValidate, VSgbCOMValidate>,
                        public IQueryBinding
{
public:
    explicit VSgbCOMValidate(VDataAdRoot* object)
        : mObject(object)
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<ISigbaseValidate, IDispatch, IQueryBinding>(this, iid);
    }

    HRESULT get_Database(IDispatch** database) override
    {
        if (!database)
            return E_POINTER;
        *database = nullptr;
        return MakeEventObject(GetEventObjects().database, mObject, editor::ISigbaseDatabase::iid, database);
    }
    HRESULT get_Object(IUnknown** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return MakeEventObject(GetEventObjects().object, mObject, IID_IUnknown, object);
    }
    VDataAdRoot* Bound() const override { return mObject; }

    static std::span<const DispatchMember<VSgbCOMValidate>> DispatchMembers()
    {
        static const std::array<DispatchMember<VSgbCOMValidate>, 2> members { {
            { 1, u"Database", 0,
                [](VSgbCOMValidate& self, const DISPPARAMS&, VARIANT* result, EXCEPINFO* e, UINT*) {
                    IDispatch* out = nullptr;
                    return ObjectResult(self.get_Database(&out), out, result, e);
                } },
            { 2, u"Object", 0,
                [](VSgbCOMValidate& self, const DISPPARAMS&, VARIANT* result, EXCEPINFO* e, UINT*) {
                    IUnknown* out = nullptr;
                    return ObjectResult(self.get_Object(&out), out, result, e);
                } },
        } };
        return members;
    }

private:
    VDataAdRoot* mObject;
};

} // namespace

void LetPlugInsValidate(int kind, VDataAdRoot& object)
{
    ComPtr<ISigbaseValidate> validate;
    const HRESULT hr = Object<VSgbCOMValidate>::CreateInstance(
        nullptr, ISigbaseValidate::iid, validate.putVoid(), &object);
    SgbAssert(SUCCEEDED(hr), "(((HRESULT)(hRes)) >= 0)", "Database\\SgbDatabase", __LINE__);
    FirePlugInEvent(kind, validate.get());
}

LONG AskPlugIns(const IID& iid, int kind, VDataAdRoot& object)
{
    if (iid == ISigbaseCycleTime::iid)
        return Ask<ISigbaseCycleTime, LONG>(kind, object, -1);
    if (iid == ISigbaseTxType::iid)
        return Ask<ISigbaseTxType, LONG>(kind, object, 255);
    if (iid == ISigbaseNodeTxMessageCycleTime::iid)
        return Ask<ISigbaseNodeTxMessageCycleTime, LONG>(kind, object, -1);
    if (iid == ISigbaseNodeTxMessageTxType::iid)
        return Ask<ISigbaseNodeTxMessageTxType, LONG>(kind, object, 255);
    SgbAssert(false, "(((HRESULT)(hRes)) >= 0)", "Data\\SigbaseDataAdMessage", 130);
    return -1;
}

std::string AskPlugInsText(const IID& iid, int kind, VDataAdRoot& object)
{
    BSTR text = nullptr;
    if (iid == IZurividIdgTxMethod::iid)
        text = Ask<IZurividIdgTxMethod, BSTR>(kind, object, nullptr);
    else if (iid == ISigbaseNodeTxMsgTxMethod::iid)
        text = Ask<ISigbaseNodeTxMsgTxMethod, BSTR>(kind, object, nullptr);
    else
        SgbAssert(false, "(((HRESULT)(hRes)) >= 0)", "Data\\SigbaseDataAdMessage", 140);
    std::string result = AnsiFromUtf16(bstrView(text));
    SysFreeString(text);
    return result;
}

VDataAdRoot* BoundObjectOf(IUnknown* query)
{
    ComPtr<IQueryBinding> binding;
    if (!query || FAILED(query->QueryInterface(IQueryBinding::iid, binding.putVoid())))
        return nullptr;
    return binding->Bound();
}

} // namespace editor
