// The in-memory key tree of one root and its XML file form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry::detail {

struct Value
{
    std::wstring name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

struct Key
{
    std::wstring name;
    std::vector<Value> values; // in the order first set
    std::vector<std::unique_ptr<Key>> subKeys; // sorted by compareNames

    Key* findSubKey(std::wstring_view name) const;
    /// Inserts a new sub-key at its sorted place; the name must not exist yet.
    Key* addSubKey(std::wstring_view name);
    /// Removes the sub-key; false when there is none.
    bool removeSubKey(std::wstring_view name);
    Value* findValue(std::wstring_view name);
};

/// Ordinal comparison with ASCII letters folded to upper case (<0, 0, >0).
int compareNames(std::wstring_view a, std::wstring_view b);

/// The whole file text of a tree.
std::string writeTree(const Key& root, std::string_view rootName);

/// Parses a file written by writeTree; nullopt with a reason for anything else. Never throws
/// except std::bad_alloc.
std::optional<Key> readTree(std::string_view text, std::string* error);

std::string toUtf8(std::wstring_view text);
/// Strict decoding: false on malformed UTF-8, surrogates or code points above U+10FFFF.
bool fromUtf8(std::string_view bytes, std::wstring& out);

} // namespace platform::registry::detail
