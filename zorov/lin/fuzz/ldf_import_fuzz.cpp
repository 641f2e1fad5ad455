// Fuzz target: any bytes are read as an LDF text into a LIN database, which is then checked for
// consistency, written as text apart from its schedule tables (what an incremental write compares),
// and destroyed.
#include "zorov/core/dbc_reader.h"
#include "zorov/lin/database.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ldf_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name
        = sig_db_register_memory_text(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        LINdbDatabase database(("DMP::LDF::" + name.substr(5)).c_str());
        // Touch what the import made.
        if (I_lin_db_global_t* global = database.GetLINGlobal())
            (void)global->GetConflicts();
        (void)database.IsLDFdbConsistent();
        zorov_lin::TextOut objects;
        VLDFWriter(database).WriteAllButScheduleTables(objects);
    }
    sig_db_unregister_memory_text(name);
    return 0;
}
