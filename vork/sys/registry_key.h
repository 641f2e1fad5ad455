// vork::RegistryKey: one open key of the registry below a root, with failures reported as
// vork::RegistryException carrying the Win32 error code and a message that names the path.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/registry/registry.h"
#include "vork/base/string.h"

namespace vork {

using HKEY = platform::registry::HKEY;

/// Where keys start: a predefined or open root key, the access for the keys and a base path.
struct RegistryRoot
{
    HKEY root;
    std::uint32_t access;
    String basePath;
};

/// Data of one value: its registry type and raw bytes.
struct RegistryValue
{
    std::uint32_t type = platform::registry::REG_NONE;
    std::vector<std::uint8_t> bytes;

    RegistryValue() = default;
    RegistryValue(std::uint32_t valueType, std::vector<std::uint8_t> data)
        : type(valueType)
        , bytes(std::move(data))
    {
    }
    /// REG_SZ: the UTF-16 text and its terminating zero character.
    explicit RegistryValue(const String& text);

    /// The text of a REG_SZ value up to its first zero character; any other type throws
    /// vork::RegistryException "Incorrect type for conversion".
    String asString() const;
};

class RegistryKey
{
public:
    /// Opens the root's base path with the root's access (throws as open).
    explicit RegistryKey(const RegistryRoot& root);
    /// Opens the base path joined with subPath.
    RegistryKey(const RegistryRoot& root, const String& subPath);
    /// The root itself (KEY_READ | KEY_WRITE, empty path) on this machine when machine is empty or the
    /// root null, else the root of that machine's registry. Throws vork::RegistryException "Failed to
    /// connect to the registry on machine: %1" with the error code.
    RegistryKey(HKEY root, const String& machine);
    /// Closes the key unless it is the root itself.
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    /// Opens path below the root (as given, not normalised). Throws vork::RegistryException "Failed to
    /// open registry path: %1"; the key and path stay as they were then.
    void open(const String& path, std::uint32_t access);
    /// Opens the current path joined with subPath, creating missing keys. Throws
    /// vork::RegistryException "Failed to create registry path: %1"; the key stays usable.
    void create(const String& subPath, std::uint32_t access);
    /// Stores a value; an empty name sets the default value. Throws vork::RegistryException "Failed to
    /// set value: %1\%2".
    void setValue(const String& name, const RegistryValue& value);
    /// Reads a value. Without `found` a failure throws vork::RegistryException "Failed to query value:
    /// %1\%2" ("Failed to query value for key %1" for the default value); with it a missing value
    /// gives an empty value and *found false.
    RegistryValue queryValue(const String& name, bool* found = nullptr) const;

    HKEY root() const { return root_; }
    HKEY key() const { return key_; }
    std::uint32_t access() const { return access_; }
    const String& path() const { return path_; }

private:
    void replaceKey(HKEY key, std::uint32_t access, const String& path);

    HKEY root_;
    HKEY key_ {};
    std::uint32_t access_ = 0;
    String path_;
};

/// "/" becomes "\", leading blanks and separators go, runs of "\" collapse and one trailing "\" goes.
String normaliseRegistryPath(const String& path);
/// The sub-path alone (unchanged) when base is empty; otherwise base, "\" and sub-path, normalised.
String joinRegistryPath(const String& base, const String& subPath);

/// The predefined roots of this machine with read and write access, made once.
RegistryKey& classesRootKey();
RegistryKey& currentUserKey();
RegistryKey& localMachineKey();

} // namespace vork
