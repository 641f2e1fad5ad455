// The linear page: the conversion to a scalar sensor, writes only of changed values, the input
// range, the chart's axes and sampling, and the calculator's result.
#include "trelliq/channels/channel_editor_page_linear.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "trelliq/channels/chart.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/undo/command.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using editortest::Fixture;

// Checks the linear page against a real setup document, mostly by comparing the number and the
// names of undo commands before and after an action. The fixture hosts the page and adds one
// channel, but does not show it: a test calls setChannel first, which gives the channel a scalar
// sensor, and only then can sensorItem and setValues be used. Multiplier, offset and flags live in
// that sensor, while the input range belongs to the page and never becomes a command. Values
// written past the page reach its controls through flushed node events, its chart through
// updateChart.
struct LinearFixture : Fixture
{
    ChannelEditorPageLinear* page = new ChannelEditorPageLinear(frame);
    UnifiedChannel* channel = add(L"Oil Pressure");

    LinearFixture() { host(page); }
    void setValues(double multiplier, double offset, bool reciprocal)
    {
        // The three values are written under one scope, directly to the sensor. These writes count
        // as commands too, so tests take their starting count after this call.
        SetupUndoScope scope(*doc.setup, L"prepare");
        SetupItem& s = *page->sensorItem();
        s.insertValueT<double>(VID_MULTIPLIER, multiplier);
        s.insertValueT<double>(VID_OFFSET, offset);
        s.insertValueT<std::uint8_t>(VID_RECIPROCAL, reciprocal ? 1 : 0);
    }
};

TEST(ChannelEditorPageLinear, ShowingItMakesAScalarSensorInOneStep)
{
    LinearFixture f;
    // The channel starts with a sensor of another type, so that showing the page has something to
    // convert.
    f.channel->setSensorType(TID_FUNCTION);
    const int before = f.commands();
    f.page->setChannel(f.guard(f.channel));
    ASSERT_TRUE(f.page->sensorItem());
    EXPECT_EQ(f.page->sensorItem()->tid(), TID_SCALAR);
    EXPECT_EQ(f.commands(), before + 1);
    // Again for the same channel: the sensor and its values stay.
    f.setValues(2.5, 1, false);
    const int after = f.commands();
    // Showing a channel that already has a scalar sensor must not convert it again, as that would
    // cost an undo step and the values 2.5 and 1.
    f.page->setChannel(f.guard(f.channel));
    EXPECT_EQ(f.commands(), after);
    EXPECT_EQ(f.page->scalarEdit()->value(), 2.5);
    EXPECT_EQ(f.page->offsetEdit()->value(), 1.0);
}

// The scalar and the offset share the width their labels and the button leave, as do the two ends
// of the input range.
TEST(ChannelEditorPageLinear, TheEditsOfARowShareItsWidth)
{
    LinearFixture f;
    f.frame->Layout();
    const struct
    {
        const char* name;
        wxWindow* first;
        wxWindow* second;
    } rows[] = {
        { "scalar and offset", f.page->scalarEdit(), f.page->offsetEdit() },
        { "minimum and maximum", f.page->minimumEdit(), f.page->maximumEdit() },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const wxRect a = row.first->GetRect();
        const wxRect b = row.second->GetRect();
        EXPECT_EQ(a.y, b.y);
        EXPECT_GT(b.x, a.GetRight());
        EXPECT_GT(a.width, 60);
        // One pixel of difference is allowed, since an odd width cannot be split into two equal
        // halves.
        EXPECT_NEAR(a.width, b.width, 1);
    }
}

