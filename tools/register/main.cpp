// Register: registers the database provider SigbasePrv that lies beside this program, without any
// message. Exit status: 0 registered; 1 the library has no DllRegisterServer or it failed; 2 the
// library is missing or does not load; 3 the program's own folder is unknown.
#include "platform/com/types.h"
#include "platform/dynlib/dynlib.h"

#include <filesystem>

namespace {

using RegisterServer = platform::com::HRESULT (*)();

int registerProvider(const std::filesystem::path& folder)
{
    const std::filesystem::path name = folder / "SigbasePrv.dll";
    bool present = false;
    for (const std::filesystem::path& file : platform::dynlib::candidateFiles(name)) {
        std::error_code ec;
        present = present || std::filesystem::is_regular_file(file, ec);
    }
    if (!present)
        return 2;
    platform::dynlib::Library library;
    if (!library.load(name))
        return 2;
    auto registerServer = reinterpret_cast<RegisterServer>(library.symbol("DllRegisterServer"));
    if (!registerServer)
        return 1;
    return platform::com::SUCCEEDED(registerServer()) ? 0 : 1;
}

} // namespace

int main()
{
    const std::filesystem::path folder = platform::dynlib::programFolder();
    if (folder.empty())
        return 3;
    return registerProvider(folder);
}
