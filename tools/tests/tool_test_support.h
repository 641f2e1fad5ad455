// Helpers of the tools' tests: the provider registered for the test process, and the attribute
// definitions of a DBC file read back through it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools::testing {

/// Loads the provider library (once per process) and registers it; false when that fails.
bool registerProvider(const std::filesystem::path& library);

struct DefinitionRow
{
    int dbId = 0;
    std::string name; ///< UTF-8
    int objectType = 0;
    int valueType = 0;
    double minimum = 0;
    double maximum = 0;
    std::string enumValues;
    double defaultNumber = 0;
    std::string defaultString;
    int columnIndex = 0;
    std::string comment;
};

/// The rows of Sgb_Attribute_Definition of a DBC file in table order (nothing is written back).
/// Throws when the file does not open.
std::vector<DefinitionRow> readDefinitions(const std::filesystem::path& file);

/// The names of the rows, in order.
std::vector<std::string> namesOf(const std::vector<DefinitionRow>& rows);

/// The row of that name; fails the test when there is none.
DefinitionRow rowNamed(const std::vector<DefinitionRow>& rows, const std::string& name);

/// Copies a fixture of tests/data into folder (created) and returns the copy.
std::filesystem::path copyFixture(
    const std::filesystem::path& dataFolder, const std::string& name, const std::filesystem::path& folder);

} // namespace tools::testing