TEST(ChannelEditorPageLinear, EditsWriteOnlyChangedValues)
{
    LinearFixture f;
    f.page->setChannel(f.guard(f.channel));
    f.setValues(2, 0, false);
    // Pending events are delivered before the commands are counted, so the count below shows only
    // what the edits themselves write.
    f.doc.setup->flushNodeEvents();
    const int before = f.commands();
    // The signal is emitted by hand with the text an edit would send. "2" equals the stored 2.0,
    // so no command may follow.
    f.page->scalarEdit()->editingFinished.emit(L"2"); // the stored multiplier typed again
    EXPECT_EQ(f.commands(), before);
    f.page->scalarEdit()->editingFinished.emit(L"3");
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Change scale on Oil Pressure");
    EXPECT_EQ(f.page->sensorItem()->getValueT<double>(VID_MULTIPLIER, 0), 3.0);
    f.page->offsetEdit()->editingFinished.emit(L"-4.5");
    EXPECT_EQ(f.lastUndo(), "Change offset on Oil Pressure");
    f.page->onSignedChanged(true);
    EXPECT_EQ(f.lastUndo(), "Change signed on Oil Pressure");
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_SIGNED, 0), 1);
    f.page->onReciprocalChanged(true);
    EXPECT_EQ(f.lastUndo(), "Change reciprocal on Oil Pressure");
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 1);
    // A refresh loads the controls without writing.
    const int loaded = f.commands();
    // Loading sets the same controls a user would operate. If that counted as an edit, each
    // refresh would add undo steps.
    f.page->refresh();
    EXPECT_EQ(f.commands(), loaded);
    EXPECT_TRUE(f.page->reciprocalBox()->GetValue());
    EXPECT_TRUE(f.page->signedBox()->GetValue());
}

// Once the sensor is gone the page's edits write nothing.
TEST(ChannelEditorPageLinear, WithoutItsSensorEditsWriteNothing)
{
    LinearFixture f;
    f.page->setChannel(f.guard(f.channel));
    SetupItemPtr sensor = f.page->sensorItem();
    ASSERT_TRUE(sensor);
    {
        // The sensor is removed under its own scope and the events are flushed, after which the
        // page still has its channel but no sensor. The four handlers must cope with exactly that
        // state.
        SetupUndoScope scope(*f.doc.setup, L"remove");
        sensor->remove();
    }
    f.doc.setup->flushNodeEvents();
    ASSERT_FALSE(f.page->sensorItem());
    ASSERT_TRUE(f.page->channel());
    const int before = f.commands();
    f.page->onScaleChanged(3);
    f.page->onOffsetChanged(-1);
    f.page->onSignedChanged(true);
    f.page->onReciprocalChanged(true);
    EXPECT_EQ(f.commands(), before);
}

TEST(ChannelEditorPageLinear, PageRangeWithoutAnInputChannel)
{
    LinearFixture f;
    f.page->setChannel(f.guard(f.channel));
    EXPECT_FALSE(f.page->inputChannel());
    EXPECT_EQ(f.page->inputAxis()->activeRange(), std::make_pair(0.0, 5.0));
    EXPECT_TRUE(f.page->inputAxis()->rangeSet);
    EXPECT_EQ(f.page->dataSet()->from, 0.0);
    EXPECT_EQ(f.page->dataSet()->to, 5.0);
    EXPECT_EQ(f.page->dataSet()->step, 1.0);
    f.page->chartView()->render();
    auto* layer = dynamic_cast<ChartLayer2DLine*>(f.page->chartView()->chart().layers().front().get());
    // With a step of 1 from 0 to 5 both ends are sampled, which makes six points, not five.
    EXPECT_EQ(layer->points().size(), 6u); // 0, 1, 2, 3, 4, 5
    EXPECT_EQ(f.page->outputAxis()->title, L"Oil Pressure");
    EXPECT_TRUE(f.page->outputAxis()->rotateTitle);

    // Minimum above Maximum: taken the other way round; nothing is written to the setup.
    const int before = f.commands();
    // The range is passed through the edits and then announced by hand. 10 and 2 come back as the
    // pair 2, 10, so lower bound first holds for whatever reads pageRange.
    f.page->minimumEdit()->setValue(10);
    f.page->maximumEdit()->setValue(2);
    f.page->onRangeChanged();
    EXPECT_EQ(f.page->pageRange(), std::make_pair(2.0, 10.0));
    EXPECT_EQ(f.page->inputAxis()->activeRange(), std::make_pair(2.0, 10.0));
    EXPECT_EQ(f.commands(), before);
    // Another channel keeps the page's range.
    UnifiedChannel* other = f.add(L"Other");
    // The second channel has no range of its own to offer, so 2 to 10 stays; the range is not
    // reset to 0 to 5.
    f.page->setChannel(f.guard(other));
    EXPECT_EQ(f.page->inputRange(), std::make_pair(2.0, 10.0));
}

