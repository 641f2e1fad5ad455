// The provider's own short texts and the two boxes of a save: the write-error box and the closing
// report of what the export cost. German is chosen by key Country of section Language of the shared
// KORVID.INI (49); texts are UTF-8 here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace provider {

/// Text number 0 to 15 ("Write error occurred!", the library's error texts 1 to 13, "Unknown Error!?",
/// "Hint"); "Unknown String-ID!?" for any other number.
std::string GetProviderText(int number, bool german);
/// Whether Country of section Language of the shared INI file is 49 (default 1).
bool UseGermanTexts(const std::string& sharedIniPath);

/// The write-error box of a failed save: caption text 0, the text of the library's code for 1 to 12,
/// else text 14; information icon, OK.
void WriteErrorReport(std::int32_t errorCode, const std::string& sharedIniPath);

/// Report word bits of a save.
enum : std::uint32_t {
    kReportSenders = 0x1, ///< a message had several transmitters; one was kept
    kReportRelationValues = 0x2, ///< relation attribute values were dropped
    kReportTimeoutMsg = 0x4, ///< GenSigTimeoutMsg flattened into per-node signal attributes
    kReportTimeoutTime = 0x8, ///< GenSigTimeoutTime flattened
    kReportBusType = 0x10,
    kReportQbParameterIds = 0x20,
    kReportJ1939Pgn = 0x40,
    kReportLinProtocolType = 0x80,
    kReportLinSpeedDefinition = 0x100,
    kReportLinInitValue = 0x200,
    kReportBaudRate = 0x400,
    kReportMultiplexing = 0x800, ///< extended multiplexing was reduced
};

/// True when the word holds a bit of information the compatible format lost (0x1, 0x2, 0x4, 0x8,
/// 0x800).
bool HasLostInformation(std::uint32_t report);

/// The report's text for a network: caption line, " <", the name, "> : \n\n" and the body.
std::string ComposeSaveReport(std::uint32_t report, const std::string& networkName, bool german);
/// Shows the report (titled "Sigbase++ - Export into Network File", information icon) unless key
/// CompatibleDbcFormatWarning of the profile reads 0.
void ShowSaveReport(std::uint32_t report, const std::string& networkName, const std::string& profilePath);

/// The question before a save that puts signals into a message of signals without a message the file
/// did not hold: the signals (the first ten, then how many more), the message's name and identifier,
/// and what other tools make of it.
std::string UnmappedSignalsQuestion(const std::vector<std::string>& signals, const std::string& messageName);

} // namespace provider
