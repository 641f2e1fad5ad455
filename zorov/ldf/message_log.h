// The message log of a conversion run: warnings and errors collected as text, copied to an error-log
// file when the run flushes it. Nothing is printed.
#pragma once

#include <string>
#include <string_view>

namespace zorov_ldf {

class MessageLog
{
public:
    MessageLog() = default;
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    /// Opens path as the log's file, emptied, readable and writable only by its owner. A symbolic
    /// link, a file of another user or anything but a regular file is refused (false); the log then
    /// stays in memory only.
    bool openFile(const std::string& path);
    bool hasFile() const { return mFd >= 0; }

    void append(std::string_view text) { mText.append(text); }
    /// One message: the text and a line end.
    void message(std::string_view text)
    {
        mText.append(text);
        mText += '\n';
    }
    const std::string& text() const { return mText; }

    /// Writes the whole text to the file when one is open, and closes it. The text is kept.
    void flush();

private:
    std::string mText;
    int mFd = -1;
};

/// The user's temporary folder ($TMPDIR, else /tmp) with a trailing '/'.
std::string userTemporaryFolder();

} // namespace zorov_ldf
