/*
 * Checks a saved file twice against its original and gathers what it finds in one report. The text
 * is compared first, through linesOf and checkLines; then a Python script compares the fields by
 * the rules written for it. The rules, the script's log and the diff lie beside the saved file,
 * under its name with an added ending. Each stage adds to the faults, so a text fault does not
 * stop the field check.
 */
#include "editor/app/tests/command_save_checks.h"

#include "editor/app/tests/edited_save_checks.h"
#include "testing/testsupport.h"

#include <cstdlib>
#include <fstream>

namespace editor::testing {

namespace fs = std::filesystem;

CommandSaveReport checkCommandSave(const fs::path& original, const fs::path& saved, const CommandSave& save)
{
    CommandSaveReport report;
    const std::string before = qor::testing::readFile(original);
    const std::string after = qor::testing::readFile(saved);
    if (after.empty()) {
        report.faults.push_back("nothing saved in " + saved.string());
        return report;
    }
    // Statements are compared; the empty lines between them may go with a deleted one.
    const auto statements = [](const std::string& text) {
        // Each kept line still carries its line end, so the joined text splits into the same
        // statements again in checkLines.
        std::string kept;
        for (const std::string& line : linesOf(text))
            if (line.find_first_not_of(" \t\r\n") != std::string::npos)
                kept += line;
        return kept;
    };
    const LineCheck lines = checkLines(statements(before), statements(after), save.words);
    if (save.lines && !lines.onlyEdited)
        report.faults.push_back("a line naming none of the command's words changed: " + lines.firstDifference);

    const fs::path rules = saved.string() + ".rules.txt";
    const fs::path log = saved.string() + ".check.txt";
    {
        std::ofstream out(rules);
        for (const std::string& pattern : save.may)
            out << "may " << pattern << "\n";
        for (const std::string& pattern : save.must)
            out << "must " << pattern << "\n";
        // The block closes the stream here, so the rules are completely written before the script
        // reads them.
        if (!save.strict)
            out << "loose\n";
    }
    const std::string command = std::string(QOR_SYSTEM_PYTHON) + " " + COMMAND_SAVE_SCRIPT + " '" + original.string()
        + "' '" + saved.string() + "' '" + rules.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string checked = qor::testing::readFile(log);
    for (std::string line : linesOf(checked)) {
        line = line.substr(0, line.find_last_not_of("\r\n") + 1);
        // The prefix is eight characters long: "CHANGED abc" is stored as "abc", while fault lines
        // keep their prefix.
        if (line.rfind("CHANGED ", 0) == 0)
            report.changed.push_back(line.substr(8));
        else if (line.rfind("DIFF ", 0) == 0 || line.rfind("MISSING ", 0) == 0 || line.rfind("STRICT ", 0) == 0)
            report.faults.push_back(line);
    }
    // The closing "checked" must begin a line, the first or a later one; without it, an absence of
    // DIFF lines proves nothing. A failing status is added only when no other fault explains it.
    if (checked.find("\nchecked") == std::string::npos && checked.rfind("checked", 0) != 0)
        report.faults.push_back("the independent reader did not finish: " + checked);
    else if (status != 0 && report.faults.empty())
        report.faults.push_back("the independent reader failed: " + checked);

    const fs::path difference = saved.string() + ".diff.txt";
    const std::string diff = "diff -u '" + original.string() + "' '" + saved.string() + "' > '" + difference.string() + "'";
    // diff exits with 1 when the files differ, so its status is not a fault here.
    std::system(diff.c_str());
    report.diff = qor::testing::readFile(difference);
    return report;
}

} // namespace editor::testing
