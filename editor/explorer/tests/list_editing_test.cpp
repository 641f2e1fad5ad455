// Editing the explorer list's cells: the editor a cell opens, the stored text trimmed of blanks, the
// question whether a text equal to the attribute's default resets the attribute, and refusals.
#include "editor/explorer/list_editing.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/viewdata/message_views.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kEditingBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 Korvid__XXX
BO_ 200 M2: 8 Korvid__XXX
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_ "Level" BO_ 100 5;
)";

// A message row whose attribute cells store through commands, as editing rows do; a text "bad"
// is refused, and a text "code N" answers the result N.
class StoringMessage : public VSgbViewMessage
{
public:
    StoringMessage(VMessageAd& message, VSgbDatabaseDocument& document, std::vector<std::string>& stored)
        : VSgbViewMessage(message, document, 30)
        , mStored(stored)
    {
    }
    bool CanEditColumn(unsigned /*column*/) override { return true; }
    VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands* doneCommands) override
    {
        mStored.push_back(text);
        if (text == "bad")
            return VValidationResultSet(VValidationResult(VValidationResult::UserError_MinMaxRange));
        if (text.rfind("code ", 0) == 0)
            return VValidationResultSet(VValidationResult(std::stoi(text.substr(5))));
        const unsigned fixed = static_cast<unsigned>(GetPropertyColumnCount() + GetPlugInColumnCount());
        return SetAttributeValueText(*GetData().GetDbID(), column - fixed, text, doneCommands);
    }

private:
    std::vector<std::string>& mStored;
};

// A message row whose cells are not typed into: each offers the choices set here, or refuses edits.
class ChoosingMessage : public VSgbViewMessage
{
public:
    ChoosingMessage(VMessageAd& message, VSgbDatabaseDocument& document)
        : VSgbViewMessage(message, document, 30)
    {
    }
    bool CanEditColumn(unsigned /*column*/) override { return false; }
    bool GetColumnValueList(unsigned /*column*/, VSgbTextList& list, bool /*flag*/) override
    {
        list.insert(list.end(), choices.begin(), choices.end());
        return offersChoices;
    }
    VValidationResultSet CheckModifiable(int column) override
    {
        return refused ? VValidationResultSet(VValidationResult(205)) : VSgbViewMessage::CheckModifiable(column);
    }

    bool offersChoices = true;
    VSgbTextList choices;
    bool refused = false;
};

class ListEditingTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        Open(kEditingBody, "editing.dbc");
        for (const char* name : PlugInColumns())
            document->GetUserInfos().GetColumnManager(8)->AddPlugInColumn(name, false);
        VSgbExplListEditing::SetDefaultButtonChoice(platform::ui::MB_DEFBUTTON2);
        items->Select(Branch(VSgbExplBranch::Messages));
        rows->rows.clear();
        list->InvalidateCache();
        for (const char* name : { "M1", "M2" })
            rows->rows.push_back(std::make_unique<StoringMessage>(*db().FindMessage(name), *document, stored));
        editing = std::make_unique<VSgbExplListEditing>(*list);
        for (int display = 0; display < rows->ColumnCount() && levelColumn < 0; ++display) {
            VSgbViewDataRoot& row = *rows->rows[0];
            const int index = list->ColumnIdOf(display) - row.GetPropertyColumnCount() - row.GetPlugInColumnCount();
            VSgbAttribute* attribute = index >= 0 ? row.GetAttribute(static_cast<unsigned>(index)) : nullptr;
            if (attribute && attribute->GetAttrDefAd()->GetName() == "Level")
                levelColumn = display;
        }
        ASSERT_GE(levelColumn, 0);
    }
    void TearDown() override
    {
        VSgbExplListEditing::SetDefaultButtonChoice(platform::ui::MB_DEFBUTTON2);
        editing.reset();
        ExplorerFixture::TearDown();
    }
    /// The plug-in columns of the messages' lists, before the attribute columns.
    virtual std::vector<const char*> PlugInColumns() const { return {}; }
    const VSgbAttribute* Level(const std::string& message)
    {
        return db().FindMessage(message)->FindAttribute(*db().FindAttrDef("Level"));
    }
    VSgbCellEditEnd Enter(int row, const std::string& text)
    {
        editing->BeginLabelEdit(row, levelColumn);
        return editing->EndLabelEdit(row, levelColumn, &text);
    }

    std::unique_ptr<VSgbExplListEditing> editing;
    std::vector<std::string> stored;
    int levelColumn = -1;
};

