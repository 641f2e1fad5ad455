// The name-list clipboard record's archive form.
#include "trelliq/gauges/name_list_clipboard.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vork/stream/archive.h"

namespace {

// An archive of a later version is not an error: loading it leaves the list empty.
TEST(NameListClipboardData, RoundTripAndLaterVersions)
{
    NameListClipboardData out;
    // The empty name must survive as an entry of its own.
    out.names = { vork::String("RPM"), vork::String("Oil Temp"), vork::String("") };
    std::ostringstream bytes;
    {
        vork::Archive writer(&bytes, 0);
        out.serialize(writer);
    }
    const std::string image = bytes.str();
    // Guards the access to the first bytes below.
    ASSERT_GE(image.size(), 8u);
    EXPECT_EQ(image.substr(0, 4), std::string(4, '\0')); // version 0
    std::istringstream in(image);
    vork::Archive reader(&in, vork::ArchiveLoad);
    NameListClipboardData back;
    back.serialize(reader);
    EXPECT_EQ(back.names, out.names);

    // a later version: no names
    std::string later = image;
    // Turns the version from 0 to 1 and leaves the rest alone.
    later[0] = 1;
    std::istringstream laterIn(later);
    vork::Archive laterReader(&laterIn, vork::ArchiveLoad);
    NameListClipboardData stale;
    // Filled beforehand, so an empty list proves that loading cleared it.
    stale.names = { vork::String("old") };
    stale.serialize(laterReader);
    EXPECT_TRUE(stale.names.empty());
}

} // namespace
