// Attribute values taken over from another open database, the compatibility of two definitions, and
// the copy of a definition with the values it carries, over DBC files read through the provider.
#include "editor/document/sgb_document.h"

#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/import_history.h"
#include "editor/commands/object_command.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Source and target share most definitions; their values and defaults differ where a case needs it.
constexpr char kSourceBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "New" INT 0 100;
BA_DEF_ SG_ "Same" INT 0 100;
BA_DEF_ SG_ "Diff" INT 0 100;
BA_DEF_ SG_ "OnDefault" INT 0 100;
BA_DEF_ SG_ "DefaultNew" INT 0 100;
BA_DEF_ SG_ "Kind" STRING;
BA_DEF_ SG_ "Choice" ENUM "a","b","c";
BA_DEF_ SG_ "OtherChoice" ENUM "x","y";
BA_DEF_ SG_ "Text" STRING;
BA_DEF_ SG_ "OnlyHere" INT 0 100;
BA_DEF_DEF_ "New" 1;
BA_DEF_DEF_ "Same" 1;
BA_DEF_DEF_ "Diff" 1;
BA_DEF_DEF_ "OnDefault" 5;
BA_DEF_DEF_ "DefaultNew" 11;
BA_DEF_DEF_ "Kind" "";
BA_DEF_DEF_ "Choice" "a";
BA_DEF_DEF_ "OtherChoice" "x";
BA_DEF_DEF_ "Text" "";
BA_DEF_DEF_ "OnlyHere" 0;
BA_ "New" SG_ 100 S 7;
BA_ "Same" SG_ 100 S 3;
BA_ "Diff" SG_ 100 S 9;
BA_ "Kind" SG_ 100 S "k";
BA_ "Choice" SG_ 100 S 2;
BA_ "OtherChoice" SG_ 100 S 1;
BA_ "Text" SG_ 100 S "hello";
BA_ "OnlyHere" SG_ 100 S 4;
)";

constexpr char kTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ T : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "New" INT 0 100;
BA_DEF_ SG_ "Same" INT 0 100;
BA_DEF_ SG_ "Diff" INT 0 100;
BA_DEF_ SG_ "OnDefault" INT 0 100;
BA_DEF_ SG_ "DefaultNew" INT 0 100;
BA_DEF_ SG_ "Kind" INT 0 100;
BA_DEF_ SG_ "Choice" ENUM "a","b","c";
BA_DEF_ SG_ "OtherChoice" ENUM "x","z";
BA_DEF_ SG_ "Text" STRING;
BA_DEF_DEF_ "New" 1;
BA_DEF_DEF_ "Same" 1;
BA_DEF_DEF_ "Diff" 1;
BA_DEF_DEF_ "OnDefault" 6;
BA_DEF_DEF_ "DefaultNew" 2;
BA_DEF_DEF_ "Kind" 0;
BA_DEF_DEF_ "Choice" "a";
BA_DEF_DEF_ "OtherChoice" "x";
BA_DEF_DEF_ "Text" "";
BA_ "Same" SG_ 100 T 3;
BA_ "Diff" SG_ 100 T 4;
BA_ "OnDefault" SG_ 100 T 20;
BA_ "Kind" SG_ 100 T 8;
BA_ "OtherChoice" SG_ 100 T 0;
BA_ "Text" SG_ 100 T "bye";
)";

/// A database refusing its nth attribute-value creation (from 1) with 130, whose row copy of an
/// attribute definition is a new definition of the source's object type, or refused with 131.
class TakeOverDatabase : public VSgbDatabase
{
public:
    explicit TakeOverDatabase(int refusedValue = 0, bool refuseCopies = false)
        : mRefusedValue(refusedValue)
        , mRefuseCopies(refuseCopies)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (request.objectType == ObjectTypeOf<VAttrValAd>() && ++mValues == mRefusedValue) {
            newObject = nullptr;
            return VValidationResult(130);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        newObject = nullptr;
        if (mRefuseCopies)
            return VValidationResult(131);
        VSgbCreateRequest request;
        request.objectType = source.GetObjectType();
        if (const auto* definition = dynamic_cast<const VAttrDefAd*>(&source))
            request.integer = definition->GetAttrObjectType();
        return CreateDataAdImp(request, newObject);
    }

private:
    int mRefusedValue;
    bool mRefuseCopies;
    int mValues = 0;
};

