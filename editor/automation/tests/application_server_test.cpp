// The application object that clients in other processes create: opening a database through the
// program, its messages read by name, closing, failures with their texts, and its registry entries.
#include "editor/automation/application_server.h"

#include "editor/automation/tests/automation_fixture.h"

#include "platform/com/activation.h"
#include "platform/registry/registry.h"

#include <span>
#include <vector>

namespace editor {
namespace {

using namespace automation_tests;

// The outcome of one call. When the server raises an exception, hr holds the code from inside it
// instead of DISP_E_EXCEPTION, so tests compare with the code the server meant. The description
// stays empty for any other outcome.
struct Answer
{
    com::HRESULT hr = com::S_OK;
    com::Variant result;
    std::string description;
};

// Calls the member of the dispatch id: the arguments given first to last.
Answer CallId(com::IDispatch* object, com::DISPID id, std::uint16_t flags, std::vector<com::Variant> args = {})
{
    Answer answer;
    // IDispatch expects arguments last to first: a path and a flag go out as flag, path. The
    // entries are plain copies of the VARIANT structs, so args keeps owning strings and objects
    // and must live until Invoke has returned.
    std::vector<com::VARIANT> reversed;
    for (auto at = args.rbegin(); at != args.rend(); ++at)
        reversed.push_back(at->v);
    com::DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<com::UINT>(reversed.size());
    com::EXCEPINFO exception;
    // The last argument is null, so Invoke has no place to report the index of a bad argument; the
    // tests look for it in the description instead.
    answer.hr = object->Invoke(id, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT, flags, &params, &answer.result.v,
        &exception, nullptr);
    if (answer.hr == com::DISP_E_EXCEPTION) {
        answer.hr = exception.scode;
        answer.description = com::Utf8FromUtf16(com::bstrView(exception.bstrDescription));
    }
    // The receiver of an EXCEPINFO has to free its strings, which is why the text is copied into
    // the answer first. SysFreeString ignores null, so no check is needed for calls without an
    // exception.
    com::SysFreeString(exception.bstrDescription);
    return answer;
}

// Calls a member by name as the socket's server does: the arguments given first to last.
Answer Call(com::IDispatch* object, const char16_t* name, std::uint16_t flags, std::vector<com::Variant> args = {})
{
    // GetIDsOfNames takes pointers to non-const characters, hence the local copy of the name.
    std::u16string member = name;
    com::OLECHAR* names[] = { member.data() };
    com::DISPID id = 0;
    Answer answer;
    answer.hr = object->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id);
    // An unknown name ends here with the code of the lookup and an empty description; nothing is
    // invoked.
    if (com::FAILED(answer.hr))
        return answer;
    return CallId(object, id, flags, std::move(args));
}

Answer Get(com::IDispatch* object, const char16_t* name)
{
    return Call(object, name, com::DISPATCH_PROPERTYGET);
}

// A call the server refuses with its code (by default: a wrong count of arguments) and its words;
// the call gives no result.
struct RefusedCall
{
    const char* name;
    // Not owned: the test keeps the object alive while the table is in use.
    com::IDispatch* object;
    const char16_t* member;
    std::uint16_t flags;
    std::vector<com::Variant> args;
    // A bare pointer, so a text taken from a std::string must stay unchanged until ExpectRefused
    // has returned.
    const char* says;
    com::HRESULT hr = com::DISP_E_BADPARAMCOUNT;
};

// Each case is called by name and must fail with its exact code and text. The result is checked
// too, because a member that fills in a value and then fails would otherwise go unnoticed.
void ExpectRefused(std::span<const RefusedCall> cases)
{
    for (const RefusedCall& c : cases) {
        SCOPED_TRACE(c.name);
        Answer refused = Call(c.object, c.member, c.flags, c.args);
        EXPECT_EQ(refused.hr, c.hr);
        EXPECT_EQ(refused.description, c.says);
        EXPECT_EQ(refused.result.v.vt, com::VT_EMPTY);
    }
}

// Paths and texts are UTF-8 in the tests while automation strings are UTF-16, so they are
// converted here.
com::Variant Text(const std::string& text)
{
    return com::Variant(std::u16string_view(com::Utf16FromUtf8(text)));
}

class ApplicationServerTest : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        readOnlyDocument = std::make_unique<VSgbDatabaseDocument>();
        // the same objects in a file of its own, opened read-only
        ASSERT_TRUE(readOnlyDocument->OpenReadOnly(
            testing::WriteDbc(std::string(testing::kHeader) + kBody, "auto_read_only.dbc"), true));
        automation::ApplicationHost host;
        // Opens nothing: for the known path it hands out one of the two prepared documents, chosen
        // by the flag. The call is recorded before the path is checked, so a failed open counts in
        // opens as well.
        host.open = [this](const std::string& file, bool readOnly, std::string& failure) -> VSgbDatabaseDocument* {
            opens.emplace_back(file, readOnly);
            if (file == path)
                return readOnly ? readOnlyDocument.get() : document.get();
            // A null document means failure, and this text is what the client later reads as the
            // description of its error.
            failure = "The database file '" + file + "' cannot be opened!";
            return nullptr;
        };
        // Only notes which document was closed. The document stays alive, so a test can open the
        // same path again afterwards.
        host.close = [this](VSgbDatabaseDocument& closed) { closes.push_back(&closed); };
        // An empty text means the program is free; any other text refuses opening and closing and
        // becomes the description of the error. It is read at call time, so a test switches the
        // state by assigning to busy.
        host.busy = [this] { return busy; };
        // The callbacks hold this fixture's address, so the server must be stopped before the
        // fixture goes away.
        ASSERT_EQ(automation::StartApplicationServer(std::move(host)), com::S_OK);
        // CLSCTX_LOCAL_SERVER asks for the class as a client in another process would. That works
        // only once the server has been started, hence the order.
        ASSERT_EQ(com::CoCreateInstance(automation::kApplicationClassId, nullptr, com::CLSCTX_LOCAL_SERVER,
                      com::IDispatch::iid, application.putVoid()),
            com::S_OK);
    }
    void TearDown() override
    {
        // The client's reference goes first, then the server, and only then the document that the
        // server's open callback can hand out.
        application.reset();
        automation::StopApplicationServer();
        readOnlyDocument.reset();
        AutomationTest::TearDown();
    }

    /// The database opened from `path`, its Messages list and the list's first message; a fatal
    /// failure when a step fails.
    struct FirstMessage
    {
        // messages and item hold the objects, while list and message below merely borrow their
        // pointers. The struct must therefore live as long as either pointer is used.
        Answer messages;
        Answer item;
        com::IDispatch* list = nullptr;
        com::IDispatch* message = nullptr;
    };
    // ASSERT macros need a function returning void, so the results come back through the
    // parameters. A fatal failure leaves only this function; callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void OpenFirstMessage(com::ComPtr<com::IDispatch>& opened, FirstMessage& first)
    {
        opened = Open({ Text(path) });
        ASSERT_TRUE(opened);
        first.messages = Get(opened.get(), u"Messages");
        ASSERT_EQ(first.messages.result.v.vt, com::VT_DISPATCH);
        first.list = first.messages.result.v.pdispVal;
        first.item = Call(first.list, u"Item", com::DISPATCH_METHOD, { com::Variant(1) });
        ASSERT_EQ(first.item.result.v.vt, com::VT_DISPATCH);
        first.message = first.item.result.v.pdispVal;
    }

    // Gives null after a failed open, with the failure already recorded, so callers check the
    // pointer before using it.
    com::ComPtr<com::IDispatch> Open(std::vector<com::Variant> args)
    {
        Answer opened = Call(application.get(), u"OpenDatabase", com::DISPATCH_METHOD, std::move(args));
        EXPECT_EQ(opened.hr, com::S_OK) << opened.description;
        EXPECT_EQ(opened.result.v.vt, com::VT_DISPATCH);
        // pdispVal is one member of a union and means something only when the type is VT_DISPATCH.
        return opened.result.v.vt == com::VT_DISPATCH ? com::ComPtr<com::IDispatch>(opened.result.v.pdispVal) : nullptr;
    }

    com::ComPtr<com::IDispatch> application;
    std::unique_ptr<VSgbDatabaseDocument> readOnlyDocument;
    // The file and read-only flag of each open that reached the program, in call order.
    std::vector<std::pair<std::string, bool>> opens;
    // The documents the program was asked to close, kept to compare addresses and never
    // dereferenced.
    std::vector<VSgbDatabaseDocument*> closes;
    std::string busy; ///< what the program answers while it shows a dialog
};

