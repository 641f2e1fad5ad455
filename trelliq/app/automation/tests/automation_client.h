// A test-only automation client: sends request lines over the program's socket and reads the
// replies, as an outside script's client library would.
#pragma once

#include "platform/com/automation_protocol.h"
#include "platform/pipe/pipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace automationtest {

class AutomationClient
{
public:
    /// Connects; throws std::system_error when nobody listens.
    explicit AutomationClient(const std::filesystem::path& socket);

    platform::com::AutomationReply create(const char16_t* className);
    platform::com::AutomationReply get(std::int64_t object, const char16_t* member);
    platform::com::AutomationReply put(std::int64_t object, const char16_t* member, const platform::com::WireValue& value);
    platform::com::AutomationReply method(std::int64_t object, const char16_t* member,
        std::vector<platform::com::WireValue> args = {});
    platform::com::AutomationReply release(std::int64_t object);
    /// Sends a raw line; the reply line (empty once the server closed or after 60 s).
    std::string exchange(const std::string& line);
    void close() { stream_.close(); }

private:
    platform::com::AutomationReply send(platform::com::AutomationRequest request);

    platform::pipe::PipeStream stream_;
    std::int64_t nextId_ = 1;
};

platform::com::WireValue wireText(const std::u16string& text);
platform::com::WireValue wireOptions(const std::vector<std::pair<std::u16string, bool>>& values);

} // namespace automationtest