TEST(ChannelEditorPageLinear, ReciprocalOutputRanges)
{
    struct Case
    {
        const char* name;
        double lower, upper;
        double bottom, top;
        double step;
    };
    // The sensor computes 2 / x + 1. From 0 to 5 the value at 0 is undefined, so the axis takes 2
    // / -1 + 1 = -1 and 2 / 1 + 1 = 3. From 0.5 to 4 the top is 2 / 0.5 + 1 = 5 and the bottom is
    // the offset 1. The step is the range divided by the chart's 350 pixels, 3.5 / 350 = 0.01 in
    // the second case.
    const Case cases[] = {
        { "range from 0: the values at -1 and 1", 0, 5, -1, 3, 5.0 / 350 },
        { "range above 0: from the offset", 0.5, 4, 1, 5, 0.01 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinearFixture f;
        f.page->setChannel(f.guard(f.channel));
        f.page->chartView()->SetClientSize(350, 200);
        // Equal minimum and maximum sizes keep the page's Layout from changing the width, on which
        // the expected step depends.
        f.page->chartView()->SetMinSize(wxSize(350, 200));
        f.page->chartView()->SetMaxSize(wxSize(350, 200));
        f.page->Layout();
        ASSERT_EQ(f.page->chartView()->GetClientSize().x, 350);
        f.page->minimumEdit()->setValue(c.lower);
        f.page->maximumEdit()->setValue(c.upper);
        f.page->onRangeChanged();
        f.setValues(2, 1, true);
        f.page->updateChart();
        EXPECT_EQ(f.page->outputAxis()->activeRange(), std::make_pair(c.bottom, c.top));
        EXPECT_NEAR(f.page->dataSet()->step, c.step, 1e-15);
    }
}

TEST(ChannelEditorPageLinear, CalculatedScalingWritesOnlyWhatChanged)
{
    LinearFixture f;
    f.page->setChannel(f.guard(f.channel));
    f.setValues(2, 0, false);
    // The record starts as a copy of the stored scaling, so a field left alone equals its stored
    // value and must cause no write.
    LinearScaling record = f.page->currentScaling();
    EXPECT_EQ(record.multiplier, 2.0);
    record.offset = 7;
    record.reciprocal = true; // not written
    const int before = f.commands();
    f.page->applyCalculatedScaling(record);
    ASSERT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Changed scaling on Oil Pressure");
    // The whole result is one undo step. Its single child is the offset, which shows that the
    // unchanged multiplier was not written again.
    auto* macro = dynamic_cast<vork::MacroCommand*>(f.doc.history.command(f.commands() - 1));
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->children().size(), 1u);
    EXPECT_EQ(f.page->sensorItem()->getValueT<double>(VID_OFFSET, 0), 7.0);
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 0);
}

TEST(ChannelEditorPageLinear, CalculateButtonRunsTheDialog)
{
    LinearFixture f;
    f.page->setChannel(f.guard(f.channel));
    // The answerer is in place before onCalculate, because the dialog is answered while that call
    // is still running. The points 0 to 10 and 1 to 12 give the slope (12 - 10) / (1 - 0) = 2 and
    // the offset 10.
    vork::gui::wx::testing::DialogAnswerer answerer("linear_calculate", [](wxDialog* dialog) {
        auto* d = dynamic_cast<CalculateScalarDialog*>(dialog);
        ASSERT_NE(d, nullptr);
        d->inputA()->setBuddyValue(0);
        d->outputA()->setBuddyValue(10);
        d->inputB()->setBuddyValue(1);
        d->outputB()->setBuddyValue(12);
        d->okButton()->SendClick();
    });
    f.page->onCalculate();
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(f.page->sensorItem()->getValueT<double>(VID_MULTIPLIER, 0), 2.0);
    EXPECT_EQ(f.page->sensorItem()->getValueT<double>(VID_OFFSET, 0), 10.0);
    // The sensor already holds the result; the edit shows it once the node events have been
    // delivered.
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.page->scalarEdit()->value(), 2.0);
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_editor_page_linear");
}

} // namespace
