// The provider's profile: where it lies (beside the host program, or in the folder that vcustom.ini
// names), the shared KORVID.INI beside it, and the settings the table emulation reads from section
// "SigbasePrv".
#pragma once

#include <string>
#include <string_view>

namespace provider {

struct VSigbaseTableRowAttrDef;

/// The profile of a host program: "<program folder>/<program name>.ini", or the file of that name in
/// the folder that key SettingsFolder of section UserSelection of vcustom.ini (in the parent of the
/// program folder) names, when that file exists. Either separator is accepted; "/" is written.
std::string GetProfilePath(const std::string& programPath);
/// The profile of the program that hosts the provider.
std::string GetProfilePath();
/// KORVID.INI in the folder of the profile.
std::string GetSharedIniPath(const std::string& profilePath);
std::string GetSharedIniPath();

/// Key FilterHiddenAttributes (default 1), read from the profile once per process; later calls give
/// the first answer.
bool FilterHiddenAttributes(const std::string& profilePath);
/// Key VamrelExport (default 0), read at each call.
bool VamrelExport(const std::string& profilePath);

/// The save settings as last loaded by a save (before any: CompatibleDbcFormat off, the others on).
bool IsCompatibleDbcFormat();
bool IsCreateBusspecificAttributes();
bool IsCreateGatewayAttribute();
bool IsStoreEcuNameWithNode();

/// Whether a save turns an attribute definition row into a library definition: not for relation
/// kinds 7 and 21 in the compatible format, and not for names containing "_Sgb_Sc_" while
/// VamrelExport is 1 and FilterHiddenAttributes is on.
bool IsAttrDefExported(const VSigbaseTableRowAttrDef& row, const std::string& profilePath);
bool IsAttrDefExported(const VSigbaseTableRowAttrDef& row);

/// A name pattern: with "*", the text before the first "*" occurring anywhere in a name; without,
/// byte-for-byte equality.
class ComparatorSimilarNameEq
{
public:
    explicit ComparatorSimilarNameEq(std::string_view pattern);
    virtual ~ComparatorSimilarNameEq() = default;
    virtual bool operator()(std::string_view name) const;

private:
    std::string mPrefix;
    bool mWildcard = false;
};

} // namespace provider
