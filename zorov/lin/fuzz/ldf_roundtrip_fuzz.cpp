// Fuzz target: any bytes are read as an LDF text into a LIN database; when the database can be
// saved, its whole text must read back into a database that writes the same text again. A text
// that does not read back, or writes differently, stops the run.
#include "zorov/core/dbc_reader.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/database.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ldf_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The whole text a save writes (without the channel postfix), or nothing when a save refuses the
// database.
std::optional<std::string> savedText(LINdbDatabase& database)
{
    if (database.GetDbStatus() != 0 || GetLINConsistencyChecker().GetLDFWriteErrors(&database) != 0)
        return std::nullopt;
    I_lin_db_global_t* global = database.GetLINGlobal();
    const bool postfix = global && global->HasChannelPostfix();
    if (global)
        global->SetChannelPostfix(false);
    zorov_lin::TextOut out;
    VLDFWriter(database).WriteAll(out);
    if (global)
        global->SetChannelPostfix(postfix);
    if (out.hasUnreadableNumber())
        return std::nullopt;
    return std::move(out.text());
}

// The database read from a text in memory, handed to use.
template <class Use> void readText(std::string_view text, Use use)
{
    const std::string name = sig_db_register_memory_text(text);
    {
        LINdbDatabase database(("DMP::LDF::" + name.substr(5)).c_str());
        use(database);
    }
    sig_db_unregister_memory_text(name);
}

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "%s\n--- first save ---\n%s\n--- second save ---\n%s\n", what, first.c_str(),
        second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<std::string> first;
    readText(std::string_view(reinterpret_cast<const char*>(data), size),
        [&first](LINdbDatabase& database) { first = savedText(database); });
    if (!first)
        return 0;
    readText(*first, [&first](LINdbDatabase& database) {
        if (database.GetDbStatus() != 0)
            fail(database.GetInfoStringLastDBError() ? database.GetInfoStringLastDBError() : "no read",
                *first, std::string());
        const std::optional<std::string> second = savedText(database);
        if (!second)
            fail("the text read back cannot be saved", *first, std::string());
        if (*second != *first)
            fail("the second save differs", *first, *second);
    });
    return 0;
}