TEST_F(ListEditingTest, TheDefaultTextAsksAndYesResetsTheAttribute)
{
    ASSERT_NE(Level("M1")->GetAttrValAd(), nullptr);
    const std::size_t steps = UndoSteps();
    ui.answer(platform::ui::IDYES);
    const VSgbCellEditEnd end = Enter(0, "1");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "The value you have entered corresponds to the attribute default.\n Should the attribute be reset to the default value?");
    EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_DEFMASK, platform::ui::MB_DEFBUTTON2);
    EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONQUESTION);
    EXPECT_TRUE(end.accepted);
    EXPECT_TRUE(end.resetToDefault);
    EXPECT_EQ(end.shownText, "1*");
    EXPECT_EQ(list->GetCellText(0, levelColumn), "1*") << "the cell shows the default mark";
    EXPECT_EQ(Level("M1")->GetAttrValAd(), nullptr);
    EXPECT_TRUE(stored.empty()) << "nothing else is stored";
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(VSgbExplListEditing::DefaultButtonChoice(), platform::ui::MB_DEFBUTTON1);
}

// With plug-in columns between the properties and the attributes, an attribute cell still finds its
// attribute: the default text asks, Yes resets the attribute, No stores the text.
class ListEditingWithPlugInColumnsTest : public ListEditingTest
{
protected:
    std::vector<const char*> PlugInColumns() const override { return { "Extra", "More" }; }
};

