// The graphic selector's entry table and editor: cells, flags and "-" texts, blinking as one undo
// step, refused values, the cell editors, unsharing a shared sensor before a write, resizing a
// picked graphic to the selector's size, and the editor's name, input and count.
#include "trelliq/screens/gui/graphic_selector_model.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "graphic_gui_helpers.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/screens/gui/graphic_picker.h"
#include "trelliq/screens/gui/graphic_resize_dialog.h"
#include "trelliq/screens/gui/graphic_selector_editor.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace graphictest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;
using Column = GraphicSelectorModel::Column;

// Fixture around one selector whose four entries hold the channel values 0 to 3, so an entry's
// value equals its row number and a mixed-up row shows at once. `s` is declared first, which makes
// it the first member built and the last one destroyed: the item, source and model that refer to
// its setup are released before it.
class Selectors : public ::testing::Test
{
protected:
    Selectors()
    {
        addImageHandlers();
        frame = new wxFrame(nullptr, wxID_ANY, "selectors");
        frame->SetClientSize(700, 400);
        item = addSelector("Gear", { 0, 1, 2, 3 });
        source = s.setup->graphicInputModel().sourceForItem(item);
        model->setSetup(s.setup);
        model->setSource(source);
    }
    // The body runs before any member is destroyed, so the model lets go of its source while the
    // setup is still alive. The frame is a wxWidgets window and goes through Destroy() rather than
    // delete, and it takes its child windows with it.
    ~Selectors() override
    {
        model->setSource({});
        frame->Destroy();
    }

    /// A graphic selector channel whose sensor holds entries of these channel values.
    SetupItemPtr addSelector(const char* name, const std::vector<double>& values)
    {
        // Adding the channel happens before the scope below opens, so creating a selector leaves
        // history of its own. Tests that count steps therefore take their starting count after the
        // last addSelector or addChannelUndoable call and compare only the difference.
        SetupItemPtr output = s.setup->addChannelUndoable(10, vork::String(name));
        SetupUndoScope scope(*s.setup, vork::String("entries"));
        SetupItemPtr sensor = output->getReference(65);
        while (sensor->childCount(TID_GROUP) > 0) // a new selector comes with two entries
            sensor->removeChild(TID_GROUP, 0);
        // Entries are appended in the order of `values`, so { 5, 6 } gives row 0 the value 5 and
        // row 1 the value 6. All three times are written as an explicit 0, which means a new entry
        // neither blinks nor has a maximum duration.
        for (double v : values) {
            SetupItemPtr entry = sensor->insertChild(TID_GROUP, -1);
            entry->insertValueT<double>(VID_DOUBLE, v);
            for (std::uint16_t vid : { VID_DURATION, VID_ON_TIME, VID_OFF_TIME })
                entry->insertValueT<double>(vid, 0.0);
        }
        return output;
    }
    // Holds only while `source` was made from a selector item, as the constructor does; the cast
    // result is dereferenced without a check.
    GraphicSourceInput& input() { return *dynamic_cast<GraphicSourceInput*>(source.get()); }
    SetupItemPtr entry(int row) { return model->entryAt(row); }
    // The fallback of -1 differs from every time and channel value written in these tests, so a
    // value that is absent cannot pass for a stored 0.
    double value(int row, std::uint16_t vid) { return entry(row)->getValueT<double>(vid, -1.0); }
    std::string cell(int row, int column) { return U(model->text(model->index(row, column), vork::RoleDisplay)); }
    // The row asked for is commandCount() itself, not one less, so the history's rows run one
    // ahead of its commands. Call it straight after a write: once something has been undone, the
    // last command need not be the one last carried out.
    std::string lastStep() { return U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)); }
    // Adds the picture to the setup's graphics as a side effect, so a test that counts graphics
    // has to call this before it takes its starting count.
    vork::GuardedPtr<Graphic> picture(const char* path, int w, int h) { return s.addPicture(path, w, h)->graphicAt(0); }

    HistorySetup s;
    wxFrame* frame;
    SetupItemPtr item;
    vork::GuardedPtr<GraphicSource> source;
    vork::RefCountedGuardedPtr<GraphicSelectorModel> model { new GraphicSelectorModel };
};

