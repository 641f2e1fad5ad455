// Fuzz target: arbitrary bytes as an installed-ECU list file (first byte even) or as identity JSON
// (first byte odd). The list is read (a malformed file raises, never crashes) and searched; an
// identity that reads is shown, matched and written back, and reads again to the same text.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/ecu/ecu_install_handler.h"

using namespace vorkcom;

namespace {

// Below TMPDIR, which the fuzz runner points into the run's private folder.
std::string scratchBase()
{
    return (std::filesystem::temp_directory_path() / ("ecu-install-fuzz-" + std::to_string(::getpid()))).string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string base = scratchBase();
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        const std::string path = scratchBase() + ".xml";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        try {
            EcuInstallHandler handler(vork::String::fromUtf8(path.data(), path.size()));
            for (const auto& [name, versions] : handler.installations())
                for (const auto& [version, installation] : versions) {
                    EcuInstallation found;
                    handler.findInstallation(installation.identity, &found);
                    handler.resolve(installation.fileName);
                }
            handler.findInstallation(defaultIdentity("x", "1"), nullptr);
        } catch (const std::exception&) {
        }
        ::unlink(path.c_str());
        return 0;
    }
    EcuIdentity identity;
    if (!identity.fromJsonText(text))
        return 0;
    versionOf(identity);
    displayText(identity);
    displayTextOrUnknown(identity);
    isQinIdentity(identity);
    identitiesMatch(identity, identity);
    identitiesMatch(identity, defaultIdentity("x", "1"));
    componentVersions(identity);
    const std::string json = identity.toJsonText();
    EcuIdentity again;
    if (!again.fromJsonText(json) || again.toJsonText() != json)
        __builtin_trap();
    return 0;
}