/// "name=number/text;" per set value of the object, in definition order.
std::string SetValuesOf(VDataAdRoot& object)
{
    std::string text;
    for (const VSgbAttribute& attribute : object.GetAttributeList())
        if (const VAttrValAd* value = attribute.GetAttrValAd())
            text += attribute.GetAttrDefAd()->GetName() + "=" + std::to_string(static_cast<int>(value->GetNumberValue()))
                + "/" + value->GetStringValue() + ";";
    return text;
}

/// The codes of a result's entries, in order.
std::vector<int> CodesOf(const VValidationResultSet& result)
{
    std::vector<int> codes;
    for (const VValidationResult& entry : result.GetEntries())
        codes.push_back(entry.Code());
    return codes;
}

class AttributeTakeOverTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kSourceBody, "source.dbc");
        targetPath = testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, "target.dbc");
        source = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(source->OpenReadOnly(sourcePath, true));
    }
    void TearDown() override
    {
        target.reset();
        source.reset();
        DatabaseFixture::TearDown();
    }
    void OpenTarget(std::unique_ptr<VSgbDatabase> database = std::make_unique<TakeOverDatabase>())
    {
        target = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(target->OpenReadOnly(targetPath, false));
    }
    VSignalAd& S() { return *source->GetDatabase().FindSignal("S"); }
    VSignalAd& T() { return *target->GetDatabase().FindSignal("T"); }
    /// The take-over as one registered step, the history's question answered as given.
    VValidationResultSet TakeOver(int answer = platform::ui::IDNO)
    {
        ui.answer(answer);
        auto* group = new VSgbDoneCommands(TheCommandManager());
        group->RegisterWithManager();
        VSgbDiffListViewImportHistory history;
        VValidationResultSet result;
        target->TakeOverAttributeValues(result, T(), S(), 10, *group, *source, history);
        commands = group->Size();
        return result;
    }
    /// Saves the target, then reads what was written from a copy of the file.
    std::unique_ptr<VSgbDatabase> SaveAndReopenTarget()
    {
        EXPECT_TRUE(target->DoFileSave());
        const std::string copy = testing::WriteDbc(qor::testing::readFile(targetPath), "target_again.dbc");
        auto reopened = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(reopened->Open(DescribeDataSource(copy), true).Type(), 0);
        return reopened;
    }

    std::string sourcePath;
    std::string targetPath;
    std::unique_ptr<VSgbDatabaseDocument> source;
    std::unique_ptr<VSgbDatabaseDocument> target;
    std::size_t commands = 0;
};