// Runs a whole session once for each form of the optional read-only flag: true, false, a number
// and left out. A number 1 counts as true, and without a flag the database opens writable.
TEST_F(ApplicationServerTest, OpensTheFileReadsEachMessageAndClosesIt)
{
    struct Case
    {
        const char* name;
        std::vector<com::Variant> flag;
        bool readOnly;
    };
    const Case cases[] = {
        { "read-only", { com::Variant::boolean(true) }, true },
        { "writable", { com::Variant::boolean(false) }, false },
        { "a number counts as a flag", { com::Variant(1) }, true },
        { "no flag", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records add up over the fixture's life, so each round starts with empty ones to
        // check exactly one open and one close.
        opens.clear();
        closes.clear();
        // The path comes first, followed by the flag if there is one; the "no flag" case sends a
        // single argument.
        std::vector<com::Variant> args { Text(path) };
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        com::ComPtr<com::IDispatch> opened = Open(args);
        ASSERT_TRUE(opened);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0], std::make_pair(path, c.readOnly));

        // The two documents belong to different files, so the path the client reads shows which of
        // them it was given.
        VSgbDatabaseDocument& handed = c.readOnly ? *readOnlyDocument : *document;
        EXPECT_EQ(com::Utf8FromUtf16(com::bstrView(Get(opened.get(), u"Path").result.v.bstrVal)), handed.GetPathName());
        Answer readOnly = Get(opened.get(), u"readonly"); // names in any case
        EXPECT_EQ(readOnly.result.v.vt, com::VT_BOOL);
        // Compared with VARIANT_FALSE because an automation true is -1, not 1.
        EXPECT_EQ(readOnly.result.v.boolVal != com::VARIANT_FALSE, c.readOnly);
        EXPECT_EQ(Get(opened.get(), u"IsModified").result.v.boolVal, com::VARIANT_FALSE);
        Answer messages = Get(opened.get(), u"Messages");
        ASSERT_EQ(messages.result.v.vt, com::VT_DISPATCH);
        com::IDispatch* list = messages.result.v.pdispVal;
        EXPECT_EQ(Get(list, u"Count").result.v.lVal, 3);
        // An empty name must not fall through to the default member, not even on the list, which
        // has one. That member is reached by its dispatch id instead, as checked below.
        for (com::IDispatch* object : { application.get(), opened.get(), list })
            EXPECT_EQ(Get(object, u"").hr, com::DISP_E_UNKNOWNNAME) << "no nameless member";
        const std::vector<std::pair<std::string, int>> expected { { "M1", 100 }, { "M2", 200 }, { "M3", 300 } };
        for (int i = 0; i < 3; ++i) {
            // Items count from 1: i = 0 asks for Item(1) and expects M1 with id 100, while i = 2
            // asks for Item(3) and expects M3 with id 300.
            Answer item = Call(list, u"Item", com::DISPATCH_METHOD, { com::Variant(i + 1) });
            ASSERT_EQ(item.hr, com::S_OK) << item.description;
            com::IDispatch* message = item.result.v.pdispVal;
            EXPECT_EQ(com::Utf8FromUtf16(com::bstrView(Get(message, u"Name").result.v.bstrVal)), expected[i].first);
            EXPECT_EQ(Get(message, u"Id").result.v.lVal, expected[i].second);
            EXPECT_EQ(Get(message, u"Dlc").result.v.lVal, 8);
            EXPECT_EQ(Get(message, u"Comment").result.v.vt, com::VT_BSTR);
            EXPECT_EQ(Get(message, u"").hr, com::DISP_E_UNKNOWNNAME) << "no nameless member";
        }
        // Item is the collection's default member: a call without a name reaches it.
        Answer byDefault = CallId(list, 0, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, { com::Variant(2) });
        // Dispatch id 0 is the one automation reserves for the default member. Method and
        // property-get flags are sent together, as clients do that cannot tell the two apart.
        ASSERT_EQ(byDefault.hr, com::S_OK) << byDefault.description;
        ASSERT_EQ(byDefault.result.v.vt, com::VT_DISPATCH);
        EXPECT_EQ(com::Utf8FromUtf16(com::bstrView(Get(byDefault.result.v.pdispVal, u"Name").result.v.bstrVal)), "M2");
        // The nearest indexes outside 1 to 3 on both sides; the error names the index asked for
        // and the count.
        for (int outside : { 0, 4 }) {
            Answer none = Call(list, u"Item", com::DISPATCH_METHOD, { com::Variant(outside) });
            EXPECT_EQ(none.hr, com::DISP_E_BADINDEX);
            EXPECT_EQ(none.description, "no item " + std::to_string(outside) + " of 3");
        }
        EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD).hr, com::S_OK);
        // Comparing the whole vector proves both that there was one close and that it was for the
        // document handed out.
        EXPECT_EQ(closes, std::vector<VSgbDatabaseDocument*> { &handed });
    }
}

