// Attribute definitions and values: text and number conversions by value type, the setters' checks,
// the enumeration texts, validation and the file contents of File attributes.
#include "editor/data/attribute_ad.h"

#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/settings.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace editor {
namespace {

// Definitions are kept by the test; the database stores file bytes per value row.
class AttributeDatabase : public VSgbDatabase
{
public:
    // Offers no definitions of its own, so a setter that asks the database for others finds none.
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int) const override { return {}; }
    // Reports that no value is stored yet, whatever keys are asked for.
    VAttrValAd* FindAttributeValue(
        const VSgbKey&, const VSgbKey&, const VSgbKey&, const VSgbKey&) const override
    {
        return nullptr;
    }
    VValidationResult AssignDataAdImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }
    VValidationResultSet AssignAttrDefImp(VDataAdRoot&, const VDataAdRoot&, bool) override { return {}; }
    // Returns the member, so a test can switch the answer in the middle of its run.
    bool ProviderCanSave() const override { return canSave; }
    bool HasRelationAttributes() const override { return relationTable; }
    // The map's index operator adds an empty entry for an unknown value, so reading before any
    // write gives an empty text and not an error.
    std::string ReadAttributeFile(const VAttrValAd& value) override { return files[&value]; }
    void WriteAttributeFile(const VAttrValAd& value, const std::string& bytes) override
    {
        // A later write replaces the bytes of the same value object.
        files[&value] = bytes;
    }

    bool canSave = false;
    bool relationTable = true;
    // Keyed by the address of the value, not by its row keys: two values with equal keys still
    // hold separate contents.
    std::map<const VAttrValAd*, std::string> files;
};

// Installs the settings and display format that the conversions read from global state, and hands
// out definitions and values that live until the test ends.
class Attributes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The number format is global and several tests change it, so the old one is kept and put
        // back in TearDown().
        mSavedFormat = GetNumberFormat();
        SetEditorAppSettings(&app);
    }
    void TearDown() override
    {
        // TearDown() runs before the fixture's members are destroyed, so the global pointer to app
        // is cleared while app still exists.
        SetEditorAppSettings(nullptr);
        SetNumberFormat(mSavedFormat);
    }

    // A definition of the value type held with one reference, and a value of it for a message.
    VAttrDefAd& Definition(int valueType)
    {
        VAttrDef row;
        // Each definition made here has the same key, 40, and the same name; tests tell them apart
        // by object.
        row.dbId = { 40, DBSTATUS_S_OK };
        row.name.Set("Attr", DBSTATUS_S_OK);
        row.objectType.Set(8, DBSTATUS_S_OK);
        // Writing the row directly lets a test build a definition with value type 6 or -1.
        // SetValueType(6) would refuse the first with code 280.
        row.valueType.Set(valueType, DBSTATUS_S_OK);
        auto* def = new VAttrDefAd(row, nullptr, db);
        // This is the reference that the deleter in held gives back; the deleter releases the
        // object and does not delete it directly.
        def->AddRef();
        held.emplace_back(def, [](VDataAdRoot* p) { p->Release(); });
        return *def;
    }
    VAttrValAd& Value(VAttrDefAd& def)
    {
        // The value starts with number 0 and an empty text, which is what the tests expect to find
        // after a refused text. It belongs to the fixture's one message object.
        auto* value = new VAttrValAd(*object, def, 0, "", nullptr, db);
        value->AddRef();
        held.emplace_back(value, [](VDataAdRoot* p) { p->Release(); });
        return *value;
    }

    // Collects the message boxes, which lets a test count those raised by a failed assertion and
    // read their text.
    platform::ui::ScriptedUi ui;
    VSgbAppSettings app;
    AttributeDatabase db;
    std::unique_ptr<VMessagesAd> object = std::make_unique<VMessagesAd>(db);
    // Declared after db and object, so it is destroyed before them: the definitions and values are
    // released while the database they were built with still exists.
    std::vector<std::unique_ptr<VDataAdRoot, void (*)(VDataAdRoot*)>> held;
    int mSavedFormat = 2;
};

