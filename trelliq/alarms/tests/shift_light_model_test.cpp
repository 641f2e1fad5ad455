// The shift light grid model: its fixed rows, the default source and limits written with it.
#include "trelliq/alarms/shift_light_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <wx/frame.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include "alarm_fixture.h"
#include "cell_typing.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/setup/shift_light_setup.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/validators.h"
#include "trelliq/alarms/refused_text.h"

namespace {

using alarmtest::AlarmDocument;

using alarmtest::u8;

TEST(ShiftLightModel, RowsAndTheDefaultSource)
{
    AlarmDocument doc;
    ShiftLightModel model;
    model.setSetup(doc.shared());
    ASSERT_EQ(model.rowCount(), 8);
    EXPECT_EQ(u8(model.columnTitle(ShiftLightModel::Led)), "LED");
    EXPECT_EQ(u8(model.columnTitle(ShiftLightModel::Limit)), "Limit");
    EXPECT_EQ(u8(model.columnTitle(ShiftLightModel::ColumnCount)), "");
    EXPECT_EQ(u8(model.headerData(model.index(0, ShiftLightModel::Limit), vork::RoleDisplay).toString()), "Limit");
    EXPECT_EQ(u8(model.headerData(model.index(0, ShiftLightModel::Led), vork::RoleDisplay).toString()), "LED");
    EXPECT_TRUE(vork::isBlank(model.headerData(model.index(0, ShiftLightModel::Led), vork::RoleAltText)));
    // only the limits are edited; rows outside the eight have no flags
    EXPECT_EQ(model.flags(model.index(0, ShiftLightModel::Limit)), vork::ItemPlain);
    EXPECT_EQ(model.flags(model.index(7, ShiftLightModel::Led)), vork::ItemSelectable);
    EXPECT_EQ(model.flags(vork::ModelIndex(8, 1)), 0u);
    EXPECT_EQ(model.flags(vork::ModelIndex(-1, 1)), 0u);
    EXPECT_EQ(u8(model.text(model.index(0, 0), vork::RoleDisplay)), "1 - Green");
    EXPECT_EQ(u8(model.text(model.index(7, 0), vork::RoleDisplay)), "All Flash");
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(u8(model.text(model.index(row, 1), vork::RoleDisplay)), "") << row;
    // no light has a source yet: the default is the channel "EngineSpeed" when the setup has one
    vork::GuardedPtr<Channel> engine = doc.setup().channelGuardByName(vork::String("EngineSpeed"), 1024);
    EXPECT_EQ(model.sourceItem(), engine ? AlarmDocument::itemOf(*engine) : SetupItemPtr());
    EXPECT_FALSE(model.shiftLightSetup()->shiftLightSource());

    UnifiedChannel& rpm = doc.output("RPM");
    const int before = doc.steps();
    model.setSource(vork::GuardedPtr<Channel>(&rpm));
    // no light has a limit to write again, and the setup keeps the choice: a step of its own
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Set shift light source");
    EXPECT_EQ(model.sourceItem(), AlarmDocument::itemOf(rpm));
    model.setLimit(2, 6500);
    EXPECT_EQ(doc.lastStep(), "Set shift light limit");
    EXPECT_EQ(u8(model.text(model.index(2, 1), vork::RoleDisplay)), "6500");
    EXPECT_EQ(doc.setup().shiftLightSetup().lightSource(2), AlarmDocument::itemOf(rpm));
}

TEST(ShiftLightModel, ALimitKeepsTheLightsOwnSource)
{
    AlarmDocument doc;
    UnifiedChannel& rpm = doc.output("RPM");
    UnifiedChannel& speed = doc.output("Road speed");
    if (!doc.setup().channelGuardByName(vork::String("EngineSpeed"), 1024))
        doc.output("EngineSpeed"); // the default source does not take the place of the lights' own
    ShiftLightSetup& lights = doc.setup().shiftLightSetup();
    alarmtest::edit(doc.setup(), [&] { lights.setShiftLight(0, 5000, AlarmDocument::itemOf(speed).get()); });
    ShiftLightModel model;
    model.setSetup(doc.shared());
    EXPECT_EQ(model.sourceItem(), AlarmDocument::itemOf(speed));
    model.setSource(vork::GuardedPtr<Channel>(&rpm));
    EXPECT_EQ(lights.lightSource(0), AlarmDocument::itemOf(rpm));
    model.setLimit(1, 5500);
    model.setLimit(0, 5100);
    EXPECT_EQ(lights.lightSource(1), AlarmDocument::itemOf(rpm));
    EXPECT_EQ(lights.shiftLightLimit(0), 5100);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lights");
    auto* edit = dynamic_cast<vork::gui::wx::DoubleEdit*>(
        model.createEditor(frame, &model, model.index(1, 1), vork::EditorAlignment(), nullptr));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->value(), 5500);
    EXPECT_FALSE(model.createEditor(frame, &model, model.index(1, 0), vork::EditorAlignment(), nullptr));
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A typed limit the cell's editor cannot take is said in a box naming the column once the edit
// ends, even when the editor is gone by then; the light keeps its limit and no step is made. A
// limit the program puts into the editor says nothing.
TEST(ShiftLightModel, ARefusedLimitIsSaidAndTheLimitKept)
{
    AlarmDocument doc;
    UnifiedChannel& rpm = doc.output("RPM");
    ShiftLightModel model;
    model.setSetup(doc.shared());
    model.setSource(vork::GuardedPtr<Channel>(&rpm));
    model.setLimit(1, 5500);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lights");
    frame->Show();
    for (const char* typed : { "abc", "55OO", "--1" }) {
        SCOPED_TRACE(typed);
        const int steps = doc.steps();
        platform::ui::ScriptedUi ui;
        auto* edit = dynamic_cast<vork::gui::wx::DoubleEdit*>(
            model.createEditor(frame, &model, model.index(1, 1), vork::EditorAlignment(), nullptr));
        ASSERT_TRUE(edit);
        edit->wxTextCtrl::SetValue(typed);
        edit->commit();
        EXPECT_EQ(edit->value(), 5500);
        edit->Destroy(); // the grid closes its editor
        qor::testing::pumpFor(30);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { std::string("\"") + typed + "\" is not a value for Limit: it keeps its value." });
        EXPECT_EQ(doc.steps(), steps);
        EXPECT_EQ(doc.setup().shiftLightSetup().shiftLightLimit(1), 5500);
    }
    platform::ui::ScriptedUi ui;
    auto* edit = dynamic_cast<vork::gui::wx::DoubleEdit*>(
        model.createEditor(frame, &model, model.index(1, 1), vork::EditorAlignment(), nullptr));
    ASSERT_TRUE(edit);
    edit->TextEdit::setValue(vork::String("abc"));
    edit->commit();
    qor::testing::pumpFor(30);
    EXPECT_TRUE(ui.texts().empty());
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// In the grid, Escape takes a typed limit back: the light keeps its limit and no step is made;
// Return takes it, and writes nothing for a refused text or the limit as it was.
TEST(ShiftLightModel, EscapeInTheGridTakesATypedLimitBack)
{
    AlarmDocument doc;
    UnifiedChannel& rpm = doc.output("RPM");
    vork::RefCountedGuardedPtr<ShiftLightModel> model(new ShiftLightModel);
    model->setSetup(doc.shared());
    model->setSource(vork::GuardedPtr<Channel>(&rpm));
    model->setLimit(1, 5500);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lights", wxPoint(20, 20), wxSize(400, 300));
    auto* grid = new vork::gui::wx::ModelGridAuto(frame, wxVSCROLL | wxBORDER_THEME);
    grid->setModel(model.get());
    grid->setEditorFactory(model.get());
    frame->Show();
    qor::testing::pumpFor(60);
    const auto typeInto = [&](int row, const char* text, int key) {
        grid->setSelection(vork::ModelSelection(grid->index(row, ShiftLightModel::Limit)));
        grid->beginEdit(true);
        if (!alarmtest::typeIntoOpenEditor(grid, text, key))
            return false;
        return grid->editor() == nullptr;
    };
    const int steps = doc.steps();
    ASSERT_TRUE(typeInto(1, "999", WXK_ESCAPE)) << "Escape left the editor open";
    EXPECT_EQ(doc.steps(), steps);
    EXPECT_EQ(doc.setup().shiftLightSetup().shiftLightLimit(1), 5500);
    ASSERT_TRUE(typeInto(2, "999", WXK_ESCAPE));
    EXPECT_TRUE(std::isnan(doc.setup().shiftLightSetup().shiftLightLimit(2)));
    // Return on a refused text, or on a light's limit as it was, writes nothing: a light without a
    // limit keeps having none, although its editor shows 0
    platform::ui::ScriptedUi ui;
    const std::pair<int, const char*> unchanged[] = { { 1, "abc" }, { 1, "5500" }, { 2, "abc" }, { 2, "" } };
    for (const auto& [row, text] : unchanged) {
        SCOPED_TRACE(std::to_string(row) + " " + text);
        typeInto(row, text, WXK_RETURN);
        EXPECT_EQ(doc.steps(), steps);
    }
    EXPECT_EQ(doc.setup().shiftLightSetup().shiftLightLimit(1), 5500);
    EXPECT_TRUE(std::isnan(doc.setup().shiftLightSetup().shiftLightLimit(2)));
    EXPECT_EQ(ui.texts().size(), 2u);
    ASSERT_TRUE(typeInto(1, "6100", WXK_RETURN));
    EXPECT_EQ(doc.steps(), steps + 1);
    EXPECT_EQ(doc.setup().shiftLightSetup().shiftLightLimit(1), 6100);
    ASSERT_TRUE(typeInto(2, "0", WXK_RETURN));
    EXPECT_EQ(doc.setup().shiftLightSetup().shiftLightLimit(2), 0);
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A source picked while no light has a limit outlives the refresh that any later edit of the setup
// brings (and a new model on the setup): the default channel does not take its place, and the lights
// that get a limit afterwards follow it.
TEST(ShiftLightModel, ASourcePickedBeforeAnyLimitIsKeptForTheLightsMadeLater)
{
    AlarmDocument doc;
    if (!doc.setup().channelGuardByName(vork::String("EngineSpeed"), 1024))
        doc.output("EngineSpeed");
    UnifiedChannel& rpm = doc.output("RPM");
    ShiftLightModel model;
    model.setSetup(doc.shared());
    ASSERT_TRUE(model.sourceItem());
    ASSERT_NE(model.sourceItem(), AlarmDocument::itemOf(rpm)) << "the default is another channel";
    ASSERT_TRUE(model.setSource(vork::GuardedPtr<Channel>(&rpm)));
    model.refreshSource();
    EXPECT_EQ(model.sourceItem(), AlarmDocument::itemOf(rpm)) << "after a refresh";
    ShiftLightModel again;
    again.setSetup(doc.shared());
    EXPECT_EQ(again.sourceItem(), AlarmDocument::itemOf(rpm)) << "in a new model";
    for (int row : { 0, 7 }) {
        again.setLimit(row, 6000 + row);
        model.refreshSource();
        EXPECT_EQ(doc.setup().shiftLightSetup().lightSource(row), AlarmDocument::itemOf(rpm)) << row;
    }
    EXPECT_EQ(model.sourceItem(), AlarmDocument::itemOf(rpm));
}

// The labels answer the display and tool-tip kinds only, and nothing outside the eight rows is
// labelled, edited or written.
TEST(ShiftLightModel, OutsideTheEightRowsAndOtherKindsNothingIsAnswered)
{
    AlarmDocument doc;
    UnifiedChannel& rpm = doc.output("RPM");
    ShiftLightModel model;
    model.setSetup(doc.shared());
    model.setSource(vork::GuardedPtr<Channel>(&rpm));
    model.setLimit(0, 6000);
    model.setLimit(7, 7000);
    struct Case
    {
        int row;
        int column;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        { 0, ShiftLightModel::Led, vork::RoleDisplay, "1 - Green" },
        { 0, ShiftLightModel::Led, vork::RoleAltText, "1 - Green" },
        { 0, ShiftLightModel::Led, vork::RoleDescription, "" },
        { 0, ShiftLightModel::Limit, vork::RoleAltText, "6000" },
        { 7, ShiftLightModel::Limit, vork::RoleDisplay, "7000" },
        { 0, ShiftLightModel::Limit, vork::RoleSortKey, "" },
        { 8, ShiftLightModel::Led, vork::RoleDisplay, "" },
        { 8, ShiftLightModel::Limit, vork::RoleDisplay, "" },
        { -1, ShiftLightModel::Led, vork::RoleDisplay, "" },
        { 0, ShiftLightModel::ColumnCount, vork::RoleDisplay, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " kind " << c.kind);
        EXPECT_EQ(u8(model.text(vork::ModelIndex(c.row, c.column), c.kind)), c.text);
    }
    EXPECT_EQ(u8(ShiftLightModel::rowLabel(0)), "1 - Green");
    EXPECT_EQ(u8(ShiftLightModel::rowLabel(7)), "All Flash");
    EXPECT_EQ(u8(ShiftLightModel::rowLabel(8)), "");
    EXPECT_EQ(u8(ShiftLightModel::rowLabel(-1)), "");

    const int steps = doc.steps();
    model.setLimit(8, 100);
    model.setLimit(-1, 100);
    EXPECT_EQ(doc.steps(), steps);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lights");
    EXPECT_TRUE(model.createEditor(frame, &model, model.index(7, 1), vork::EditorAlignment(), nullptr));
    EXPECT_FALSE(model.createEditor(frame, &model, vork::ModelIndex(8, 1), vork::EditorAlignment(), nullptr));
    EXPECT_FALSE(model.createEditor(frame, &model, vork::ModelIndex(-1, 1), vork::EditorAlignment(), nullptr));
    frame->Destroy();
    qor::testing::pumpFor(20);

    ShiftLightModel alone; // no setup: no lights to show
    EXPECT_EQ(u8(alone.text(alone.index(0, ShiftLightModel::Limit), vork::RoleDisplay)), "");
    EXPECT_EQ(u8(alone.text(alone.index(0, ShiftLightModel::Led), vork::RoleDisplay)), "1 - Green");
}


// A setup opened for preview has no shift light setup: the model shows no limits and writes none.
TEST(ShiftLightModel, APreviewHasNoLightsToShowOrWrite)
{
    const std::filesystem::path file = qor::testing::scratchFolder() / "lights.qorvx7";
    {
        AlarmDocument doc;
        doc.output("RPM");
        ASSERT_TRUE(doc.setup().saveCopyTo(vork::String::fromUtf8(file.string().data(), file.string().size())));
    }
    std::shared_ptr<SetupModel> preview
        = SetupModel::openForPreview(vork::String::fromUtf8(file.string().data(), file.string().size()));
    ASSERT_TRUE(preview);
    ShiftLightModel model;
    model.setSetup(preview);
    EXPECT_FALSE(model.shiftLightSetup());
    EXPECT_FALSE(model.sourceItem());
    model.setLimit(2, 6500);
    model.setLimit(0, 100);
    EXPECT_EQ(u8(model.text(model.index(2, ShiftLightModel::Limit), vork::RoleDisplay)), "");
    EXPECT_EQ(u8(model.text(model.index(2, ShiftLightModel::Led), vork::RoleDisplay)), "3 - Yellow");
    EXPECT_EQ(model.rowCount(), 8);
    vork::GuardedPtr<Channel> rpm = preview->channelGuardByName(vork::String("RPM"), 0);
    ASSERT_TRUE(rpm);
    model.setSource(rpm);
    EXPECT_EQ(model.sourceItem(), AlarmDocument::itemOf(*rpm));
    EXPECT_EQ(u8(model.text(model.index(0, ShiftLightModel::Limit), vork::RoleDisplay)), "");
}

} // namespace

namespace {

// A refused number names what the field takes, by its validator: a whole number's range in decimal,
// a number's range when the field has one; nothing for a field in another base or without a range.
TEST(RefusedText, TheBoxNamesTheRangeTheFieldTakes)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "fields");
    frame->Show();
    auto whole = [](unsigned maximum, int base) {
        return vork::RCPtr<vork::gui::wx::Validator>(new vork::gui::wx::UIntValidator(maximum, base, 0));
    };
    auto real = [](bool ranged) {
        auto* v = new vork::gui::wx::DoubleValidator;
        v->rangeEnabled = ranged;
        v->minimum = 0.5;
        v->maximum = 2.5;
        return vork::RCPtr<vork::gui::wx::Validator>(v);
    };
    const struct
    {
        const char* name;
        vork::RCPtr<vork::gui::wx::Validator> validator;
        const char* typed;
        const char* said;
    } cases[] = {
        { "decimal", whole(59, 10), "75", "\"75\" is not a value for Seconds, a whole number from 0 to 59: it keeps its value." },
        { "hexadecimal", whole(255, 16), "1FF", "\"1FF\" is not a value for Seconds: it keeps its value." },
        { "a ranged number", real(true), "3", "\"3\" is not a value for Seconds, a number from 0.5 to 2.5: it keeps its value." },
        { "a number without a range", real(false), "x", "\"x\" is not a value for Seconds: it keeps its value." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedUi ui;
        auto* edit = new vork::gui::wx::TextEdit(frame, vork::String("1"));
        edit->setValidator(c.validator);
        alarms::sayRefusedText(*edit, vork::String("Seconds"));
        edit->wxTextCtrl::SetValue(c.typed);
        edit->commit();
        qor::testing::pumpFor(30);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { c.said });
        edit->Destroy();
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}

} // namespace
