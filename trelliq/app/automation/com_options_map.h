// ComOptionsMap: the options object scripts pass to the calls that take options. Besides GetProperty
// and SetProperty it answers late-bound property access by name: a set name has the id
// 0x80000000 + n (n its creation order) for as long as the object lives.
#pragma once

#include "trelliq/app/automation/com_object.h"
#include "trelliq/app/automation/interfaces.h"

namespace trelliq::automation {

class ComOptionsMap final : public ComDispatchObject<ITrelOptionsMap, ComOptionsMap>
{
public:
    /// Why the last failing call failed (a missing option); read once.
    vork::String errorText() override;
    static constexpr DISPID firstValueId = static_cast<DISPID>(0x80000000u);

    /// DISP_E_MEMBERNOTFOUND when no value has that name.
    HRESULT GetProperty(BSTR name, VARIANT* value) override;
    /// Creates the named value when it is missing; the copy's result.
    HRESULT SetProperty(BSTR name, VARIANT value) override;

    /// The members first, then the set names; DISP_E_UNKNOWNINTERFACE for an interface id other than
    /// the null one.
    HRESULT GetIDsOfNames(const platform::com::IID& iid, platform::com::OLECHAR** names, UINT count, LCID lcid,
        DISPID* ids) override;
    /// The members first; otherwise the id names a set value (property get and put only).
    HRESULT Invoke(DISPID id, const platform::com::IID& iid, LCID lcid, std::uint16_t flags,
        platform::com::DISPPARAMS* params, VARIANT* result, platform::com::EXCEPINFO* exception,
        UINT* argumentError) override;

    static std::span<const platform::com::DispatchEntry<ComOptionsMap>> dispatchTable();

private:
    vork::ComValueTable values_;
    vork::String failure_;
};

} // namespace trelliq::automation