// Each row sends a text through SetValue() and reads back code, number and shown text. A format
// setting of 0 follows the number format: with format 2 the integer text 1F is read as 31 and
// shown as 0x1F. With setting 1 an integer is shown in decimal and a hex value in hexadecimal,
// whatever the number format says.
TEST_F(Attributes, IntegerAndHexTextsFollowTheDisplayFormats)
{
    struct Case
    {
        const char* name;
        int valueType;
        int intFormatSetting;
        int hexFormatSetting;
        int numberFormat;
        const char* text;
        int code; ///< a text that is no number of the kind is refused and stores nothing
        double number;
        const char* shown;
    };
    // Integers and hex values refuse a bad text with 191, floats with 190. The row with all bits
    // set expects 4294967295 and not -1, so a hex value is held unsigned.
    const Case cases[] = {
        { "integer, decimal: prefix reads hex", 0, 1, 1, 2, "0x1F", 0, 31, "31" },
        { "integer, decimal: bare hex digits are no number", 0, 1, 1, 2, "1F", 191, 0, "0" },
        { "integer, negative", 0, 1, 1, 2, "-12", 0, -12, "-12" },
        { "integer, blanks around", 0, 1, 1, 2, " 12 ", 0, 12, "12" },
        { "integer follows number format 2", 0, 0, 1, 2, "1F", 0, 31, "0x1F" },
        { "integer, no number", 0, 1, 1, 2, "abc", 191, 0, "0" },
        { "integer, a number with text behind it", 0, 1, 1, 2, "12abc", 191, 0, "0" },
        { "hex: all bits", 4, 1, 1, 1, "0xFFFFFFFF", 0, 4294967295.0, "0xFFFFFFFF" },
        { "hex, bare digits", 4, 1, 1, 1, "ff", 0, 255, "0xFF" },
        { "hex, no hexadecimal digits", 4, 1, 1, 1, "fg", 191, 0, "0x0" },
        { "hex follows number format 1", 4, 1, 0, 1, "255", 0, 255, "255" },
        { "float", 1, 1, 1, 2, "2.5e3", 0, 2500, "2500" },
        { "float, no number", 1, 1, 1, 2, "abc", 190, 0, "0" },
        { "float, a number with text behind it", 1, 1, 1, 2, "2.5 kg", 190, 0, "0" },
        { "float shows fifteen digits", 1, 1, 1, 2, "0.3333333333333333", 0, 0.3333333333333333, "0.333333333333333" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Settings().intAttribDisplayFormat = c.intFormatSetting;
        app.Settings().hexAttribDisplayFormat = c.hexFormatSetting;
        SetNumberFormat(c.numberFormat);
        // A fresh definition and value for each row: the 0 expected after a refused text is then
        // the starting value and not a leftover of the row before.
        VAttrDefAd& def = Definition(c.valueType);
        VAttrValAd& value = Value(def);
        EXPECT_EQ(value.SetValue(c.text).Type(), c.code);
        EXPECT_EQ(value.GetNumberValue(), c.number);
        // A number kind leaves the text column empty even when its text was accepted.
        EXPECT_EQ(value.GetStringValue(), "");
        EXPECT_EQ(value.GetValueText(), c.shown);
    }
}

TEST_F(Attributes, EnumerationTexts)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::string> items;
    };
    // The text is split at each line feed, and a carriage return directly before it is dropped. So
    // n line feeds give n + 1 items: the empty text gives one empty item, and a trailing separator
    // adds an empty one at the end.
    const Case cases[] = {
        { "CR LF", "Low\r\nHigh", { "Low", "High" } },
        { "bare LF keeps every letter", "Low\nHigh", { "Low", "High" } },
        { "trailing CR LF", "a\r\n", { "a", "" } },
        { "empty", "", { "" } },
        { "empty item", "a\n\nb", { "a", "", "b" } },
        { "CR inside an item stays", "a\rb\nc", { "a\rb", "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content shows that the function replaces the list and does not append to it.
        std::vector<std::string> items { "stale" };
        SplitEnumValues(c.text, items);
        EXPECT_EQ(items, c.items);
    }

    VAttrDefAd& def = Definition(3);
    // Off gets index 0 and On index 1; a value stores the index, so the text On is read back as
    // number 1.
    def.SetEnumValues("Off\r\nOn");
    VAttrValAd& value = Value(def);
    EXPECT_EQ(value.SetValue("On").Type(), 0);
    EXPECT_EQ(value.GetNumberValue(), 1);
    EXPECT_EQ(value.GetValueText(), "On");
    // Items are matched with their exact case. The refused text leaves the index at 1.
    const VValidationResultSet wrongCase = value.SetValue("on");
    EXPECT_EQ(wrongCase.Type(), 189);
    EXPECT_EQ(value.GetNumberValue(), 1);
    // The default of a definition follows the same rule: ON is refused and the default index stays
    // 0 until On is set.
    EXPECT_EQ(def.SetValue("ON").Code(), 189);
    EXPECT_EQ(def.GetNumberValue(), 0);
    EXPECT_EQ(def.SetValue("On").Code(), 0);
    // With the argument true, the text of a default carries an asterisk at its end.
    EXPECT_EQ(def.GetDefaultValueText(true), "On*");
    // Two items allow the indexes 0 and 1, so 2 is refused, and the message gets the definition's
    // name as its parameter.
    EXPECT_EQ(VAttrValAd::ValidateNumberValue(def, 2, "x").Code(), 124);
    EXPECT_EQ(VAttrValAd::ValidateNumberValue(def, 2, "x").Params(), std::vector<std::string> { "Attr" });
    EXPECT_EQ(VAttrValAd::ValidateNumberValue(def, 1, "x").Code(), 0);
}

// A string value holds at most 255 bytes: a longer text is refused, also one of fewer characters, and
// the value keeps what it had.
// The check of a definition: an enumeration's default may be at most its number of values; other
// value types carry no enumeration and any default number passes.
TEST_F(Attributes, TheCheckOfADefinitionBoundsOnlyAnEnumerationsDefault)
{
    const struct
    {
        const char* name;
        int valueType;
        double defaultNumber;
        bool fails;
    } rows[] = {
        { "enumeration at its value count", AttrValueType_Enum, 2, false },
        { "enumeration past its value count", AttrValueType_Enum, 3, true },
        { "integer", 0, 5, false },
        { "float", 1, 1e6, false },
        { "hex", 4, 255, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VAttrDef stored;
        stored.dbId = { 41, DBSTATUS_S_OK };
        stored.name.Set("Checked", DBSTATUS_S_OK);
        stored.objectType.Set(8, DBSTATUS_S_OK);
        stored.valueType.Set(row.valueType, DBSTATUS_S_OK);
        if (row.valueType == AttrValueType_Enum)
            stored.enumValues.Set("Off\r\nOn", DBSTATUS_S_OK);
        // Stored in the row and not through a setter, so that AssertValid() is the first to judge
        // the number.
        stored.defaultNumber.Set(row.defaultNumber, DBSTATUS_S_OK);
        VAttrDefAd def(stored, nullptr, db);
        ASSERT_EQ(def.GetNumberValue(), row.defaultNumber);
        if (row.valueType == AttrValueType_Enum)
            ASSERT_EQ(def.GetEnumValueList().size(), 2u);
        // The rows share one ui, so only boxes beyond this count belong to the current row.
        const std::size_t boxes = ui.boxes().size();
        if (!row.fails) {
            EXPECT_NO_THROW(def.AssertValid());
            EXPECT_EQ(ui.boxes().size(), boxes);
            continue;
        }
        // A failed check does two things, both expected here: it shows one box and throws.
        EXPECT_THROW(def.AssertValid(), VSgbAssertException);
        ASSERT_EQ(ui.boxes().size(), boxes + 1);
        // The box quotes the source text of the condition, so renaming mEnumValueList or rewording
        // the check changes what this line has to look for.
        EXPECT_NE(ui.boxes().back().text.find("Expression: GetNumberValue() <= mEnumValueList.size()"),
            std::string::npos)
            << ui.boxes().back().text;
    }
}

TEST_F(Attributes, StringValuesHoldAtMost255Bytes)
{
    VAttrValAd& value = Value(Definition(AttrValueType_String));
    // 128 letters of two bytes each in UTF-8 make 256 bytes: half the limit when counted in
    // characters, one past it in bytes.
    std::string twoByte;
    for (int i = 0; i < 128; ++i)
        twoByte += "\xC3\xBC";
    const struct
    {
        const char* name;
        std::string text;
        int code;
    } rows[] = {
        { "short", "abc", 0 },
        { "255 bytes", std::string(255, 'a'), 0 },
        { "256 bytes", std::string(256, 'b'), 187 },
        { "128 characters of 256 bytes", twoByte, 187 },
        { "127 characters of 254 bytes", twoByte.substr(2), 0 },
    };
    // Hides the fixture's member of the same name. It is the last accepted text: after the 256
    // letters b are refused, the value must still return the 255 letters a.
    std::string held;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(value.SetStringValue(row.text).Code(), row.code);
        if (row.code == 0)
            held = row.text;
        EXPECT_EQ(value.GetStringValue(), held);
    }
}

// The single bound setters take a bound equal to the other one and refuse one past it, keeping both
// bounds; the rows run in order on one definition that starts at 1..10.
TEST_F(Attributes, EachBoundMayMeetTheOtherButNotPassIt)
{
    VAttrDefAd& def = Definition(0);
    ASSERT_EQ(def.SetMinMax(1, 10).Code(), 0);
    const struct
    {
        const char* name;
        bool setsMaximum;
        double bound;
        int code;
        double low; ///< the bounds held afterwards
        double high;
    } rows[] = {
        { "maximum down to the minimum", true, 1, 0, 1, 1 },
        { "maximum just below the minimum", true, 0.5, 196, 1, 1 },
        { "maximum back up", true, 10, 0, 1, 10 },
        { "minimum up to the maximum", false, 10, 0, 10, 10 },
        { "minimum just above the maximum", false, 10.5, 196, 10, 10 },
        { "minimum back down", false, -3, 0, -3, 10 },
        { "maximum onto a negative minimum", true, -3, 0, -3, -3 },
    };
    // Each row starts from the bounds the row before it left. From 1..1 a maximum of 0.5 gives 196
    // and leaves 1..1, and the next row raises the maximum to 10 again, so rows cannot be moved or
    // dropped singly.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const VValidationResult result =
            row.setsMaximum ? def.SetMaximum(row.bound) : def.SetMinimum(row.bound);
        EXPECT_EQ(result.Code(), row.code);
        EXPECT_EQ(def.GetMinimum(), row.low);
        EXPECT_EQ(def.GetMaximum(), row.high);
    }
}

