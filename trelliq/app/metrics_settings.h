// MetricsSettings: the usage identifiers kept in the user's registry (the user's and this
// installation's, with their Z85 texts), the optional installation tag and metrics endpoint, and the
// run counter, loaded once per process at start-up.
#pragma once

#include "vork/base/string.h"
#include "vork/sys/registry_key.h"

#include <array>
#include <cstdint>
#include <string>

struct MetricsSettings
{
    bool loaded = false;
    std::array<std::uint8_t, 16> userId {};
    std::string userIdText;
    std::array<std::uint8_t, 16> installId {};
    std::string installIdText;
    vork::String tag;
    std::string metricsHost;
    std::string metricsPort;
    std::int32_t run = 0;

    /// Loads on first use, then answers the process's record.
    static const MetricsSettings& instance();
    /// The load: opens both keys, reads or creates the identifiers, reads the tag, host and port and
    /// counts the run. A core exception ends it at the failing step; what was read stays.
    void load();
};

/// Software\Qor and Software\Qor\Trelliq\InstallIdentifier below HKEY_CURRENT_USER, created when
/// missing. Throws vork::RegistryException "Failed to create registry path: %1".
class MetricsRegistry
{
public:
    MetricsRegistry();
    vork::RegistryKey& userKey() { return user_; }
    vork::RegistryKey& installKey() { return install_; }
    /// The string value converted to UTF-8 when it exists (true); else text stays as it was.
    bool readString(const vork::String& name, std::string& text);

private:
    vork::RegistryKey user_;
    vork::RegistryKey install_;
};

/// The identifier under name: read and parsed when present, else a new one stored as its text; then
/// its Z85 form.
void readOrCreateUuid(vork::RegistryKey& key, const vork::String& name, std::array<std::uint8_t, 16>& id,
    std::string& idText);
/// "run" + 1 stored back (a missing value counts from run). Throws vork::RegistryException "Incorrect
/// type for conversion" when "run" is not a 32-bit number.
void incrementRunCounter(vork::RegistryKey& key, std::int32_t& run);
/// Z85 (ZeroMQ RFC 32) of 16 bytes: 20 characters.
std::string encodeZ85(const std::array<std::uint8_t, 16>& bytes);
