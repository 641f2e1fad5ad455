// Fuzz target: any bytes are read as a DBC text; what reads is written and read again.
#include "../tests/dbc_test_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    zorov_test::Db first;
    if (first.readText(text) != 0)
        return 0;
    const std::string written = first.writeText(true);
    zorov_test::Db second;
    second.readText(written);
    return 0;
}