TEST_F(Attributes, DefinitionSetters)
{
    VAttrDefAd& def = Definition(0);
    EXPECT_EQ(def.SetMinMax(1, 10).Code(), 0);
    // A pair in the wrong order is refused as a whole: neither 5 nor 3 is stored, and 1..10
    // remains.
    EXPECT_EQ(def.SetMinMax(5, 3).Code(), 196);
    EXPECT_EQ(def.GetMinimum(), 1);
    EXPECT_EQ(def.GetMaximum(), 10);
    EXPECT_EQ(def.SetMinimum(11).Code(), 196);
    EXPECT_EQ(def.SetMaximum(0).Code(), 196);
    EXPECT_EQ(def.SetMaximum(10).Code(), 0);

    // The default has to lie within 1..10. A number below gives 197 with the name and the bound as
    // parameters, a number above gives 198, and the old default stays in both cases.
    const VValidationResult below = def.SetNumberValue(0);
    EXPECT_EQ(below.Code(), 197);
    EXPECT_EQ(below.Params(), (std::vector<std::string> { "Attr", "1" }));
    EXPECT_EQ(def.SetNumberValue(4).Code(), 0);
    EXPECT_EQ(def.GetNumberValue(), 4);
    EXPECT_EQ(def.SetValue("11").Code(), 198);
    EXPECT_EQ(def.GetNumberValue(), 4);
    // This setter does not look at the bounds: 99 is accepted although the maximum is 10.
    // Validate() is what reports such a default.
    EXPECT_EQ(def.SetDefaultNumber(99).Code(), 0);

    // Code 13 does not mean refused: -1 is stored and shows as a dash. The unknown type 6 below is
    // refused with 280 and leaves -1 in place.
    EXPECT_EQ(def.SetValueType(-1).Code(), 13);
    EXPECT_EQ(def.GetValueType(), -1);
    EXPECT_EQ(def.GetDefaultValueText(false), "-");
    // A stored value type the editor does not know shows as such.
    EXPECT_EQ(Definition(6).GetDefaultValueText(false), "Unknown Value Type");
    EXPECT_EQ(Definition(6).GetDefaultValueText(true), "Unknown Value Type*");
    EXPECT_EQ(Value(Definition(6)).GetValueText(), "Unknown Value Type");
    EXPECT_EQ(def.SetValueType(6).Code(), 280);
    EXPECT_EQ(def.GetValueType(), -1);
    // With value type -1 there is no kind to convert the text to, so even a plain number is turned
    // down.
    EXPECT_EQ(def.SetValue("1").Code(), 282);

    // Object type -1 has its own code, 12, while 41 gives the general 280 and leaves the 10 set
    // before it.
    EXPECT_EQ(def.SetObjectType(-1).Code(), 12);
    EXPECT_EQ(def.SetObjectType(10).Code(), 0);
    EXPECT_EQ(def.SetObjectType(41).Code(), 280);
    EXPECT_EQ(def.GetAttrObjectType(), 10);
    // Switches the provider's answer for the next call, which then refuses object type 0.
    db.canSave = true;
    EXPECT_EQ(def.SetObjectType(0).Code(), 280);

    // Two outcomes that look alike: code 24 reports the leading digit but the name is stored,
    // while code 200 refuses VERSION and keeps 1st. A caller cannot take every nonzero code as a
    // refusal.
    EXPECT_EQ(def.SetName("1st").Type(), 24);
    EXPECT_EQ(def.GetName(), "1st");
    EXPECT_EQ(def.SetName("VERSION").Type(), 200);
    EXPECT_EQ(def.GetName(), "1st");
    EXPECT_EQ(def.SetDefaultString("a\"b").Code(), 192);
    EXPECT_EQ(def.GetModifyRights(), 0);
}

