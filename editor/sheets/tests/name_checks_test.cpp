// The definition pages' name exchanges over a DBC database: the symbol rules, the length setting and
// the uniqueness among the objects of the kind, while saving and while loading.
#include "editor/sheets/name_checks.h"

#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/shell/output.h"

#include "mfc/tests/text_controls.h"

namespace editor {
namespace {

// Runs the name exchanges against text held by test controls, with no window. Saving goes through
// save, which turns the failure an exchange throws into false; loading passes false to
// CDataExchange and sends the name to the control. Message boxes gather in ui and beeps in a
// counter, and the loops over cases reset what they count so that it belongs to one case.
constexpr int kEdit = 1003;

constexpr char kBody[] = R"(BU_: N1 N2
BO_ 100 Engine: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 Brake: 8 N1
 SG_ Force : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BO_ "Cycle" INT 0 1000;
BA_DEF_ BO_ "Delay" INT 0 1000;
)";

class NameChecksTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kBody, "names.dbc"), 0);
        // The handler captures this, so TearDown has to put the former one back before the fixture
        // is gone.
        previousBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        SetBeepHandler(previousBeep);
        DatabaseFixture::TearDown();
    }
    template <typename Ad> Ad* byName(VSgbDataAdList<Ad>& list, const std::string& name)
    {
        for (Ad* item : list)
            if (item->GetName() == name)
                return item;
        // ADD_FAILURE records the failure without ending the test, and the caller goes on with
        // null.
        ADD_FAILURE() << name;
        return nullptr;
    }
    /// Saves the typed text through the exchange; true when it passed.
    template <typename Exchange> bool save(const std::string& typed, Exchange exchange)
    {
        controls.texts[kEdit] = typed;
        CDataExchange dx(true, &controls);
        std::string name;
        try {
            exchange(&dx, name);
        } catch (const VDataExchangeFailure&) {
            return false;
        }
        return true;
    }

    VSgbDatabase database;
    mfctest::TextControls controls;
    BeepHandler previousBeep;
    int beeps = 0;
};

TEST_F(NameChecksTest, MessageNamesFollowTheSymbolRulesAndAreUnique)
{
    // With a limit of 8, "Engine_01" is one character too long at 9. "Engine" passes because the
    // message being edited is handed in and its own name does not count as taken; "Brake" belongs
    // to the other message.
    GetEditorAppSettings().Settings().messageNameLen = 8;
    VMessageAd* engine = byName(database.GetMessageList(), "Engine");
    const struct
    {
        const char* typed;
        int code; // 0: passes
    } cases[] = {
        { "", 199 }, { "1st", 201 }, { "a b", 202 }, { "a-b", 203 }, { "Engine_01", 188 }, { "Brake", 193 },
        { "Engine", 0 }, { "Wheel", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.clear();
        const bool passed = save(c.typed, [&](CDataExchange* pDX, std::string& name) {
            DDX_MessageName(pDX, kEdit, name, database, engine, true);
        });
        EXPECT_EQ(passed, c.code == 0);
        // Code 0 expects a pass without a box, and any other code a refusal with one box; 193 has
        // its text compared too.
        if (c.code == 0) {
            EXPECT_TRUE(ui.boxes().empty());
            continue;
        }
        ASSERT_EQ(ui.boxes().size(), 1u);
        if (c.code == 193)
            EXPECT_NE(ui.boxes()[0].text.find("The name 'Brake' is already being used."), std::string::npos)
                << ui.boxes()[0].text;
    }
}

TEST_F(NameChecksTest, ALongNetworkNameAsksAndOKAcceptsIt)
{
    const std::string forty(40, 'n');
    const struct
    {
        const char* name;
        int answer;
        bool passes;
    } cases[] = { { "OK", platform::ui::IDOK, true }, { "Cancel", platform::ui::IDCANCEL, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // The answer is set before the exchange runs, as the box asks during save. Forty
        // characters exceed the 32 named in the text, and the answer alone decides whether the
        // name passes.
        ui.answer(c.answer);
        EXPECT_EQ(save(forty, [&](CDataExchange* pDX, std::string& name) {
            DDX_NetworkName(pDX, kEdit, name, database, nullptr, true);
        }), c.passes);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find("32 characters"), std::string::npos) << ui.boxes()[0].text;
    }
}

TEST_F(NameChecksTest, AttributeDefinitionNamesAreUniqueButSignalNamesAreNot)
{
    VAttrDefAd* cycle = byName(database.GetAttrDefList(), "Cycle");
    EXPECT_FALSE(save("Delay", [&](CDataExchange* pDX, std::string& name) {
        DDX_AttrDefName(pDX, kEdit, name, database, cycle);
    }));
    EXPECT_TRUE(save("Cycle", [&](CDataExchange* pDX, std::string& name) {
        DDX_AttrDefName(pDX, kEdit, name, database, cycle);
    }));
    // Force is already a signal of Brake. The signal exchange receives no database to search, so a
    // repeated name goes through.
    EXPECT_TRUE(save("Force", [&](CDataExchange* pDX, std::string& name) { DDX_SignalName(pDX, kEdit, name, true); }));
}

TEST_F(NameChecksTest, LoadingABadStoredNameOnlyBeeps)
{
    VMessageAd* engine = byName(database.GetMessageList(), "Engine");
    for (const char* stored : { "a b", "Brake" }) {
        SCOPED_TRACE(stored);
        beeps = 0;
        ui.clear();
        CDataExchange dx(false, &controls);
        std::string name = stored;
        EXPECT_NO_THROW(DDX_MessageName(&dx, kEdit, name, database, engine, true));
        // The bad name still has to reach the control unchanged, and one beep replaces the box
        // that saving shows.
        EXPECT_EQ(controls.texts[kEdit], stored);
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(ui.boxes().empty());
    }
}

} // namespace
} // namespace editor
