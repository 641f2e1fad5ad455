// Fuzz target: any bytes are read as a DBC text; what reads is written, and the written text must
// read back to the same records.
#include "../tests/dbc_test_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    zorov_test::Db first;
    if (first.readText(text) != 0)
        return 0;
    const std::string written = first.writeText(true);
    // Statements name a message's signals by the message identifier: signals of a second message
    // with the same identifier cannot be named, so such databases are only written.
    std::set<std::uint32_t> ids;
    for (const msgblk* m = first.messages; m; m = m->next) {
        if (!ids.insert(m->id).second)
            return 0;
    }
    zorov_test::Db second;
    if (second.readText(written) != 0) {
        std::fprintf(stderr, "written text does not read:\n%s\n", written.c_str());
        std::abort();
    }
    const std::string before = zorov_test::dump(first, true);
    const std::string after = zorov_test::dump(second, true);
    if (after != before) {
        std::fprintf(stderr, "written text reads back differently:\n%s\nread:\n%s\nread back:\n%s\n",
            written.c_str(), before.c_str(), after.c_str());
        std::abort();
    }
    return 0;
}