TEST_F(Attributes, NewDefinitionAndCopies)
{
    // The counters outlive a single test, so they are reset here for the first new definition to
    // get key 1 and the name ending in 1.
    ResetNewKeyCounters();
    VAttrDefAd def(nullptr, db);
    EXPECT_EQ(def.GetName(), "New_AttrDef_1");
    EXPECT_EQ(def.GetAttrObjectType(), 8);
    EXPECT_EQ(def.GetValueType(), 0);
    // The empty enumeration text gives one empty item, not an empty list.
    EXPECT_EQ(def.GetEnumValueList(), std::vector<std::string> { "" });

    def.SetEnumValues("a\r\nb");
    // The copy has to carry the split list as well as the row, or GetEnumValue() would not match
    // the text.
    VAttrDefAd copy(def);
    EXPECT_TRUE(copy == def);
    EXPECT_EQ(copy.GetEnumValueList().size(), 2u);
    VAttrDefAd other(nullptr, db);
    EXPECT_FALSE(other == def);
    other = def;
    EXPECT_TRUE(other == def);
    // Assignment takes over the key too: other was made with a key of its own and now has key 1
    // like def.
    EXPECT_EQ(*other.GetDbID(), (VSgbKey { 1, DBSTATUS_S_OK }));
    EXPECT_EQ(other.GetEnumValue(1), "b");
    // An index past the last item gives an empty text and no error.
    EXPECT_EQ(other.GetEnumValue(2), "");

    // Reading a row with key 7 moves the counter on, so the next new definition is number 8 and
    // cannot collide with the stored one.
    VAttrDef row;
    row.dbId = { 7, DBSTATUS_S_OK };
    VAttrDefAd read(row, nullptr, db);
    EXPECT_EQ(VAttrDefAd(nullptr, db).GetName(), "New_AttrDef_8");

    // The object type is compared before the key: type 2 with key 9 comes before type 8 with key
    // 1.
    VAttrDef low, high;
    low.objectType = { 2, DBSTATUS_S_OK };
    high.objectType = { 8, DBSTATUS_S_OK };
    low.dbId = { 9, DBSTATUS_S_OK };
    high.dbId = { 1, DBSTATUS_S_OK };
    VAttrDefAd a(low, nullptr, db), b(high, nullptr, db);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
}