TEST_F(Selectors, TheDefaultRowShowsDashesAndCannotBeEdited)
{
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->columnCount(), 7);
    EXPECT_EQ(cell(0, Column::Index), "Default");
    EXPECT_EQ(cell(2, Column::Index), "2");
    EXPECT_EQ(cell(2, Column::ChannelValue), "2");
    // Row 0 is the fallback entry. It has real stored values like the other rows, but the model
    // hides them behind "-" and offers neither an editor nor a check box for them.
    for (int column : { Column::EnableBlink, Column::OnTime, Column::OffTime, Column::MaxDuration }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cell(0, column), "-");
        EXPECT_FALSE(model->flags(model->index(0, column)) & (vork::ItemEditable | vork::ItemCheckable));
    }
    // The flags are compared as whole numbers, so an extra bit fails as well as a missing one. On
    // Time carries 64 while the row does not blink and 2 once it does, as the blinking test shows;
    // Max Duration has the 2 at all times outside the default row.
    EXPECT_EQ(model->flags(model->index(2, Column::EnableBlink)), 1u + 32u);
    EXPECT_EQ(model->flags(model->index(2, Column::OnTime)), 1u + 64u) << "not blinking";
    EXPECT_EQ(cell(2, Column::OnTime), "-");
    EXPECT_EQ(model->flags(model->index(2, Column::MaxDuration)), 1u + 2u);
    EXPECT_EQ(model->flags(model->index(2, Column::ChannelValue)), 7u);
    EXPECT_EQ(U(model->columnTitle(Column::ChannelValue)), "Channel\nValue");
    EXPECT_EQ(U(model->headerData(model->index(0, Column::MaxDuration), vork::RoleAltText).toString()),
        "A value of 0 disables Max Duration");
    EXPECT_EQ(model->flags(model->index(9, 0)), 0u) << "no row";
}

