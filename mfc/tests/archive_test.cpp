// The memory archive: blocks stored come back in order; reading past the end or in the wrong
// direction fails without reading.
#include "mfc/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace editor {
namespace {

TEST(ArchiveTest, BlocksComeBackInOrder)
{
    // An archive built without arguments stores; one built from a byte vector loads.
    CArchive out;
    EXPECT_TRUE(out.IsStoring());
    const std::int32_t number = -42;
    const double value = 0.25;
    out.Write(&number, sizeof number);
    out.Write(&value, sizeof value);
    out.Write("abc", 3);
    // 4 + 8 + 3 = 15 bytes: no padding, length or type is stored between blocks, so the reader has
    // to ask for the same sizes in the same order.
    EXPECT_EQ(out.GetBuffer().size(), sizeof number + sizeof value + 3);

    CArchive in(out.GetBuffer());
    EXPECT_TRUE(in.IsLoading());
    std::int32_t readNumber = 0;
    double readValue = 0;
    char text[3] = {};
    in.Read(&readNumber, sizeof readNumber);
    in.Read(&readValue, sizeof readValue);
    in.Read(text, sizeof text);
    EXPECT_EQ(readNumber, -42);
    EXPECT_EQ(readValue, 0.25);
    // The length is passed because the three stored bytes carry no terminator.
    EXPECT_EQ(std::string(text, 3), "abc");
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveTest, ShortReadsAndWrongDirectionsFail)
{
    CArchive in(std::vector<std::uint8_t> { 1, 2, 3 });
    std::int32_t number = 7;
    EXPECT_THROW(in.Read(&number, sizeof number), CArchiveException);
    // The four-byte read finds only three bytes and takes none of them: the target keeps its 7 and
    // the position stays put.
    EXPECT_EQ(number, 7);
    EXPECT_EQ(in.Remaining(), 3u);
    EXPECT_THROW(in.Write(&number, sizeof number), CArchiveException);
    CArchive out;
    EXPECT_THROW(out.Read(&number, sizeof number), CArchiveException);
}

} // namespace
} // namespace editor
