// Fuzz target: any bytes are read as a node capability file into an NCF database, and a database
// that reads without error is written back as NCF text.
#include "zorov/ldf/ncf_reader.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ncf_database.h"
#include "zorov/lin/ncf_import.h"
#include "zorov/lin/ncf_writer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SigbaseDatabase::GetLastDbError()->Reset();
    NCFdbDatabase db(nullptr);
    {
        VNCFParserInterface target(&db);
        zorov_ldf::NCFSetParserInterface(&target);
        zorov_ldf::NCFReadText(std::string_view(reinterpret_cast<const char*>(data), size));
        zorov_ldf::NCFSetParserInterface(nullptr);
    }
    if (db.GetDbStatus() == 0 && db.IsNCFdbWriteConsistent() == 0) {
        zorov_lin::TextOut out;
        VNCFWriter(db).WriteNCF(out);
    }
    return 0;
}