TEST_F(Attributes, StringValuesAreCheckedNeverCut)
{
    VAttrDefAd& def = Definition(2);
    VAttrValAd& value = Value(def);
    // Only the text column takes part for this type; the number stays 0.
    EXPECT_EQ(value.SetValue("text").Type(), 0);
    EXPECT_EQ(value.GetStringValue(), "text");
    EXPECT_EQ(value.GetNumberValue(), 0);
    // A double quote is refused with 192, and the earlier text stays.
    EXPECT_EQ(value.SetValue("a\"b").Type(), 192);
    EXPECT_EQ(value.GetStringValue(), "text");
    // 200 letters of two bytes are 400 bytes, well over the limit of 255 although the letter count
    // is below it.
    std::string multibyte;
    for (int i = 0; i < 200; ++i)
        multibyte += "\xC3\xA4";
    EXPECT_EQ(value.SetStringValue(multibyte).Code(), 187);
    EXPECT_EQ(value.GetStringValue(), "text");
    EXPECT_EQ(value.SetStringValue(std::string(255, 'x')).Code(), 0);
    EXPECT_EQ(value.GetName(), "Attr");
    // A value answers GetName() with the name of its definition but has no display name; asking
    // for one raises the assertion.
    EXPECT_THROW(value.GetDisplayName(), VSgbAssertException);

    VAttrValAd copy(value);
    EXPECT_TRUE(copy.IsEqual(value));
    EXPECT_EQ(&copy.GetAttrDefAd(), &def);
    // One reference is held by the fixture and one each by value and copy, so a definition lives
    // at least as long as the values that refer to it.
    EXPECT_EQ(def.RefCount(), 3);
}

