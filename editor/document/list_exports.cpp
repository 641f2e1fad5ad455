// The document's list and network exports and the start of a comparison.
#include "editor/document/sgb_document.h"

#include "editor/adapters/network_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/exports/csv_export.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"

#include <filesystem>

namespace editor {

namespace {

void ShowListExportMessage(const std::string& text, unsigned icon)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | icon);
}

} // namespace

// False covers both a cancelled question and a failed write, but only the failed write shows a
// message, so the caller need not report it again.
bool VSgbDatabaseDocument::ExportListToCsv(const VSgbListTexts& list, const std::vector<int>& columns)
{
    std::string path = "ObjectList.csv";
    std::string separator = ";";
    // The installed prompt edits both strings in place. The plain file question below changes only
    // the path, so the separator then stays ";".
    if (const VSgbCsvExportPrompt& prompt = GetCsvExportPrompt()) {
        if (!prompt(path, separator))
            return false;
    } else {
        const std::vector<std::pair<std::string, std::string>> filters
            = { { VResString(33881).str(), "*.csv" }, { VResString(61442).str(), "*.*" } };
        unsigned flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        if (!AskFileName(path, VResString(34033).str(), filters, 2, flags, false))
            return false;
    }
    const std::string text
        = BuildCsvText(list, CsvColumns(columns, list.GetHeaderCount()), CsvSeparatorOf(separator));
    // An error code converts to true when it holds an error, so this branch is the failure.
    if (const std::error_code error = WriteCsvFile(path, text)) {
        // The file could not be written: say why (the old file, if any, is unchanged).
        ShowListExportMessage(VResString(33452, path).str() + "\n\n" + error.message(), platform::ui::MB_ICONWARNING);
        return false;
    }
    return true;
}

// Asks for the file first, then builds the whole text in memory and writes it last, so a cancelled
// question or a failing writer leaves the target file untouched.
bool VSgbDatabaseDocument::ExportNetworkToXml(VNetworkAd& network)
{
    // A name to type over (the database's when the network has none), in the database's folder.
    std::string name = network.GetName();
    // For a database "/data/car.dbc", a network named "Body" proposes "/data/Body.xml" and an
    // unnamed one "/data/car.xml". A database path without a folder leaves the bare file name.
    const std::filesystem::path database(GetPathName());
    if (name.empty())
        name = database.stem().string();
    std::string path = name + ".xml";
    if (database.has_parent_path())
        path = (database.parent_path() / path).string();
    if (!AskXmlExportFileName(path))
        return false;
    std::string text;
    const VSgbNetworkXmlWriter& writer = GetNetworkXmlWriter();
    // The empty test comes first, so an uninstalled writer is never called; it gives the same
    // message as a writer that fails.
    if (!writer || !writer(*this, network, text)) {
        ShowListExportMessage(VResString(33950).str(), platform::ui::MB_ICONWARNING);
        return false;
    }
    // A true result means failure here, unlike the writer above, where true means success.
    if (platform::files::trySaveFileAtomically(path, text)) {
        ShowListExportMessage(VResString(33949).str(), platform::ui::MB_ICONWARNING);
        return false;
    }
    return true;
}

bool VSgbDatabaseDocument::ExportSingleNetworkToXml()
{
    // Exactly one network is required: with none, begin() could not be dereferenced, and with
    // several the choice would be arbitrary. The refusal is silent.
    if (mDatabase->GetNetworkList().size() != 1)
        return false;
    // The first star reads the iterator and the second the network pointer it yields.
    return ExportNetworkToXml(**mDatabase->GetNetworkList().begin());
}

void VSgbDatabaseDocument::CompareWith(VSgbDatabaseDocument& other, const std::string& first, const std::string& second)
{
    // The opener returns nothing, so the caller can't learn whether a window opened; without an
    // opener the user hears only a beep.
    if (const VSgbComparisonOpener& opener = GetComparisonOpener())
        opener(*this, other, first, second);
    else
        Beep();
}

} // namespace editor
