/*
 * Loads and stores the provider options as 0/1 integers in one profile section, and clears the way
 * for writing to a read-only profile. One table ties each key to its field, so reading and writing
 * stay in step. Write does not test for write protection itself, so callers run the check first.
 */
#include "editor/options/provider_options.h"

#include "editor/profile/profile.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <filesystem>
#include <system_error>

namespace editor {

namespace {

struct ProviderKey
{
    const char* key;
    bool VProviderOptions::*field;
};

// A new option needs its row here to be both read and written.
constexpr ProviderKey kProviderKeys[] = {
    { "StoreEcuNameWithNode", &VProviderOptions::storeEcuNameWithNode },
    { "CompatibleDbcFormat", &VProviderOptions::compatibleDbcFormat },
    { "UseEcuAttribute", &VProviderOptions::useEcuAttribute },
    { "CreateDbNameAttribute", &VProviderOptions::createDbNameAttribute },
    { "CreateGatewayAttribute", &VProviderOptions::createGatewayAttribute },
    { "CreateBusspecificAttributes", &VProviderOptions::createBusspecificAttributes },
    { "RemoveExtMultiplexingInfo", &VProviderOptions::removeExtMultiplexingInfo },
};

bool profileIsReadOnly(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file counts as writable, so no question is asked about it.
    if (error || !std::filesystem::exists(status))
        return false;
    using std::filesystem::perms;
    // Only the owner's bit decides: mode 0444 is read-only, 0644 is not.
    return (status.permissions() & perms::owner_write) == perms::none;
}

} // namespace

VProviderOptions VProviderOptions::Read(const std::string& path, bool hasGatewaySignalTable)
{
    VProfile profile(path.c_str());
    VProviderOptions options;
    for (const ProviderKey& entry : kProviderKeys) {
        // The field's initial value serves as the fallback, so a missing key leaves the default in
        // place.
        const int fallback = (options.*entry.field) ? 1 : 0;
        options.*entry.field = profile.GetProfileInt(kProviderSection, entry.key, fallback) != 0;
    }
    // Comes after the loop so that a stored 1 cannot turn the option back on.
    if (!hasGatewaySignalTable)
        options.createGatewayAttribute = false;
    return options;
}

bool VProviderOptions::Write(const std::string& path) const
{
    VProfile profile(path.c_str());
    bool written = true;
    for (const ProviderKey& entry : kProviderKeys)
        written = profile.WriteProfileInt(kProviderSection, entry.key, (this->*entry.field) ? 1 : 0) && written;
    return profile.WriteProfileInt(kProviderSection, "ZodExport", 1) && written;
}

bool CheckProviderProfileWritable(const std::string& path)
{
    if (!profileIsReadOnly(path))
        return true;
    const std::string question = VResString(33727, path).str();
    if (platform::ui::messageBox(question, {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
        != platform::ui::IDYES)
        return false;
    std::error_code error;
    // Adds the one bit and keeps the others, so 0444 becomes 0644. A failure comes back through
    // the error code as false instead of an exception.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
    return !error;
}

} // namespace editor