TEST_F(Attributes, Validation)
{
    VAttrDefAd& def = Definition(0);
    def.SetMinMax(1, 10);
    // The setter accepts 20 although the bounds are 1..10; the check that follows reports it with
    // 198.
    def.SetDefaultNumber(20);
    const VValidationResultSet result = def.Validate(db);
    EXPECT_EQ(result.Type(), 198);
    def.SetDefaultNumber(5);
    EXPECT_EQ(def.Validate(db).Type(), 0);
    // A name with a blank is stored by the setter and reported by Validate() with 25, so a
    // definition can hold a name that does not pass the check.
    def.SetName("a b");
    EXPECT_EQ(def.Validate(db).Type(), 25);

    VAttrDefAd& text = Definition(2);
    VAttrValAd& value = Value(text);
    EXPECT_EQ(value.Validate(db).Type(), 0);
}

TEST_F(Attributes, FileContents)
{
    VAttrDefAd& def = Definition(5);
    VAttrValAd& value = Value(def);
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path source = folder / "in.bin";
    // The length is given because the content starts with a zero byte: 2 + 7 + 1 = 10 bytes.
    // Without it the string would end before the first byte and the test would compare empty
    // contents.
    const std::string bytes("\x00\x01payload\xff", 10);
    qor::testing::writeFile(source, bytes);

    EXPECT_EQ(value.LoadFileFromDisk(source, db).Code(), 0);
    // Loading passes the bytes to the database under this value; the byte-for-byte comparison
    // includes the zero and the 0xFF.
    EXPECT_EQ(db.files[&value], bytes);
    EXPECT_EQ(value.SaveFileToDisk(folder / "out.bin", db).Code(), 0);
    EXPECT_EQ(qor::testing::readFile(folder / "out.bin"), bytes);

    // A second value of the same definition gets its own entry, so the copy is seen to reach that
    // value.
    VAttrValAd& other = Value(def);
    EXPECT_EQ(value.CopyFileContent(other).Code(), 0);
    EXPECT_EQ(db.files[&other], bytes);

    // The folder of this path does not exist. Saving does not create it but fails with 281 and
    // names the path.
    const std::filesystem::path missing = folder / "missing" / "out.bin";
    const VValidationResult failed = value.SaveFileToDisk(missing, db);
    EXPECT_EQ(failed.Code(), 281);
    EXPECT_EQ(failed.Params(), std::vector<std::string> { missing.string() });

    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Bounds the load, so that a file whose reading would not end fails the test and does not
        // hang it.
        qor::testing::Deadline deadline(5000, name);
        EXPECT_EQ(value.LoadFileFromDisk(path, db).Code(), 281);
    }
    // The failed loads must not have touched the content stored earlier.
    EXPECT_EQ(db.files[&value], bytes);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A definition's chain holds the values added, in order; a copy is in no chain; a value that goes
