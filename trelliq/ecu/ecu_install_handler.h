// The list of installed ECU descriptions (ecu_installations.xml in the per-user data folder): for
// each ECU name and version the description file and its identity. One handler per process reads
// it again whenever the file's content changed and finds the installation matching an identity.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "trelliq/ecu/ecu_identity.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace vorkcom {

struct EcuInstallation
{
    vork::String fileName;
    vork::String originalPath;
    bool checkUpdates = true;
    EcuIdentity identity;
    std::string originalPathText;
    std::uint64_t fileTime = 0;
};

class EcuInstallHandler : public vork::GuardedObject
{
public:
    /// A handler of the list file at the path; reads it at once.
    explicit EcuInstallHandler(const vork::String& listPath);
    ~EcuInstallHandler() override;

    /// The handler of the process (the list in the per-user data folder), made on first use.
    static EcuInstallHandler& instance();
    /// The per-user list file path and the shared description folder (both folders created).
    static vork::String defaultListPath();
    static vork::String descriptionFolder();

    /// Reads the list again when its content changed; a missing file is created empty. A malformed
    /// file raises the XML reader's error.
    void refresh();
    /// Whether an installation matches the identity; copied into result when given.
    bool findInstallation(const EcuIdentity& identity, EcuInstallation* result);
    /// A bare file name joined to the description folder; other names unchanged.
    vork::String resolve(const vork::String& fileName) const;

    const vork::String& listPath() const { return listPath_; }
    const std::string& lastDigest() const { return lastDigest_; }
    std::map<vork::String, std::map<vork::String, EcuInstallation>> installations() const;
    std::map<vork::String, vork::String> aliases() const;

    /// Fired after every read of the list.
    vork::Signal<EcuInstallHandler*> changed;

private:
    bool fits(const EcuInstallation& installation, const EcuIdentity& identity) const;

    mutable std::recursive_mutex lock_;
    vork::String listPath_;
    vork::String descriptionFolder_;
    std::string lastDigest_;
    std::map<vork::String, std::map<vork::String, EcuInstallation>> installations_;
    std::map<vork::String, vork::String> aliases_;
};

/// The resolved file of the installation matching the identity, empty when none matches.
vork::String installedFileFor(const EcuIdentity& identity);
/// installedFileFor is not empty and the file exists.
bool isInstalled(const EcuIdentity& identity);

} // namespace vorkcom
