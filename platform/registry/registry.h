// A file-backed key/value tree in the manner of the Win32 registry: one XML file per root below the
// per-user configuration folder, shared by every process of the user. Each call re-reads the file when
// another process changed it; each change is made under an exclusive file lock on the latest content and
// saved atomically, so concurrent writers lose nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

/// A key handle: one of the predefined roots or a handle from openKey/createKey (0 is none).
enum class HKEY : std::uintptr_t {};

inline constexpr HKEY HKEY_CLASSES_ROOT { 0x80000000u };
inline constexpr HKEY HKEY_CURRENT_USER { 0x80000001u };
inline constexpr HKEY HKEY_LOCAL_MACHINE { 0x80000002u };

/// Win32 error codes the functions answer.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_BAD_NETPATH = 53;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;
inline constexpr std::uint32_t ERROR_NO_MORE_ITEMS = 259;
inline constexpr std::uint32_t ERROR_CANTREAD = 1012;
inline constexpr std::uint32_t ERROR_CANTWRITE = 1013;
inline constexpr std::uint32_t ERROR_KEY_DELETED = 1018;

/// Value types (any other number is stored as given).
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

/// Access rights of a handle.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t KEY_WRITE = 0x20006;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

/// Longest key name (one path element) and deepest key path accepted.
inline constexpr std::size_t maxKeyNameLength = 255;
inline constexpr std::size_t maxKeyDepth = 512;

// Key paths are elements separated by '\'; '/' is an ordinary character. Names compare without regard
// to the case of ASCII letters and keep the case they were created with. Sub-keys enumerate in that
// order; values in the order they were first set. An empty value name is the key's default value.

/// Opens an existing key below parent. An empty sub-key gives a new handle to parent itself (the
/// predefined handle itself for a root). ERROR_FILE_NOT_FOUND when a key on the way is missing.
std::uint32_t openKey(HKEY parent, std::wstring_view subKey, std::uint32_t access, HKEY* result);
/// Opens the key, creating it and any missing keys on the way (a creation needs KEY_CREATE_SUB_KEY on
/// parent). `created` tells whether the last key was new.
std::uint32_t createKey(
    HKEY parent, std::wstring_view subKey, std::uint32_t access, HKEY* result, bool* created = nullptr);
/// Releases a handle; closing a root does nothing.
std::uint32_t closeKey(HKEY key);
/// The root key of another machine's registry. There is no network registry: an empty machine name
/// gives the root itself, any other ERROR_BAD_NETPATH.
std::uint32_t connectRegistry(std::wstring_view machine, HKEY root, HKEY* result);

/// Stores a value (KEY_SET_VALUE), replacing one of the same name.
std::uint32_t setValue(
    HKEY key, std::wstring_view name, std::uint32_t type, const void* data, std::size_t size);
/// Win32-style query (KEY_QUERY_VALUE): type and size may be null; with data null only the size is
/// reported; a buffer smaller than the value gives ERROR_MORE_DATA and the needed size in *size.
std::uint32_t queryValue(
    HKEY key, std::wstring_view name, std::uint32_t* type, void* data, std::uint32_t* size);
/// The whole value at once.
std::uint32_t queryValue(
    HKEY key, std::wstring_view name, std::uint32_t* type, std::vector<std::uint8_t>* data);
std::uint32_t deleteValue(HKEY key, std::wstring_view name);

/// The index-th sub-key name (KEY_ENUMERATE_SUB_KEYS); ERROR_NO_MORE_ITEMS past the last.
std::uint32_t enumKey(HKEY key, std::uint32_t index, std::wstring* name);
/// The index-th value (KEY_QUERY_VALUE); any out pointer may be null; ERROR_NO_MORE_ITEMS past the last.
std::uint32_t enumValue(
    HKEY key, std::uint32_t index, std::wstring* name, std::uint32_t* type, std::vector<std::uint8_t>* data);
/// Counts of sub-keys and values; either pointer may be null.
std::uint32_t queryInfoKey(HKEY key, std::uint32_t* subKeyCount, std::uint32_t* valueCount);

/// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has some). A root cannot be deleted.
/// As in Win32, the rights of the parent handle do not matter.
std::uint32_t deleteKey(HKEY parent, std::wstring_view subKey);
/// Deletes a key with everything below it, whatever the parent handle's rights. An empty sub-key
/// deletes the values and sub-keys of parent but keeps parent; that changes the handle's own key and
/// needs KEY_SET_VALUE (ERROR_ACCESS_DENIED otherwise).
std::uint32_t deleteTree(HKEY parent, std::wstring_view subKey);

/// Bytes of a string value: the UTF-16LE text and a terminating zero unit.
std::vector<std::uint8_t> stringData(std::wstring_view text);
/// The text of UTF-16LE bytes up to the first zero unit (an odd last byte is ignored; a lone
/// surrogate becomes U+FFFD).
std::wstring textOfData(const std::uint8_t* data, std::size_t size);
inline std::wstring textOfData(const std::vector<std::uint8_t>& data)
{
    return textOfData(data.data(), data.size());
}
/// Bytes of a string value from UTF-16 code units as they are, lone surrogates too, and a
/// terminating zero unit.
std::vector<std::uint8_t> unitsData(std::u16string_view units);
/// The UTF-16 code units of UTF-16LE bytes up to the first zero unit, as they are (an odd last byte
/// is ignored).
std::u16string unitsOfData(const std::vector<std::uint8_t>& data);
/// The four little-endian bytes of a REG_DWORD.
std::vector<std::uint8_t> dwordData(std::uint32_t value);

/// The file that holds a root: <XDG_CONFIG_HOME or ~/.config>/QorTools/registry/<root name>.xml,
/// with the folder read from the environment on each call. Empty for a handle that is not a root.
/// A file that cannot be parsed is renamed to <file>.damaged-<time> and the root starts empty; a file
/// that cannot be read, or a path that is no regular file (a FIFO, a folder, a device), makes every call
/// on the root answer ERROR_CANTREAD at once; a failed save gives ERROR_CANTWRITE (the file keeping its
/// old content).
std::filesystem::path storeFile(HKEY root);

} // namespace platform::registry
