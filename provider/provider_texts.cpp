/*
 * Holds the provider's English and German texts and composes the messages about saving a database.
 * An error code picks a row of kTexts, while the bits of a save report pick ready-made passages of
 * a ReportTexts, joined in the order in which ComposeSaveReport tests them. UseGermanTexts chooses
 * the language from the shared ini file. WriteErrorReport and ShowSaveReport open a box
 * themselves; UnmappedSignalsQuestion, in English only, returns its text and leaves the asking to
 * the caller.
 */
#include "provider/provider_texts.h"

#include "provider/settings.h"

#include "platform/ini/ini.h"
#include "platform/ui/ui.h"

#include <iterator>

namespace provider {

namespace {

struct Text
{
    const char* english;
    const char* german;
};

// A row's position is its number, counted from 0, so a row put in the middle would shift the
// meaning of all numbers after it. Row 0 is the caption of the error box, row 14 the text for
// unknown codes.
constexpr Text kTexts[] = {
    { "Write error occurred!", "Fehler beim Speichern!" },
    { "Unspecified error during opening of database!", "Unbekannter Fehler beim öffnen der Datenbasis!" },
    { "Specified dbc file not found!", "Die Dbc-Datei konnte nicht gefunden werden!" },
    { "The name for the new database is already used by manager!",
        "Der Name für die Datenbasis wird bereits verwendet!" },
    { "Database is already opened by manager!", "Die Datenbasis ist bereits geöffnet!" },
    { "Database already opened for write by another manager!",
        "Die Datenbasis ist bereits von einem anderen Manager zum Schreiben geöffnet!" },
    { "Specified search handle is already used by other database!",
        "Das Suchhandle wird bereits von einer anderen Datenbasis verwendet!" },
    { "The database name is illegal!", "Illegaler Name für eine Datenbasis!" },
    { "Database file is write protected!", "Die Datenbasis ist schreibgeschützt!" },
    { "Error when writing in database! \nPossibly the file is already in use by another application!?",
        "Fehler beim Schreiben der Datenbasis! \nDie Datei ist möglicherweise von einer anderen Applikation "
        "geöffnet!?" },
    { "Database already exist!", "Die Datenbasis existiert bereits!" },
    { "Database is locked!", "Es besteht eine Sperre auf die Datenbasis!" },
    { "Database is locked for read access!", "Es besteht eine Lesesperre auf die Datenbasis!" },
    { "Database is locked for write access.", "Es besteht eine Schreibsperre auf die Datenbasis!" },
    { "Unknown Error!?", "Unbekannter Fehler!?" },
    { "Hint", "Hinweis" },
};

// Both languages fill this by position and all members have the same type, so two passages in the
// wrong order would still compile. The initialisers must keep the order of the members.
struct ReportTexts
{
    const char* lostHeading;
    const char* senders;
    const char* multiplexing;
    const char* relationValues;
    const char* timeoutHeading;
    const char* timeoutBody;
    const char* createdHeading;
    const char* captionLine;
};

// Each passage brings its own indentation and line ends, so that ComposeSaveReport can simply
// append it. Neighbouring literals join into one; a comma ends a passage. A forgotten comma would
// merge two passages, move the later ones up and leave captionLine null.
constexpr ReportTexts kEnglishReport = {
    "Export with compatible dbc format \n\n      Information was lost during export:\n",
    "        - If multiple sender are defined for a message,\n"
    "          only one sender of this message will be exported.\n\n",
    "        - If a multiplexed signal serves at the same time as multiplexor signal,\n"
    "          then the signal will be exported as multiplexed signal only.\n"
    "        - Only one multiplexor value will be exported, even if several values\n"
    "          were defined.\n\n",
    "        - The following user defined attributes of relations will not be exported:\n"
    "          - Node -  Mapped Rx signal\n"
    "          - Control unit - env. variable\n",
    "\n      Export of GenSigTimeoutTime and GenSigTimeoutMsg:\n",
    "            For Mapped Rx Signals the attribute GenSigTimeoutTime\n"
    "            and/or GenSigTimeoutMsg were flattened out, i.e. attributes\n"
    "            with names 'GenSig..._<NodeName>' were created.\n"
    "            For each node, which receives (at least) one Mapped Rx Signal\n"
    "            a signal attribute was created with the name\n"
    "               'GenSig..._<NodeName>'\n"
    "            where <NodeName> is the name of the node or ECU.\n",
    "The following bus type-specific attributes were created:\n",
    "Information for export of network",
};

constexpr ReportTexts kGermanReport = {
    "Export im kompatiblen Dbc-Format \n\n      Bestimmte Informationen sind verloren gegangen:\n",
    "        - Sind für eine Botschaft mehrere Sender definiert,\n"
    "          wird bei dieser Botschaft nur ein Sendeknoten exportiert.\n\n",
    "        - Ein gemultiplextes Signal welches gleichzeitig auch ein Multiplexor-Signal ist,\n"
    "          wird lediglich als gemultiplextes Signal exportiert.\n"
    "        - Sind für ein Signal mehrere Multiplexor-Werte definiert,\n"
    "          wird nur einer dieser Multiplexor-Werte exportiert.\n\n",
    "        - Die folgenden benutzerdefinierten Attribute von Relationen werden nicht exportiert:\n"
    "          - Knoten - Mapped Rx Signal\n"
    "          - Steuergerät - Umgebungsvariable\n",
    "\n      Export von GenSigTimeoutTime und GenSigTimeoutMsg:\n",
    "            Für Mapped Rx Signale wurde das Attribut GenSigTimeoutTime und/oder\n"
    "            GenSigTimeoutMsg ausgeflacht, d.h. es wurden Attribute mit dem Namen\n"
    "            'GenSig..._<KnotenName> erzeugt.\n"
    "            Für jeden Knoten, der (mindestens) ein Mapped Rx Signal\n"
    "            empfängt, wurde dabei ein Signal-Attribut mit dem Namen\n"
    "               'GenSig..._<KnotenName>'\n"
    "            angelegt, wobei <KnotenName> der Name eines Knotens oder eines \n"
    "            Steuergerätes ist.\n",
    "Folgende bustypspezifische Attribute wurden generiert:\n",
    "Informationen zum Export des Netzwerks",
};

// The created-attribute lines, in the order of their bits.
struct CreatedLine
{
    std::uint32_t bit;
    const char* line;
};
// The lines are attribute names and serve both languages; their order here is the order in the
// report.
constexpr CreatedLine kCreatedLines[] = {
    { kReportBusType, "    - BusType\n" },
    { kReportQbParameterIds, "    - UseQbParameterIDs\n" },
    { kReportJ1939Pgn, "    - J1939PGN\n" },
    { kReportLinProtocolType, "    - LinProtocolType\n" },
    { kReportLinSpeedDefinition, "    - LinSpeedDefinition\n" },
    { kReportLinInitValue, "    - LinInitValue\n" },
    { kReportBaudRate, "    - Baud Rate\n" },
};

// A report bit shows up only if it is in one of these two masks and also has its passage or line.
// A new bit needs both, or it is silently left out.
constexpr std::uint32_t kLostGroup
    = kReportSenders | kReportRelationValues | kReportTimeoutMsg | kReportTimeoutTime | kReportMultiplexing;
constexpr std::uint32_t kCreatedGroup = kReportBusType | kReportQbParameterIds | kReportJ1939Pgn
    | kReportLinProtocolType | kReportLinSpeedDefinition | kReportLinInitValue | kReportBaudRate;

} // namespace

std::string GetProviderText(int number, bool german)
{
    // Valid numbers are 0 to 15, one for each row. Anything else gives this English text in either
    // language.
    if (number < 0 || number >= static_cast<int>(std::size(kTexts)))
        return "Unknown String-ID!?";
    return german ? kTexts[number].german : kTexts[number].english;
}

bool UseGermanTexts(const std::string& sharedIniPath)
{
    // Only the value 49 selects German; a missing entry reads as 1 and so gives English.
    return platform::ini::readInt(sharedIniPath, "Language", "Country", 1) == 49;
}

void WriteErrorReport(std::int32_t errorCode, const std::string& sharedIniPath)
{
    const bool german = UseGermanTexts(sharedIniPath);
    // Codes 1 to 12 are row numbers themselves: 8 shows that the file is write protected. Zero,
    // negative and higher codes show row 14, "Unknown Error!?".
    const int number = errorCode >= 1 && errorCode <= 12 ? errorCode : 14;
    platform::ui::messageBox(GetProviderText(number, german), GetProviderText(0, german),
        platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

// Created attributes alone are no loss: a report of just kReportBusType gives false, and one that
// also has kReportSenders gives true.
bool HasLostInformation(std::uint32_t report)
{
    return (report & kLostGroup) != 0;
}

// For kReportSenders | kReportBaudRate the body is the loss heading, the passage on senders, a
// gap, the heading for created attributes and the Baud Rate line. A report of 0 leaves only the
// caption line with the network's name.
std::string ComposeSaveReport(std::uint32_t report, const std::string& networkName, bool german)
{
    const ReportTexts& t = german ? kGermanReport : kEnglishReport;
    std::string body;
    if (HasLostInformation(report)) {
        body += t.lostHeading;
        if (report & kReportSenders)
            body += t.senders;
        if (report & kReportMultiplexing)
            body += t.multiplexing;
        if (report & kReportRelationValues)
            body += t.relationValues;
        // One text covers both timeout attributes, so either bit brings it in and both together
        // still print it once.
        if (report & (kReportTimeoutMsg | kReportTimeoutTime)) {
            body += t.timeoutHeading;
            body += t.timeoutBody;
        }
    }
    if (report & kCreatedGroup) {
        // The gap is needed only when a loss section stands above; otherwise the created
        // attributes follow the caption line directly.
        if (!body.empty())
            body += "\n\n";
        body += t.createdHeading;
        for (const CreatedLine& line : kCreatedLines) {
            if (report & line.bit)
                body += line.line;
        }
    }
    return std::string(t.captionLine) + " <" + networkName + "> : \n\n" + body;
}

void ShowSaveReport(std::uint32_t report, const std::string& networkName, const std::string& profilePath)
{
    // The user's switch for this box: 0 in the profile suppresses it, and a missing entry counts
    // as 1. The switch is read from the profile itself, the language from the shared ini file that
    // belongs to it.
    if (platform::ini::readInt(profilePath, "SigbasePrv", "CompatibleDbcFormatWarning", 1) == 0)
        return;
    platform::ui::messageBox(
        ComposeSaveReport(report, networkName, UseGermanTexts(GetSharedIniPath(profilePath))),
        "Sigbase++ - Export into Network File", platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

// Expects at least one signal. The wording follows the count, and at most ten names are listed:
// for 12 signals the first ten appear, then " and 2 more".
std::string UnmappedSignalsQuestion(const std::vector<std::string>& signals, const std::string& messageName)
{
    // A box shows each line as it comes: the names go on lines of about 80 characters.
    constexpr std::size_t kNamed = 10;
    constexpr std::size_t kLine = 80;
    const bool one = signals.size() == 1;
    std::string text = one ? "The signal" : "The signals";
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < signals.size() && i < kNamed; ++i) {
        if (i > 0)
            text += ",";
        // The 1 is the space before the name. After "The signals" (11 characters) a name of 68
        // still fits, as 11 + 1 + 68 = 80, while one of 69 starts a new line. A name longer than a
        // line is not split, and the comma added after a name is not counted, so a line can run
        // slightly over.
        if (text.size() - lineStart + 1 + signals[i].size() > kLine) {
            text += "\n";
            lineStart = text.size();
        } else {
            text += " ";
        }
        text += signals[i];
    }
    // The test also keeps the unsigned subtraction from wrapping around when there are fewer than
    // ten signals.
    if (signals.size() > kNamed)
        text += " and " + std::to_string(signals.size() - kNamed) + " more";
    // 0xC0000000 has only bits 31 and 30 set. A reader that keeps the low 29 bits is therefore
    // left with 0, the extended identifier that the text warns of.
    return text + (one ? " belongs" : " belong") + " to no message.\nThe save keeps " + (one ? "it" : "them")
        + " in the message " + messageName
        + " with the identifier 3221225472 (0xC0000000),\nwhich no CAN frame has: an extended identifier has 29 "
          "bits. Other tools may refuse\nthe whole file, or read that message as a frame with the extended "
          "identifier 0.\n\nSave anyway?";
}

} // namespace provider
