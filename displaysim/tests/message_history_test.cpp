// The text message history: loading from the non-volatile store, its limits and clearing.
#include "firmware_fixture.h"

#include "displaysim/message_history.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

// Runs the message history against a simulated non-volatile store. The tests boot once, write
// messages into the store with storeMessages, then boot again, because it is that second boot that
// loads them. Results are read back through count and get, whose last argument false selects the
// stored order and true the ordered view. Where the store itself matters, the word at
// historyStart, which holds the message count, is read directly.
class MessageHistoryTest : public FirmwareTest
{
protected:
    // Looked up on every call, so after another boot() a test reads the history the clock holds
    // then; call it only once booted.
    MessageHistory& history() { return *fw().clock->messageHistory(); }
    std::string text(int i)
    {
        char buffer[MessageHistory::kMaxText + 1];
        std::uint16_t kind = 0;
        // The marker keeps a missing message apart from a stored one whose text is empty.
        return history().get(i, buffer, kind, false) ? buffer : "<none>";
    }
};

TEST_F(MessageHistoryTest, AStoreOf120MessagesLoadsTheFirst100)
{
    boot();
    std::vector<std::pair<std::uint8_t, std::string>> messages;
    for (int i = 0; i < 120; ++i)
        messages.push_back({ static_cast<std::uint8_t>(i % 8), "Message " + std::to_string(i) });
    storeMessages(messages, 120);
    boot();
    ASSERT_NE(fw().clock->messageHistory(), nullptr);
    EXPECT_EQ(history().count(false), 100);
    EXPECT_EQ(history().count(true), 0) << "the ordered view holds nothing";
    EXPECT_EQ(text(0), "Message 0");
    EXPECT_EQ(text(99), "Message 99");
    EXPECT_EQ(text(100), "<none>");
    char buffer[MessageHistory::kMaxText + 1];
    std::uint16_t kind = 0;
    EXPECT_TRUE(history().get(13, buffer, kind, false));
    // Kinds were stored as i % 8, so message 13 has kind 5.
    EXPECT_EQ(kind, 5);
    EXPECT_FALSE(history().get(0, buffer, kind, true));
}

TEST_F(MessageHistoryTest, AClearTakesEffectAtTheNextPass)
{
    boot();
    storeMessages({ { 1, "Pit now" }, { 2, "Box box" } }, 2);
    boot();
    ASSERT_EQ(history().count(false), 2);
    history().requestClear();
    // The request alone changes nothing; the messages stay readable until step() runs a pass.
    EXPECT_EQ(history().count(false), 2);
    step();
    EXPECT_EQ(history().count(false), 0);
    EXPECT_EQ(text(0), "<none>");
    EXPECT_EQ(framReadU32(framLayout().historyStart), 0u);
    // Booting again shows that the clear reached the store and not just the loaded copy.
    boot();
    EXPECT_EQ(history().count(false), 0);
}

// A message is copied with its terminator and nothing after it.
TEST_F(MessageHistoryTest, AMessageIsCopiedUpToItsTerminator)
{
    boot();
    storeMessages({ { 3, "Pit now" } }, 1);
    boot();
    char buffer[MessageHistory::kMaxText + 1];
    std::memset(buffer, '#', sizeof buffer);
    std::uint16_t kind = 0;
    ASSERT_TRUE(history().get(0, buffer, kind, false));
    // Seven characters and the terminator fill eight bytes, so the ninth must still be the '#'
    // filler. The explicit length 9 keeps the comparison from stopping at the embedded terminator.
    EXPECT_EQ(std::string(buffer, 9), std::string("Pit now\0#", 9));
    EXPECT_EQ(kind, 3);
}

TEST_F(MessageHistoryTest, AnInvalidStoreStartsEmpty)
{
    boot();
    storeMessages({ { 1, "Old" } }, 1);
    // The message stays written; only the validity mark is withdrawn, and the boot must then also
    // zero the stored count.
    framSetValid(0);
    boot();
    EXPECT_EQ(history().count(false), 0);
    EXPECT_EQ(framReadU32(framLayout().historyStart), 0u);
}

// A message whose header or text ends on the area's last byte is loaded; one byte further, not.
TEST_F(MessageHistoryTest, MessagesEndingOnTheAreasLastByteAreLoaded)
{
    const struct
    {
        std::vector<std::size_t> lengths;
        int loaded;
    } rows[] = {
        { { 80, 38 }, 2 }, // 548 + 82 + 40 = 670, the area's end
        { { 80, 39 }, 1 },
        { { 80, 36, 0 }, 3 }, // an empty message whose header ends at 670
        { { 80, 37, 0 }, 2 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lengths[1]);
        host.useSmallFram();
        boot();
        // The sums in the rows rest on this start: 4 bytes of count put the first message at 548,
        // and each takes 2 header bytes plus its text.
        ASSERT_EQ(framLayout().historyStart, 544u);
        std::vector<std::pair<std::uint8_t, std::string>> messages;
        for (std::size_t length : row.lengths)
            messages.push_back({ 1, std::string(length, 'm') });
        storeMessages(messages, static_cast<std::uint32_t>(messages.size()));
        boot();
        EXPECT_EQ(history().count(false), row.loaded);
        EXPECT_EQ(text(0), std::string(80, 'm')) << "80 characters are kept";
        EXPECT_EQ(text(1), row.loaded > 1 ? std::string(row.lengths[1], 'm') : "<none>");
    }
}

TEST_F(MessageHistoryTest, OverlongTextsAreEmptyAndTheAreaIsNotLeft)
{
    host.useSmallFram();
    boot();
    ASSERT_EQ(framLayout().historyStart, 544u);
    // 81 characters are too many; the third message would reach past the area (544 .. 670).
    std::vector<std::pair<std::uint8_t, std::string>> messages { { 1, std::string(81, 'x') }, { 2, "After" } };
    storeMessages(messages, 40);
    // The third header lies behind the count (4), the first message (2 + 81) and the second (2 +
    // 5), at 638. Its length of 50 would end at 690, past 670.
    framWriteByte(544 + 4 + 83 + 7, 3);
    framWriteByte(544 + 4 + 83 + 7 + 1, 50);
    boot();
    EXPECT_EQ(history().count(false), 2) << "the count promises more than the area holds";
    // The overlong message still counts and is stepped over by its full length, or "After" would
    // not be found.
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(1), "After");
}

} // namespace