// leaves it.
// Two attributes compare by their values (or, when asked, a missing value by the default): numbers
// by number, texts by text, an enumeration by its index and, when asked, by the texts or the whole
// list of the two definitions; a File attribute only with the very same value; different or unknown
// value types never.
TEST_F(Attributes, AttributesCompareByTheirValueType)
{
    // One side of a comparison. The lambda below writes number and text to the value, or to the
    // defaults of the definition when hasValue is false.
    struct Side
    {
        int valueType;
        const char* enumValues;
        double number; // the value's, or the default's when there is no value
        const char* text;
        bool hasValue;
    };
    struct Case
    {
        const char* name;
        Side mine;
        Side other;
        bool useDefaults;
        bool compareEnumTexts;
        bool compareEnumLists;
        bool equal;
    };
    // A value is measured against a missing one by the default only when useDefaults is set; when
    // both are missing, the defaults are compared even without it. For enumerations the index
    // decides unless a flag asks for more: index 1 in a, b and in a, c is equal by index, unequal
    // by text. With both flags the lists decide first, so index 0 is unequal there although both
    // texts are a.
    const Case cases[] = {
        { "integers alike", { 0, "", 4, "", true }, { 0, "", 4, "", true }, false, false, false, true },
        { "integers differ", { 0, "", 4, "", true }, { 0, "", 5, "", true }, false, false, false, false },
        { "types differ", { 0, "", 4, "", true }, { 1, "", 4, "", true }, false, false, false, false },
        { "unknown type", { 6, "", 4, "", true }, { 6, "", 4, "", true }, false, false, false, false },
        { "no type", { -1, "", 4, "", true }, { -1, "", 4, "", true }, false, false, false, false },
        { "texts alike", { 2, "", 0, "red", true }, { 2, "", 0, "red", true }, false, false, false, true },
        { "texts differ", { 2, "", 0, "red", true }, { 2, "", 0, "Red", true }, false, false, false, false },
        { "text and its default", { 2, "", 0, "red", true }, { 2, "", 0, "red", false }, true, false, false, true },
        { "text and another default", { 2, "", 0, "red", true }, { 2, "", 0, "blue", false }, true, false, false, false },
        { "text and no value", { 2, "", 0, "red", true }, { 2, "", 0, "red", false }, false, false, false, false },
        { "defaults alike", { 2, "", 0, "red", false }, { 2, "", 0, "red", false }, false, false, false, true },
        { "same index", { 3, "a\nb\nc", 1, "", true }, { 3, "a\nb\nc", 1, "", true }, false, false, false, true },
        { "other index", { 3, "a\nb\nc", 1, "", true }, { 3, "a\nb\nc", 2, "", true }, false, false, false, false },
        { "other index, lists compared", { 3, "a\nb", 0, "", true }, { 3, "a\nb", 1, "", true }, false, false, true, false },
        { "same index, other list", { 3, "a\nb", 1, "", true }, { 3, "a\nc", 1, "", true }, false, false, false, true },
        { "same index, lists compared", { 3, "a\nb", 1, "", true }, { 3, "a\nc", 1, "", true }, false, false, true, false },
        { "same index, same list compared", { 3, "a\nb", 1, "", true }, { 3, "a\nb", 1, "", true }, false, false, true, true },
        { "same index, texts compared", { 3, "a\nb", 1, "", true }, { 3, "a\nc", 1, "", true }, false, true, false, false },
        { "same text, texts compared", { 3, "a\nb", 0, "", true }, { 3, "a\nc", 0, "", true }, false, true, false, true },
        { "same text, lists compared first", { 3, "a\nb", 0, "", true }, { 3, "a\nc", 0, "", true }, false, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [this](const Side& side) {
            VAttrDefAd& def = Definition(side.valueType);
            def.GetRow().enumValues.Set(side.enumValues, DBSTATUS_S_OK);
            // The enumeration text went straight into the row, past SetEnumValues(), so the split
            // list has to be rebuilt or it would still belong to the old text.
            def.RefreshEnumValueList();
            VAttrValAd* value = nullptr;
            if (side.hasValue) {
                value = &Value(def);
                // Number and text are both written whatever the type; the comparison picks the
                // column that its value type uses.
                value->GetRow().numValue.Set(side.number, DBSTATUS_S_OK);
                value->GetRow().stringValue.Set(side.text, DBSTATUS_S_OK);
            } else {
                def.GetRow().defaultNumber.Set(side.number, DBSTATUS_S_OK);
                def.GetRow().defaultString.Set(side.text, DBSTATUS_S_OK);
            }
            // The attribute gets pointers only. The definition and value stay alive in held, so it
            // can be used after the lambda has returned.
            return VSgbAttribute(&def, value);
        };
        const VSgbAttribute mine = make(c.mine);
        const VSgbAttribute other = make(c.other);
        EXPECT_EQ(mine.IsEqual(other, c.useDefaults, c.compareEnumTexts, c.compareEnumLists), c.equal);
    }
    // A File attribute: the same value only.
    VAttrDefAd& file = Definition(AttrValueType_File);
    VAttrValAd& value = Value(file);
    // Same definition and equally without content, yet unequal to value: a File attribute is
    // compared by which value object it refers to.
    VAttrValAd& twin = Value(file);
    const VSgbAttribute one(&file, &value);
    EXPECT_TRUE(one.IsEqual(VSgbAttribute(&file, &value)));
    EXPECT_FALSE(one.IsEqual(VSgbAttribute(&file, &twin)));
    // Even with defaults allowed, a File value does not match a missing one, while two missing
    // values of the same definition do.
    EXPECT_FALSE(one.IsEqual(VSgbAttribute(&file, nullptr), true));
    EXPECT_TRUE(VSgbAttribute(&file, nullptr).IsEqual(VSgbAttribute(&file, nullptr)));
}

// Integer limits beyond 32 bits show as the nearest 32-bit number.
TEST_F(Attributes, IntegerLimitsBeyondThirtyTwoBitsShowTheirEnd)
{
    // Fixes the decimal display, because the number format 2 set next would otherwise show the
    // limits in hexadecimal.
    app.Settings().intAttribDisplayFormat = 1;
    SetNumberFormat(2);
    VAttrDefAd& def = Definition(AttrValueType_Integer);
    // The stored limits are doubles and can lie far outside the 32-bit range. 1e12 shows as
    // 2147483647 and -1e12 as -2147483648; when both limits lie beyond the same end, both show
    // that end.
    const struct
    {
        double minimum;
        double maximum;
        const char* shownMinimum;
        const char* shownMaximum;
    } cases[] = {
        { -1e12, 1e12, "-2147483648", "2147483647" },
        { -2147483648.0, 2147483647.0, "-2147483648", "2147483647" },
        { 1e12, 2e12, "2147483647", "2147483647" },
        { -2e12, -1e12, "-2147483648", "-2147483648" },
        { -5, 7, "-5", "7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        // The limits go directly into the row, so no setter judges the pairs, and a new attribute
        // without a value is made for each row to read them.
        def.GetRow().minimum.Set(c.minimum, DBSTATUS_S_OK);
        def.GetRow().maximum.Set(c.maximum, DBSTATUS_S_OK);
        const VSgbAttribute attribute(&def, nullptr);
        EXPECT_EQ(attribute.GetMinimumText(), c.shownMinimum);
        EXPECT_EQ(attribute.GetMaximumText(), c.shownMaximum);
    }
}

// Works without the fixture, on a plain database and with references counted by hand, because the
// test itself decides when each value goes.
TEST(AttrDefValues, TheChainFollowsTheValuesLives)
{
    VSgbDatabase database;
    VAttrDef defRow;
    defRow.dbId = { 1, DBSTATUS_S_OK };
    defRow.name.Set("Def", DBSTATUS_S_OK);
    auto* def = new VAttrDefAd(defRow, nullptr, database);
    def->AddRef();
    std::vector<VAttrValAd*> values;
    for (DB_ID object : { 10, 11, 12 }) {
        VAttrVal row;
        row.objectId = { object, DBSTATUS_S_OK };
        // The row takes the definition's own key, so row and definition agree before the value is
        // made.
        row.attributeDefinition = *def->GetDbID();
        auto* value = new VAttrValAd(row, *def, nullptr, database);
        value->AddRef();
        // Added in the order of creation, which is the order GetValues() has to give back.
        def->AddValue(*value);
        values.push_back(value);
    }
    // Walks the chain anew at every call and names the values by object id, so no released pointer
    // is needed to check the result.
    auto objects = [&] {
        std::vector<DB_ID> ids;
        for (VAttrValAd* v : def->GetValues())
            ids.push_back(v->GetRow().objectId.id);
        return ids;
    };
    EXPECT_EQ(objects(), (std::vector<DB_ID> { 10, 11, 12 }));
    {
        // The copy is destroyed at the end of this block. The check after it shows that its going
        // leaves the three originals linked.
        VAttrValAd copy(*values[0]);
        EXPECT_EQ(objects().size(), 3u);
    }
    EXPECT_EQ(objects(), (std::vector<DB_ID> { 10, 11, 12 }));
    // The values go in the order middle, last, only one left, so that each way of leaving the
    // chain is tried. This drops the last reference, so the pointer must not be used afterwards.
    values[1]->Release();
    EXPECT_EQ(objects(), (std::vector<DB_ID> { 10, 12 }));
    values[2]->Release();
    EXPECT_EQ(objects(), (std::vector<DB_ID> { 10 }));
    values[0]->Release();
    EXPECT_TRUE(def->GetValues().empty());
    // Released last: the test's own reference keeps the definition alive for the check of the
    // empty chain just above.
    def->Release();
}

} // namespace
} // namespace editor