TEST_F(AttributeTakeOverTest, TheTargetEndsWithTheSourcesEffectiveValues)
{
    OpenTarget();
    const std::string before = "Same=3/;Diff=4/;OnDefault=20/;Kind=8/;OtherChoice=0/;Text=0/bye;";
    ASSERT_EQ(SetValuesOf(T()), before);
    const VValidationResultSet result = TakeOver();
    // "Kind" (string against integer) and "OtherChoice" (other value texts) are refused with 86 each;
    // "OnlyHere" is missing by name and skipped without an entry.
    EXPECT_LT(result.Type(), 120);
    EXPECT_EQ(CodesOf(result), (std::vector<int> { 86, 86 }));
    // New: created 7; Same: untouched; Diff: assigned 9; OnDefault: set to the source's default 5;
    // DefaultNew: created with the source's default 11, not the target's 2; Choice: created by number
    // with no text; Text: assigned.
    EXPECT_EQ(SetValuesOf(T()), "New=7/;Same=3/;Diff=9/;OnDefault=5/;DefaultNew=11/;Kind=8/;Choice=2/;OtherChoice=0/;"
                                "Text=0/hello;");
    // Three creations and three assignments: an equal value makes no command.
    EXPECT_EQ(commands, 6u);
    // The history asked about the missing definition once; the answer No created nothing.
    EXPECT_EQ(target->GetDatabase().FindAttrDef("OnlyHere"), nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Import attribute definitions?"), std::string::npos);
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopenTarget();
        EXPECT_EQ(SetValuesOf(*reopened->FindSignal("T")),
            "New=7/;Same=3/;Diff=9/;OnDefault=5/;DefaultNew=11/;Kind=8/;Choice=2/;OtherChoice=0/;Text=0/hello;");
    }
    // One Undo takes every change back.
    EXPECT_EQ(target->OnEditUndo().Type(), 0);
    EXPECT_EQ(SetValuesOf(T()), before);
}

TEST_F(AttributeTakeOverTest, YesBringsTheMissingDefinitionsAlong)
{
    OpenTarget();
    const std::size_t definitions = target->GetDatabase().GetAttrDefList().size();
    TakeOver(platform::ui::IDYES);
    VAttrDefAd* brought = target->GetDatabase().FindAttrDef("OnlyHere");
    ASSERT_NE(brought, nullptr);
    EXPECT_EQ(brought->GetAttrObjectType(), 10);
    EXPECT_EQ(brought->GetValueType(), AttrValueType_Integer);
    EXPECT_EQ(target->GetDatabase().GetAttrDefList().size(), definitions + 1);
    EXPECT_NE(SetValuesOf(T()).find("OnlyHere=4/;"), std::string::npos);
    EXPECT_EQ(target->OnEditUndo().Type(), 0);
    EXPECT_EQ(target->GetDatabase().FindAttrDef("OnlyHere"), nullptr);
    EXPECT_EQ(target->GetDatabase().GetAttrDefList().size(), definitions);
}

/// A database that accepts a new attribute definition without handing back its row.
class RowlessDefinitionDatabase : public TakeOverDatabase
{
public:
    using TakeOverDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (request.objectType == ObjectTypeOf<VAttrDefAd>()) {
            newObject = nullptr;
            return VValidationResult();
        }
        return TakeOverDatabase::CreateDataAdImp(request, newObject);
    }
};

