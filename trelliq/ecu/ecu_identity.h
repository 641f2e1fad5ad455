// The identity record of an ECU description, a calibration block or a logged ECU: named JSON values
// (name, versions, build and file identifiers, station and project names), the texts derived from
// it, and the match that tells whether two records denote the same ECU software.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "vork/base/string.h"
#include "vork/value/json.h"

namespace vorkcom {

/// Ordered pairs {UTF-8 key, JSON value}; keys compare byte for byte, a lookup takes the first.
class EcuIdentity
{
public:
    EcuIdentity() = default;

    bool has(std::string_view key) const;
    /// The string value, empty when the key is absent or not a string.
    std::string text(std::string_view key) const;
    /// The boolean value, false when absent or not a boolean.
    bool flag(std::string_view key) const;
    /// Replaces the key's value by the string, whatever it held, or appends the key.
    void setText(std::string_view key, const std::string& value);
    /// The record as compact JSON object text.
    std::string toJsonText() const;
    /// Replaces the record by the object in the text; false (record unchanged) when the text is
    /// no JSON object.
    bool fromJsonText(std::string_view text);

    bool empty() const { return values.empty(); }
    std::size_t size() const { return values.size(); }

    vork::JsonObject values;
};

/// text("Name").
std::string nameOf(const EcuIdentity& identity);
/// "VirtualVersion", "Version", "ModuleVersion" or "ProjectVersion" (the first present as a
/// string), else derived from "ProjectName".
std::string versionOf(const EcuIdentity& identity);
/// Component name to version, from the objects of the "ModelVersion" array.
std::map<std::string, std::string> componentVersions(const EcuIdentity& identity);
/// A readable label: name and version, or the first station or file identifier.
std::string displayText(const EcuIdentity& identity);
/// The label, or "Unknown" when it is empty.
vork::String displayTextOrUnknown(const EcuIdentity& identity);
/// The lower-case extension (without dot) of the path held under the key.
std::string pathExtension(const EcuIdentity& identity, std::string_view key);
/// Whether the record denotes an ECU description.
bool isQinIdentity(const EcuIdentity& identity);
/// Whether two records denote the same ECU software.
bool identitiesMatch(const EcuIdentity& a, const EcuIdentity& b);
/// {"Name": name, "Version": version, "DefinitionType": "qin"}.
EcuIdentity defaultIdentity(const vork::String& name, const vork::String& version);

} // namespace vorkcom
