// The channel list in drag and drop: its own XML format both ways and channels found by name from
// the name-list formats.
#include "trelliq/channels/channel_list_copy_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "trelliq/setup/tests/document_helpers.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "setupvocab/vocabulary.h"

namespace {

using vork::String;

// Built from the exported name, so it compares equal to the format that the class registers under
// that name. The tests pass it wherever the channel list's XML is meant.
const wxDataFormat kOwn { wxString(kChannelListFormatName) };

// Every test starts from a fresh document holding two unified channels, RPM and Speed. Reading
// looks names up in that document's setup, so the expected names in the tables below depend on
// these two being there.
class ChannelListData : public ::testing::Test
{
protected:
    ChannelListData()
    {
        // The members are initialised before this body runs, so doc is ready for model(), and rpm
        // and speed go from null to the added channels. The fixture never deletes them.
        rpm = model().addChannelNamed(4, String(L"RPM"));
        speed = model().addChannelNamed(4, String(L"Speed"));
    }
    UnifiedChannelModel& model() { return doc.setup->channelModel(); }
    std::vector<String> namesOf(const ChannelListCopyData& data)
    {
        std::vector<String> out;
        for (const auto& c : data.channels())
            out.push_back(c ? c->getName() : String(L"<none>"));
        return out;
    }
    // The size passed leaves out the string's terminating NUL, so the reader has to go by the
    // length. An empty string arrives as size 0 with a pointer that is not null.
    bool take(ChannelListCopyData& data, const std::string& xml)
    {
        return data.SetData(kOwn, xml.size(), xml.data());
    }

