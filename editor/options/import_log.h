// The results log of a database import: its lines (CR LF between them), and the names of messages
// and signals that were created or not taken, so that a name skipped once but created by another
// source object of the same name is not reported.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbImportLog
{
public:
    /// Appends the text as it stands.
    void AppendText(const std::string& text);
    /// Appends one line; the line before it gets its CR LF.
    void AppendLine(const std::string& line);
    /// Object type 8 files the name under messages, 10 under signals; other types do nothing.
    void AddCreated(int objectType, const std::string& name);
    void AddNotTaken(int objectType, const std::string& name);
    /// One not-taken line per signal, then per message, that was not taken and not created either.
    void ReportNotTaken();
    /// "Import completed." as the last line.
    void ReportCompleted();

    const std::string& Text() const { return mText; }
    bool IsCompleted() const { return mCompleted; }
    /// Called with the whole log after every change (the results window shows it).
    void SetObserver(std::function<void(const std::string&)> observer) { mObserver = std::move(observer); }

private:
    void Changed();

    std::string mText;
    bool mCompleted = false;
    /// Names as they were created (repeats possible): sorted only when not-taken names are reported.
    std::vector<std::string> mMessagesCreated;
    std::set<std::string> mMessagesNotTaken;
    std::vector<std::string> mSignalsCreated;
    std::set<std::string> mSignalsNotTaken;
    std::function<void(const std::string&)> mObserver;
};

} // namespace editor