TEST(SelectorRows, AreOneStepLighterOnADarkBackgroundAndDarkerOnALightOne)
{
    struct Case
    {
        const char* name;
        wxColour background;
        wxColour row;
    };
    // On dark backgrounds each component moves 2/255 of the way to 255: 127 + 128 * 2 / 255 gives
    // 128, and 255 stays put. On light ones each component, alpha included, is scaled by 252/255:
    // 128 becomes 126 and 255 becomes 252. The greys 127 and 128 sit on either side of the switch.
    // Pure red, green and blue have the same average, yet only green counts as light, so the
    // choice must weigh the components differently.
    const Case cases[] = {
        { "black", wxColour(0, 0, 0), wxColour(2, 2, 2) },
        { "white", wxColour(255, 255, 255), wxColour(252, 252, 252, 252) },
        { "the darkest of the light greys", wxColour(128, 128, 128), wxColour(126, 126, 126, 252) },
        { "the lightest of the dark greys", wxColour(127, 127, 127), wxColour(128, 128, 128) },
        { "red is dark", wxColour(255, 0, 0), wxColour(255, 2, 2) },
        { "green is light", wxColour(0, 255, 0), wxColour(0, 252, 0, 252) },
        { "blue is dark", wxColour(0, 0, 255), wxColour(2, 2, 255) },
        { "cyan is light", wxColour(0, 255, 255), wxColour(0, 252, 252, 252) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour row = selectorRowColour(c.background);
        EXPECT_EQ(row.Red(), c.row.Red());
        EXPECT_EQ(row.Green(), c.row.Green());
        EXPECT_EQ(row.Blue(), c.row.Blue());
        EXPECT_EQ(row.Alpha(), c.row.Alpha());
    }
}

TEST_F(Selectors, ARendererWhoseModelIsGoneDrawsAnEmptyCell)
{
    auto* grid = new vork::gui::wx::ModelGrid(frame, 0);
    GraphicSelectorRenderer renderer(nullptr);
    wxBitmap bitmap(60, 20, 24);
    {
        // The inner block ends the life of the memory DC, which releases the bitmap. wxWidgets
        // wants a bitmap deselected from its DC before it is converted to an image below.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        vork::gui::wx::GridCellPaintContext context(grid, dc, wxRect(0, 0, 60, 20), 0, 0, 0);
        renderer.paint(context);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(image.IsOk());
    grid->Destroy();
}

TEST_F(Selectors, HeadersAndCellValuesByRole)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const vork::ModelIndex header = model->index(0, column);
        EXPECT_EQ(U(model->headerData(header, vork::RoleDisplay).toString()), U(model->columnTitle(column)));
        // Comparing the two truth values checks both directions: Max Duration must have an
        // explanation and the other columns must have none.
        EXPECT_EQ(vork::isBlank(model->headerData(header, vork::RoleAltText)), column != Column::MaxDuration)
            << "only Max Duration explains itself";
    }
    {
        SetupUndoScope scope(*s.setup, vork::String("duration"));
        entry(2)->insertValueT<double>(VID_DURATION, 4.5);
    }
    // The source value role gives the bare number for editing, while the display role gives the
    // same text as text(). The Graphic column has no number behind it and answers blank, as does a
    // row past the end.
    EXPECT_DOUBLE_EQ(model->data(model->index(2, Column::ChannelValue), vork::RoleSourceValue).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(model->data(model->index(2, Column::MaxDuration), vork::RoleSourceValue).toDouble(), 4.5);
    EXPECT_EQ(U(model->data(model->index(2, Column::ChannelValue), vork::RoleDisplay).toString()), cell(2, Column::ChannelValue));
    EXPECT_TRUE(vork::isBlank(model->data(model->index(2, Column::GraphicColumn), vork::RoleSourceValue))) << "no number";
    EXPECT_TRUE(vork::isBlank(model->data(model->index(9, Column::ChannelValue), vork::RoleDisplay))) << "no row";
    // texts for the display and the tool tip only
    const vork::ModelIndex value = model->index(2, Column::ChannelValue);
    EXPECT_FALSE(model->text(value, vork::RoleAltText).IsEmpty());
    for (int kind : { int(vork::RoleDescription), int(vork::RoleSourceValue), int(vork::RoleSortKey) }) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(model->text(value, kind).IsEmpty());
    }
}

TEST_F(Selectors, BlinkingWritesBothTimesAsOneStep)
{
    {
        // 0.5 and 2.0 are chosen to differ from each other and from the 0 and 1 that the check box
        // writes, so the last undo can only pass if the earlier times really come back.
        SetupUndoScope scope(*s.setup, vork::String("times"));
        entry(2)->insertValueT<double>(VID_ON_TIME, 0.5);
        entry(2)->insertValueT<double>(VID_OFF_TIME, 2.0);
    }
    const vork::ModelIndex blink = model->index(2, Column::EnableBlink);
    EXPECT_TRUE(model->data(blink, vork::RoleCheckState).toBool());
    const int steps = s.steps();
    EXPECT_TRUE(model->setData(blink, vork::RoleCheckState, vork::Variant(false)));
    EXPECT_EQ(value(2, VID_ON_TIME), 0.0);
    EXPECT_EQ(value(2, VID_OFF_TIME), 0.0);
    EXPECT_EQ(cell(2, Column::OnTime), "-");
    // Switching blinking on again does not bring back the earlier 0.5 and 2.0; both times start at
    // 1.
    EXPECT_TRUE(model->setData(blink, vork::RoleCheckState, vork::Variant(true)));
    EXPECT_EQ(value(2, VID_ON_TIME), 1.0);
    EXPECT_EQ(value(2, VID_OFF_TIME), 1.0);
    EXPECT_EQ(model->flags(model->index(2, Column::OnTime)), 1u + 2u);
    EXPECT_EQ(cell(2, Column::OffTime), "1");
    // Two clicks wrote four values but added two steps, so each click groups its pair of times.
    // The first undo below takes back the switching on, the second the switching off.
    EXPECT_EQ(s.steps(), steps + 2);
    EXPECT_EQ(lastStep(), "Modify Graphic Selector");
    s.history.undo();
    EXPECT_EQ(value(2, VID_ON_TIME), 0.0);
    EXPECT_EQ(value(2, VID_OFF_TIME), 0.0);
    s.history.undo();
    EXPECT_EQ(value(2, VID_ON_TIME), 0.5) << "one undo restores both earlier values";
    EXPECT_EQ(value(2, VID_OFF_TIME), 2.0);
}