// Close without an argument has to behave like Close(False): both keep the changes and refuse.
// Only an explicit True lets the close through to the program.
TEST_F(ApplicationServerTest, UnsavedChangesAreClosedOnlyWhenTheClientDropsThem)
{
    com::ComPtr<com::IDispatch> opened = Open({ Text(path) });
    ASSERT_TRUE(opened);
    // Set on the document after the client got its object, so IsModified has to report the present
    // state and not the one at opening.
    document->SetModifiedFlag(true);
    EXPECT_EQ(Get(opened.get(), u"IsModified").result.v.boolVal, com::VARIANT_TRUE);
    for (std::vector<com::Variant> keep : { std::vector<com::Variant> {}, { com::Variant::boolean(false) } }) {
        Answer refused = Call(opened.get(), u"Close", com::DISPATCH_METHOD, keep);
        EXPECT_EQ(refused.hr, com::E_FAIL);
        EXPECT_EQ(refused.description, "the database has unsaved changes: Close(True) drops them");
        // The refusal comes from the server itself; the program's close callback must not have
        // run.
        EXPECT_TRUE(closes.empty());
    }
    EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD, { com::Variant::boolean(true) }).hr, com::S_OK);
    EXPECT_EQ(closes.size(), 1u);
}

// While the program is busy (a dialog open over the database) neither an open nor a close reaches it:
// both are refused with the program's words, whatever the flags; reading goes on. Once it is free
// again both are served.
TEST_F(ApplicationServerTest, NoDatabaseIsOpenedOrClosedWhileTheProgramIsBusy)
{
    // Opened while the program is still free, since the close cases need a database object. That
    // open is then cleared from the record, so the check for an empty opens covers only the
    // refused calls.
    com::ComPtr<com::IDispatch> opened = Open({ Text(path) });
    ASSERT_TRUE(opened);
    opens.clear();
    busy = "the program shows the dialog \"Message 'M1'\"";
    // The cases point into the buffer of busy, so it must not change before ExpectRefused is done;
    // it is cleared only afterwards.
    const RefusedCall cases[] = {
        { "open", application.get(), u"OpenDatabase", com::DISPATCH_METHOD, { Text(path) }, busy.c_str(), com::E_FAIL },
        { "open read-only", application.get(), u"OpenDatabase", com::DISPATCH_METHOD,
            { Text(path), com::Variant::boolean(true) }, busy.c_str(), com::E_FAIL },
        { "close", opened.get(), u"Close", com::DISPATCH_METHOD, {}, busy.c_str(), com::E_FAIL },
        { "close dropping the changes", opened.get(), u"Close", com::DISPATCH_METHOD, { com::Variant::boolean(true) },
            busy.c_str(), com::E_FAIL },
    };
    ExpectRefused(cases);
    // The server has to ask whether the program is busy before it calls open or close, so neither
    // record may have grown.
    EXPECT_TRUE(opens.empty());
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(Get(opened.get(), u"Path").hr, com::S_OK);
    busy.clear();
    EXPECT_TRUE(Open({ Text(path) }));
    EXPECT_EQ(opens.size(), 1u);
    EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD).hr, com::S_OK);
    EXPECT_EQ(closes.size(), 1u);
}