// A missing definition the database accepts without a row is not brought along: the take-over ends
// with the unspecified runtime error and nothing is copied into it.
TEST_F(AttributeTakeOverTest, ADefinitionAcceptedWithoutARowIsNotBroughtAlong)
{
    OpenTarget(std::make_unique<RowlessDefinitionDatabase>());
    const std::size_t definitions = target->GetDatabase().GetAttrDefList().size();
    const VValidationResultSet result = TakeOver(platform::ui::IDYES);
    EXPECT_EQ(result.Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_EQ(target->GetDatabase().FindAttrDef("OnlyHere"), nullptr);
    EXPECT_EQ(target->GetDatabase().GetAttrDefList().size(), definitions);
    EXPECT_EQ(SetValuesOf(T()).find("OnlyHere"), std::string::npos);
}

TEST_F(AttributeTakeOverTest, ARefusedCreationEndsTheWalk)
{
    // The second creation ("Choice", after "New") is refused: what was done before it stays in the
    // group, nothing after it runs ("Text" keeps its value, the defaults are not reached).
    OpenTarget(std::make_unique<TakeOverDatabase>(2));
    const VValidationResultSet result = TakeOver();
    EXPECT_EQ(CodesOf(result), (std::vector<int> { 86, 130 }));
    EXPECT_EQ(result.Type(), 121);
    EXPECT_EQ(SetValuesOf(T()), "New=7/;Same=3/;Diff=9/;OnDefault=20/;Kind=8/;OtherChoice=0/;Text=0/bye;");
    EXPECT_EQ(commands, 2u);
    EXPECT_EQ(target->OnEditUndo().Type(), 0);
    EXPECT_EQ(SetValuesOf(T()), "Same=3/;Diff=4/;OnDefault=20/;Kind=8/;OtherChoice=0/;Text=0/bye;");
}

TEST_F(AttributeTakeOverTest, CompatibilityNeedsTheSameTypesAndValueTexts)
{
    OpenTarget();
    VSgbDatabase& from = source->GetDatabase();
    VSgbDatabase& to = target->GetDatabase();
    struct Case
    {
        const char* name;
        const char* sourceDefinition;
        const char* targetDefinition;
        bool compatible;
    };
    const Case cases[] = {
        { "same integer definitions", "New", "New", true },
        { "string against integer", "Kind", "Kind", false },
        { "same enumeration texts", "Choice", "Choice", true },
        { "other enumeration texts", "OtherChoice", "OtherChoice", false },
        { "same value type, other object type", "New", "Choice", false },
        { "same enumeration texts, other object type", "Choice", "Choice", false },
    };
    // An integer definition of another object type: the network's counterpart of "New".
    VAttrDefAd* network = nullptr;
    ASSERT_LT(target->CreateDataAd(network).Type(), 120);
    network->GetRow().objectType.value = 2;
    // The network's counterpart of "Choice", with the same texts.
    VAttrDefAd* networkChoice = nullptr;
    ASSERT_LT(target->CreateDataAd(networkChoice).Type(), 120);
    networkChoice->GetRow().objectType.value = 2;
    networkChoice->GetRow().valueType = to.FindAttrDef("Choice")->GetRow().valueType;
    networkChoice->GetRow().enumValues = to.FindAttrDef("Choice")->GetRow().enumValues;
    networkChoice->RefreshEnumValueList();
    ASSERT_EQ(networkChoice->GetEnumValueList(), to.FindAttrDef("Choice")->GetEnumValueList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValidationResultSet result;
        const std::string name = c.name;
        VAttrDefAd* own = name == "same value type, other object type" ? network
            : name == "same enumeration texts, other object type"   ? networkChoice
                                                                     : to.FindAttrDef(c.targetDefinition);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(target->IsAttrDefCompatible(*from.FindAttrDef(c.sourceDefinition), *own, result), c.compatible);
        EXPECT_EQ(CodesOf(result), c.compatible ? std::vector<int> {} : std::vector<int> { 86 });
    }
}

// The copy of an attribute definition with the values that definitions for attribute definitions
// give it.
class DeepCopyTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, "deep.dbc");
    }
    void TearDown() override
    {
        document.reset();
        DatabaseFixture::TearDown();
    }
    void Open(std::unique_ptr<VSgbDatabase> database, bool readOnly = false)
    {
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// Two definitions for attribute definitions (an integer and a string one), and values of both for
    /// "Text", the string one's stored string null.
    void GiveTextCarriedValues()
    {
        // A step of its own, so that the document drops it before its database closes.
        auto* setup = new VSgbDoneCommands(TheCommandManager());
        setup->RegisterWithManager();
        VAttrDefAd* level = nullptr;
        VAttrDefAd* note = nullptr;
        ASSERT_LT(document->CreateDataAd(level, setup).Type(), 120);
        ASSERT_LT(document->CreateDataAd(note, setup).Type(), 120);
        level->GetRow().objectType.value = 11;
        note->GetRow().objectType.value = 11;
        note->GetRow().valueType.value = AttrValueType_String;
        VAttrDefAd* text = db().FindAttrDef("Text");
        VAttrValAd* value = nullptr;
        ASSERT_LT(document->CreateDataAd(*text->GetDbID(), *level->GetDbID(), 42, "", value, setup).Type(), 120);
        ASSERT_LT(document->CreateDataAd(*text->GetDbID(), *note->GetDbID(), 0, "gone", value, setup).Type(), 120);
        ASSERT_NE(value, nullptr);
        value->GetRow().stringValue.status = DBSTATUS_S_ISNULL;
        levelName = level->GetName();
        noteName = note->GetName();
    }
    std::string CarriedOf(const VAttrDefAd& definition)
    {
        std::string text;
        std::vector<VAttrValAd*> values;
        std::vector<VAttrDefAd*> unset;
        db().CollectAttrValuesOfObject(11, *definition.GetDbID(), values, unset, NoKey(), NoKey());
        for (const VAttrValAd* value : values)
            text += value->GetAttrDefAd().GetName() + "=" + std::to_string(static_cast<int>(value->GetNumberValue())) + "/"
                + value->GetStringValue() + (value->GetRow().stringValue.status == DBSTATUS_S_ISNULL ? "(null)" : "")
                + ";";
        return text;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    std::string levelName;
    std::string noteName;
};

TEST_F(DeepCopyTest, TheCopyCarriesTheValuesInOneUndoStep)
{
    Open(std::make_unique<TakeOverDatabase>());
    GiveTextCarriedValues();
    VAttrDefAd* text = db().FindAttrDef("Text");
    ASSERT_EQ(CarriedOf(*text), levelName + "=42/;" + noteName + "=0/(null);");
    const std::size_t definitions = db().GetAttrDefList().size();
    const std::size_t values = db().GetAttrValList().size();
    const std::size_t steps = TheCommandManager().Size();
    VAttrDefAd* copy = nullptr;
    VValidationResultSet result;
    EXPECT_EQ(document->CopyDataAdDeep(result, *text, copy).Type(), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_EQ(db().GetAttrDefList().size(), definitions + 1);
    // The null string arrives as the empty text.
    EXPECT_EQ(CarriedOf(*copy), levelName + "=42/;" + noteName + "=0/;");
    EXPECT_EQ(db().GetAttrValList().size(), values + 2);
    ASSERT_EQ(TheCommandManager().Size(), steps + 1);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetAttrDefList().size(), definitions);
    EXPECT_EQ(db().GetAttrValList().size(), values);
    EXPECT_EQ(CarriedOf(*text), levelName + "=42/;" + noteName + "=0/(null);");
}

TEST_F(DeepCopyTest, RefusalsAndFailures)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        int refusedValue;
        bool refuseCopy;
        int code;
        int definitionsAdded;
        int valuesAdded;
    };
    const Case cases[] = {
        { "read-only document", true, 0, false, 204, 0, 0 },
        { "refused row copy", false, 0, true, 131, 0, 0 },
        // The first carried value is refused; the second is still made.
        { "refused first value", false, 3, false, 130, 1, 1 },
        { "definition without carried values", false, 0, false, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::make_unique<TakeOverDatabase>(c.refusedValue, c.refuseCopy), c.readOnly);
        if (!c.readOnly && std::string(c.name) != "definition without carried values")
            GiveTextCarriedValues();
        const std::size_t definitions = db().GetAttrDefList().size();
        const std::size_t values = db().GetAttrValList().size();
        VAttrDefAd* marker = db().FindAttrDef("New");
        VAttrDefAd* copy = marker;
        VValidationResultSet result;
        EXPECT_EQ(document->CopyDataAdDeep(result, *db().FindAttrDef("Text"), copy).Type(), c.code);
        if (c.readOnly)
            EXPECT_EQ(copy, marker);
        else if (c.refuseCopy)
            EXPECT_EQ(copy, nullptr);
        else
            EXPECT_NE(copy, nullptr);
        EXPECT_EQ(db().GetAttrDefList().size(), definitions + c.definitionsAdded);
        EXPECT_EQ(db().GetAttrValList().size(), values + c.valuesAdded);
    }
}

} // namespace
} // namespace editor