TEST_F(Selectors, ValuesThatAreNoBooleanChangeNothing)
{
    const vork::ModelIndex blink = model->index(1, Column::EnableBlink);
    const int steps = s.steps();
    // Neither a word that is no truth value nor an empty variant may be read as "false", since
    // that would clear the times of a blinking entry. setData reports the refusal by returning
    // false.
    for (const vork::Variant& v : { vork::Variant(vork::String("maybe")), vork::Variant() }) {
        EXPECT_FALSE(model->setData(blink, vork::RoleCheckState, v));
    }
    EXPECT_FALSE(model->setData(model->index(1, Column::ChannelValue), vork::RoleSourceValue, vork::Variant(vork::String("x"))));
    // A refused value must not leave an empty step in the history either.
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(value(1, VID_ON_TIME), 0.0);
}

TEST_F(Selectors, AnOffTimeAloneCountsAsBlinking)
{
    {
        SetupUndoScope scope(*s.setup, vork::String("times"));
        entry(1)->insertValueT<double>(VID_OFF_TIME, 250.0);
        // The default entry gets the same off time as row 1, so the different answers below come
        // from its place in the table and not from its values.
        entry(0)->insertValueT<double>(VID_OFF_TIME, 250.0);
    }
    EXPECT_TRUE(GraphicSelectorModel::blinkEnabled(*entry(1)));
    EXPECT_TRUE(model->data(model->index(1, Column::EnableBlink), vork::RoleCheckState).toBool());
    EXPECT_FALSE(GraphicSelectorModel::blinkEnabled(*entry(0))) << "never the default entry";
}

TEST_F(Selectors, TheCellEditorsWriteDoubles)
{
    wxWindow* window = model->createEditor(frame, model.get(), model->index(1, Column::ChannelValue), {}, nullptr);
    auto* edit = dynamic_cast<vork::gui::wx::UIntEdit*>(window);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->value(), 1u);
    edit->setValue(vork::String("12"));
    // The signal is emitted by hand in place of a user finishing the input. The model's write
    // hangs on this signal, and the entry receives the whole number typed as a double.
    edit->textCommitted.emit(vork::String("12"));
    EXPECT_EQ(value(1, VID_DOUBLE), 12.0);
    EXPECT_EQ(lastStep(), "Modify Graphic Selector");

    auto* duration = dynamic_cast<vork::gui::wx::DoubleEdit*>(
        model->createEditor(frame, model.get(), model->index(3, Column::MaxDuration), {}, nullptr));
    ASSERT_TRUE(duration);
    duration->setValue(1500.5);
    duration->textCommitted.emit(vork::String("1500.5"));
    EXPECT_EQ(value(3, VID_DURATION), 1500.5);

    // No editor is made for a cell that shows "-": the default row's Max Duration and, in a row
    // that does not blink, On Time. Callers of createEditor must be ready for null.
    EXPECT_EQ(model->createEditor(frame, model.get(), model->index(0, Column::MaxDuration), {}, nullptr), nullptr);
    EXPECT_EQ(model->createEditor(frame, model.get(), model->index(2, Column::OnTime), {}, nullptr), nullptr);
    auto* picker = dynamic_cast<GraphicPickerLarge*>(
        model->createEditor(frame, model.get(), model->index(2, Column::GraphicColumn), {}, nullptr));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->setup(), s.setup);
    const vork::gui::wx::SmartColour window5(5);
    // The colour's source is compared and not its red, green and blue, because a fixed colour
    // could match the system colour by chance and then not follow a change of theme.
    EXPECT_EQ(picker->preview()->background().source(), window5.source()) << "the preview follows the system colour Window";
    window->Destroy();
    duration->Destroy();
    picker->Destroy();
}

