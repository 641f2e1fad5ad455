// Request and reply lines are read within their own bytes: a line that stops right after a number, a
// word or inside a text is refused without a look at the byte after it, which here is an unreadable page.
#include "platform/com/automation_protocol.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

using namespace platform::com;

namespace {

// A readable page followed by one that faults on any access.
class GuardedLine
{
public:
    // Maps two adjacent pages and then takes all access away from the second. On any failure base_
    // stays null, which ready() reports and the destructor respects.
    GuardedLine()
    {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // mmap returns a page-aligned address, so base_ + page_ is aligned too, as mprotect
        // requires.
        void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        // Without the protected page an overrun would go unnoticed, so the mapping is given up and
        // the guard counts as not ready.
        if (base_ && mprotect(base_ + page_, page_, PROT_NONE) != 0) {
            munmap(base_, 2 * page_);
            base_ = nullptr;
        }
    }
    ~GuardedLine()
    {
        if (base_)
            munmap(base_, 2 * page_);
    }
    bool ready() const { return base_ != nullptr; }
    // The text copied so that its last byte is the last readable one.
    std::string_view place(std::string_view text)
    {
        // With a page of 4096 bytes and the text "42", the copy starts at offset 4094 and fills
        // 4094 and 4095; reading offset 4096 faults. The text must fit in one page, and ready()
        // must be true.
        char* start = base_ + page_ - text.size();
        std::memcpy(start, text.data(), text.size());
        // The view points into the mapping, not at the argument. It holds until the next place()
        // call, which writes over the same end of the page.
        return { start, text.size() };
    }

private:
    std::size_t page_ = 0;
    char* base_ = nullptr;
};

TEST(AutomationLines, AreReadOnlyWithinTheirBytes)
{
    GuardedLine guard;
    ASSERT_TRUE(guard.ready());
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
        std::int64_t id; // as reported, also on failure
    };
    // Every refused line reports id 0, even where the id was already complete, as in the line cut
    // after the member's DISPID, whose id is 3. In the last case the id comes after the other
    // members, so their order does not matter.
    const Case cases[] = {
        { "a whole number alone", "42", false, 0 },
        { "a negative number alone", "-7", false, 0 },
        { "a number with an exponent alone", "1e5", false, 0 },
        { "a number too large for an integer", "123456789012345678901234", false, 0 },
        { "cut after the id's digits", R"({"id":42)", false, 0 },
        { "cut after the member's DISPID", R"({"id":3,"kind":"get","obj":5,"member":12)", false, 0 },
        { "cut inside a text", R"({"id":"ab)", false, 0 },
        { "cut inside a word", R"({"id":tru)", false, 0 },
        { "cut after a minus", R"({"id":-)", false, 0 },
        { "cut inside an escape", R"({"id":1,"kind":"\u00)", false, 0 },
        { "cut after a member name", R"({"id":1,"kind")", false, 0 },
        { "cut after a member name and blanks", R"({"id":1,"kind"  )", false, 0 },
        { "whole request", R"({"id":5,"kind":"release","obj":9})", true, 5 },
        { "whole request ending in digits inside", R"({"obj":19,"kind":"release","id":123})", true, 123 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Starts at -1, so an expected 0 shows that the decoder wrote the id on failure too.
        std::int64_t id = -1;
        const auto request = decodeAutomationRequest(guard.place(c.text), &error, &id);
        EXPECT_EQ(request.has_value(), c.accepted) << error;
        EXPECT_EQ(id, c.id);
        if (request) {
            EXPECT_EQ(request->id, c.id);
            // Both accepted lines are release requests, so one check of the kind serves for all
            // cases.
            EXPECT_EQ(request->kind, AutomationRequest::Kind::Release);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // A caller may pass null for the error text; a refusal must then not try to write it.
    EXPECT_EQ(decodeAutomationRequest(guard.place("42"), nullptr).has_value(), false);
    std::string error;
    decodeAutomationRequest(guard.place("42"), &error);
    EXPECT_EQ(error, "a request is an object");

    // The second and third replies end right after the digits of hr, where a number reader is
    // tempted to look one byte further. The value -2147467259 is E_FAIL, 0x80004005, as a signed
    // number.
    const std::pair<const char*, bool> replies[] = {
        { "7", false },
        { R"({"id":1,"hr":0)", false },
        { R"({"id":1,"hr":-2147467259)", false },
        { R"({"id":1,"hr":0})", true },
    };
    for (const auto& [text, accepted] : replies) {
        SCOPED_TRACE(text);
        const auto reply = decodeAutomationReply(guard.place(text));
        // Fatal, unlike the check in the request loop: the first reply with the wrong outcome ends
        // the test.
        ASSERT_EQ(reply.has_value(), accepted);
        if (reply) {
            EXPECT_EQ(reply->id, 1);
            EXPECT_EQ(reply->hr, 0);
        }
    }
}

} // namespace
