/*
 * Turns each client call into one request line and waits for its reply line. The calls create,
 * get, put, method and release fill in the fields their kind needs and hand the request to send,
 * which numbers and encodes it and passes it to exchange. Each call blocks until its reply is
 * read, so the next line is taken as the answer to the request just sent. The free functions build
 * argument values for these calls.
 */
#include "automation_client.h"

#include <chrono>

namespace automationtest {

namespace com = platform::com;

AutomationClient::AutomationClient(const std::filesystem::path& socket)
    : stream_(platform::pipe::connectPath(socket))
{
}

// Writes the line as given, adding no line end of its own. A reply cut short by the server closing
// or by the time limit is returned as far as it came.
std::string AutomationClient::exchange(const std::string& line)
{
    try {
        stream_.write(line);
        std::string reply;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            // Waiting in slices of 100 ms lets the loop check its 60 s limit even when nothing
            // arrives.
            if (!stream_.waitReadable(std::chrono::milliseconds(100)))
                continue;
            char c = 0;
            // Reading single bytes never takes anything past the line end, so the start of a
            // following reply stays in the stream.
            if (stream_.read(&c, 1) == 0 || c == '\n')
                return reply;
            reply.push_back(c);
        }
        return reply;
    } catch (const std::system_error&) {
        return {};
    }
}

com::AutomationReply AutomationClient::send(com::AutomationRequest request)
{
    request.id = nextId_++;
    auto reply = com::decodeAutomationReply(exchange(com::encodeAutomationRequest(request)));
    // A reply that cannot be decoded becomes E_UNEXPECTED, so a test sees a failed result and not
    // an exception.
    if (!reply) {
        com::AutomationReply none;
        none.hr = com::E_UNEXPECTED;
        return none;
    }
    return *reply;
}

com::AutomationReply AutomationClient::create(const char16_t* className)
{
    com::AutomationRequest request;
    request.kind = com::AutomationRequest::Kind::Create;
    request.className = className;
    return send(request);
}

com::AutomationReply AutomationClient::get(std::int64_t object, const char16_t* member)
{
    com::AutomationRequest request;
    request.kind = com::AutomationRequest::Kind::Get;
    request.object = object;
    request.memberName = member;
    return send(request);
}

com::AutomationReply AutomationClient::put(std::int64_t object, const char16_t* member, const com::WireValue& value)
{
    com::AutomationRequest request;
    request.kind = com::AutomationRequest::Kind::Put;
    request.object = object;
    request.memberName = member;
    request.args.push_back(value);
    return send(request);
}

com::AutomationReply AutomationClient::method(std::int64_t object, const char16_t* member, std::vector<com::WireValue> args)
{
    com::AutomationRequest request;
    request.kind = com::AutomationRequest::Kind::Method;
    request.object = object;
    request.memberName = member;
    // Arguments travel in reading order, such as path before options; they are not reversed as in
    // DISPPARAMS.
    request.args = std::move(args);
    return send(request);
}

com::AutomationReply AutomationClient::release(std::int64_t object)
{
    com::AutomationRequest request;
    request.kind = com::AutomationRequest::Kind::Release;
    request.object = object;
    return send(request);
}

com::WireValue wireText(const std::u16string& text)
{
    com::WireValue value;
    value.vt = com::VT_BSTR;
    value.text = text;
    return value;
}

// The names and flags travel inside the value itself, marked by isOptions, so a test needs no
// options map object in the program first.
com::WireValue wireOptions(const std::vector<std::pair<std::u16string, bool>>& values)
{
    com::WireValue options;
    options.vt = com::VT_DISPATCH;
    options.isOptions = true;
    for (const auto& [name, flag] : values) {
        com::WireValue item;
        item.vt = com::VT_BOOL;
        item.boolean = flag;
        options.options.push_back(com::WireOption { name, item });
    }
    return options;
}

} // namespace automationtest