// The table follows the selector's sensor when its reference is pointed elsewhere, and back on undo.
TEST_F(Selectors, PointingTheSelectorAtAnotherSensorShowsItsEntries)
{
    SetupItemPtr other = addSelector("Other", { 5, 6 });
    SetupItemPtr own = item->getReference(65);
    SetupItemPtr theirs = other->getReference(65);
    // If both selectors used the same sensor, the switch below would change nothing and the
    // remaining checks would prove nothing.
    ASSERT_NE(own, theirs);
    ASSERT_EQ(model->entryGroup(), own->childGroup(TID_GROUP));
    EXPECT_EQ(cell(1, Column::ChannelValue), "1");
    {
        SetupUndoScope scope(*s.setup, vork::String("point"));
        item->createReference(65, VID_NAME, theirs.get());
    }
    // The model hears of the moved reference through the setup's node events. They are flushed
    // here, and again after the undo, so that the table has caught up before it is read.
    s.setup->flushNodeEvents();
    EXPECT_EQ(model->entryGroup(), theirs->childGroup(TID_GROUP));
    EXPECT_EQ(cell(1, Column::ChannelValue), "6");
    s.history.undo();
    s.setup->flushNodeEvents();
    EXPECT_EQ(model->entryGroup(), item->getReference(65)->childGroup(TID_GROUP));
    EXPECT_EQ(cell(1, Column::ChannelValue), "1");
}

TEST_F(Selectors, ASharedSensorIsUnsharedBeforeTheWrite)
{
    SetupItemPtr other = s.setup->addChannelUndoable(10, vork::String("Other"));
    SetupItemPtr shared = item->getReference(65);
    {
        SetupUndoScope scope(*s.setup, vork::String("share"));
        other->createReference(65, VID_NAME, shared.get());
    }
    ASSERT_EQ(other->getReference(65), shared);
    // One write does three things: it copies the shared sensor, points this selector at the copy
    // and stores 7 there. Writing in place would have changed the value for the other channel too.
    model->setData(model->index(1, Column::ChannelValue), vork::RoleSourceValue, vork::Variant(7.0));
    SetupItemPtr own = item->getReference(65);
    EXPECT_NE(own, shared) << "the selector got a copy";
    EXPECT_EQ(other->getReference(65), shared);
    EXPECT_EQ(shared->childAt(TID_GROUP, 1)->getValueT<double>(VID_DOUBLE, -1), 1.0) << "the other channel keeps its value";
    EXPECT_EQ(own->childAt(TID_GROUP, 1)->getValueT<double>(VID_DOUBLE, -1), 7.0);
    // The test flushes no node events here, so the model has to be on the copy by the time setData
    // returns.
    EXPECT_EQ(model->entryGroup(), own->childGroup(TID_GROUP)) << "the table shows the copy";
    EXPECT_EQ(cell(1, Column::ChannelValue), "7");
}