// A member called with fewer arguments than it needs or more than it takes does nothing.
TEST_F(ApplicationServerTest, AMemberRefusesACallWithTooFewOrTooManyArguments)
{
    com::ComPtr<com::IDispatch> opened;
    FirstMessage first;
    // The calls below need one live object of each kind: application, database, list and message.
    ASSERT_NO_FATAL_FAILURE(OpenFirstMessage(opened, first));
    com::IDispatch* list = first.list;
    com::IDispatch* message = first.message;
    const com::Variant one(1);
    const com::Variant yes = com::Variant::boolean(true);
    // Each member gets a count just outside its range, and the words follow that range: "1 or 2"
    // and "at most 1" where an argument is optional, "no arguments" for plain properties. The
    // flags fit the member each time, so the count is the only thing wrong.
    const RefusedCall cases[] = {
        { "open without a path", application.get(), u"OpenDatabase", com::DISPATCH_METHOD, {},
            "OpenDatabase takes 1 or 2 arguments, not 0" },
        { "open with three", application.get(), u"OpenDatabase", com::DISPATCH_METHOD,
            { Text(path), yes, one }, "OpenDatabase takes 1 or 2 arguments, not 3" },
        { "path", opened.get(), u"Path", com::DISPATCH_PROPERTYGET, { one },
            "Path takes no arguments, not 1" },
        { "read-only", opened.get(), u"ReadOnly", com::DISPATCH_PROPERTYGET, { one },
            "ReadOnly takes no arguments, not 1" },
        { "modified", opened.get(), u"IsModified", com::DISPATCH_PROPERTYGET, { one },
            "IsModified takes no arguments, not 1" },
        { "messages", opened.get(), u"Messages", com::DISPATCH_PROPERTYGET, { one },
            "Messages takes no arguments, not 1" },
        { "close with two", opened.get(), u"Close", com::DISPATCH_METHOD, { yes, yes },
            "Close takes at most 1 argument, not 2" },
        { "count", list, u"Count", com::DISPATCH_PROPERTYGET, { one }, "Count takes no arguments, not 1" },
        { "item without an index", list, u"Item", com::DISPATCH_METHOD, {}, "Item takes 1 argument, not 0" },
        { "item with two", list, u"Item", com::DISPATCH_METHOD, { one, one },
            "Item takes 1 argument, not 2" },
        { "name", message, u"Name", com::DISPATCH_PROPERTYGET, { one }, "Name takes no arguments, not 1" },
        { "id", message, u"Id", com::DISPATCH_PROPERTYGET, { one }, "Id takes no arguments, not 1" },
        { "dlc", message, u"Dlc", com::DISPATCH_PROPERTYGET, { one }, "Dlc takes no arguments, not 1" },
        { "comment", message, u"Comment", com::DISPATCH_PROPERTYGET, { one },
            "Comment takes no arguments, not 1" },
    };
    ExpectRefused(cases);
    // The one open is that of OpenFirstMessage; the two bad OpenDatabase calls never reached the
    // program.
    EXPECT_EQ(opens.size(), 1u);
    EXPECT_TRUE(closes.empty());
    // Close(True) is also accepted when there are no changes to drop, and it shows that the
    // refused Close had not closed anything.
    EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD, { yes }).hr, com::S_OK);
    EXPECT_EQ(closes.size(), 1u);
}

