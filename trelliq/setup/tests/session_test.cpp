// Store session wrapper: references, open and save, the current item, and the store error texts.
#include "trelliq/setup/calbrin_session.h"

#include <gtest/gtest.h>

#include <string>

#include "store_helpers.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

namespace {

using setuptest::add;
using setuptest::nameOf;

// Widens each char to one char16_t without decoding UTF-8, so the result is the intended path only
// while the text is plain ASCII.
std::u16string u16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

/// A one-off extra reference on a store session; release() answers the count it leaves.
struct ExtraRef
{
    // Takes the reference at construction. There is no destructor to give it back, so a test has
    // to call release() itself, once, and reads the remaining count from it.
    explicit ExtraRef(StoreSession* s)
        : session(s)
    {
        CBX_addRefCount(s);
    }
    std::uint32_t release() { return CBX_remRefCount(session); }
    StoreSession* session;
};

TEST(CalbrinSession, DestroyingTheWrapperReleasesItsOnlyReference)
{
    auto* wrapper = new Calbrin5::Session;
    ExtraRef extra(wrapper->handle());
    // Adding a reference answers the new count, so an add followed by a remove reads the count
    // without changing it.
    EXPECT_EQ(CBX_addRefCount(wrapper->handle()), 3u); // the wrapper's, extra, this one
    CBX_remRefCount(wrapper->handle());
    // Two references are left here, the wrapper's and extra's. The destructor must drop exactly
    // one: a wrapper that kept its own would make the release below answer 1.
    delete wrapper;
    EXPECT_EQ(extra.release(), 0u);
}

TEST(CalbrinSession, CloseTwiceAndCreate)
{
    Calbrin5::LegacySession s;
    EXPECT_EQ(s.currentItem(), s.root());
    // Taken before close(), because the handle is null afterwards and the closed store session
    // could no longer be counted.
    ExtraRef old(s.handle());
    s.close();
    EXPECT_EQ(s.handle(), nullptr);
    EXPECT_EQ(s.currentItem(), nullptr);
    // Closing without a handle must do nothing. The count goes from 2 to 1 at the first close(),
    // and old.release() then brings it to 0.
    s.close();
    EXPECT_EQ(old.release(), 0u);
    s.create();
    ASSERT_NE(s.handle(), nullptr);
    EXPECT_EQ(s.currentItem(), CBX_getRoot(s.handle()));
}

TEST(CalbrinSession, SaveAndOpenAFileAndMemory)
{
    const auto file = qor::testing::scratchFolder() / "one.qorvx7";
    const std::u16string path = u16(file.string());
    {
        // The inner scope destroys this session before the file is opened again, so the name "Top"
        // checked further down can have come from the file alone.
        Calbrin5::LegacySession s;
        // appendChild() makes the new item the current one, so the name inserted next lands on the
        // equipment item and not on the root.
        ASSERT_TRUE(s.appendChild(EQUIP_VX24));
        EXPECT_TRUE(s.insertUtf8(VID_NAME, "Top"));
        EXPECT_TRUE(s.save(Calbrin5::pathParams(path.c_str())).ok());
        EXPECT_NE(s.handle(), nullptr); // stays open
    }
    Calbrin5::LegacySession s;
    StoreSession* before = s.handle();
    // Keeps the first store session alive through open(), so that its count can still be asked
    // afterwards.
    ExtraRef old(before);
    ASSERT_TRUE(s.open(Calbrin5::pathParams(path.c_str())).ok());
    EXPECT_EQ(old.release(), 0u); // the earlier store session was released, not reused
    EXPECT_EQ(s.currentItem(), s.root());
    EXPECT_EQ(nameOf(CBX_getItem(s.root(), EQUIP_VX24, 0)), "Top");

    // The same contents go through a memory block into a second session. The two are compared as
    // text dumps because their items are different objects.
    std::vector<std::uint8_t> bytes = setuptest::saveToMemory(s.handle());
    Calbrin5::LegacySession m;
    ASSERT_TRUE(m.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
    EXPECT_EQ(setuptest::dump(m.root()), setuptest::dump(s.root()));
}

TEST(CalbrinSession, AFailedOpenLeavesAFreshEmptySession)
{
    struct Case
    {
        const char* name;
        bool file;
        std::int32_t code; // -1: any error
    };
    for (const Case& c : { Case { "missing_file", true, 9 }, Case { "garbage_bytes", false, -1 } }) {
        SCOPED_TRACE(c.name);
        Calbrin5::LegacySession s;
        // Gives the session contents first: the zero counts at the end then show that a failed
        // open discards what was there.
        setuptest::add(s.root(), EQUIP_VX24, "old contents");
        std::string garbage = "this is not a store file at all";
        const std::u16string missing = u16((qor::testing::scratchFolder() / "absent.qorvx7").string());
        const Calbrin5::ResultCode rc = c.file
            ? s.open(Calbrin5::pathParams(missing.c_str()))
            : s.open(Calbrin5::memoryParams(garbage.data(), garbage.size()));
        EXPECT_FALSE(rc.ok());
        if (c.code >= 0) {
            EXPECT_EQ(rc.code(), c.code);
        }
        // Stops here on a null handle, since the checks below ask the session for its root.
        ASSERT_NE(s.handle(), nullptr);
        EXPECT_EQ(s.currentItem(), s.root());
        EXPECT_EQ(CBX_getTypeList(s.root(), nullptr, 0), 0u);
        EXPECT_EQ(CBX_getValueList(s.root(), nullptr, 0), 0u);
    }
}

TEST(CalbrinSession, CurrentItemOperations)
{
    Calbrin5::LegacySession s;
    ASSERT_TRUE(s.appendChild(EQUIP_VX24));
    // Kept now, because the next appendChild() moves the current item one level down, away from
    // this one.
    StoreItem* top = s.currentItem();
    ASSERT_TRUE(s.appendChild(TID_OUTPUT));
    EXPECT_EQ(CBX_getParent(s.currentItem()), top);
    ASSERT_TRUE(s.appendChild(TID_OUTPUT));
    EXPECT_EQ(CBX_getItemCount(top, TID_OUTPUT), 1u); // under the first output
    EXPECT_FALSE(s.appendChild(0)); // no type id: refused, current item kept
    EXPECT_EQ(CBX_getTid(s.currentItem(), nullptr), TID_OUTPUT);

    const std::uint8_t block[] = { 1, 2, 3, 4, 5 };
    // One call writes two values on the current item, the byte count and the bytes, and both are
    // read back.
    EXPECT_TRUE(s.setDataBlock(5, block));
    EXPECT_EQ(s.getValueT<std::uint32_t>(VID_DATA_SIZE, 0), 5u);
    EXPECT_EQ(s.getBytes(VID_DATA), (std::vector<std::uint8_t> { 1, 2, 3, 4, 5 }));

    StoreItem* target = add(top, TID_SCALAR, "x1 scalar");
    // The bookmark number stands for target until it is removed; after that the same number must
    // be refused. The second try uses key 66, so the reference already made under 65 cannot hide a
    // wrong result.
    const std::int32_t mark = CBX_createBookmark(target);
    EXPECT_TRUE(s.referenceBookmark(mark, 65));
    EXPECT_EQ(CBX_getReference(s.currentItem(), 65), target);
    CBX_removeBookmark(s.handle(), mark);
    EXPECT_FALSE(s.referenceBookmark(mark, 66));
    EXPECT_EQ(CBX_getReference(s.currentItem(), 66), nullptr);

    // Unlike appendChild(), this appends below a given parent and answers the new item. top
    // already has an output at index 0, so the new one is at index 1.
    StoreItem* appended = Calbrin5::appendItem(top, TID_OUTPUT);
    EXPECT_EQ(appended, CBX_getItem(top, TID_OUTPUT, 1));
    EXPECT_EQ(Calbrin5::appendItem(nullptr, TID_OUTPUT), nullptr);
    EXPECT_EQ(Calbrin5::appendItem(top, 0), nullptr);
}

TEST(CalbrinError, MessagesCarryTheStoresLastError)
{
    Calbrin5::LegacySession s;
    std::string garbage = "garbage";
    // The error must be readable from the handle the session has after the failed open.
    ASSERT_FALSE(s.open(Calbrin5::memoryParams(garbage.data(), garbage.size())).ok());
    const std::int32_t code = CBX_lastError(s.handle());
    ASSERT_NE(code, 0);
    const std::string storeText = CBX_lastErrorString(s.handle());
    // rfind with position 0 tests for a prefix: code 9 would need a text starting with "Calbrin
    // Error 9: ".
    ASSERT_EQ(storeText.rfind("Calbrin Error " + std::to_string(code) + ": ", 0), 0u) << storeText;

    const CalbrinError plain(s);
    EXPECT_EQ(plain.code(), code);
    EXPECT_EQ(std::string(plain.what()), "Calbrin Error: " + storeText);

    const CalbrinError withText("CalbrinUndoCmdInsertValue: failed", s);
    EXPECT_EQ(std::string(withText.what()), "CalbrinUndoCmdInsertValue: failed: " + storeText);

    // The code stays what it was at construction.
    CBX_appendItems(s.root(), EQUIP_VX24, 1);
    // The successful append cleared the store's last error, so an error object that asked the
    // store again would now answer 0.
    EXPECT_EQ(CBX_lastError(s.handle()), 0);
    EXPECT_EQ(plain.code(), code);
    const CalbrinError copy(plain);
    EXPECT_EQ(copy.code(), code);
    EXPECT_EQ(std::string(copy.what()), std::string(plain.what()));
}

TEST(CalbrinError, PrefixIsTranslatedButAGivenTextIsNot)
{
    vork::setTranslationHook([](const vork::String& t) -> vork::String {
        if (t == "Calbrin Error: ")
            return "Speicherfehler: ";
        if (t == "own text")
            return "translated";
        return t;
    });
    Calbrin5::LegacySession s;
    std::string garbage = "garbage";
    s.open(Calbrin5::memoryParams(garbage.data(), garbage.size()));
    const std::string storeText = CBX_lastErrorString(s.handle());
    // Both texts are copied into strings while the hook is set, as each error object is a
    // temporary that ends with its line.
    const std::string a = CalbrinError(s).what();
    const std::string b = CalbrinError("own text", s).what();
    // Removed before the checks, so that the hook does not reach the tests that run later in the
    // same process.
    vork::setTranslationHook({});
    EXPECT_EQ(a, "Speicherfehler: " + storeText);
    EXPECT_EQ(b, "own text: " + storeText);
}

} // namespace
