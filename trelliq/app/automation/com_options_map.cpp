/*
 * Keeps named VARIANT values for scripts and offers them in two ways: through the methods
 * GetProperty and SetProperty, and as late-bound properties under their own names. Both ways work
 * on the one table values_. For a late-bound access, GetIDsOfNames turns the name into an id and
 * Invoke turns that id back into a table index. Neither of these two adds an entry, so a name must
 * first be created through SetProperty.
 */
#include "trelliq/app/automation/com_options_map.h"

namespace trelliq::automation {

namespace com = platform::com;

namespace {

// Invoke tests for the ids 1 and 2 literally, so a new or renumbered row needs that test changed
// with it.
const com::DispatchEntry<ComOptionsMap> kOptionsMapMembers[] = {
    { 1, u"GetProperty", com::DISPATCH_METHOD, { com::VT_BSTR }, 1, 1,
        [](ComOptionsMap& self, VARIANT* args, VARIANT* result) { return self.GetProperty(args[0].bstrVal, result); } },
    { 2, u"SetProperty", com::DISPATCH_METHOD, { com::VT_BSTR, com::VT_VARIANT }, 2, 2,
        [](ComOptionsMap& self, VARIANT* args, VARIANT*) { return self.SetProperty(args[0].bstrVal, args[1]); } },
};

} // namespace

std::span<const com::DispatchEntry<ComOptionsMap>> ComOptionsMap::dispatchTable()
{
    return kOptionsMapMembers;
}

HRESULT ComOptionsMap::GetProperty(BSTR name, VARIANT* value)
{
    if (!value)
        return com::E_POINTER;
    const vork::ComValueTable::Entry* entry = values_.find(com::bstrView(name));
    if (!entry) {
        failure_ = vork::FormatArgs(vork::translate("There is no option \"%0\" in the options map.")).arg(stringOf(name)).str();
        return com::DISP_E_MEMBERNOTFOUND;
    }
    return com::VariantCopy(value, &entry->value);
}

vork::String ComOptionsMap::errorText()
{
    // The exchange leaves an empty string behind, so a text is handed out once and cannot be
    // attached to a later failure.
    return std::exchange(failure_, vork::String());
}

HRESULT ComOptionsMap::SetProperty(BSTR name, VARIANT value)
{
    // An existing entry is overwritten in place: it keeps its index, and with it the id a script
    // may already hold.
    if (const vork::ComValueTable::Entry* entry = values_.find(com::bstrView(name)))
        return com::VariantCopy(&const_cast<vork::ComValueTable::Entry*>(entry)->value, &value);
    // Adding can throw, and an exception must not cross a COM call, so it becomes an HRESULT here.
    try {
        values_.add(com::bstrView(name), value);
    } catch (const vork::ComError& e) {
        return e.result();
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    }
    return com::S_OK;
}

HRESULT ComOptionsMap::GetIDsOfNames(const com::IID& iid, com::OLECHAR** names, UINT count, LCID lcid, DISPID* ids)
{
    if (iid != com::IID_NULL)
        return com::DISP_E_UNKNOWNINTERFACE;
    if (count == 0)
        return com::S_OK;
    if (!names || !ids)
        return com::E_POINTER;
    for (UINT i = 0; i < count; ++i) {
        DISPID id = -1;
        // Each name is looked up alone, so every one can be a member or a set value, not a
        // parameter of the first name.
        com::OLECHAR* one[] = { names[i] };
        if (FAILED(ComDispatchObject::GetIDsOfNames(iid, one, 1, lcid, &id))) {
            const vork::ComValueTable::Entry* entry = names[i] ? values_.find(names[i]) : nullptr;
            if (!entry) {
                ids[i] = -1;
                return com::DISP_E_UNKNOWNNAME;
            }
            // Index 2 gives 0x80000002, which is -2147483646 as a DISPID. The sum is done unsigned
            // because it would not fit a signed 32-bit integer.
            id = static_cast<DISPID>(0x80000000u + static_cast<std::uint32_t>(entry->index));
        }
        ids[i] = id;
    }
    return com::S_OK;
}

HRESULT ComOptionsMap::Invoke(DISPID id, const com::IID& iid, LCID lcid, std::uint16_t flags, com::DISPPARAMS* params,
    VARIANT* result, com::EXCEPINFO* exception, UINT* argumentError)
{
    const HRESULT typed = ComDispatchObject::Invoke(id, iid, lcid, flags, params, result, exception, argumentError);
    // For ids 1 and 2 the typed result is final. For another id, a failure other than
    // DISP_E_EXCEPTION leads on to the set values.
    if (SUCCEEDED(typed) || typed == com::DISP_E_EXCEPTION || id == 1 || id == 2)
        return typed;
    // Reverses the id arithmetic in 64 bits: -2147483646 reads as 0x80000002 and gives offset 2,
    // while id 5 gives a negative offset and so no entry.
    const std::int64_t offset = static_cast<std::int64_t>(static_cast<std::uint32_t>(id)) - 0x80000000LL;
    const vork::ComValueTable::Entry* entry
        = offset < 0 || offset > INT32_MAX ? nullptr : values_.byIndex(static_cast<std::int32_t>(offset));
    if (!entry)
        return com::DISP_E_MEMBERNOTFOUND;
    const UINT argumentCount = params ? params->cArgs : 0;
    // Tested as a bit because callers may combine DISPATCH_METHOD with DISPATCH_PROPERTYGET; such
    // a call reads the value.
    if (flags & com::DISPATCH_PROPERTYGET) {
        if (argumentCount != 0)
            return com::E_INVALIDARG;
        return result ? com::VariantCopy(result, &entry->value) : com::S_OK;
    }
    if (flags & (com::DISPATCH_PROPERTYPUT | com::DISPATCH_PROPERTYPUTREF)) {
        // By the automation convention a put carries exactly one argument, named
        // DISPID_PROPERTYPUT.
        if (!params || params->cArgs != 1 || params->cNamedArgs != 1 || !params->rgdispidNamedArgs
            || params->rgdispidNamedArgs[0] != com::DISPID_PROPERTYPUT || !params->rgvarg)
            return com::DISP_E_PARAMNOTOPTIONAL;
        return com::VariantCopy(&const_cast<vork::ComValueTable::Entry*>(entry)->value, &params->rgvarg[0]);
    }
    return com::DISP_E_MEMBERNOTFOUND;
}

} // namespace trelliq::automation
