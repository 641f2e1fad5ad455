// The message log of a conversion run: warnings and errors collected as text, copied to an error-log
// file of its own when the run flushes it. Nothing is printed.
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

    /// Has flush copy the text to a new file in folder (which ends with '/'), named "linconvErrorLog-",
    /// six random characters and ".txt", readable and writable only by its owner.
    void keepInFolder(std::string folder) { mFolder = std::move(folder); }
    /// The file flush wrote; empty before and when it could not be made.
    const std::string& filePath() const { return mPath; }

    void append(std::string_view text) { mText.append(text); }
    /// One message: the text and a line end.
    void message(std::string_view text)
    {
        mText.append(text);
        mText += '\n';
    }
    const std::string& text() const { return mText; }

    /// The first time after keepInFolder: writes the whole text to a new file there. The text is kept.
    void flush();

private:
    std::string mText;
    std::string mFolder;
    std::string mPath;
    bool mFlushed = false;
};

/// The user's temporary folder ($TMPDIR, else /tmp) with a trailing '/'.
std::string userTemporaryFolder();

} // namespace zorov_ldf
