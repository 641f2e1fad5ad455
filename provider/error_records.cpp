/*
 * Attaches a failure to the calling thread's OLE DB error object as a record of code and
 * parameters; the text is made later, when a consumer asks the error lookup for it. The overload
 * with a parameter list packs its values into DISPPARAMS and hands over to the other one, which
 * does the COM work.
 */
#include "provider/error_records.h"

#include "provider/diagnostics.h"
#include "provider/sigbase_ids.h"

#include "platform/com/activation.h"
#include "platform/oledb/interfaces.h"

#include <vector>

namespace provider {

using namespace platform::com;
using namespace platform::oledb;

void AddProviderErrorRecord(const char* file, int line, const char* expression, const IID& iid,
    HRESULT result, std::uint32_t lookupCode, const DISPPARAMS* params)
{
    // Only S_OK is skipped; other success codes, such as S_FALSE, are recorded too.
    if (result == S_OK)
        return;
    (void)FormatCallError(file, line, expression, result); // formatted, not emitted
    try {
        ComPtr<IErrorInfo> info;
        // This takes the error object away from the thread, so SetErrorInfo below must put it
        // back; records already in it are kept that way.
        GetErrorInfo(0, info.put());
        if (!info
            && FAILED(CoCreateInstance(
                CLSID_EXTENDEDERRORINFO, nullptr, CLSCTX_INPROC_SERVER, IErrorInfo::iid, info.putVoid())))
            return;
        ComPtr<IErrorRecords> records;
        if (FAILED(info.as(records)))
            return;
        ERRORINFO record;
        record.hrError = result;
        record.dwMinor = lookupCode;
        record.clsid = CLSID_Sigbase;
        record.iid = iid;
        record.dispid = 0;
        if (FAILED(records->AddErrorRecord(&record, lookupCode, const_cast<DISPPARAMS*>(params), nullptr, 0)))
            return;
        SetErrorInfo(0, info.get());
    } catch (...) {
        // A record that cannot be made is lost.
    }
}

void AddProviderErrorRecord(const char* file, int line, const char* expression, const IID& iid,
    HRESULT result, std::uint32_t lookupCode, std::initializer_list<ErrorParameter> params)
{
    std::vector<VARIANT> values;
    for (const ErrorParameter& p : params)
        values.push_back(*p.value().get()); // shallow: the parameters outlive the call
    DISPPARAMS dispParams;
    dispParams.rgvarg = values.empty() ? nullptr : values.data();
    dispParams.cArgs = static_cast<UINT>(values.size());
    // An empty list is passed on as null, not as a DISPPARAMS with a count of 0.
    AddProviderErrorRecord(
        file, line, expression, iid, result, lookupCode, values.empty() ? nullptr : &dispParams);
}

} // namespace provider