// Setting a property that can only be read, or a wrong kind of argument, is refused with its code
// and words that name the member.
TEST_F(ApplicationServerTest, ARefusedCallSaysWhatIsWrongWithIt)
{
    com::ComPtr<com::IDispatch> opened;
    FirstMessage first;
    ASSERT_NO_FATAL_FAILURE(OpenFirstMessage(opened, first));
    com::IDispatch* list = first.list;
    com::IDispatch* message = first.message;
    // Two codes are told apart. Using a member in a way it does not offer gives
    // DISP_E_MEMBERNOTFOUND even though the name exists, while an argument of the wrong kind gives
    // DISP_E_TYPEMISMATCH.
    const RefusedCall cases[] = {
        { "put Name", message, u"Name", com::DISPATCH_PROPERTYPUT, { Text("Renamed") },
            "Name is read-only: it cannot be set", com::DISP_E_MEMBERNOTFOUND },
        { "put Comment", message, u"Comment", com::DISPATCH_PROPERTYPUT, { Text("x") },
            "Comment is read-only: it cannot be set", com::DISP_E_MEMBERNOTFOUND },
        { "put Path", opened.get(), u"Path", com::DISPATCH_PROPERTYPUT, { Text("/x.dbc") },
            "Path is read-only: it cannot be set", com::DISP_E_MEMBERNOTFOUND },
        { "Close as a property", opened.get(), u"Close", com::DISPATCH_PROPERTYGET, {},
            "Close is a method: call it", com::DISP_E_MEMBERNOTFOUND },
        { "an item index that is no number", list, u"Item", com::DISPATCH_METHOD, { Text("first") },
            "argument 1 of Item is not of the type it takes", com::DISP_E_TYPEMISMATCH },
    };
    ExpectRefused(cases);
    // Nothing changed.
    EXPECT_EQ(com::Utf8FromUtf16(com::bstrView(Get(message, u"Name").result.v.bstrVal)), "M1");
    EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD, { com::Variant::boolean(true) }).hr, com::S_OK);
}

