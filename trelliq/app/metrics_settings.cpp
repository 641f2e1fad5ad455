/*
 * Fills one per-process record of usage identifiers from the current user's registry. The first
 * call of instance() triggers load(), which opens both keys, settles the two identifiers, reads
 * the optional values and finally advances the run counter. Each step writes straight into the
 * record's fields, so a registry exception midway leaves the later ones at their defaults. Later
 * calls hand out the same record without reading the registry again.
 */
#include "trelliq/app/metrics_settings.h"

#include "vork/base/exception.h"
#include "vork/sys/uuid.h"

namespace reg = platform::registry;

namespace {

constexpr std::uint32_t kMetricsAccess = reg::KEY_READ | reg::KEY_CREATE_SUB_KEY | reg::KEY_SET_VALUE;

vork::RegistryRoot metricsRoot()
{
    return vork::RegistryRoot { reg::HKEY_CURRENT_USER, kMetricsAccess, vork::String() };
}

} // namespace

MetricsRegistry::MetricsRegistry()
    : user_(metricsRoot())
    , install_(metricsRoot())
{
    user_.create("Software\\Qor", kMetricsAccess);
    install_.create("Software\\Qor\\Trelliq\\InstallIdentifier", kMetricsAccess);
}

bool MetricsRegistry::readString(const vork::String& name, std::string& text)
{
    bool found = false;
    const vork::RegistryValue value = install_.queryValue(name, &found);
    if (!found)
        return false;
    text = vork::toUtf8(value.asString());
    return true;
}

std::string encodeZ85(const std::array<std::uint8_t, 16>& bytes)
{
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    std::string text;
    text.reserve(20);
    for (std::size_t group = 0; group < 16; group += 4) {
        // The first byte of each group is the most significant: 0, 0, 0, 86 gives the value 86 and
        // so the digits "00011".
        std::uint32_t value = std::uint32_t(bytes[group]) << 24 | std::uint32_t(bytes[group + 1]) << 16
            | std::uint32_t(bytes[group + 2]) << 8 | bytes[group + 3];
        char digits[5];
        for (int i = 4; i >= 0; --i) {
            // The remainder yields the lowest digit first, so the array is filled from its end.
            // Five digits are enough for 32 bits because 85^5 is larger than 2^32.
            digits[i] = alphabet[value % 85];
            value /= 85;
        }
        text.append(digits, 5);
    }
    return text;
}

void readOrCreateUuid(vork::RegistryKey& key, const vork::String& name, std::array<std::uint8_t, 16>& id,
    std::string& idText)
{
    bool present = false;
    key.queryValue(name, &present);
    if (!present) {
        const vork::Uuid made(true);
        id = made.bytes();
        key.setValue(name, vork::RegistryValue(vork::uuidToString(made)));
    } else {
        const vork::String text = key.queryValue(name).asString();
        vork::Uuid parsed;
        // Text that does not parse leaves id as the caller passed it and stays in the registry;
        // idText is then the encoding of that unchanged id.
        if (vork::Uuid::parse(parsed, vork::toNarrow(text)))
            id = parsed.bytes();
    }
    idText = encodeZ85(id);
}

void incrementRunCounter(vork::RegistryKey& key, std::int32_t& run)
{
    bool found = false;
    const vork::RegistryValue value = key.queryValue("run", &found);
    if (found) {
        if (value.type != reg::REG_DWORD || value.bytes.size() < 4)
            throw vork::RegistryException(vork::String("Incorrect type for conversion"));
        // The stored number has its low byte first: the bytes 1, 1, 0, 0 give 257.
        run = static_cast<std::int32_t>(std::uint32_t(value.bytes[0]) | std::uint32_t(value.bytes[1]) << 8
            | std::uint32_t(value.bytes[2]) << 16 | std::uint32_t(value.bytes[3]) << 24);
    }
    // The addition is done unsigned because signed overflow would be undefined; after 2147483647
    // the counter goes on at -2147483648.
    run = static_cast<std::int32_t>(static_cast<std::uint32_t>(run) + 1);
    key.setValue("run", vork::RegistryValue(reg::REG_DWORD, reg::dwordData(static_cast<std::uint32_t>(run))));
}

void MetricsSettings::load()
{
    // Set before the work, so a load that fails halfway is not tried again by instance().
    loaded = true;
    try {
        MetricsRegistry keys;
        readOrCreateUuid(keys.userKey(), "uuid", userId, userIdText);
        readOrCreateUuid(keys.installKey(), "uuid", installId, installIdText);
        bool found = false;
        const vork::RegistryValue value = keys.installKey().queryValue("tag", &found);
        if (found)
            tag = value.asString();
        keys.readString("MetricsHost", metricsHost);
        keys.readString("MetricsPort", metricsPort);
        incrementRunCounter(keys.installKey(), run);
    } catch (const vork::Exception&) {
        // the record keeps what was read so far
    }
}

const MetricsSettings& MetricsSettings::instance()
{
    static MetricsSettings settings;
    if (!settings.loaded)
        settings.load();
    return settings;
}
