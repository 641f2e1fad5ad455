// The options the DBC export dialogs hand to the database provider through the "SigbasePrv" section
// of the editor's profile file, and the question that clears a read-only profile before they are
// written.
#pragma once

#include <string>

namespace editor {

struct VProviderOptions
{
    bool storeEcuNameWithNode = true; ///< "Based on the ECUs" (else on the network nodes)
    bool compatibleDbcFormat = true;
    bool useEcuAttribute = true;
    bool createDbNameAttribute = false;
    bool createGatewayAttribute = true;
    bool createBusspecificAttributes = false;
    bool removeExtMultiplexingInfo = false;

    /// Reads the section of the profile at path; without a gateway-signal table the gateway
    /// attribute is off whatever the file says.
    static VProviderOptions Read(const std::string& path, bool hasGatewaySignalTable);
    /// Writes every key (and "ZodExport" = 1); false when the file could not be saved.
    bool Write(const std::string& path) const;
};

inline constexpr const char* kProviderSection = "SigbasePrv";

/// When the profile file exists and is read-only, asks 33727 (Yes/No); Yes clears the read-only
/// state. True when the file can be written afterwards (or does not exist yet).
bool CheckProviderProfileWritable(const std::string& path);

} // namespace editor