// A client may keep its objects longer than the program keeps the database. The objects then have
// to notice that the document is gone and answer with an error instead of reaching into it.
TEST_F(ApplicationServerTest, AClosedDatabaseAndItsMessagesAnswerWithAnError)
{
    com::ComPtr<com::IDispatch> opened = Open({ Text(path) });
    ASSERT_TRUE(opened);
    Answer messages = Get(opened.get(), u"Messages");
    Answer item = Call(messages.result.v.pdispVal, u"Item", com::DISPATCH_METHOD, { com::Variant(1) });
    ASSERT_EQ(item.hr, com::S_OK);
    // The order counts: RemoveCommandsOf takes the document, so it has to run while the document
    // still exists.
    database.reset();
    TheCommandManager().RemoveCommandsOf(*document);
    document.reset(); // the program closed it
    for (const char16_t* member : { u"Path", u"ReadOnly", u"IsModified", u"Messages" }) {
        Answer closed = Get(opened.get(), member);
        EXPECT_EQ(closed.hr, com::E_UNEXPECTED);
        EXPECT_EQ(closed.description, "the database is closed");
    }
    // Close fails in the same way as the properties, and the program is not asked to close a
    // document it no longer has.
    EXPECT_EQ(Call(opened.get(), u"Close", com::DISPATCH_METHOD).hr, com::E_UNEXPECTED);
    EXPECT_TRUE(closes.empty());
    // The message object outlives the database as well and names itself in its text, which tells
    // the client which of its objects is stale.
    Answer name = Get(item.result.v.pdispVal, u"Name");
    EXPECT_EQ(name.hr, com::E_UNEXPECTED);
    EXPECT_EQ(name.description, "the database of this message is closed");
    document = std::make_unique<VSgbDatabaseDocument>(); // for the fixture's end
}

// Separates a file the program could not open, which gives E_FAIL with the program's own text,
// from an empty name, which the server turns down as E_INVALIDARG.
TEST_F(ApplicationServerTest, AFileThatDoesNotOpenIsTheCallsError)
{
    Answer failed = Call(application.get(), u"OpenDatabase", com::DISPATCH_METHOD, { Text("/no/such.dbc") });
    EXPECT_EQ(failed.hr, com::E_FAIL);
    EXPECT_EQ(failed.description, "The database file '/no/such.dbc' cannot be opened!");
    Answer empty = Call(application.get(), u"OpenDatabase", com::DISPATCH_METHOD, { Text("") });
    EXPECT_EQ(empty.hr, com::E_INVALIDARG);
    EXPECT_EQ(empty.description, "no database file named");
    // Only the first path got as far as the program; the empty one was refused before the open
    // callback.
    EXPECT_EQ(opens.size(), 1u);
    // Leaving the path out is a wrong count of arguments, unlike an empty path, which is a wrong
    // value.
    EXPECT_EQ(Call(application.get(), u"OpenDatabase", com::DISPATCH_METHOD).hr, com::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Get(application.get(), u"NoSuchMember").hr, com::DISP_E_UNKNOWNNAME);
}

