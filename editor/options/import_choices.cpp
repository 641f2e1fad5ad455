/*
 * Converts the import choices to and from a flat list of integers and composes the text of import
 * log lines. FromList and ToList walk the same order table, so a list written by one is read back
 * by the other with each value in its place. That order differs from the enum's, which indexes the
 * two arrays. The line functions just return text and keep no state.
 */
#include "editor/options/import_choices.h"

#include "editor/strings/res_string.h"

namespace editor {

namespace {

// The saved list's order: per kind attributes then objects, then the two replace choices.
constexpr ImportKind kSavedOrder[] = { ImportKind::Vehicle, ImportKind::ControlUnit, ImportKind::Network,
    ImportKind::Node, ImportKind::NodeGroup, ImportKind::EnvVar, ImportKind::Message, ImportKind::Signal };
// 8 kinds with 2 values each, plus the 2 replace choices.
constexpr std::size_t kSavedCount = 18;

std::size_t slot(ImportKind kind)
{
    return static_cast<std::size_t>(kind);
}

} // namespace

VImportChoices VImportChoices::FromList(const std::vector<int>& saved, bool destinationHasEnvVars)
{
    VImportChoices choices;
    if (saved.size() < kSavedCount)
        return choices;
    std::size_t at = 0;
    // Each kind takes two entries, attributes first. ControlUnit is second in the table, so its
    // values sit at 2 and 3, though its slot in the arrays is 2. Signal ends at 15, which leaves
    // 16 and 17 for the replace choices.
    for (const ImportKind kind : kSavedOrder) {
        choices.attributes[slot(kind)] = saved[at++] != 0;
        choices.objects[slot(kind)] = saved[at++] != 0;
    }
    choices.replaceAttributeValues = saved[at++] != 0;
    choices.replaceObjects = saved[at] != 0;
    if (!destinationHasEnvVars) {
        choices.objects[slot(ImportKind::EnvVar)] = false;
        choices.attributes[slot(ImportKind::EnvVar)] = false;
    }
    return choices;
}

std::vector<int> VImportChoices::ToList() const
{
    std::vector<int> list;
    for (const ImportKind kind : kSavedOrder) {
        list.push_back(attributes[slot(kind)] ? 1 : 0);
        list.push_back(objects[slot(kind)] ? 1 : 0);
    }
    list.push_back(replaceAttributeValues ? 1 : 0);
    list.push_back(replaceObjects ? 1 : 0);
    return list;
}

// Only switches choices off, so a repeated call changes nothing more. For a DBC destination the
// Network attributes stay available; just the Network objects go.
void VImportChoices::Restrict(bool dbcDestination, bool hasEnvVars)
{
    if (dbcDestination) {
        objects[slot(ImportKind::Vehicle)] = false;
        attributes[slot(ImportKind::Vehicle)] = false;
        objects[slot(ImportKind::Network)] = false;
    }
    if (!hasEnvVars) {
        objects[slot(ImportKind::EnvVar)] = false;
        attributes[slot(ImportKind::EnvVar)] = false;
    }
}

std::string ExistingDefinitionLine(const std::string& typeText, const std::string& name)
{
    // The resource text follows the name directly, so a space between them has to come from the
    // resource.
    return typeText + " " + name + VResString(33659).str();
}

std::string NotTakenLine(const std::string& typeText, const std::string& name)
{
    return typeText + " " + name + VResString(33991).str();
}

std::string DuplicateIdLine(const std::string& typeText, const std::string& name)
{
    return typeText + " " + name + VResString(33725).str();
}

std::string FailedValueLine(const std::string& typeText, const std::string& attribute, const std::string& message)
{
    return typeText + " " + attribute + VResString(33991).str() + " " + message;
}

std::string ValueRemovedLine(
    const std::string& typeText, const std::string& object, const std::string& attribute, const std::string& was)
{
    return typeText + " " + object + ": " + attribute + " \"" + was + "\" removed, not in the imported definition";
}

std::string OutsideRangeLine(
    const std::string& typeText, const std::string& object, const std::string& attribute, const std::string& value)
{
    return typeText + " " + object + ": " + attribute + " " + value + " outside the imported range";
}

std::string DefaultChangedLine(const std::string& attribute, const std::string& before, const std::string& after,
    const std::string& typeText, const std::vector<std::string>& objects)
{
    std::string line = "Default of " + attribute + " now \"" + after + "\" (was \"" + before + "\")";
    if (objects.empty())
        return line;
    // Type text "Message" with the objects A and B gives " for Messages A, B"; with A alone it
    // gives " for Message A".
    line += " for " + typeText + (objects.size() == 1 ? " " : "s ");
    for (std::size_t i = 0; i < objects.size(); ++i)
        line += (i ? ", " : "") + objects[i];
    return line;
}

} // namespace editor
