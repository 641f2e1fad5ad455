/*
 * Holds one program-wide hook for each question or service that the document commands leave to
 * code installed from outside, and finds export targets that are the open file. Each hook lives in
 * its own slot function; a setter swaps a new hook into the slot and hands the old one back, and
 * the matching getter returns a reference to that same slot. A slot starts out empty, so a caller
 * tests the hook before calling it, since calling an empty std::function throws.
 */
#include "editor/document/export_prompts.h"

#include "editor/utilities/filename_util.h"

#include <utility>

namespace editor {

namespace {

// The static is built on the first call, so a hook can be installed during another file's static
// initialisation. Later swaps and reads take no lock.
VSgbDbcExportPrompt& DbcPromptSlot()
{
    static VSgbDbcExportPrompt prompt;
    return prompt;
}

VSgbCsvExportPrompt& CsvPromptSlot()
{
    static VSgbCsvExportPrompt prompt;
    return prompt;
}

VSgbComparisonOpener& ComparisonSlot()
{
    static VSgbComparisonOpener opener;
    return opener;
}

VSgbNetworkXmlWriter& XmlWriterSlot()
{
    static VSgbNetworkXmlWriter writer;
    return writer;
}

VSgbVersionCommentPrompt& CommentSlot()
{
    static VSgbVersionCommentPrompt prompt;
    return prompt;
}

VSgbProfileWriteCheck& ProfileCheckSlot()
{
    static VSgbProfileWriteCheck check;
    return check;
}

// The old hook is moved out before the new one goes in, so the caller can keep it and put it back
// through the same setter.
template <typename Hook> Hook ReplaceHook(Hook& slot, Hook hook)
{
    Hook previous = std::move(slot);
    slot = std::move(hook);
    return previous;
}

} // namespace

// The result follows the order of the networks, with the environment-variable file last; a path
// given twice is listed twice.
std::vector<std::string> TargetsThatAreTheOpenFile(const VSgbDbcExportRequest& request)
{
    std::vector<std::string> same;
    // An empty path means that the network is not exported, so it is skipped before the file
    // comparison.
    const auto check = [&](const std::string& path) {
        if (!path.empty() && IsSameFile(path, request.openPath))
            same.push_back(path);
    };
    for (const VSgbDbcExportEntry& entry : request.networks)
        check(entry.path);
    // A path left in envVarPath counts only while that file is offered.
    if (request.offersEnvVars)
        check(request.envVarPath);
    return same;
}

// The singular wording needs exactly one path; an empty list gets the plural heading with nothing
// below it, so callers check for an empty list first.
std::string OpenFileTargetRefusal(const std::vector<std::string>& paths)
{
    std::string text = paths.size() == 1 ? "This target file is the open database:\n"
                                         : "These target files are the open database:\n";
    for (const std::string& path : paths)
        text += "\n" + path;
    return text
        + "\n\nAn export writes only part of what the database holds, so the rest would be lost from the "
          "file. Choose another file, or use File > Save to write the whole database.";
}

VSgbDbcExportPrompt SetDbcExportPrompt(VSgbDbcExportPrompt prompt)
{
    return ReplaceHook(DbcPromptSlot(), std::move(prompt));
}

const VSgbDbcExportPrompt& GetDbcExportPrompt()
{
    return DbcPromptSlot();
}

VSgbCsvExportPrompt SetCsvExportPrompt(VSgbCsvExportPrompt prompt)
{
    return ReplaceHook(CsvPromptSlot(), std::move(prompt));
}

const VSgbCsvExportPrompt& GetCsvExportPrompt()
{
    return CsvPromptSlot();
}

VSgbComparisonOpener SetComparisonOpener(VSgbComparisonOpener opener)
{
    return ReplaceHook(ComparisonSlot(), std::move(opener));
}

const VSgbComparisonOpener& GetComparisonOpener()
{
    return ComparisonSlot();
}

VSgbNetworkXmlWriter SetNetworkXmlWriter(VSgbNetworkXmlWriter writer)
{
    return ReplaceHook(XmlWriterSlot(), std::move(writer));
}

const VSgbNetworkXmlWriter& GetNetworkXmlWriter()
{
    return XmlWriterSlot();
}

VSgbVersionCommentPrompt SetVersionCommentPrompt(VSgbVersionCommentPrompt prompt)
{
    return ReplaceHook(CommentSlot(), std::move(prompt));
}

const VSgbVersionCommentPrompt& GetVersionCommentPrompt()
{
    return CommentSlot();
}

VSgbProfileWriteCheck SetProfileWriteCheck(VSgbProfileWriteCheck check)
{
    return ReplaceHook(ProfileCheckSlot(), std::move(check));
}

const VSgbProfileWriteCheck& GetProfileWriteCheck()
{
    return ProfileCheckSlot();
}

} // namespace editor