    setuptest::Document doc;
    UnifiedChannel* rpm = nullptr;
    UnifiedChannel* speed = nullptr;
};

TEST_F(ChannelListData, FormatsOwnFirst)
{
    ChannelListCopyData data(*doc.setup);
    // Fatal on purpose: GetAllFormats fills the caller's array without knowing its length, and the
    // array below has room for exactly four.
    ASSERT_EQ(data.GetFormatCount(wxDataObject::Get), 4u);
    ASSERT_EQ(data.GetFormatCount(wxDataObject::Set), 4u);
    wxDataFormat formats[4];
    data.GetAllFormats(formats, wxDataObject::Get);
    EXPECT_EQ(formats[0], kOwn);
    EXPECT_EQ(formats[1].GetId(), wxString(kNameListFormatName));
    EXPECT_EQ(formats[2].GetType(), wxDF_TEXT);
    EXPECT_EQ(formats[3].GetType(), wxDF_UNICODETEXT);
    EXPECT_EQ(data.GetPreferredFormat(wxDataObject::Set), kOwn);
}

TEST_F(ChannelListData, ReadsOwnFormat)
{
    ASSERT_TRUE(rpm && speed);
    struct Case
    {
        const char* name;
        std::string xml;
        // What SetData returns. XML that parses but names no known channel is still accepted, with
        // an empty list; the two cases that do not parse expect false.
        bool answer;
        std::vector<String> names;
    } cases[] = {
        { "unified by name", R"(<channel_list><channel name="Speed" unified="1"/><channel name="RPM" unified="true"/></channel_list>)",
            true, { L"Speed", L"RPM" } },
        { "unified ignores tid", R"(<channel_list><channel name="RPM" unified="1" tid="9999"/></channel_list>)", true,
            { L"RPM" } },
        { "name is case-sensitive", R"(<channel_list><channel name="rpm" unified="1"/></channel_list>)", true, {} },
        { "setup channel by type and name",
            "<channel_list><channel name=\"Speed\" unified=\"0\" tid=\"" + std::to_string(TID_OUTPUT) + "\"/></channel_list>",
            true, { L"Speed" } },
        { "no tid or unified: type 0", R"(<channel_list><channel name="RPM"/></channel_list>)", true, {} },
        { "outside channel_list", R"(<doc><channel name="RPM" unified="1"/></doc>)", true, {} },
        { "other elements ignored", R"(<channel_list><x name="RPM" unified="1"/><channel name="RPM" unified="1"/></channel_list>)",
            true, { L"RPM" } },
        { "empty data", "", true, {} },
        { "not well-formed", R"(<channel_list><channel name="RPM" unified="1">)", false, {} },
        { "not XML at all", "\x01\x02garbage<<", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so a refused or empty read cannot pass on names left by the
        // case before.
        ChannelListCopyData data(*doc.setup);
        EXPECT_EQ(take(data, c.xml), c.answer);
        EXPECT_EQ(namesOf(data), c.names);
    }
    // The setup channel read back is the stored one, not its unified channel.
    ChannelListCopyData data(*doc.setup);
    take(data, "<channel_list><channel name=\"Speed\" unified=\"0\" tid=\"" + std::to_string(TID_OUTPUT) + "\"/></channel_list>");
    // Stops the test before the index below if the read gave nothing. By name alone the unified
    // channel and the setup channel look the same, as both are called Speed, hence the check of
    // the kind.
    ASSERT_EQ(data.channels().size(), 1u);
    EXPECT_NE(data.channels()[0]->asSetupChannel(), nullptr);
}

TEST_F(ChannelListData, WritesOwnFormatAndCachesIt)
{
    ChannelListCopyData data(*doc.setup);
    data.channels().emplace_back(rpm);
    // The main channel is a setup channel, so it is written with its type. It is the entry that
    // makes the search for TID_OUTPUT below succeed, while rpm covers the unified form.
    data.channels().emplace_back(speed->getMainChannel().get());
    data.channels().emplace_back(); // empty entries are skipped
    // The size has to be asked for first: GetDataHere takes no length and writes into a buffer
    // that the caller has made large enough.
    const std::size_t size = data.GetDataSize(kOwn);
    std::string bytes(size, '\0');
    ASSERT_TRUE(data.GetDataHere(kOwn, bytes.data()));
    EXPECT_NE(bytes.find(R"(<channel_list>)"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(R"(name="RPM")"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("tid=\"" + std::to_string(TID_OUTPUT) + "\""), std::string::npos) << bytes;
    EXPECT_EQ(bytes.back(), '>'); // no terminating NUL

    // A fresh object reads back the same channels.
    ChannelListCopyData back(*doc.setup);
    ASSERT_TRUE(back.SetData(kOwn, bytes.size(), bytes.data()));
    EXPECT_EQ(namesOf(back), (std::vector<String> { L"RPM", L"Speed" }));
    // Pointers are compared as well as names, since "Speed" alone would not tell the setup channel
    // from the unified channel around it.
    EXPECT_EQ(back.channels()[0].get(), static_cast<Channel*>(rpm));
    EXPECT_EQ(back.channels()[1].get(), static_cast<Channel*>(speed->getMainChannel().get()));

    // Cached: a renamed channel shows only after the next SetData.
    data.channels().resize(1);
    // The list has one entry less by now, yet the size is still that of the first writing:
    // changing channels() directly does not drop the bytes already made.
    EXPECT_EQ(data.GetDataSize(kOwn), size);
    // Zero bytes of text are enough to drop them. The next size is worked out from the list as it
    // then stands and so differs from the first.
    data.SetData(wxDataFormat(wxDF_TEXT), 0, "");
    EXPECT_NE(data.GetDataSize(kOwn), size);

    ChannelListCopyData none(*doc.setup);
    std::string empty(none.GetDataSize(kOwn), '\0');
    ASSERT_FALSE(empty.empty()); // an empty list still has its document
    EXPECT_TRUE(none.GetDataHere(kOwn, empty.data()));
}

TEST_F(ChannelListData, NamesFindChannels)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<String> names;
    } cases[] = {
        { "two lines, the first unknown", "Oil Temp\r\nRPM", { L"<none>", L"RPM" } },
        { "two commas between names", "RPM,,Speed\r\n", { L"RPM", L"Speed" } },
        { "commas only", ",,,", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelListCopyData data(*doc.setup);
        // The list starts with Speed so that the table also shows that names replace it rather
        // than add to it: ",,," must end with no entry at all, not with Speed.
        data.channels().emplace_back(speed);
        ASSERT_TRUE(data.SetData(wxDataFormat(wxDF_TEXT), c.text.size(), c.text.data()));
        EXPECT_EQ(namesOf(data), c.names);
    }
    // The name list's own format.
    NameListClipboardData names;
    names.setNames({ String(L"Speed") });
    // The bytes come from the name list's own writer, so reader and writer are checked against
    // each other and no byte layout is spelled out here.
    std::string bytes(names.GetDataSize(names.GetPreferredFormat()), '\0');
    names.GetDataHere(names.GetPreferredFormat(), bytes.data());
    ChannelListCopyData data(*doc.setup);
    ASSERT_TRUE(data.SetData(wxDataFormat(wxString(kNameListFormatName)), bytes.size(), bytes.data()));
    EXPECT_EQ(namesOf(data), (std::vector<String> { L"Speed" }));
    // A damaged name list changes nothing.
    EXPECT_FALSE(data.SetData(wxDataFormat(wxString(kNameListFormatName)), 8, "\0\0\0\0\x09\0\0\0"));
    EXPECT_EQ(namesOf(data), (std::vector<String> { L"Speed" }));
}

// A drag is taken when it carries the list's own format or a name list; plain text, a source
// without data or a drag without a source is not.
TEST(ChannelListDrag, TheOwnFormatOrANameListIsTaken)
{
    struct Source : vork::gui::wx::IDragSource
    {
        // The source owns the data object; getDataObject lends out the bare pointer, which is null
        // in the cases without data.
        std::unique_ptr<wxDataObject> data;
        void dragFinished(bool) override { }
        wxDataObject* getDataObject() override { return data.get(); }
    };
    struct Case
    {
        const char* name;
        // A function rather than an object, because the table is const and each object made passes
        // into the ownership of that case's Source.
        std::function<wxDataObject*()> make;
        bool source;
        bool taken;
    };
    const Case cases[] = {
        { "own format", [] { return new wxCustomDataObject(kOwn); }, true, true },
        { "name list", [] { return new wxCustomDataObject(wxDataFormat(wxString(kNameListFormatName))); }, true, true },
        { "text", [] { return new wxTextDataObject(wxString("RPM")); }, true, false },
        { "no data", [] { return nullptr; }, true, false },
        { "no source", [] { return nullptr; }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source source;
        source.data.reset(c.make());
        vork::gui::wx::DragState state;
        // The last two cases both make no data and differ just here: one has a source that returns
        // null, the other has no source at all. The state keeps a bare pointer, so source is
        // declared before it.
        state.source = c.source ? &source : nullptr;
        const vork::gui::wx::DragDropEvent event(vork::gui::wx::EVT_DRAG_QUERY, &state);
        EXPECT_EQ(ChannelListCopyData::isSupported(event), c.taken);
    }
}

} // namespace
