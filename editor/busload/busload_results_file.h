// The results file of a timing analysis: the whole outcome of a run as separated text.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace editor {

class VBusloadComputation;
class VBusloadMessageResult;
struct VBusloadOptions;

/// What the file names besides the computation: database, network, vehicle and the selected scenarios.
struct VBusloadReportContext
{
    std::string databaseName;
    std::string dataSourceFile; ///< written when it differs from the name
    std::string networkName;
    std::string vehicleName; ///< empty: the run has no vehicle
    std::vector<std::string> scenarioNames; ///< built-in scenarios first, in their order
};

/// The separator a choice of the save dialog stands for: "Tab" a tab, anything else itself.
std::string BusloadSeparatorOfChoice(const std::string& choice);

/// Writes the file's text ("\n" line ends). The transmit-delay charts keep the file's settings
/// (width 1, 10 baskets, range from 0) afterwards.
void WriteBusloadResults(std::ostream& out, VBusloadComputation& computation, const VBusloadOptions& options,
    const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results, const std::string& separator);

/// Saves the file atomically with CR LF line ends. When it cannot be written the box "Error opening
/// file!" is shown, the old file is kept and the answer is false.
bool SaveBusloadResults(const std::filesystem::path& path, VBusloadComputation& computation,
    const VBusloadOptions& options, const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results,
    const std::string& separator);

} // namespace editor
