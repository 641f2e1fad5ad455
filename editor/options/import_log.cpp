/*
 * Collects the log text and hands the whole of it to the observer after a change. Created and
 * skipped names are gathered during the import and compared in ReportNotTaken, which therefore
 * belongs after the last AddCreated. ReportCompleted then closes the log.
 */
#include "editor/options/import_log.h"

#include "editor/globals/code_texts.h"
#include "editor/options/import_choices.h"
#include "editor/strings/res_string.h"

#include <algorithm>

namespace editor {

void VSgbImportLog::Changed()
{
    if (mObserver)
        mObserver(mText);
}

void VSgbImportLog::AppendText(const std::string& text)
{
    mText += text;
    Changed();
}

void VSgbImportLog::AppendLine(const std::string& line)
{
    // Text that already ends in CR LF gets no second break, so mixing AppendText and AppendLine
    // leaves no blank line.
    if (!mText.empty() && (mText.size() < 2 || mText.compare(mText.size() - 2, 2, "\r\n") != 0))
        mText += "\r\n";
    AppendText(line);
}

void VSgbImportLog::AddCreated(int objectType, const std::string& name)
{
    if (objectType == 8)
        mMessagesCreated.push_back(name);
    else if (objectType == 10)
        mSignalsCreated.push_back(name);
}

void VSgbImportLog::AddNotTaken(int objectType, const std::string& name)
{
    if (objectType == 8)
        mMessagesNotTaken.insert(name);
    else if (objectType == 10)
        mSignalsNotTaken.insert(name);
}

void VSgbImportLog::ReportNotTaken()
{
    const std::pair<int, std::pair<const std::set<std::string>*, std::vector<std::string>*>> kinds[]
        = { { 10, { &mSignalsNotTaken, &mSignalsCreated } }, { 8, { &mMessagesNotTaken, &mMessagesCreated } } };
    for (const auto& kind : kinds) {
        if (kind.second.first->empty())
            continue;
        std::vector<std::string>& created = *kind.second.second;
        // binary_search needs sorted input, and AddCreated appends in order of arrival.
        std::sort(created.begin(), created.end());
        for (const std::string& name : *kind.second.first)
            if (!std::binary_search(created.begin(), created.end(), name))
                AppendLine(NotTakenLine(GetObjectTypeText(kind.first), name));
    }
}

void VSgbImportLog::ReportCompleted()
{
    AppendLine(VResString(34604).str());
    mCompleted = true;
    // AppendLine has already notified the observer, but before mCompleted was set; this call lets
    // it see the finished state.
    Changed();
}

} // namespace editor
