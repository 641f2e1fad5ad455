// Gauge copy data through the system clipboard and through custom data objects.
#include "trelliq/gauges/gauge_copy_data.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/app_log.h"

namespace {

using namespace gaugetest;

TEST(GaugeClipboard, CopyAndPasteThroughTheClipboard)
{
    GaugePage p;
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    {
        GaugeCopyData data(p.model());
        p.model().copySelection(vork::ModelSelection(p.model().indexOf(a.get())), data);
        data.copyToClipboard();
    }
    ASSERT_TRUE(GaugeCopyData::hasClipboardData());
    GaugeCopyData data(p.model());
    ASSERT_TRUE(data.readFromClipboard());
    vork::ModelSelection pasted = data.paste(vork::ModelIndex());
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(p.root().childCount(), 2);
    EXPECT_EQ(p.model().gaugeAt(pasted.at(0))->position(), a->position());

    // text of another program: no copy data offered
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTheClipboard->SetData(new wxTextDataObject("not gauges"));
    }
    EXPECT_FALSE(GaugeCopyData::hasClipboardData());
    GaugeCopyData none(p.model());
    EXPECT_FALSE(none.readFromClipboard());
}

// Asked while the clipboard is open (the toolkit runs events during a clipboard question), the check
// answers as the last one did and leaves the clipboard open for whoever opened it: no second open, no
// close under the first.
TEST(GaugeClipboard, AskedWhileTheClipboardIsOpenTheCheckKeepsItOpen)
{
    GaugePage p;
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    {
        GaugeCopyData data(p.model());
        p.model().copySelection(vork::ModelSelection(p.model().indexOf(a.get())), data);
        data.copyToClipboard();
    }
    for (const bool offered : { true, false }) {
        SCOPED_TRACE(offered ? "gauges on the clipboard" : "a text on the clipboard");
        if (!offered) {
            wxClipboardLocker lock;
            ASSERT_TRUE(!!lock);
            wxTheClipboard->SetData(new wxTextDataObject("not gauges"));
        }
        ASSERT_EQ(GaugeCopyData::hasClipboardData(), offered);
        ASSERT_TRUE(wxTheClipboard->Open());
        EXPECT_EQ(GaugeCopyData::hasClipboardData(), offered) << "the last answer";
        EXPECT_TRUE(wxTheClipboard->IsOpened()) << "still open for its opener";
        wxTheClipboard->Close();
        EXPECT_FALSE(wxTheClipboard->IsOpened());
    }
}

TEST(GaugeClipboard, DataObjects)
{
    GaugePage p;
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    GaugeCopyData data(p.model());
    a->copyTo(data);
    std::unique_ptr<wxCustomDataObject> object(data.makeDataObject());
    EXPECT_EQ(object->GetFormat().GetId(), wxString(GaugeCopyData::formatName));
    const std::vector<std::uint8_t> bytes = data.saveBytes();
    ASSERT_EQ(object->GetSize(), bytes.size());
    EXPECT_EQ(0, std::memcmp(object->GetData(), bytes.data(), bytes.size()));
    GaugeCopyData back(p.model());
    EXPECT_TRUE(back.loadFromDataObject(*object));

    // foreign bytes under the same format
    wxCustomDataObject foreign(object->GetFormat());
    foreign.SetData(5, "abcde");
    const int rows = appLogModel().size();
    EXPECT_FALSE(back.loadFromDataObject(foreign));
    ASSERT_EQ(appLogModel().size(), rows + 1);
    EXPECT_EQ(U(appLogModel().at(rows).text), "Calbrin could not deserialize data object");
    // no bytes at all under the format
    wxCustomDataObject empty(object->GetFormat());
    EXPECT_FALSE(back.loadFromDataObject(empty));
    ASSERT_EQ(appLogModel().size(), rows + 2);
    EXPECT_EQ(U(appLogModel().at(rows + 1).text), "Could not read buffer from data object");
    // another format: refused silently
    wxTextDataObject text("x");
    EXPECT_FALSE(back.loadFromDataObject(text));
    EXPECT_EQ(appLogModel().size(), rows + 2);
}

} // namespace
