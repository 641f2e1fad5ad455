// The provider's profile: where it lies (beside the host program, or in the folder that vcustom.ini
// names), the shared KORVID.INI beside it, the settings the table emulation reads from section
// "SigbasePrv", and the save settings and attribute export rules loaded at the start of every save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace provider {

struct VSigbaseTableRowAttrDef;

/// The profile of a host program: the file "<program name>.ini" (its name in any case) in the folder that
/// key SettingsFolder of section UserSelection of vcustom.ini (in the parent of the program folder)
/// names, else in the editor's settings folder ("Korvid/Sigbase++ 3.1" below $XDG_DATA_HOME, else
/// ~/.local/share), when that file exists; else "<program folder>/<program name>.ini". Either
/// separator is accepted; "/" is written.
std::string GetProfilePath(const std::string& programPath);
/// The profile of the program that hosts the provider.
std::string GetProfilePath();
/// KORVID.INI in the folder of the profile.
std::string GetSharedIniPath(const std::string& profilePath);
std::string GetSharedIniPath();

/// Key FilterHiddenAttributes (default 1), read from the profile once per process; later calls give
/// the first answer.
bool FilterHiddenAttributes(const std::string& profilePath);
/// Key VamrelExport, or the editor's ZodExport, is 1 (default 0), read at each call.
bool VamrelExport(const std::string& profilePath);
/// Key ZodExportSource: the file an export of the editor comes from (empty when none), read at each call.
std::string ExportSourceFile(const std::string& profilePath);

/// The save settings as last loaded by a save (before any: CompatibleDbcFormat off, the others on).
bool IsCompatibleDbcFormat();
bool IsCreateBusspecificAttributes();
bool IsCreateGatewayAttribute();
bool IsStoreEcuNameWithNode();
bool IsRemoveExtMultiplexingInfo();
bool IsUseEcuAttribute();
bool IsCreateDBNameAttribute();
bool IsExportUnmappedSignals();

/// Reads the eight save settings from section "SigbasePrv" (each on when its key reads exactly 1).
void LoadSaveSettings(const std::string& profilePath);
/// The save settings and export rules the module starts with, before any save read a profile.
void ResetSaveSettings();

/// One attribute export rule: the name or pattern it matches, the second name (empty for a
/// suppression) and the kind (bit 0x2: a copy under the second name; bit 0x1: the definition itself
/// is dropped).
struct VSigbaseExportEntry
{
    std::string mAttrName;
    std::string mSecondName;
    std::int32_t mKind = 0;
    friend bool operator==(const VSigbaseExportEntry&, const VSigbaseExportEntry&) = default;
};
inline constexpr std::int32_t kExportSuppress = 1;
inline constexpr std::int32_t kExportDuplicate = 2;
inline constexpr std::int32_t kExportRename = 3;
using VSigbaseExportList = std::vector<VSigbaseExportEntry>;

/// Replaces list by the rules of sections Export_DuplicatedAttrs, Export_SuppressedAttrs and
/// Export_RenamedAttrs, in that order, each numbered from 1 up to its first incomplete entry.
void LoadExportRules(VSigbaseExportList& list, const std::string& profilePath);
/// The process-wide rule list, as the latest save loaded it.
VSigbaseExportList& ExportRules();

/// The settings of a save: with VamrelExport = 1 LoadSaveSettings, otherwise every setting but
/// ExportUnmappedSignals off; then the export rules, whatever VamrelExport says.
void LoadSettingsForSave(const std::string& profilePath);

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
