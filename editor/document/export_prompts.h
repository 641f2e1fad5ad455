// The questions the export commands ask through the window layer: the target files of a DBC export
// of several networks, and the target and separator of a CSV export. The dialogs install them; without
// one the commands fall back to one plain file question per target.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace editor {

class VNetworkAd;
class VSgbDatabaseDocument;

/// One network of a DBC export: the network, its target file (empty: not exported) and the target's
/// provider kind (1, DBC).
struct VSgbDbcExportEntry
{
    VNetworkAd* network = nullptr;
    std::string path;
    int kind = 1;
};

/// What the DBC export dialog shows and returns: one entry per network, and the file of the
/// environment variables (empty when none passes the filter, or when the user cleared it).
struct VSgbDbcExportRequest
{
    std::vector<VSgbDbcExportEntry> networks;
    std::string envVarPath;
    /// Whether an environment-variable file is offered at all.
    bool offersEnvVars = false;
    /// The file of the database being exported (the overwrite question names it).
    std::string openPath;
};

/// The targets of the request that are the file of the open database, by whatever path or link.
std::vector<std::string> TargetsThatAreTheOpenFile(const VSgbDbcExportRequest& request);
/// Why those targets are refused: an export writes only part of what the database holds, so the
/// rest would be lost from the open file.
std::string OpenFileTargetRefusal(const std::vector<std::string>& paths);

/// Shows the request for editing; false when cancelled.
using VSgbDbcExportPrompt = std::function<bool(VSgbDatabaseDocument& document, VSgbDbcExportRequest& request)>;
/// Installs the prompt (empty: the plain file questions); returns the previous one.
VSgbDbcExportPrompt SetDbcExportPrompt(VSgbDbcExportPrompt prompt);
const VSgbDbcExportPrompt& GetDbcExportPrompt();

/// The CSV export's question: the target path (preset to "ObjectList.csv") and the separator choice
/// (";", "," or "Tab"); false when cancelled.
using VSgbCsvExportPrompt = std::function<bool(std::string& path, std::string& separator)>;
VSgbCsvExportPrompt SetCsvExportPrompt(VSgbCsvExportPrompt prompt);
const VSgbCsvExportPrompt& GetCsvExportPrompt();

/// Opens a difference window of document against other, titled with the two names (either may be
/// empty); the program installs it. Without one the comparison does nothing.
using VSgbComparisonOpener = std::function<void(
    VSgbDatabaseDocument& document, VSgbDatabaseDocument& other, const std::string& first, const std::string& second)>;
VSgbComparisonOpener SetComparisonOpener(VSgbComparisonOpener opener);
const VSgbComparisonOpener& GetComparisonOpener();

/// The check-in comment of a version: the proposal in, the edited text out; false when cancelled.
/// Without a dialog the proposal is taken as it stands.
using VSgbVersionCommentPrompt = std::function<bool(std::string& comment)>;
VSgbVersionCommentPrompt SetVersionCommentPrompt(VSgbVersionCommentPrompt prompt);
const VSgbVersionCommentPrompt& GetVersionCommentPrompt();

/// Writes the whole XML file of a network into text; false when writing failed. The XML writer's
/// library installs it (InstallNetworkXmlWriter); without one the XML export reports a write error.
using VSgbNetworkXmlWriter = std::function<bool(VSgbDatabaseDocument& document, const VNetworkAd& network, std::string& text)>;
VSgbNetworkXmlWriter SetNetworkXmlWriter(VSgbNetworkXmlWriter writer);
const VSgbNetworkXmlWriter& GetNetworkXmlWriter();

/// Save As first checks the editor's profile, whose provider values it writes: when the file is
/// write-protected the user may remove the protection. The options install it; without one nothing
/// is asked.
using VSgbProfileWriteCheck = std::function<void(const std::string& profilePath)>;
VSgbProfileWriteCheck SetProfileWriteCheck(VSgbProfileWriteCheck check);
const VSgbProfileWriteCheck& GetProfileWriteCheck();

} // namespace editor