TEST_F(Selectors, APickOfAnotherSizeGoesThroughTheResizeDialog)
{
    // Row 0's picture of 80 by 40 sets the size that later picks for this selector must match. The
    // big picture has the same proportions, so only its size differs.
    input().setGraphicAt(0, picture("/pictures/first.png", 80, 40));
    vork::GuardedPtr<Graphic> big = picture("/pictures/big.png", 100, 50);
    // Taken after both pictures were added, so any later growth comes from the resize alone.
    const int rows = s.graphics().rowCount();
    int width = 0;
    int height = 0;
    {
        // The answerer acts on the dialog that setGraphicForRow opens, reading the requested size
        // before it cancels. Each answerer lives in its own block, so the cancelling one is gone
        // before the accepting one is set up.
        DialogAnswerer cancel("resize-for-selector", [&](wxDialog* d) {
            if (auto* dialog = dynamic_cast<GraphicResizeDialog*>(d)) {
                width = dialog->request().width;
                height = dialog->request().height;
            }
            clickButton(d, wxID_CANCEL);
        });
        model->setGraphicForRow(*entry(3), big, frame);
        EXPECT_EQ(cancel.titles(), std::vector<std::string> { "Resize Graphic for Selector" });
    }
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 40);
    EXPECT_FALSE(input().graphicAt(3)) << "cancel leaves row 3";
    EXPECT_EQ(s.graphics().rowCount(), rows);
    {
        DialogAnswerer accept("resize-for-selector-ok", [](wxDialog* d) { clickButton(d, wxID_OK); });
        model->setGraphicForRow(*entry(3), big, frame);
    }
    // Accepting adds a new graphic to the setup and assigns that one to the row. Its path is built
    // from the picked file's name and the new size, without the folder: big.png at 80 by 40
    // becomes big-80x40.png.
    ASSERT_EQ(s.graphics().rowCount(), rows + 1);
    vork::GuardedPtr<Graphic> assigned = input().graphicAt(3);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->width(), 80);
    EXPECT_EQ(assigned->height(), 40);
    EXPECT_EQ(U(assigned->fileRef().path), "big-80x40.png");
    EXPECT_EQ(U(model->text(model->index(3, Column::GraphicColumn), vork::RoleDisplay)), "big-80x40.png");
}

TEST_F(Selectors, TheOnlyGraphicIsAssignedWithoutADialog)
{
    // No dialog is expected. Should one open after all, it is cancelled, so the test fails on the
    // count instead of waiting for an answer.
    DialogAnswerer none("no-resize", [](wxDialog* d) { clickButton(d, wxID_CANCEL); });
    model->setGraphicForRow(*entry(1), picture("/pictures/any.png", 100, 50), frame);
    ASSERT_TRUE(input().graphicAt(1));
    // replacing the only graphic of the selector asks nothing either
    model->setGraphicForRow(*entry(1), picture("/pictures/other.png", 30, 30), frame);
    EXPECT_EQ(input().graphicAt(1)->width(), 30);
    EXPECT_EQ(none.count(), 0);
    model->setGraphicForRow(*entry(1), vork::GuardedPtr<Graphic>(), frame);
    EXPECT_FALSE(input().graphicAt(1)) << "an empty pick clears";
}

// --- the editor

class SelectorEditing : public Selectors
{
protected:
    // The base fixture has already built the setup, frame and item. The editor works with a model
    // of its own, apart from the fixture's `model`, and shows no selector until a test calls
    // setSelector. As a child of the frame it is destroyed along with it.
    SelectorEditing()
    {
        editor = new GraphicSelectorEditor(frame);
        editor->setSetup(s.setup);
        channel = s.setup->channelForItem(item.get());
        frame->Show();
    }
    GraphicSelectorEditor* editor;
    vork::GuardedPtr<Channel> channel;
};

TEST_F(SelectorEditing, FillingTheControlsWritesNothing)
{
    const int steps = s.steps();
    // The stamp is watched besides the step count, so that a write which bypasses the undo history
    // is noticed too.
    const std::int64_t stamp = s.setup->changeStamp();
    editor->setSelector(channel);
    editor->refreshControls();
    editor->onUpdate();
    EXPECT_EQ(U(vork::String(editor->nameEdit()->GetValue())), "Gear");
    EXPECT_EQ(editor->countBox()->value(), 4);
    EXPECT_TRUE(editor->countBox()->IsEnabled());
    editor->Layout();
    EXPECT_GE(editor->nameEdit()->GetSize().y, editor->nameEdit()->GetBestSize().y)
        << "the name field is not squeezed";
    EXPECT_EQ(editor->model()->rowCount(), 4);
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(s.setup->changeStamp(), stamp);
    vork::gui::wx::testing::saveScreenshot(frame, "graphic_selector_editor");

    editor->setSelector({});
    // With no selector the count box falls back to 2, the lowest count it accepts.
    EXPECT_EQ(editor->countBox()->value(), 2);
    EXPECT_FALSE(editor->nameEdit()->IsEnabled());
    EXPECT_EQ(s.steps(), steps);
}

