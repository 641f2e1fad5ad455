// The choices of the database import: per object kind whether objects and whether attribute values
// are taken, and whether existing ones are replaced; kept for the run in the application's list
// "Settings_ImportConfigurationDialog" and restored from it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace editor {

enum class ImportKind { Vehicle, Network, ControlUnit, EnvVar, NodeGroup, Node, Message, Signal, Count };
inline constexpr std::size_t kImportKinds = static_cast<std::size_t>(ImportKind::Count);

struct VImportChoices
{
    std::array<bool, kImportKinds> objects {};
    std::array<bool, kImportKinds> attributes {};
    bool replaceObjects = true;
    bool replaceAttributeValues = true;

    VImportChoices()
    {
        objects.fill(true);
        attributes.fill(true);
    }
    bool Objects(ImportKind kind) const { return objects[static_cast<std::size_t>(kind)]; }
    bool Attributes(ImportKind kind) const { return attributes[static_cast<std::size_t>(kind)]; }

    /// From the saved list (all on when it holds fewer than 18 values); without environment variables
    /// in the destination both of their choices are off.
    static VImportChoices FromList(const std::vector<int>& saved, bool destinationHasEnvVars);
    /// The 18 values in the saved order.
    std::vector<int> ToList() const;
    /// What a DBC destination and a destination without environment variables cannot take.
    void Restrict(bool dbcDestination, bool hasEnvVars);
};

/// The lines of the import log.
std::string ExistingDefinitionLine(const std::string& typeText, const std::string& name);
std::string NotTakenLine(const std::string& typeText, const std::string& name);
std::string DuplicateIdLine(const std::string& typeText, const std::string& name);
std::string FailedValueLine(const std::string& typeText, const std::string& attribute, const std::string& message);
/// The lines about values of a definition the import replaced: a value removed since it no longer
/// fits (the object takes the default then), a number kept outside the range, a default that changed
/// for the objects that use it.
std::string ValueRemovedLine(
    const std::string& typeText, const std::string& object, const std::string& attribute, const std::string& was);
std::string OutsideRangeLine(
    const std::string& typeText, const std::string& object, const std::string& attribute, const std::string& value);
std::string DefaultChangedLine(const std::string& attribute, const std::string& before, const std::string& after,
    const std::string& typeText, const std::vector<std::string>& objects);

} // namespace editor
