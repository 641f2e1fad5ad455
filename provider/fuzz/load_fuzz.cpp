// Fuzz target: any bytes are read as a DBC file; a database that the library reads must load into the
// tables without breaking an invariant of the load.
#include "provider/emulation.h"

#include "platform/oledb/types.h"
#include "zorov/db/write_manager.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzz runner works in its own scratch folder.
    static const std::string path = "provider_load_fuzz_" + std::to_string(getpid()) + ".dbc";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    if (manager.OpenDatabase(path.c_str(), &name, 0) == 0) {
        provider::VSigbasePpEmulation emulation;
        const platform::com::HRESULT hr = emulation.GetTables(name, manager);
        if (hr != platform::com::S_OK && hr != platform::oledb::DB_S_ERRORSOCCURRED)
            std::abort();
        // The places and receivers the load held back become rows.
        if (emulation.Table<provider::VSigbaseTableRowNodeRxSignal>().Count() != 0
            && emulation.Table<provider::VSigbaseTableRowMessageSignal>().Count() == 0)
            std::abort();
    }
    manager.CloseDatabase(nullptr, false);
    return 0;
}
