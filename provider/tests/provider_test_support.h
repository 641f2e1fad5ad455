// Helpers of the provider tests: the thread's error records as plain values, and a DBC text opened
// by a write manager and loaded into a table emulation.
#pragma once

#include "provider/emulation.h"

#include "platform/com/guid.h"
#include "zorov/db/write_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace provider::testing {

struct Record
{
    platform::com::HRESULT hr = 0;
    platform::com::DWORD minor = 0;
    platform::com::CLSID clsid;
    platform::com::IID iid;
    std::vector<std::string> params; ///< integers in decimal, texts as UTF-8
};

/// Takes the calling thread's error object and returns its records (none when there is none).
std::vector<Record> TakeErrorRecords();

/// A DBC file written from text into a scratch folder and opened by its own write manager.
class OpenedDbc
{
public:
    explicit OpenedDbc(const std::string& dbcText, const std::string& fileName = "test.dbc");
    /// Opens a file as it is.
    static std::unique_ptr<OpenedDbc> open(const std::string& path);
    ~OpenedDbc();

    SigbaseWriteManager& manager() { return *mManager; }
    const char* name() const { return mName; }
    int openResult() const { return mOpenResult; }
    /// Loads the database into emulation.
    platform::com::HRESULT load(VSigbasePpEmulation& emulation);

private:
    OpenedDbc() = default;
    void openPath(const std::string& path);

    std::unique_ptr<SigbaseWriteManager> mManager;
    const char* mName = nullptr;
    int mOpenResult = -1;
};

/// The rows of a table as a vector, in table order.
template <class Row> std::vector<Row> RowsOf(VSigbasePpEmulation& emulation)
{
    const auto& list = emulation.Table<Row>().Rows();
    return std::vector<Row>(list.begin(), list.end());
}

} // namespace provider::testing
