// Property keys: property names interned once per process, so that every part of the program that
// asks for a name holds the same key and keys compare by identity.
#pragma once

#include "vork/base/string.h"

namespace vork {

class PropertyKey
{
public:
    /// The null key (no name).
    PropertyKey() = default;

    bool isNull() const { return name_ == nullptr; }
    /// The interned name; empty for the null key.
    const String& name() const;

    friend bool operator==(const PropertyKey& a, const PropertyKey& b) { return a.name_ == b.name_; }
    friend bool operator!=(const PropertyKey& a, const PropertyKey& b) { return a.name_ != b.name_; }

private:
    friend PropertyKey internPropertyKey(const String& name);
    explicit PropertyKey(const String* name) : name_(name) { }

    const String* name_ = nullptr;
};

/// The key of the name: made on its first request, the same key for every later one. Any thread.
PropertyKey internPropertyKey(const String& name);

} // namespace vork