TEST_F(ApplicationServerTest, TheClassObjectGoesWhenTheServerStopsAndComesBackAtTheNextStart)
{
    EXPECT_TRUE(automation::IsServingApplication());
    // The second round stops a server that was itself restarted, so stopping and starting must
    // leave nothing behind that blocks the next start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        automation::StopApplicationServer();
        com::ComPtr<com::IDispatch> none;
        // With the server stopped the class cannot be created at all; a client gets an error and
        // no half-working object.
        EXPECT_EQ(com::CoCreateInstance(automation::kApplicationClassId, nullptr, com::CLSCTX_LOCAL_SERVER,
                      com::IDispatch::iid, none.putVoid()),
            com::REGDB_E_CLASSNOTREG);
        EXPECT_FALSE(automation::IsServingApplication());
        // Started with a host that has no callbacks. The class can be created all the same, and
        // the lack shows only when a database is to be opened. The server left running after the
        // last round is stopped in TearDown.
        ASSERT_EQ(automation::StartApplicationServer({}), com::S_OK);
        com::ComPtr<com::IDispatch> again;
        EXPECT_EQ(com::CoCreateInstance(automation::kApplicationClassId, nullptr, com::CLSCTX_LOCAL_SERVER,
                      com::IDispatch::iid, again.putVoid()),
            com::S_OK);
        EXPECT_TRUE(automation::IsServingApplication());
        // Without a program to open files the call says so.
        Answer opened = Call(again.get(), u"OpenDatabase", com::DISPATCH_METHOD, { Text(path) });
        EXPECT_EQ(opened.hr, com::E_UNEXPECTED);
        EXPECT_EQ(opened.description, "the program cannot open databases");
    }
}

std::wstring LocalServer()
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    const std::wstring name = L"CLSID\\{04D01088-67E1-4581-BDA0-8A134F2C158F}\\LocalServer32";
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, name, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return L"<none>";
    std::vector<std::uint8_t> data;
    // The empty value name stands for the key's default value, which is where COM looks for the
    // server's path.
    reg::queryValue(key, L"", nullptr, &data);
    reg::closeKey(key);
    return reg::textOfData(data);
}

TEST(ApplicationRegistration, WritesTheProgIdsAndTheClassAndRemovesThem)
{
    // The program's path as it is, also beyond the 16-bit characters.
    ASSERT_EQ(automation::RegisterApplicationServer("/opt/s\xC3\xA9\xF0\x9F\x9A\x97/Sigbase"), com::S_OK);
    // The bytes C3 A9 are U+00E9 in UTF-8 and F0 9F 9A 97 are U+1F697. The second lies above
    // U+FFFF and needs a surrogate pair in UTF-16, so it would come back damaged if the path were
    // converted one 16-bit unit at a time.
    EXPECT_EQ(LocalServer(), L"/opt/s\u00E9\U0001F697/Sigbase");
    // Both names lead to the same class, but the way back from the class gives the versioned name,
    // as checked next.
    for (const char16_t* progId : { automation::kApplicationProgId, automation::kApplicationProgIdVersioned }) {
        com::CLSID found {};
        EXPECT_EQ(com::CLSIDFromProgID(progId, &found), com::S_OK);
        EXPECT_EQ(found, automation::kApplicationClassId);
    }
    com::OLECHAR* progId = nullptr;
    ASSERT_EQ(com::ProgIDFromCLSID(automation::kApplicationClassId, &progId), com::S_OK);
    EXPECT_EQ(std::u16string(progId), automation::kApplicationProgIdVersioned);
    // ProgIDFromCLSID allocates the string and leaves it to the caller to free; the comparison
    // above is finished with it by then.
    com::CoTaskMemFree(progId);
    ASSERT_EQ(automation::UnregisterApplicationServer(), com::S_OK);
    com::CLSID gone {};
    // Once the entries are removed, both directions of the lookup must fail, each with its own
    // code, and the LocalServer32 key must be gone too.
    EXPECT_EQ(com::CLSIDFromProgID(automation::kApplicationProgId, &gone), com::CO_E_CLASSSTRING);
    EXPECT_EQ(com::ProgIDFromCLSID(automation::kApplicationClassId, &progId), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(LocalServer(), L"<none>");
    EXPECT_EQ(automation::UnregisterApplicationServer(), com::S_OK); // nothing left: no error
}

} // namespace
} // namespace editor