// every control's place, size and words as the user sees them over a selector of four entries
TEST_F(SelectorEditing, LayoutTable)
{
    editor->setSelector(channel);
    editor->refreshControls();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/graphic_selector_editor.txt"));
}

// The entries' rows stand one pixel of grid line apart.
TEST_F(SelectorEditing, EntryRowsStandOnePixelApart)
{
    editor->setSelector(channel);
    editor->refreshControls();
    editor->Layout();
    vork::gui::wx::ModelGrid& grid = *editor->grid();
    ASSERT_GE(grid.model()->rowCount(), 3);
    for (int row = 0; row + 1 < 3; ++row) {
        SCOPED_TRACE(row);
        const wxRect above = grid.cellRect(row, 0);
        const wxRect below = grid.cellRect(row + 1, 0);
        // GetBottom() is the last pixel inside the rectangle, hence the extra 1. A row from y 0
        // with a height of 20 ends at 19; the next one starts at 21, and 21 - 19 - 1 leaves the
        // one pixel of line.
        EXPECT_EQ(below.y - above.GetBottom() - 1, 1);
    }
}

// No entry column gets narrower than 48 pixels (scaled); a wider request is kept as asked.
TEST_F(SelectorEditing, ColumnsKeepTheirMinimumWidth)
{
    editor->setSelector(channel);
    editor->refreshControls();
    editor->Layout();
    vork::gui::wx::ModelGrid& grid = *editor->grid();
    const int least = static_cast<int>(vork::gui::wx::dpiScale(editor, 48));
    for (int column : { 0, static_cast<int>(Column::OnTime) }) {
        // The requests lie on both sides of the limit. With a limit of 48, asking for 1, 47 or 48
        // gives 48, while 49 and 78 are kept.
        for (int asked : { 1, least - 1, least, least + 1, least + 30 }) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", asked " << asked);
            grid.setColumnSize(column, static_cast<float>(asked));
            // a column's width runs from its left edge to the next column's, grid line included
            EXPECT_EQ(grid.cellRect(0, column + 1).x - grid.cellRect(0, column).x, std::max(asked, least));
        }
    }
}

TEST_F(SelectorEditing, TheCountStaysInRangeAndAddsEntries)
{
    SetupItemPtr two = addSelector("Two", { 0, 1 });
    editor->setSelector(s.setup->channelForItem(two.get()));
    GraphicSourceInput* source = editor->source();
    ASSERT_TRUE(source);
    EXPECT_EQ(editor->countBox()->value(), 2);
    // Setting the box is enough to write, with no commit signal as for the text fields. Added
    // entries carry on from the last channel value, so { 0, 1 } grows to 0, 1, 2, 3.
    editor->countBox()->setValue(4);
    ASSERT_EQ(source->graphicCount(), 4);
    EXPECT_EQ(source->channelValueAt(2), 2.0);
    EXPECT_EQ(source->channelValueAt(3), 3.0);
    EXPECT_EQ(lastStep(), "Set Graphic Selector Count");
    // Out-of-range counts are pulled to the nearest limit, 2 or 255, and both the box and the
    // stored entries end up at that number.
    editor->countBox()->setValue(1);
    EXPECT_EQ(editor->countBox()->value(), 2);
    EXPECT_EQ(source->graphicCount(), 2);
    editor->countBox()->setValue(1000);
    EXPECT_EQ(editor->countBox()->value(), 255);
    EXPECT_EQ(source->graphicCount(), 255);
}

TEST_F(SelectorEditing, ACountChangeOnAChannelWithoutSelectorEntriesWritesNothing)
{
    SetupItemPtr plain = s.setup->addChannelUndoable(1, vork::String("Plain"));
    ASSERT_TRUE(plain);
    editor->setSelector(s.setup->channelForItem(plain.get()));
    ASSERT_EQ(editor->source(), nullptr) << "no graphic entries behind it";
    // The box stays enabled for such a channel, so the change does reach the editor, which has to
    // cope with a null source().
    ASSERT_TRUE(editor->countBox()->IsEnabled());
    const int steps = s.steps();
    const std::int64_t stamp = s.setup->changeStamp();
    editor->countBox()->setValue(5);
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(s.setup->changeStamp(), stamp);
}

