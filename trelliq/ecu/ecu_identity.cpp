#include "trelliq/ecu/ecu_identity.h"

#include <cstring>

#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace vorkcom {

namespace {

const vork::JsonValue* lookup(const EcuIdentity& identity, std::string_view key)
{
    return identity.values.find(key);
}

bool agree(const std::string& a, const std::string& b)
{
    return !a.empty() && a == b;
}

bool keysAgree(const EcuIdentity& a, std::string_view keyA, const EcuIdentity& b, std::string_view keyB)
{
    return agree(a.text(keyA), b.text(keyB));
}

vork::String fromUtf8(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

} // namespace

bool EcuIdentity::has(std::string_view key) const
{
    return lookup(*this, key) != nullptr;
}

std::string EcuIdentity::text(std::string_view key) const
{
    const vork::JsonValue* value = lookup(*this, key);
    return value && value->kind() == vork::JsonValue::String ? value->string() : std::string();
}

bool EcuIdentity::flag(std::string_view key) const
{
    const vork::JsonValue* value = lookup(*this, key);
    return value && value->kind() == vork::JsonValue::Bool && value->boolValue();
}

void EcuIdentity::setText(std::string_view key, const std::string& value)
{
    if (vork::JsonValue* existing = values.find(key)) {
        existing->setString() = value;
        return;
    }
    values.append(std::string(key), vork::JsonValue(value));
}

std::string EcuIdentity::toJsonText() const
{
    return vork::toJson(values);
}

bool EcuIdentity::fromJsonText(std::string_view text)
{
    return vork::parseJson(values, text);
}

std::string nameOf(const EcuIdentity& identity)
{
    return identity.text("Name");
}

std::string versionOf(const EcuIdentity& identity)
{
    for (const char* key : { "VirtualVersion", "Version", "ModuleVersion", "ProjectVersion" }) {
        const vork::JsonValue* value = lookup(identity, key);
        if (value && value->kind() == vork::JsonValue::String)
            return value->string();
    }
    const std::string project = identity.text("ProjectName");
    if (project.find("_v") != std::string::npos) {
        // The part after the last "_" that a "v" follows.
        for (std::size_t i = project.size(); i-- > 0;)
            if (project[i] == '_' && i + 1 < project.size() && project[i + 1] == 'v')
                return project.substr(i + 1);
    }
    const std::string prefix = identity.text("ModuleName") + "_";
    if (project.compare(0, prefix.size(), prefix) == 0)
        return project.substr(prefix.size());
    return std::string();
}

std::map<std::string, std::string> componentVersions(const EcuIdentity& identity)
{
    std::map<std::string, std::string> versions;
    const vork::JsonValue* list = lookup(identity, "ModelVersion");
    if (!list || list->kind() != vork::JsonValue::Array)
        return versions;
    for (const vork::JsonValue& element : list->array()) {
        if (element.kind() != vork::JsonValue::Object)
            continue;
        const vork::JsonValue* name = element.asObject().find("n");
        const vork::JsonValue* version = element.asObject().find("v");
        if (name && version && name->kind() == vork::JsonValue::String
            && version->kind() == vork::JsonValue::String)
            versions[name->string()] = version->string();
    }
    return versions;
}

std::string displayText(const EcuIdentity& identity)
{
    if (!identity.has("Name")) {
        for (const char* key : { "XcpStationID", "ProjectName", "ECU", "FileName", "EPK" })
            if (identity.has(key))
                return identity.text(key);
        return std::string();
    }
    const std::string name = identity.text("Name");
    std::string version = identity.text("VirtualVersion");
    if (version.empty()) {
        version = versionOf(identity);
        const auto components = componentVersions(identity);
        if (!components.empty()) {
            version += " SL-";
            bool first = true;
            for (const auto& [component, componentVersion] : components) {
                if (!first)
                    version += "/";
                first = false;
                version += componentVersion;
            }
        }
    }
    const vork::JsonValue* level = lookup(identity, "AccessLevel");
    if (level && level->kind() == vork::JsonValue::String)
        version += " - " + level->string();
    return version.empty() ? name : name + "-" + version;
}

vork::String displayTextOrUnknown(const EcuIdentity& identity)
{
    const std::string text = displayText(identity);
    return text.empty() ? vork::translate("Unknown") : fromUtf8(text);
}

std::string pathExtension(const EcuIdentity& identity, std::string_view key)
{
    const std::string path = identity.text(key);
    if (path.empty())
        return std::string();
    return vork::toUtf8(vork::extensionLower(fromUtf8(path)));
}

bool isQinIdentity(const EcuIdentity& identity)
{
    const std::string type = identity.text("DefinitionType");
    if (!type.empty())
        return type == "qin";
    const std::string extension = pathExtension(identity, "Path");
    if (!extension.empty())
        return extension == "qin";
    return !versionOf(identity).empty();
}

bool identitiesMatch(const EcuIdentity& first, const EcuIdentity& second)
{
    const EcuIdentity* a = &first;
    const EcuIdentity* b = &second;
    if (b->has("IsXcpConnect") && !a->has("IsXcpConnect"))
        std::swap(a, b);
    const bool aQin = isQinIdentity(*a);
    const bool bQin = isQinIdentity(*b);
    if (aQin && bQin) {
        const std::string buildA = a->text("ModelBuildID");
        const std::string buildB = b->text("ModelBuildID");
        if (!a->flag("LegacyIdentity") && !b->flag("LegacyIdentity") && buildA != buildB)
            return false;
        if (nameOf(*a) == nameOf(*b) && versionOf(*a) == versionOf(*b))
            return true;
        return agree(buildA, buildB);
    }
    if (aQin != bQin)
        return false;
    if (a->has("ForceMatch") || b->has("ForceMatch"))
        return true;
    if (keysAgree(*a, "FileSha1", *b, "FileSha1"))
        return true;
    if (a->has("EPK") && b->has("EPK") && a->text("EPK") != b->text("EPK"))
        return false;
    if (a->has("IsXcpConnect")) {
        for (const char* key : { "FileName", "XcpStationID", "ECU" })
            if (keysAgree(*a, key, *b, "EPK") || keysAgree(*a, "EPK", *b, key))
                return true;
        if (keysAgree(*a, "XcpStationID", *b, "ProjectName") || keysAgree(*a, "ProjectName", *b, "XcpStationID"))
            return true;
    }
    bool anyAgrees = false;
    for (const char* key :
        { "ProjectName", "ProjectVersion", "ProjectLongID", "ModuleName", "ModuleVersion", "ModuleLongID" }) {
        const std::string textA = a->text(key);
        const std::string textB = b->text(key);
        if (textA != textB)
            return false;
        anyAgrees = anyAgrees || !textA.empty();
    }
    if (anyAgrees)
        return true;
    return keysAgree(*a, "FileName", *b, "FileName");
}

EcuIdentity defaultIdentity(const vork::String& name, const vork::String& version)
{
    EcuIdentity identity;
    identity.setText("Name", vork::toUtf8(name));
    identity.setText("Version", vork::toUtf8(version));
    identity.setText("DefinitionType", "qin");
    return identity;
}

} // namespace vorkcom