TEST_F(ListEditingWithPlugInColumnsTest, TheAttributeCellIsFoundPastThePlugInColumns)
{
    ASSERT_EQ(rows->rows[0]->GetPlugInColumnCount(), 2);
    struct Case
    {
        const char* name;
        int answer;
        bool reset;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        { "yes resets", platform::ui::IDYES, true, {} },
        { "no stores", platform::ui::IDNO, false, { "1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        ui.answer(c.answer);
        const std::size_t boxes = ui.boxes().size();
        const VSgbCellEditEnd end = Enter(c.answer == platform::ui::IDYES ? 0 : 1, "1");
        EXPECT_EQ(ui.boxes().size(), boxes + 1) << "the default text asks";
        EXPECT_EQ(end.resetToDefault, c.reset);
        EXPECT_EQ(stored, c.stored);
    }
    EXPECT_EQ(Level("M1")->GetAttrValAd(), nullptr) << "M1's value was reset";
}

TEST_F(ListEditingTest, NoStoresTheTextAndMakesNoTheNextDefault)
{
    VSgbExplListEditing::SetDefaultButtonChoice(platform::ui::MB_DEFBUTTON1);
    ui.answer(platform::ui::IDNO);
    const VSgbCellEditEnd end = Enter(1, "1");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_DEFMASK, platform::ui::MB_DEFBUTTON1);
    EXPECT_FALSE(end.resetToDefault);
    EXPECT_EQ(stored, std::vector<std::string> { "1" });
    ASSERT_NE(Level("M2")->GetAttrValAd(), nullptr) << "an explicit value equal to the default";
    EXPECT_EQ(VSgbExplListEditing::DefaultButtonChoice(), platform::ui::MB_DEFBUTTON2);
}

TEST_F(ListEditingTest, EnteredTextsLoseTheirOuterBlanks)
{
    struct Case
    {
        const char* entered;
        const char* stored;
    };
    const Case cases[] = { { "  12  ", "12" }, { "12", "12" }, { " 7", "7" }, { "3 ", "3" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        stored.clear();
        const VSgbCellEditEnd end = Enter(0, c.entered);
        EXPECT_TRUE(end.accepted);
        EXPECT_EQ(stored, std::vector<std::string> { c.stored });
        EXPECT_EQ(Level("M1")->GetValueText(false), c.stored);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ListEditingTest, ARefusedTextKeepsTheOldTextAndLeavesNoUndoStep)
{
    const std::size_t steps = UndoSteps();
    editing->BeginLabelEdit(0, levelColumn);
    const std::string before = editing->GetEditStartText();
    EXPECT_EQ(before, "5") << "the first row's text is where the edit starts";
    const std::string bad = "bad";
    const VSgbCellEditEnd end = editing->EndLabelEdit(0, levelColumn, &bad);
    EXPECT_FALSE(end.accepted);
    EXPECT_EQ(end.shownText, before);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(ui.boxes().size(), 1u) << "the refusal is reported";
    // A cancelled edit stores nothing.
    stored.clear();
    editing->EndLabelEdit(0, levelColumn, nullptr);
    EXPECT_TRUE(stored.empty());
}

// The refusal band starts at the first error code: below it the text is taken, from it on the edit is
// refused with the old text shown again and nothing left to undo.
TEST_F(ListEditingTest, ResultsFromTheFirstErrorCodeOnRefuseTheText)
{
    struct Case
    {
        int code;
        bool accepted;
    };
    const Case cases[] = { { 0, true }, { 54, true }, { 119, true }, { 120, false }, { 121, false }, { 196, false }, { 245, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui.clear();
        const std::size_t steps = UndoSteps();
        editing->BeginLabelEdit(0, levelColumn);
        const std::string before = editing->GetEditStartText();
        const std::string text = "code " + std::to_string(c.code);
        const VSgbCellEditEnd end = editing->EndLabelEdit(0, levelColumn, &text);
        EXPECT_EQ(end.accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(end.shownText, before);
            EXPECT_EQ(UndoSteps(), steps);
        }
    }
}

TEST_F(ListEditingTest, ACellOutsideTheColumnSetOpensNoEditor)
{
    EXPECT_EQ(editing->BeginLabelEdit(0, levelColumn).kind, VSgbCellEditor::EditBox);
    EXPECT_EQ(editing->BeginLabelEdit(0, levelColumn).text, "5");
    EXPECT_EQ(editing->BeginLabelEdit(0, levelColumn, true).kind, VSgbCellEditor::None) << "an editor is open";
    EXPECT_EQ(editing->BeginLabelEdit(0, rows->ColumnCount() + 3).kind, VSgbCellEditor::None);
    EXPECT_EQ(editing->BeginLabelEdit(0, -1).kind, VSgbCellEditor::None);
    EXPECT_EQ(editing->BeginLabelEdit(5, levelColumn).kind, VSgbCellEditor::None);
    EXPECT_EQ(editing->BeginLabelEdit(rows->RowCount(), levelColumn).kind, VSgbCellEditor::None)
        << "one past the last row";
}

// A cell that is not typed into opens its choices, if it has any; a refused cell opens nothing and
// says why.
TEST_F(ListEditingTest, ACellWithoutTypingOpensItsChoicesOrNothing)
{
    struct Case
    {
        const char* name;
        bool offers;
        VSgbTextList choices;
        bool refused;
        VSgbCellEditor::Kind kind;
    };
    const Case cases[] = {
        { "choices", true, { "low", "high" }, false, VSgbCellEditor::ChoiceList },
        { "an empty choice list", true, {}, false, VSgbCellEditor::None },
        { "no choice list", false, { "low" }, false, VSgbCellEditor::None },
        { "refused", true, { "low" }, true, VSgbCellEditor::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        rows->rows.clear();
        auto row = std::make_unique<ChoosingMessage>(*db().FindMessage("M1"), *document);
        row->offersChoices = c.offers;
        row->choices = c.choices;
        row->refused = c.refused;
        rows->rows.push_back(std::move(row));
        list->InvalidateCache();
        const VSgbCellEditor editor = editing->BeginLabelEdit(0, levelColumn);
        EXPECT_EQ(editor.kind, c.kind);
        if (c.kind == VSgbCellEditor::ChoiceList) {
            EXPECT_EQ(editor.choices, (std::vector<std::string> { "low", "high" }));
            EXPECT_EQ(editor.text, "5");
        }
        EXPECT_EQ(ui.boxes().size(), c.refused ? 1u : 0u);
    }
}

TEST_F(ListEditingTest, TheFirstColumnEditsLikeAnyOther)
{
    int nameColumn = -1;
    for (int display = 0; display < rows->ColumnCount() && nameColumn < 0; ++display)
        if (list->ColumnIdOf(display) == 0)
            nameColumn = display;
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(editing->BeginLabelEdit(0, nameColumn).kind, VSgbCellEditor::EditBox);
    const std::string text = "Renamed";
    editing->EndLabelEdit(0, nameColumn, &text);
    EXPECT_EQ(stored, std::vector<std::string> { "Renamed" });
}

TEST_F(ListEditingTest, AnEndPastTheLastRowStoresNothing)
{
    editing->BeginLabelEdit(1, levelColumn);
    const std::string text = "9";
    const VSgbCellEditEnd end = editing->EndLabelEdit(rows->RowCount(), levelColumn, &text);
    EXPECT_EQ(end.shownText, "9");
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ListEditingTest, TheShownDefaultMarkIsNotPartOfTheEditText)
{
    // M2 shows the definition's default with its mark; the edit starts from the bare text.
    EXPECT_EQ(editing->BeginLabelEdit(1, levelColumn).text, "1");
}

} // namespace
} // namespace editor