TEST_F(SelectorEditing, ACountChangeUnsharesASharedSensor)
{
    SetupItemPtr other = s.setup->addChannelUndoable(10, vork::String("Other"));
    SetupItemPtr shared = item->getReference(65);
    {
        SetupUndoScope scope(*s.setup, vork::String("share"));
        other->createReference(65, VID_NAME, shared.get());
    }
    editor->setSelector(channel);
    // The sensor is copied before the two entries are added: the shared one keeps its four, the
    // copy grows to six.
    editor->countBox()->setValue(6);
    EXPECT_EQ(shared->childCount(TID_GROUP), 4) << "the other channel's entries stay";
    EXPECT_EQ(item->getReference(65)->childCount(TID_GROUP), 6);
    EXPECT_EQ(editor->model()->rowCount(), 6) << "the grid shows the copy";
}

TEST_F(SelectorEditing, SeveralSelectorsShowMultipleAndEditNothing)
{
    editor->setSelector(channel);
    editor->showMultiple();
    EXPECT_EQ(U(vork::String(editor->nameEdit()->GetValue())), "{Multiple}");
    EXPECT_FALSE(editor->nameEdit()->IsEnabled());
    EXPECT_FALSE(editor->countBox()->IsEnabled());
    EXPECT_EQ(editor->model()->rowCount(), 0);
    // This is the channel that was set before showMultiple(), so setSelector must fill the
    // controls again even when handed the same channel twice.
    editor->setSelector(channel);
    EXPECT_EQ(U(vork::String(editor->nameEdit()->GetValue())), "Gear");
}

TEST_F(SelectorEditing, NameAndInputAreWrittenAndUndoRefreshesThem)
{
    editor->setSelector(channel);
    editor->nameEdit()->setValue(vork::String("Gear Symbol"));
    editor->nameEdit()->textCommitted.emit(vork::String("Gear Symbol"));
    EXPECT_EQ(U(channel->getName()), "Gear Symbol");
    const std::int64_t stamp = s.setup->changeStamp();
    s.history.undo();
    EXPECT_EQ(U(channel->getName()), "Gear");
    EXPECT_NE(s.setup->changeStamp(), stamp);
    // Undo changes the channel but the name field is only read after onUpdate(), which this test
    // calls itself.
    editor->onUpdate();
    EXPECT_EQ(U(vork::String(editor->nameEdit()->GetValue())), "Gear") << "the change marker moved";
}

TEST_F(SelectorEditing, TheInputPickerShowsTheSelectorsInputAndWritesAPick)
{
    const auto named = [this](const char* name) {
        return s.setup->channelForItem(s.setup->addChannelUndoable(4, vork::String(name)).get());
    };
    const vork::GuardedPtr<Channel> speed = named("Speed");
    const vork::GuardedPtr<Channel> rpm = named("Rpm");
    ASSERT_TRUE(speed && rpm);
    {
        SetupUndoScope scope(*s.setup, vork::String("input"));
        channel->setSource(1, speed);
    }
    ASSERT_TRUE(channel->getSource(1));
    EXPECT_EQ(U(channel->getSource(1)->getName()), "Speed");
    editor->setSelector(channel);
    ASSERT_TRUE(editor->channelPicker()->channel());
    EXPECT_EQ(U(editor->channelPicker()->channel()->getName()), "Speed");

    // Picking in the editor writes straight to the channel's source 1, the same slot that was
    // filled by hand above, and records a step of its own.
    editor->channelPicker()->setChannel(rpm);
    ASSERT_TRUE(channel->getSource(1));
    EXPECT_EQ(U(channel->getSource(1)->getName()), "Rpm");
    EXPECT_EQ(lastStep(), "Set Graphic Selector Input");
    s.history.undo();
    editor->onUpdate();
    ASSERT_TRUE(editor->channelPicker()->channel());
    EXPECT_EQ(U(editor->channelPicker()->channel()->getName()), "Speed") << "the undone pick shows again";
}

} // namespace
