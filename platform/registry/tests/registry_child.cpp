// Helper process for the registry tests: writes or checks values from outside the test process.
//   write <key> <prefix> <count>   sets <prefix><i> = i (REG_DWORD) for i < count, one call each
//   check <key> <name> <text>      exits 0 when the string value equals text
//   count <key> <n>                exits 0 when the key holds exactly n values
#include "platform/registry/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform::registry;

namespace {

std::wstring wide(const char* s)
{
    std::string narrow(s);
    return std::wstring(narrow.begin(), narrow.end());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    std::string mode = argv[1];
    std::wstring key = wide(argv[2]);
    HKEY h {};
    if (mode == "write" && argc == 5) {
        if (createKey(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
            return 3;
        std::wstring prefix = wide(argv[3]);
        int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            auto data = dwordData(std::uint32_t(i));
            if (setValue(h, prefix + std::to_wstring(i), REG_DWORD, data.data(), data.size())
                != ERROR_SUCCESS)
                return 4;
        }
        return closeKey(h) == ERROR_SUCCESS ? 0 : 5;
    }
    if (openKey(HKEY_CURRENT_USER, key, KEY_READ, &h) != ERROR_SUCCESS)
        return 3;
    if (mode == "check" && argc == 5) {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        if (queryValue(h, wide(argv[3]), &type, &data) != ERROR_SUCCESS || type != REG_SZ)
            return 4;
        return textOfData(data) == wide(argv[4]) ? 0 : 1;
    }
    if (mode == "count") {
        std::uint32_t values = 0;
        if (queryInfoKey(h, nullptr, &values) != ERROR_SUCCESS)
            return 4;
        return values == std::uint32_t(std::atoi(argv[3])) ? 0 : 1;
    }
    return 2;
}
