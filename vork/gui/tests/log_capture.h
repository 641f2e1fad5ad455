// Collects the lines of the process log while it lives (installs a log, removes it afterwards).
#pragma once

#include "vork/base/log.h"

#include <memory>
#include <string>
#include <vector>

namespace vork::gui::wx::testing {

// Puts a log stream in place whose policy keeps written lines in memory, and lets a test look them
// up by a piece of their text. The stream owns the policy and this class keeps a bare pointer to
// it, so the lookups hold only while that stream stays installed. The destructor sets the log to
// null, not back to the one before.
class LogCapture
{
public:
    LogCapture()
    {
        auto policy = std::make_unique<Policy>();
        policy_ = policy.get();
        logging::setLogStream(std::make_unique<logging::LogStream>(std::move(policy)));
    }
    ~LogCapture() { logging::setLogStream(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines whose text (after "<Level> :") contains the fragment, as "Level: text".
    std::vector<std::string> matching(const std::string& fragment) const
    {
        std::vector<std::string> out;
        for (const std::string& line : policy_->lines) {
            const auto open = line.find(" ~ <");
            const auto close = line.find("> :", open == std::string::npos ? 0 : open);
            if (open == std::string::npos || close == std::string::npos)
                continue;
            // In "x ~ <Error> :hi" open is 1 and close is 10: the level is the 5 characters from
            // 5, the text starts at 13.
            const std::string level = line.substr(open + 4, close - open - 4);
            std::string text = line.substr(close + 3);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (text.find(fragment) != std::string::npos)
                out.push_back(level + ": " + text);
        }
        return out;
    }
    std::size_t size() const { return policy_->lines.size(); }

private:
    struct Policy : logging::LoggerPolicy
    {
        void write(const std::string& line) override { lines.push_back(line); }
        void flush() override { }
        std::vector<std::string> lines;
    };
    Policy* policy_;
};

} // namespace vork::gui::wx::testing
