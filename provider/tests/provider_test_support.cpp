#include "provider_test_support.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

namespace provider::testing {

using namespace platform::com;
using namespace platform::oledb;

std::vector<Record> TakeErrorRecords()
{
    std::vector<Record> result;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK)
        return result;
    ComPtr<IErrorRecords> records;
    if (FAILED(info.as(records)))
        return result;
    ULONG count = 0;
    records->GetRecordCount(&count);
    for (ULONG i = 0; i < count; ++i) {
        ERRORINFO basic;
        records->GetBasicErrorInfo(i, &basic);
        Record r;
        r.hr = basic.hrError;
        r.minor = basic.dwMinor;
        r.clsid = basic.clsid;
        r.iid = basic.iid;
        DISPPARAMS params;
        if (SUCCEEDED(records->GetErrorParameters(i, &params))) {
            for (UINT p = 0; p < params.cArgs; ++p) {
                VARIANT& v = params.rgvarg[p];
                if (v.vt == VT_I4)
                    r.params.push_back(std::to_string(v.lVal));
                else if (v.vt == VT_BSTR)
                    r.params.push_back(Utf8FromUtf16(bstrView(v.bstrVal)));
                else
                    r.params.push_back("<vt " + std::to_string(v.vt) + ">");
                VariantClear(&v);
            }
            CoTaskMemFree(params.rgvarg);
        }
        result.push_back(std::move(r));
    }
    return result;
}

OpenedDbc::OpenedDbc(const std::string& dbcText, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, dbcText);
    openPath(path.string());
}

std::unique_ptr<OpenedDbc> OpenedDbc::open(const std::string& path)
{
    std::unique_ptr<OpenedDbc> db(new OpenedDbc());
    db->openPath(path);
    return db;
}

void OpenedDbc::openPath(const std::string& path)
{
    mManager = std::make_unique<SigbaseWriteManager>(static_cast<void*>(nullptr));
    mOpenResult = mManager->OpenDatabase(path.c_str(), &mName, 0);
}

OpenedDbc::~OpenedDbc()
{
    if (mManager)
        mManager->CloseDatabase(nullptr, false);
}

HRESULT OpenedDbc::load(VSigbasePpEmulation& emulation)
{
    EXPECT_EQ(mOpenResult, 0);
    return emulation.GetTables(mName, *mManager);
}

} // namespace provider::testing
