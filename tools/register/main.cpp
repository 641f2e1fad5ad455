// Register: registers the database provider SigbasePrv that lies beside this program, and says what
// it did: the registered library on standard output, the reason of a failure on standard error.
#include "platform/com/types.h"
#include "platform/dynlib/dynlib.h"
#include "tools/common/usage.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// These values are the program's exit statuses and are spelled out in the usage text below, so the
// two must change together.
constexpr int kRegistered = 0;
constexpr int kRegistrationFailed = 1;
constexpr int kNoLibrary = 2;
constexpr int kNoFolder = 3;

// With maxFiles 0 any file argument is refused.
const tools::Usage kUsage { "Register", "", 0,
    "Registers the database provider SigbasePrv (libSigbasePrv.so or SigbasePrv.so beside Register),\n"
    "so that Sigbase and the database tools find it. Run it once after installing, and again after\n"
    "moving the programs.\n"
    "\n"
    "Exit status: 0 registered; 1 the library has no DllRegisterServer or it failed; 2 the library is\n"
    "missing or does not load; 3 the program's own folder is unknown; 64 for a command line it\n"
    "cannot take.\n" };

using RegisterServer = platform::com::HRESULT (*)();

// Hands the status back so that a caller can report and return in one statement.
int fail(int status, const std::string& reason)
{
    std::fprintf(stderr, "Register: %s\n", reason.c_str());
    return status;
}

// Finds, loads and calls the provider, stopping at the first step that fails. The file is looked
// for before loading, so that a missing library and one that does not load give different
// messages, though both end with kNoLibrary.
int registerProvider(const std::filesystem::path& folder)
{
    const std::filesystem::path name = folder / "SigbasePrv.dll";
    std::filesystem::path present;
    // present keeps the first candidate that exists and serves the messages; load below is given
    // name, not present.
    for (const std::filesystem::path& file : platform::dynlib::candidateFiles(name)) {
        std::error_code ec;
        if (present.empty() && std::filesystem::is_regular_file(file, ec))
            present = file;
    }
    if (present.empty())
        return fail(kNoLibrary, "the provider library libSigbasePrv.so is not in " + folder.string());
    platform::dynlib::Library library;
    if (!library.load(name))
        return fail(kNoLibrary, present.string() + " does not load: " + library.error());
    // The pointer is good only while library stays loaded, so the call must happen within this
    // scope.
    auto registerServer = reinterpret_cast<RegisterServer>(library.symbol("DllRegisterServer"));
    if (!registerServer)
        return fail(kRegistrationFailed, present.string() + " has no DllRegisterServer");
    const platform::com::HRESULT result = registerServer();
    if (!platform::com::SUCCEEDED(result)) {
        char code[16];
        // Shows the HRESULT as eight hexadecimal digits: -2147467259 becomes 0x80004005. With "0x"
        // and the closing zero that takes 11 of the 16 characters.
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
        return fail(kRegistrationFailed, "registering " + present.string() + " failed (" + code + ")");
    }
    std::printf("Register: registered the database provider %s\n", present.c_str());
    return kRegistered;
}

} // namespace

int main(int argc, char** argv)
{
    const tools::Arguments arguments = tools::parseArguments(argc, argv, kUsage);
    if (arguments.exitStatus)
        return tools::endWithArguments(arguments);
    const std::filesystem::path folder = platform::dynlib::programFolder();
    // An empty folder would turn the library's path into a relative one, looked up in the current
    // folder.
    if (folder.empty())
        return fail(kNoFolder, "cannot tell the folder this program lies in");
    return registerProvider(folder);
}
