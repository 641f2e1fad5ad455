// The one-document template, its frames, menus and accelerators, the splitter and the status bar, on
// real windows.
#include "mfc/frames.h"
#include "mfc/windows.h"
#include "mfc/win_app.h"

#include "mfc/assertion.h"

#include "platform/ui/scripted_ui.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <optional>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace editor {
namespace {

// One log is shared by reference among the documents a test makes. The fixture declares it ahead
// of the application, so it is still there when the application's end destroys the documents that
// remain.
struct DocLog
{
    int opens = 0;
    int closes = 0;
    int saves = 0;
    // This is the one counter that goes down again: the constructor adds one and the destructor
    // takes one off. A value of 1 after a replacement shows that the earlier document was
    // destroyed, not merely closed.
    int alive = 0;
};

class LoggedDocument : public CDocument
{
public:
    // Keeps only a reference, so the log must outlive the document.
    explicit LoggedDocument(DocLog& log)
        : mLog(log)
    {
        ++mLog.alive;
    }
    // A destructor may not allow exceptions where its base forbids them, so this specification
    // compiles only as long as the base class destructor may throw as well.
    ~LoggedDocument() noexcept(false) override { --mLog.alive; }
    // The path alone decides the outcome. "/data/bad.thg" is counted and then refused, so opens is
    // 1 after a failed open, while "/data/one.thg" is counted, takes its path name and succeeds.
    bool OnOpenDocument(const std::string& path) override
    {
        ++mLog.opens;
        if (path.find("bad") != std::string::npos)
            return false;
        SetPathName(path);
        return true;
    }
    void OnCloseDocument() override { ++mLog.closes; }
    // Writes no file. Clearing the modified flag is what makes this a successful save to the
    // callers, and the tests read both the counter and the flag afterwards.
    bool DoFileSave() override
    {
        ++mLog.saves;
        SetModifiedFlag(false);
        return true;
    }

private:
    DocLog& mLog;
};

class FramesTest : public ::testing::Test
{
protected:
    // The application comes first because the frame is created with its document manager. A fatal
    // failure in here makes GoogleTest skip the test body, so the tests may use main without
    // testing it.
    void SetUp() override
    {
        app = std::make_unique<CWinApp>();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(&app->GetDocManager(), "Frames", wxDefaultPosition, wxSize(640, 480),
            wxDEFAULT_FRAME_STYLE));
        // Message boxes that no window asks for are owned by this window, which
        // AToolkitBoxIsOwnedByTheWindowThatAsks relies on.
        app->m_pMainWnd = main;
        main->Show();
    }
    // Ends the application while the scripted answers and the log still exist, since a document
    // closing at this point may use both. The plain pointer main is not deleted here.
    void TearDown() override { app.reset(); }

    // Builds a template from three makers, for the document, the frame and the view window, and
    // registers it. The resource number goes to the template only: the frame maker loads 7
    // whatever was passed, so MakeTemplate(0) differs from MakeTemplate(7) just in what the
    // template itself loads.
    VMultiViewDocTemplate* MakeTemplate(unsigned resource)
    {
        // The frame maker captures this copy by value, so it needs no access to the fixture,
        // unlike the document maker, which captures this to reach the log.
        CMDIFrameWnd* parent = main;
        // The string holds fields separated by newlines. The second one, "Thing", becomes the
        // title of a document opened without a path, as AFailedOpenLeavesNoDocumentOrFrame checks.
        auto* docTemplate = new VMultiViewDocTemplate(&app->GetDocManager(), resource, "Frame title\nThing\n\n\n.thg",
            [this] { return std::make_unique<LoggedDocument>(log); },
            [parent](CCreateContext& context) -> CMDIChildWnd* {
                auto* frame = new CMDIChildWnd;
                if (!frame->LoadFrame(7, parent, context, wxDEFAULT_FRAME_STYLE))
                    return nullptr;
                return frame;
            },
            [](wxWindow* parent, CDocumentHolder&) { return new wxPanel(parent); });
        docTemplate->LoadTemplate();
        app->AddDocTemplate(docTemplate);
        return docTemplate;
    }

    // Stands in for the user: answer() gives the reply to a question and boxes() keeps what was
    // shown. Tests compare the number of boxes before and after a step to tell whether a question
    // was asked.
    platform::ui::ScriptedUi ui;
    DocLog log;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* main = nullptr;
};

TEST_F(FramesTest, EachTemplateIsAddedOnceInItsOrder)
{
    // A template joins its manager when it is made; adding it again changes nothing.
    VMultiViewDocTemplate* first = MakeTemplate(7);
    // MakeTemplate has already called AddDocTemplate after the constructor joined the manager, so
    // a single entry here shows that the two count once.
    ASSERT_EQ(app->GetDocTemplates(), std::vector<CDocTemplate*> { first });
    app->AddDocTemplate(first);
    EXPECT_EQ(app->GetDocTemplates(), std::vector<CDocTemplate*> { first });

    VMultiViewDocTemplate* second = MakeTemplate(7);
    EXPECT_EQ(app->GetDocTemplates(), (std::vector<CDocTemplate*> { first, second }));
    // Adding them again in reverse order must neither duplicate an entry nor move one: the list
    // stays first, second.
    app->AddDocTemplate(second);
    app->AddDocTemplate(first);
    EXPECT_EQ(app->GetDocTemplates(), (std::vector<CDocTemplate*> { first, second }));
}

TEST_F(FramesTest, SecondOpenClosesTheFirstAfterItsSaveQuestion)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    // No document is open yet, so this open has nothing to ask about and needs no scripted answer.
    CDocumentHolder* first = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(docTemplate->GetDocuments(), std::vector<CDocumentHolder*> { first });
    EXPECT_EQ(first->Document().GetTitle(), "one.thg");
    ASSERT_NE(main->MDIGetActive(), nullptr);
    EXPECT_EQ(main->GetActiveDocument(), first);

    // One row for each possible reply to the save question: whether the second file then opens,
    // and how many saves the old document sees.
    struct Case
    {
        const char* name;
        int answer;
        bool opens;
        int saves;
    };
    const Case cases[] = {
        { "cancel keeps the first", platform::ui::IDCANCEL, false, 0 },
        { "no discards it", platform::ui::IDNO, true, 0 },
        { "yes saves it", platform::ui::IDYES, true, 1 },
    };
    // Carries the surviving document from one case to the next. Cancel leaves the first one in
    // place, so the "no" case discards that same document, and the "yes" case saves the one which
    // the "no" case opened.
    CDocumentHolder* open = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saves restart at zero for each case, whereas closes keep running over the whole test and
        // are therefore compared with the count taken just before the open.
        log.saves = 0;
        // Without a change there would be no question, and the box count below would not grow.
        open->Modify(true);
        ui.answer(c.answer);
        const std::size_t shown = ui.boxes().size();
        const int closes = log.closes;
        CDocumentHolder* next = docTemplate->OpenDocumentFile("/data/two.thg", true);
        // Exactly one more box: the old document is asked about once, not once for each step of
        // closing it.
        ASSERT_EQ(ui.boxes().size(), shown + 1);
        EXPECT_NE(ui.boxes().back().text.find("Save changes to"), std::string::npos);
        EXPECT_EQ(log.saves, c.saves);
        // After Cancel the open gives null, the template still holds the same document and
        // OnCloseDocument was not called.
        if (!c.opens) {
            EXPECT_EQ(next, nullptr);
            EXPECT_EQ(docTemplate->GetOnlyDocument(), open);
            EXPECT_EQ(log.closes, closes);
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(log.closes, closes + 1);
        EXPECT_EQ(docTemplate->GetDocuments(), std::vector<CDocumentHolder*> { next });
        // The replaced document must be gone by the time the open returns, with no idle processing
        // in between.
        EXPECT_EQ(log.alive, 1);
        EXPECT_EQ(app->GetDocManager().GetDocumentsVector().size(), 1u);
        // The holder in open was closed by this open, so the next case has to go on with the new
        // one.
        open = next;
    }
}

/// A view holding an edit open: its end changes the document and is noted in the log.
class OpenEditView : public CView
{
public:
    explicit OpenEditView(std::vector<std::string>& steps)
        : mSteps(steps)
    {
    }
    void OnUpdate(CView*, long, CObject*) override { }
    void EndOpenEdit() override
    {
        // Noted on every call, even when nothing is open any more, so steps may hold more than one
        // entry for a case.
        mSteps.push_back("edit ended");
        if (open) {
            // Cleared before the document is marked. A later call then finds nothing to end and
            // does not mark the document as changed a second time, for instance during the save
            // that follows a Yes.
            open = false;
            GetDocument()->SetModifiedFlag(true);
        }
    }
    // Starts true, so each new view has one edit pending, which the first EndOpenEdit turns into a
    // change of the document.
    bool open = true;

private:
    std::vector<std::string>& mSteps;
};

// An edit a window still holds open is the document's before a save and before the save question:
// Save writes it (the document is unmodified after), the question is asked for it and Yes writes it,
// No and Cancel leave it unsaved.
TEST_F(FramesTest, AnEditAViewHoldsOpenEndsBeforeTheSaveAndTheQuestion)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    // The expected result depends on the edit being ended first. The document is unmodified when
    // the case starts, so without that step neither question case would have anything to ask
    // about.
    struct Case
    {
        const char* name;
        bool question; ///< else Save
        int answer;
        bool asked;
        int saves;
        bool modifiedAfter;
    };
    const Case cases[] = {
        { "save", false, 0, false, 1, false },
        { "question answered yes", true, platform::ui::IDYES, true, 1, false },
        { "question answered no", true, platform::ui::IDNO, true, 0, true },
        { "question answered cancel", true, platform::ui::IDCANCEL, true, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the file anew, which replaces the previous case's document. That one was
        // left unmodified, so the replacement asks nothing.
        CDocumentHolder* holder = docTemplate->OpenDocumentFile("/data/edit.thg", true);
        ASSERT_NE(holder, nullptr);
        // The only change in a case must come from the view's open edit, so a document that starts
        // out modified would prove nothing.
        ASSERT_FALSE(holder->IsModified());
        std::vector<std::string> steps;
        // The view lives on the stack of this round and the document only refers to it, so it has
        // to be removed from the document before the round ends.
        OpenEditView view(steps);
        holder->Document().AddView(view);
        log.saves = 0;
        const std::size_t shown = ui.boxes().size();
        if (c.question) {
            ui.answer(c.answer);
            // Only asks, and saves on Yes. It closes nothing, so the holder can still be examined
            // after No and Cancel, where the flag stays set.
            holder->AskToSaveModified();
        } else {
            EXPECT_TRUE(holder->Save());
        }
        // (the save after Yes ends what is open once more: nothing is left then)
        ASSERT_FALSE(steps.empty()) << "the open edit was not ended";
        EXPECT_FALSE(view.open);
        EXPECT_EQ(ui.boxes().size(), shown + (c.asked ? 1 : 0));
        EXPECT_EQ(log.saves, c.saves);
        EXPECT_EQ(holder->IsModified(), c.modifiedAfter);
        holder->Document().RemoveView(view);
        // No and Cancel leave the document changed. Clearing the flag keeps the next case's open
        // from asking a save question of its own, which would add a box and use up an answer.
        holder->Modify(false);
    }
}

// The main caption names the active document after the application when asked to and when the
// add-to-title style is on; otherwise it is the application's title alone.
TEST_F(FramesTest, TheMainCaptionNamesTheActiveDocument)
{
    // The application title is the one given to Create in SetUp.
    EXPECT_EQ(main->GetAppTitle(), "Frames");
    main->OnUpdateFrameTitle(true);
    EXPECT_EQ(main->GetTitle().utf8_string(), "Frames") << "no document";

    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    // The name carries non-ASCII characters as UTF-8 bytes, and utf8_string() reads the captions
    // back in the same encoding. The letter t is no hexadecimal digit, so it ends the escape
    // before it.
    ASSERT_NE(docTemplate->OpenDocumentFile("/data/\xc3\xa9t\xc3\xa9.thg", true), nullptr);
    main->OnUpdateFrameTitle(true);
    EXPECT_EQ(main->GetTitle().utf8_string(), "Frames - \xc3\xa9t\xc3\xa9.thg");
    main->OnUpdateFrameTitle(false);
    EXPECT_EQ(main->GetTitle().utf8_string(), "Frames");

    // The child frame's caption is its document's title, when asked for.
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // A caption no document has, so that the next checks can tell an untouched caption from a
    // rewritten one.
    child->SetTitle("child");
    child->OnUpdateFrameTitle(false);
    EXPECT_EQ(child->GetTitle().utf8_string(), "child");
    child->OnUpdateFrameTitle(true);
    EXPECT_EQ(child->GetTitle().utf8_string(), "\xc3\xa9t\xc3\xa9.thg");
    child->SetTitle("child");
    // With the style off, even a request to add the title leaves the child's caption as it is.
    child->SetAddToTitleStyle(false);
    child->OnUpdateFrameTitle(true);
    EXPECT_EQ(child->GetTitle().utf8_string(), "child");
    child->SetAddToTitleStyle(true);

    main->OnUpdateFrameTitle(true);
    main->SetAddToTitleStyle(false);
    // Set after the style is off. The update must leave this text alone, not fall back to the
    // application's title as OnUpdateFrameTitle(false) does when the style is on.
    main->SetTitle("kept");
    main->OnUpdateFrameTitle(true);
    EXPECT_EQ(main->GetTitle().utf8_string(), "kept") << "without the style the caption is left alone";
    main->SetAddToTitleStyle(true);
    // The document name is passed in directly from here on, so the open document plays no part. An
    // empty name drops the separator too: "Other - x" becomes "Other".
    main->SetAppTitle("Other");
    main->UpdateFrameTitleForDocument("x");
    EXPECT_EQ(main->GetTitle().utf8_string(), "Other - x");
    main->UpdateFrameTitleForDocument("");
    EXPECT_EQ(main->GetTitle().utf8_string(), "Other");
}

TEST_F(FramesTest, AFailedOpenLeavesNoDocumentOrFrame)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    // The document is made first and refuses the file afterwards, so the failure has to undo what
    // already exists: the count of opens is 1, but no document is alive and neither the template
    // nor the manager lists one.
    EXPECT_EQ(docTemplate->OpenDocumentFile("/data/bad.thg", true), nullptr);
    EXPECT_TRUE(docTemplate->GetDocuments().empty());
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(log.opens, 1);
    EXPECT_TRUE(app->GetDocManager().GetDocumentsVector().empty());
    // A new document takes the template's document name.
    CDocumentHolder* fresh = docTemplate->OpenDocumentFile("", true);
    // The template must be usable again after the failure. A document left in its single place
    // would get in the way of this open.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Document().GetTitle(), "Thing");
}

/// What the failed-check handler of a test saw.
struct SeenCheck
{
    std::string expression;
    std::string file;
    int line = 0;
};
// The handlers in the test below capture nothing, so they pass on what they saw through this
// global. It is reset before each case so that values from the case before cannot satisfy a check.
SeenCheck gSeenCheck;
// An empty type unrelated to std::logic_error, so EXPECT_THROW can tell an exception thrown by the
// handler from the one the failed check throws itself.
struct HandlerThrow
{
};

TEST_F(FramesTest, TheOneDocumentChecksGoToTheHandlerOrThrow)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    CDocumentHolder* only = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(only, nullptr);
    // The expression and the line are compared literally with what the failed check reports, so a
    // change to either in the template's checks has to be made here as well.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* expression;
        int line;
    };
    // Adding the very document the template already holds fails too, because that check wants the
    // place to be empty. The second case removes null while a document is held, so the two
    // pointers differ.
    const Case cases[] = {
        { "a second document", [&] { docTemplate->AddDocument(only); }, "m_pOnlyDoc == 0", 95 },
        { "a stranger leaves", [&] { docTemplate->RemoveDocument(nullptr); }, "m_pOnlyDoc == pDoc", 104 },
    };
    // The handler is shared by the whole process. The one found here is put back at the end, and
    // the first part of each case depends on there being none.
    const mfc::AssertHandler before = mfc::SetAssertHandler(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a handler: a logic error that names the check.
        try {
            c.call();
            // Reached only if the call returns, which a failed check must not let it do.
            ADD_FAILURE() << "no failure";
        } catch (const std::logic_error& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.expression), std::string::npos) << what;
            EXPECT_NE(what.find("Database/MultiViewDocTmpl"), std::string::npos) << what;
            EXPECT_NE(what.find("line " + std::to_string(c.line)), std::string::npos) << what;
        }
        // The handler's own exception abandons the call.
        gSeenCheck = {};
        mfc::SetAssertHandler([](const char* expression, const char* file, int line) {
            gSeenCheck = { expression, file, line };
            throw HandlerThrow {};
        });
        EXPECT_THROW(c.call(), HandlerThrow);
        EXPECT_EQ(gSeenCheck.expression, c.expression);
        EXPECT_EQ(gSeenCheck.file, "Database/MultiViewDocTmpl");
        EXPECT_EQ(gSeenCheck.line, c.line);
        // A handler that returns does not let the call go on.
        mfc::SetAssertHandler([](const char* expression, const char* file, int line) {
            gSeenCheck = { expression, file, line + 1000 };
        });
        EXPECT_THROW(c.call(), std::logic_error);
        EXPECT_EQ(gSeenCheck.line, c.line + 1000);
        // The next case starts with its part without a handler, so this one must not stay
        // installed.
        mfc::SetAssertHandler(nullptr);
        // Nothing changed.
        EXPECT_EQ(docTemplate->GetDocuments(), std::vector<CDocumentHolder*> { only });
    }
    EXPECT_EQ(mfc::GetAssertHandler(), nullptr);
    mfc::SetAssertHandler(before);
}

// A template whose document list keeps what it is given but not its one document.
class UnheldDocumentTemplate : public VMultiViewDocTemplate
{
public:
    using VMultiViewDocTemplate::VMultiViewDocTemplate;
    // The qualified call goes past the direct base, so the list receives the document while the
    // one-document pointer stays empty. That is the state the check on opening has to notice.
    void AddDocument(CDocumentHolder* document) override { CDocTemplate::AddDocument(document); }
    // Must be overridden together with AddDocument. The direct base checks on removal that the
    // leaving document is the one it holds, and here it holds none.
    void RemoveDocument(CDocumentHolder* document) override { CDocTemplate::RemoveDocument(document); }
};

// An open whose new document the template does not hold stops at the check, which names its line.
TEST_F(FramesTest, AnOpenWhoseDocumentIsNotTheTemplatesStopsAtTheCheck)
{
    // The frame maker gives null, which does no harm because the open is expected to stop before
    // it needs a frame.
    auto* docTemplate = new UnheldDocumentTemplate(&app->GetDocManager(), 7, "Frame title\nThing\n\n\n.thg",
        [this] { return std::make_unique<LoggedDocument>(log); }, [](CCreateContext&) { return nullptr; });
    app->AddDocTemplate(docTemplate);
    const mfc::AssertHandler before = mfc::SetAssertHandler(nullptr);
    try {
        // The document maker runs and the new document goes to the list, and then the check
        // compares it with the empty pointer and throws.
        docTemplate->OpenDocumentFile("/data/one.thg", true);
        ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("pDocument == m_pOnlyDoc"), std::string::npos) << what;
        EXPECT_NE(what.find("line 160"), std::string::npos) << what;
    }
    mfc::SetAssertHandler(before);
    // The check therefore comes before OnOpenDocument: a document that the template does not hold
    // never gets to read its file.
    EXPECT_EQ(log.opens, 0) << "no file read";
}

TEST_F(FramesTest, ClosingTheFrameClosesItsDocument)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(document, nullptr);
    CMDIChildWnd* frame = main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    document->Modify(true);
    ui.answer(platform::ui::IDCANCEL);
    // Passing false asks for a close that handlers may veto. Cancel does so, which is why Close
    // gives false and the document stays.
    EXPECT_FALSE(frame->Close(false));
    EXPECT_EQ(docTemplate->GetOnlyDocument(), document);
    ui.answer(platform::ui::IDNO);
    EXPECT_TRUE(frame->Close(false));
    // Frames are destroyed in idle time, not inside Close, so the counts below hold only after
    // this step.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(docTemplate->GetOnlyDocument(), nullptr);
    EXPECT_EQ(log.alive, 0);
    // The vetoed attempt must not have counted as a close, so two attempts give one.
    EXPECT_EQ(log.closes, 1);
}

// A view of the tests' own that counts its updates.
class CountingView : public CWindowView
{
public:
    void OnUpdate(wxView*, wxObject*) override { ++updates; }
    int updates = 0;
};

// The initial update of a frame reaches the views of that frame only.
TEST_F(FramesTest, TheInitialUpdateReachesTheViewsOfThatFrameOnly)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(document, nullptr);
    CMDIChildWnd* first = main->MDIGetActive();
    ASSERT_NE(first, nullptr);
    // A second frame on the same document, so that one document has views in two frames.
    CMDIChildWnd* second = docTemplate->CreateNewFrame(document);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    CountingView* views[3] = { new CountingView, new CountingView, new CountingView };
    // The first view goes to the first frame and the other two to the second, so updating the
    // second frame has to reach more than one view.
    CMDIChildWnd* frameOf[3] = { first, second, second };
    for (int i = 0; i < 3; ++i) {
        views[i]->SetDocument(document);
        views[i]->SetFrame(frameOf[i]);
    }
    // Step by step, the counters go from 0, 0, 0 to 0, 1, 1 after the second frame's update and to
    // 1, 1, 1 after the first frame's. An update sent to all of the document's views would show at
    // once in the first counter.
    docTemplate->InitialUpdateFrame(second, document, false);
    EXPECT_EQ(views[0]->updates, 0);
    EXPECT_EQ(views[1]->updates, 1);
    EXPECT_EQ(views[2]->updates, 1);
    docTemplate->InitialUpdateFrame(first, document, false);
    EXPECT_EQ(views[0]->updates, 1);
    EXPECT_EQ(views[1]->updates, 1);
    EXPECT_EQ(views[2]->updates, 1);
    docTemplate->InitialUpdateFrame(second, nullptr, false);
    EXPECT_EQ(views[1]->updates, 1) << "no document, no view to update";
}

// A view that closes while the document has other views leaves the document open, with no save
// question, however many others there are.
TEST_F(FramesTest, ClosingOneOfSeveralViewsKeepsTheDocument)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetViewsVector().size(), 1u) << "the frame's own view";
    document->Modify(true);
    // The document is changed and the scripted reply is No, so a wrongly asked question shows
    // twice: as an extra box and as a closed document.
    ui.answer(platform::ui::IDNO); // were a question asked, the document would close
    // With the frame's own view this makes two, three and four views in turn.
    for (std::size_t others : { 1u, 2u, 3u }) {
        SCOPED_TRACE(std::to_string(others + 1) + " views");
        std::vector<CountingView*> extra;
        for (std::size_t i = 0; i < others; ++i) {
            extra.push_back(new CountingView);
            // Setting the document also enters the view in the document's list, as the size check
            // below confirms.
            extra.back()->SetDocument(document);
        }
        ASSERT_EQ(document->GetViewsVector().size(), others + 1);
        const std::size_t shown = ui.boxes().size();
        EXPECT_TRUE(extra.front()->OnClose(false));
        EXPECT_EQ(ui.boxes().size(), shown) << "no save question";
        EXPECT_EQ(log.closes, 0);
        EXPECT_EQ(docTemplate->GetOnlyDocument(), document);
        EXPECT_TRUE(document->IsModified());
        // Deleting a view takes it out of its document's list, which brings the count back to one
        // for the next round. The view that was asked to close is still an object of its own and
        // is deleted with the others.
        for (CountingView* view : extra)
            delete view;
        EXPECT_EQ(document->GetViewsVector().size(), 1u);
    }
}

// A view no document holds closes at once, with no question.
TEST_F(FramesTest, AViewWithoutADocumentCloses)
{
    // The view is on the stack, so the test also relies on OnClose not deleting the view it is
    // called on.
    CountingView view;
    EXPECT_TRUE(view.OnClose(false));
    EXPECT_TRUE(ui.boxes().empty());
}

// No save question for a document without changes, nor for one the program closes itself (its
// frames closed as another file opens or the program ends): only a user's close of changes asks.
TEST_F(FramesTest, OnlyAChangedDocumentAUserClosesIsAskedAbout)
{
    const struct
    {
        const char* name;
        bool changed;
        // Each case brings its own way of closing, given as a function of the template and the
        // open document.
        std::function<void(VMultiViewDocTemplate&, CDocumentHolder&)> close;
    } cases[] = {
        { "unchanged, another file opened", false,
            [](VMultiViewDocTemplate& docTemplate, CDocumentHolder&) {
                // ASSERT_NE returns from the function it stands in, which is this lambda. After a
                // failure the checks in the loop below still run.
                ASSERT_NE(docTemplate.OpenDocumentFile("/data/two.thg", true), nullptr);
            } },
        { "unchanged, its frame closed", false,
            [this](VMultiViewDocTemplate&, CDocumentHolder&) {
                ASSERT_NE(main->MDIGetActive(), nullptr);
                EXPECT_TRUE(main->MDIGetActive()->Close(false));
            } },
        { "changed, its frames closed by the program", true,
            [](VMultiViewDocTemplate&, CDocumentHolder& document) { EXPECT_TRUE(document.CloseAllFrames()); } },
    };
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
        ASSERT_NE(document, nullptr);
        document->Modify(c.changed);
        ui.clear();
        ui.answer(platform::ui::IDCANCEL); // were a question asked, the document would stay
        // Expected survivors are counted from the opens that close itself causes. Opening two.thg
        // adds one, so one document must be alive; the other two cases open nothing, so none may
        // be.
        const int opens = log.opens;
        c.close(*docTemplate, *document);
        wxTheApp->ProcessIdle();
        EXPECT_TRUE(ui.boxes().empty()) << "a save question";
        EXPECT_EQ(log.alive, log.opens - opens) << "the document stays";
        // The first case leaves two.thg open. Closing it here gives every case the same empty
        // start.
        docTemplate->CloseOnlyDocument();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(log.alive, 0);
    }
}

TEST_F(FramesTest, FramesTakeTheTemplatesMenuAndAccelerators)
{
    VMultiViewDocTemplate* withMenu = MakeTemplate(7);
    ASSERT_NE(withMenu->GetMenuTemplate(), nullptr);
    ASSERT_NE(withMenu->GetAccelerators(), nullptr);
    ASSERT_NE(withMenu->OpenDocumentFile("/data/one.thg", true), nullptr);
    CMDIChildWnd* frame = main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    // The child uses the menu that belongs to its template instead of one made for it alone.
    EXPECT_TRUE(frame->HasSharedMenu());
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    wxMenu* file = bar->GetMenu(0);
    // The search compares the whole marked text, with its ampersand and its case, and gives the
    // position in the menu. "&Export" is at 2, while "&export" gives -1.
    EXPECT_EQ(FindMenuItemByText(*file, "&Export"), 2);
    EXPECT_EQ(FindMenuItemByText(*file, "&export"), -1);
    EXPECT_EQ(FindMenuItemById(*file, 120), 3);
    EXPECT_EQ(FindMenuItemById(*file, 110), -1);
    vork::gui::wx::testing::saveScreenshot(main, "mfc_frames_child");

    // Resource 0 loads neither menu nor accelerators, and a frame of this template must still
    // open.
    VMultiViewDocTemplate* bare = MakeTemplate(0);
    EXPECT_EQ(bare->GetMenuTemplate(), nullptr);
    EXPECT_EQ(bare->GetAccelerators(), nullptr);
    ASSERT_NE(bare->OpenDocumentFile("/data/two.thg", true), nullptr);
    ASSERT_NE(main->MDIGetActive(), nullptr);
    EXPECT_FALSE(main->MDIGetActive()->HasSharedMenu());
    // Each template keeps its own document.
    EXPECT_EQ(withMenu->GetDocuments().size(), 1u);
    EXPECT_EQ(bare->GetDocuments().size(), 1u);
}

// A frame that makes its client itself: a scrolled list (bars shown, its rows far taller than the
// room) above a status line.
class OwnClientFrame : public CMDIChildWnd
{
public:
    // Makes the whole content here and returns true to report success. In the test that uses this
    // frame the template has no view maker, so these two windows are all there is.
    bool OnCreateClient(CCreateContext&) override
    {
        list = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
        // 400 steps of 10 pixels in each direction make an area of 4000 by 4000 pixels, well
        // beyond a main window of 640 by 480, so both scroll bars are needed.
        list->SetScrollbars(10, 10, 400, 400);
        line = new wxStaticText(this, wxID_ANY, "Ready");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        sizer->Add(line, 0, wxEXPAND);
        SetSizer(sizer);
        return true;
    }
    wxScrolledWindow* list = nullptr;
    wxStaticText* line = nullptr;
};

// Such a frame's windows start with their share of the frames' room, before the toolkit places the
// frame: scroll bars laid out in the toolkit's small default size are a fault of its layout.
TEST_F(FramesTest, AFrameThatMakesItsOwnClientStartsWithTheFramesRoom)
{
    CMDIFrameWnd* parent = main;
    auto* docTemplate = new VMultiViewDocTemplate(
        &app->GetDocManager(), 7, "Frame title\nThing\n\n\n.thg",
        [this] { return std::make_unique<LoggedDocument>(log); },
        [parent](CCreateContext& context) -> CMDIChildWnd* {
            auto* frame = new OwnClientFrame;
            if (!frame->LoadFrame(7, parent, context, wxDEFAULT_FRAME_STYLE))
                return nullptr;
            return frame;
        },
        nullptr);
    docTemplate->LoadTemplate();
    app->AddDocTemplate(docTemplate);
    ASSERT_NE(docTemplate->OpenDocumentFile("/data/one.thg", true), nullptr);
    auto* frame = dynamic_cast<OwnClientFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    // Measured straight after the open, before any events are processed, so the sizes below are
    // those the windows started with and not the result of a later layout.
    const wxSize room = main->GetClientWindow()->GetClientSize();
    EXPECT_EQ(frame->list->GetSize().x, room.x);
    EXPECT_EQ(frame->list->GetSize().y, room.y - frame->line->GetSize().y);
    EXPECT_EQ(frame->line->GetPosition().y, frame->list->GetSize().y);
    // once placed, the frame lays its windows out in the place it got
    ASSERT_TRUE(qor::testing::pumpUntil(
        [frame] { return frame->IsShownOnScreen() && frame->GetClientSize().x > 80; }));
    // Events still waiting after the frame first has a usable size can change it again, so they
    // are let through before the final sizes are compared.
    qor::testing::pumpFor(50);
    EXPECT_EQ(frame->list->GetSize().x, frame->GetClientSize().x);
    EXPECT_EQ(frame->list->GetSize().y + frame->line->GetSize().y, frame->GetClientSize().y);
}

// A frame whose template makes no view window has nothing to lay out: it opens with the view that
// ties it to its document.
TEST_F(FramesTest, AFrameWithoutAViewWindowOpensWithItsDocumentsView)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    // An empty maker replaces the one MakeTemplate gave, and it has to be in place before the open
    // because the frame is built there.
    docTemplate->SetViewMaker({});
    CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(document, nullptr);
    CMDIChildWnd* frame = main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSizer(), nullptr);
    // A frame without a window to show still needs a view, since the view is what leads from the
    // frame to its document.
    ASSERT_NE(frame->GetView(), nullptr);
    EXPECT_EQ(frame->GetView()->GetDocument(), document);
}

// A paint forced in a frame just opened (a list that shows its rows at once) first lets the toolkit
// lay out the frame and its new tab: nothing is drawn where it is not yet placed.
TEST_F(FramesTest, APaintForcedInANewFrameComesAfterItsLayout)
{
    VMultiViewDocTemplate* docTemplate = MakeTemplate(7);
    CDocumentHolder* document = docTemplate->OpenDocumentFile("/data/one.thg", true);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(qor::testing::pumpUntil(
        [this] { return main->MDIGetActive() && main->MDIGetActive()->IsShownOnScreen(); }));
    // Counts from 2 because the first frame is already open. Several rounds are run so that a new
    // frame is tried beside one, two and three others.
    for (int opened = 2; opened <= 4; ++opened) {
        SCOPED_TRACE(std::to_string(opened) + " frames");
        CMDIChildWnd* frame = docTemplate->CreateNewFrame(document);
        ASSERT_NE(frame, nullptr);
        docTemplate->InitialUpdateFrame(frame, document, true);
        // The first child is the panel made by the view maker, which fills the frame.
        wxWindow* view = frame->GetChildren().GetFirst()->GetData();
        // Marks the panel as needing a paint, so the forced update that follows has something to
        // do.
        view->Refresh();
        UpdateWindowNow(*view);
        EXPECT_GT(frame->GetClientSize().x, 80) << "laid out before the paint";
        EXPECT_EQ(view->GetSize(), frame->GetClientSize());
    }
    // a window that is not on screen is left to its next paint
    wxWindow hidden(main, wxID_ANY);
    hidden.Hide();
    UpdateWindowNow(hidden);
}

// Accelerator keys: one character as itself, F and a number as a function key, the named keys by
// their names; anything else makes no accelerator.
TEST(FrameAttributes, KeptUntilTheSystemColoursOrTheResolutionChange)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "attributes");
    CFrameAttributes kept;
    kept.Watch(*frame);
    int computed = 0;
    const auto compute = [&] {
        // The running count doubles as the red part of the colour, so a result shows which
        // computation it came from. Two asks in a row that both give 1, 10, 20 used the same one.
        ++computed;
        wxVisualAttributes attributes;
        attributes.colBg = wxColour(computed, 10, 20);
        return attributes;
    };
    EXPECT_EQ(kept.Get(compute).colBg, wxColour(1, 10, 20));
    EXPECT_EQ(kept.Get(compute).colBg, wxColour(1, 10, 20));
    EXPECT_EQ(computed, 1);
    struct Case
    {
        const char* name;
        std::function<void(wxWindow&)> change;
        // Whether the change makes the kept attributes invalid. A plain resize must not, as
        // computing them again on each resize is what keeping them avoids.
        bool drops;
    } cases[] = {
        { "the system colours",
            [](wxWindow& w) {
                // The event is built by hand and processed within the call, so no waiting is
                // needed before the result is checked.
                wxSysColourChangedEvent e;
                e.SetEventObject(&w);
                w.ProcessWindowEvent(e);
            },
            true },
        { "the resolution",
            [](wxWindow& w) {
                wxDPIChangedEvent e(wxSize(96, 96), wxSize(192, 192));
                e.SetEventObject(&w);
                w.ProcessWindowEvent(e);
            },
            true },
        { "a size", [](wxWindow& w) { w.SetSize(300, 200); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the frame's own handlers still see the event
        int seenByFrame = 0;
        const auto seen = [&](wxEvent& event) {
            ++seenByFrame;
            // Skip lets the event go on to other handlers. Without it this handler would end the
            // processing, and whatever Watch attached to the frame might not learn of the change.
            event.Skip();
        };
        frame->Bind(wxEVT_SYS_COLOUR_CHANGED, seen);
        frame->Bind(wxEVT_DPI_CHANGED, seen);
        const int before = computed;
        c.change(*frame);
        // Asked twice so that both mistakes show: after a drop the first ask computes and the
        // second reuses, which makes one more computation, not none and not two.
        kept.Get(compute);
        kept.Get(compute);
        EXPECT_EQ(computed, before + (c.drops ? 1 : 0));
        EXPECT_EQ(seenByFrame, c.drops ? 1 : 0);
        // The handler refers to a counter that is local to this round, so it must not stay bound.
        // The same named object is passed as to Bind, because the toolkit finds the handler to
        // remove by its identity.
        frame->Unbind(wxEVT_SYS_COLOUR_CHANGED, seen);
        frame->Unbind(wxEVT_DPI_CHANGED, seen);
    }
    frame->Destroy();
}

TEST_F(FramesTest, FramesGiveTheToolkitsDefaultAttributes)
{
    MakeTemplate(7)->OpenDocumentFile("/data/zeta.thg", true);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    const auto same = [](const wxVisualAttributes& a, const wxVisualAttributes& b) {
        return a.colBg == b.colBg && a.colFg == b.colFg && a.font == b.font;
    };
    // The first round may compute the attributes and the second gets what was kept; both must
    // equal what the toolkit gives.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first ask" : "kept");
        // The qualified call skips the frame's own override and asks the toolkit's class directly
        // for the value to compare with.
        EXPECT_TRUE(same(main->GetDefaultAttributes(), main->wxDocMDIParentFrame::GetDefaultAttributes()));
        EXPECT_TRUE(same(child->GetDefaultAttributes(), child->wxDocMDIChildFrame::GetDefaultAttributes()));
    }
}

TEST(Accelerators, KeysByCharacterFunctionNumberOrName)
{
    // The rows with 0 are near misses: a letter followed by digits, an F without a number, an F
    // with three digits, and a named key in the wrong case.
    const struct
    {
        const char* key;
        int code; // 0: no accelerator
    } cases[] = {
        { "N", 'N' },
        { "7", '7' },
        { "F1", WXK_F1 },
        { "F9", WXK_F9 },
        { "F12", WXK_F12 },
        { "F24", WXK_F24 },
        { "Up", WXK_UP },
        { "End", WXK_END },
        { "Tab", WXK_TAB },
        { "Back", WXK_BACK },
        { "Delete", WXK_DELETE },
        { "Space", WXK_SPACE },
        { "A1", 0 },
        { "Z12", 0 },
        { "Fx", 0 },
        { "Foo", 0 },
        { "F123", 0 },
        { "up", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const wxAcceleratorTable table = CreateAcceleratorTable({ CAccelEntry { CAccelEntry::Ctrl, c.key, 300 } });
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = c.code == 0 ? 'A' : c.code;
        press.m_controlDown = true;
        if (c.code == 0) {
            // No single key code could prove that a refused name made no accelerator, so every
            // code in the range is tried with Ctrl held, and none may give a command.
            for (int code = 1; code < WXK_F24 + 200; ++code) {
                press.m_keyCode = code;
                EXPECT_EQ(table.GetCommand(press), -1) << "no accelerator, not for key code " << code;
            }
            continue;
        }
        ASSERT_TRUE(table.IsOk());
        // The table answers with the toolkit's number for the command, so the program's 300 has to
        // be converted before the comparison.
        EXPECT_EQ(table.GetCommand(press), ToToolkitId(300));
        press.m_controlDown = false;
        EXPECT_EQ(table.GetCommand(press), -1) << "Ctrl belongs to it";
    }
}

TEST_F(FramesTest, SplitterIsOneRowOfTwoPanes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "split", wxDefaultPosition, wxSize(600, 300));
    auto* wrong = new CSplitterWnd;
    // Two rows of one pane are refused. The window was never created, so it is still the caller's
    // to delete.
    EXPECT_FALSE(wrong->CreateStatic(frame, 2, 1));
    delete wrong;
    auto* splitter = new CSplitterWnd;
    ASSERT_TRUE(splitter->CreateStatic(frame, 1, 2));
    const auto panel = [](wxWindow* parent) { return new wxPanel(parent); };
    EXPECT_TRUE(splitter->CreateView(0, 0, panel, wxSize(200, 0)));
    // Place 0, 0 is taken by now, and the next call names a row that does not exist. Neither may
    // disturb the pane already there, whose width is still 200 below.
    EXPECT_FALSE(splitter->CreateView(0, 0, panel, wxSize(10, 0)));
    EXPECT_FALSE(splitter->CreateView(1, 0, panel, wxSize(10, 0)));
    // A maker that gives no window fails the call but leaves the place free, so the next call can
    // fill it.
    EXPECT_FALSE(splitter->CreateView(0, 1, [](wxWindow*) -> wxWindow* { return nullptr; }, wxSize()));
    EXPECT_TRUE(splitter->CreateView(0, 1, panel, wxSize()));
    frame->Show();
    // The width of a column is only meaningful after a layout, so one is forced before the
    // measurement.
    frame->SendSizeEvent();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetColumnWidth(0), 200);
    EXPECT_NE(splitter->GetPane(0, 0), nullptr);
    EXPECT_NE(splitter->GetPane(0, 1), nullptr);
    // A column past the end gives null. In the loop that follows, the point's x is used as the row
    // and its y as the column.
    EXPECT_EQ(splitter->GetPane(0, 2), nullptr);
    // one row of two panes: every other place has none
    for (const wxPoint& place : { wxPoint(1, 0), wxPoint(1, 1), wxPoint(0, -1), wxPoint(-1, 0), wxPoint(1, -1) })
        EXPECT_EQ(splitter->GetPane(place.x, place.y), nullptr) << place.x << "," << place.y;
    EXPECT_NE(splitter->GetPane(0, 0), splitter->GetPane(0, 1));

    auto* bar = new CStatusBar;
    ASSERT_TRUE(bar->Create(frame));
    EXPECT_FALSE(bar->SetIndicators({}));
    ASSERT_TRUE(bar->SetIndicators({ 0, 34363 }));
    // The answer is the position in the list given to SetIndicators, so 34363 is at 1, and an
    // unknown command gives -1.
    EXPECT_EQ(bar->CommandToIndex(34363), 1);
    EXPECT_EQ(bar->CommandToIndex(59137), -1);
    bar->SetPaneText(0, "Messages");
    EXPECT_EQ(bar->GetPaneText(0), "Messages");
    // A pane index beyond the last one gives empty text.
    EXPECT_EQ(bar->GetPaneText(5), "");
    frame->Destroy();
}

// Indicator 0 is the stretching message pane; every other pane starts 80 pixels wide and only those
// take a new width.
TEST_F(FramesTest, StatusBarPanesStretchOnlyForIndicatorZero)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(600, 200));
    auto* bar = new CStatusBar;
    ASSERT_TRUE(bar->Create(frame));
    // The frame has to know the bar as its status bar to place it, which the measurements at the
    // end depend on.
    frame->SetStatusBar(bar);
    struct Case
    {
        const char* name;
        std::vector<unsigned> ids;
        // As in the toolkit's own status bar, a negative width is a share of the remaining room
        // and a positive one is in pixels.
        std::vector<int> widths;
    };
    const Case cases[] = {
        { "message pane first", { 0, 34363, 34364 }, { -1, 80, 80 } },
        { "message pane last", { 34363, 34364, 0 }, { 80, 80, -1 } },
        { "no message pane", { 34363 }, { 80 } },
        { "only the message pane", { 0 }, { -1 } },
        { "two message panes", { 0, 1, 0 }, { -1, 80, -1 } },
    };
    // All cases use the same bar, so each SetIndicators must fully replace the panes of the case
    // before, with fewer or more of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bar->SetIndicators(c.ids));
        ASSERT_EQ(bar->GetFieldsCount(), static_cast<int>(c.widths.size()));
        EXPECT_EQ(bar->GetCount(), c.ids.size());
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(bar->GetStatusWidth(static_cast<int>(i)), c.widths[i]) << "pane " << i;
    }

    ASSERT_TRUE(bar->SetIndicators({ 0, 34363, 34364 }));
    // Of these four calls only the first takes effect. Pane 0 is the stretching one, and with
    // three panes the valid positions are 0 to 2, so 3 and -1 are ignored.
    bar->SetPaneWidth(1, 120);
    bar->SetPaneWidth(0, 50);
    bar->SetPaneWidth(3, 70);
    bar->SetPaneWidth(-1, 70);
    EXPECT_EQ(bar->GetStatusWidth(0), -1);
    EXPECT_EQ(bar->GetStatusWidth(1), 120);
    EXPECT_EQ(bar->GetStatusWidth(2), 80);

    // Laid out, the message pane takes what the fixed panes leave.
    frame->Show();
    frame->SendSizeEvent();
    wxTheApp->ProcessIdle();
    wxRect message, wide, narrow;
    ASSERT_TRUE(bar->GetFieldRect(0, message));
    ASSERT_TRUE(bar->GetFieldRect(1, wide));
    ASSERT_TRUE(bar->GetFieldRect(2, narrow));
    // The frame is 600 wide and the fixed panes take 120 and 80, so roughly 400 remain. The loose
    // bound and the tolerances below allow for borders and gaps.
    EXPECT_GT(message.width, 200);
    EXPECT_NEAR(wide.width, 120, 8);
    EXPECT_NEAR(narrow.width, 80, 8);
    EXPECT_LT(message.x, wide.x);
    EXPECT_LT(wide.x, narrow.x);
    frame->Destroy();
}

TEST(ToolkitBoxes, ButtonsAnswerWithTheirIds)
{
    struct Case
    {
        const char* name;
        unsigned style;
        // The button to press, which need not be the default one: the last case checks that the
        // second button is the default and then clicks Yes.
        int click; ///< 0: Escape
        int answer;
    };
    const Case cases[] = {
        { "no of three", platform::ui::MB_YESNOCANCEL, platform::ui::IDNO, platform::ui::IDNO },
        { "escape cancels", platform::ui::MB_YESNOCANCEL, 0, platform::ui::IDCANCEL },
        { "retry", platform::ui::MB_RETRYCANCEL | platform::ui::MB_ICONWARNING, platform::ui::IDRETRY,
            platform::ui::IDRETRY },
        { "escape on a lone OK", platform::ui::MB_OK, 0, platform::ui::IDOK },
        { "second default", platform::ui::MB_YESNOCANCEL | platform::ui::MB_DEFBUTTON2, platform::ui::IDYES,
            platform::ui::IDYES },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = std::make_unique<CWinApp>();
        // From here on platform boxes are real dialogs, until the application object is destroyed.
        app->InstallMessageBoxes();
        std::vector<int> ids;
        int defaultButton = 0;
        // Must exist before messageBox is called, since that call does not return until the dialog
        // is answered. The identifiers are collected first, while the buttons are still there.
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box", [&](wxDialog* dialog) {
            for (wxWindow* child : dialog->GetChildren())
                if (dynamic_cast<wxButton*>(child))
                    ids.push_back(child->GetId());
            if (wxWindow* item = dialog->GetDefaultItem())
                defaultButton = item->GetId();
            if (c.click)
                vork::gui::wx::testing::clickButton(dialog, c.click);
            else
                vork::gui::wx::testing::escapeOrEnd(dialog, -1);
        });
        EXPECT_EQ(platform::ui::messageBox("Question?", "Box", c.style), c.answer);
        // The children are visited in the order they were added, so this checks the order of the
        // buttons as well as which ones there are.
        EXPECT_EQ(ids, platform::ui::buttonsOf(c.style));
        EXPECT_EQ(defaultButton, platform::ui::defaultAnswer(c.style)) << "the button Enter presses";
        app.reset();
    }
    // Without the application the headless default answers again.
    EXPECT_EQ(platform::ui::messageBox("Question?", "Box", platform::ui::MB_YESNO), platform::ui::IDYES);
}

// A plain letter answers as its button's marked letter does with Alt; other keys answer nothing.
TEST(ToolkitBoxes, AnAnswersLetterAnswersTheBox)
{
    auto app = std::make_unique<CWinApp>();
    app->InstallMessageBoxes();
    const struct
    {
        const char* name;
        unsigned style;
        int key;
        int modifiers;
        int answer; ///< 0: the key answered nothing
    } cases[] = {
        { "y is Yes", platform::ui::MB_YESNO, 'Y', wxMOD_NONE, platform::ui::IDYES },
        { "n is No", platform::ui::MB_YESNO, 'N', wxMOD_NONE, platform::ui::IDNO },
        { "n is No of three", platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION, 'N', wxMOD_NONE,
            platform::ui::IDNO },
        { "shifted N is No", platform::ui::MB_YESNO, 'N', wxMOD_SHIFT, platform::ui::IDNO },
        { "r is Retry", platform::ui::MB_RETRYCANCEL, 'R', wxMOD_NONE, platform::ui::IDRETRY },
        { "Ctrl+N is no answer", platform::ui::MB_YESNO, 'N', wxMOD_CONTROL, 0 },
        { "a letter no button marks", platform::ui::MB_YESNO, 'X', wxMOD_NONE, 0 },
        { "y in a box without Yes", platform::ui::MB_OKCANCEL, 'Y', wxMOD_NONE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool open = false;
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box", [&](wxDialog* dialog) {
            // The key is handed directly to the dialog's handlers and not sent through the system,
            // so the test does not depend on which window has the keyboard.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = c.key;
            // The event keeps each modifier in a field of its own, so the mask is taken apart
            // here. Only Ctrl and Shift occur in the cases.
            key.m_controlDown = (c.modifiers & wxMOD_CONTROL) != 0;
            key.m_shiftDown = (c.modifiers & wxMOD_SHIFT) != 0;
            key.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(key);
            // Read right after the key. A dialog that is still modal and has no return code was
            // not answered by it.
            open = dialog->IsModal() && !dialog->GetReturnCode();
            // An unanswered box would keep messageBox waiting for ever, so it is closed with its
            // default button, and that is the answer expected for these cases.
            if (open)
                vork::gui::wx::testing::clickButton(dialog, platform::ui::defaultAnswer(c.style));
        });
        const int answer = platform::ui::messageBox("Question?", "Box", c.style);
        if (c.answer) {
            EXPECT_FALSE(open);
            EXPECT_EQ(answer, c.answer);
        } else {
            EXPECT_TRUE(open);
            EXPECT_EQ(answer, platform::ui::defaultAnswer(c.style));
        }
    }
    app.reset();
}

// A dialog whose initialisation gives it no place opens centred over its parent; one that places
// itself keeps its place.
TEST(Dialogs, AnUnplacedDialogOpensOverItsParent)
{
    // A dialog with nothing but a size, which moves itself during its initialisation if it was
    // given a place.
    class Probe : public CDialog
    {
    public:
        Probe(wxWindow* parent, std::optional<wxPoint> place)
            : CDialog(0, parent)
            , mPlace(place)
        {
        }

    protected:
        void CreateControls() override { SetClientSize(200, 120); }
        bool OnInitDialog() override
        {
            // The base initialisation runs first, so the move comes last and is not undone by
            // anything the base does.
            CDialog::OnInitDialog();
            if (mPlace)
                Move(*mPlace);
            return true;
        }

    private:
        std::optional<wxPoint> mPlace;
    };
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent", wxPoint(300, 200), wxSize(640, 480));
    parent->Show();
    // Gives the parent time to be placed on the screen, since its position is what the dialog is
    // compared with.
    qor::testing::pumpFor(100);
    const struct
    {
        const char* name;
        std::optional<wxPoint> place;
    } cases[] = { { "unplaced", std::nullopt }, { "placed", wxPoint(40, 30) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe dialog(parent, c.place);
        wxRect shown;
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_dialog_place", [&](wxDialog* open) {
            // Taken while the dialog is open, because that is the place the user sees.
            shown = open->GetRect();
            open->EndModal(wxID_CANCEL);
        });
        dialog.DoModal();
        if (c.place) {
            EXPECT_EQ(shown.GetPosition(), *c.place);
        } else {
            // Uses the parent's actual rectangle, which the window system may have changed. At
            // 300, 200 with a size of 640 by 480 the middle is 620, 440. Two pixels of difference
            // are allowed for halving odd sizes.
            const wxPoint middle = parent->GetRect().GetPosition() + parent->GetSize() / 2;
            const wxPoint own = shown.GetPosition() + shown.GetSize() / 2;
            EXPECT_LE(std::abs(own.x - middle.x), 2) << own.x << " " << middle.x;
            EXPECT_LE(std::abs(own.y - middle.y), 2) << own.y << " " << middle.y;
        }
    }
    parent->Destroy();
}

// A box stands over the window that asks it; asked by none, over the main window.
TEST_F(FramesTest, AToolkitBoxIsOwnedByTheWindowThatAsks)
{
    app->InstallMessageBoxes();
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Other");
    other->Show();
    const struct
    {
        const char* name;
        wxWindow* asking;
        wxWindow* owner;
    } cases[] = { { "asked by a window", other, other }, { "asked by none", nullptr, main } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* parent = nullptr;
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box", [&](wxDialog* dialog) {
            // The owner can only be read while the box exists, so it is copied out before the
            // click that ends it.
            parent = dialog->GetParent();
            vork::gui::wx::testing::clickButton(dialog, platform::ui::IDOK);
        });
        EXPECT_EQ(platform::ui::messageBox("Note", "Box", platform::ui::MB_OK, c.asking), platform::ui::IDOK);
        EXPECT_EQ(parent, c.owner);
    }
    other->Destroy();
}

// Once a box is answered the field that had the keyboard has it again (the toolkit may leave no
// window focused, and the next click on a field would then take no focus).
TEST_F(FramesTest, TheControlThatHadTheKeyboardGetsItBackOnceTheBoxIsAnswered)
{
    app->InstallMessageBoxes();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fields", wxPoint(40, 40), wxSize(300, 120));
    auto* first = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    auto* second = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 50), wxSize(200, -1));
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    second->SetFocus();
    // The focus change arrives through events. Until it has, the box would find some other window,
    // or none, to return the keyboard to.
    ASSERT_TRUE(qor::testing::pumpUntil([second] { return wxWindow::FindFocus() == second; }));
    {
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box_focus", [](wxDialog* dialog) {
            vork::gui::wx::testing::clickButton(dialog, platform::ui::IDOK);
        });
        EXPECT_EQ(platform::ui::messageBox("Not a number", "Box", platform::ui::MB_OK, frame), platform::ui::IDOK);
    }
    // Gives a focus change made after the dialog closed time to arrive.
    qor::testing::pumpFor(100);
    EXPECT_EQ(wxWindow::FindFocus(), second);
    EXPECT_NE(wxWindow::FindFocus(), first);
    // the control gone while the box was open: nothing to give back, and no fault
    {
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box_focus_gone", [second](wxDialog* dialog) {
            // The toolkit deletes a child control at once on Destroy, so the box must notice that
            // the window it remembered is gone. The test does not use this pointer afterwards
            // either.
            second->Destroy();
            vork::gui::wx::testing::clickButton(dialog, platform::ui::IDOK);
        });
        EXPECT_EQ(platform::ui::messageBox("Not a number", "Box", platform::ui::MB_OK, frame), platform::ui::IDOK);
    }
    qor::testing::pumpFor(50);
    frame->Destroy();
}

// Escape answers Cancel where the box has it, its one button where it has one, and nothing otherwise.
TEST(ToolkitBoxes, EscapeAnswersCancelOrTheOnlyButton)
{
    auto app = std::make_unique<CWinApp>();
    app->InstallMessageBoxes();
    const struct
    {
        const char* name;
        unsigned style;
        // The identifier the dialog gives to Escape; wxID_NONE means that the key does nothing.
        int escape;
        int answer;
    } cases[] = {
        { "one button", platform::ui::MB_OK, platform::ui::IDOK, platform::ui::IDOK },
        { "with cancel", platform::ui::MB_YESNOCANCEL, platform::ui::IDCANCEL, platform::ui::IDCANCEL },
        { "two without cancel", platform::ui::MB_YESNO, wxID_NONE, platform::ui::IDNO },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value that no case expects, so a dialog that was never examined fails the check.
        int escape = -2;
        vork::gui::wx::testing::DialogAnswerer answerer("mfc_box_escape", [&](wxDialog* dialog) {
            escape = dialog->GetEscapeId();
            // Every case is ended by a click, also the one in which Escape has no effect and could
            // not have closed the box.
            vork::gui::wx::testing::clickButton(dialog, c.answer);
        });
        EXPECT_EQ(platform::ui::messageBox("Question?", "Box", c.style), c.answer);
        EXPECT_EQ(escape, c.escape);
    }
    app.reset();
}

TEST(ToolkitBoxes, TheTextAndTheButtonsKeepTheirMargins)
{
    auto app = std::make_unique<CWinApp>();
    app->InstallMessageBoxes();
    // Positions are copied while the dialog is open and checked after it has closed, when its
    // windows may no longer exist.
    std::vector<wxRect> buttons;
    wxRect text;
    wxSize client;
    vork::gui::wx::testing::DialogAnswerer answerer("mfc_box", [&](wxDialog* dialog) {
        client = dialog->GetClientSize();
        for (wxWindow* child : dialog->GetChildren()) {
            if (dynamic_cast<wxButton*>(child))
                buttons.push_back(child->GetRect());
            else if (dynamic_cast<wxStaticText*>(child))
                text = child->GetRect();
        }
        vork::gui::wx::testing::clickButton(dialog, platform::ui::IDCANCEL);
    });
    EXPECT_EQ(platform::ui::messageBox("Question?", "Box", platform::ui::MB_YESNOCANCEL), platform::ui::IDCANCEL);
    ASSERT_EQ(buttons.size(), 3u);
    // The text starts 12 pixels in from both edges. If it were 16 high it would end at 28, and the
    // buttons would start at 28 + 12 + 4 = 44.
    EXPECT_EQ(text.x, 12);
    EXPECT_EQ(text.y, 12);
    // four pixels round each button, eight more below the row
    EXPECT_EQ(buttons[0].y, text.y + text.height + 12 + 4);
    // Neighbouring buttons each bring a margin of four pixels, which makes a gap of eight, and all
    // share the top of the first.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].x - (buttons[i - 1].x + buttons[i - 1].width), 8);
        EXPECT_EQ(buttons[i].y, buttons[0].y);
    }
    EXPECT_EQ(client.y - (buttons[0].y + buttons[0].height), 4 + 8);
    app.reset();
}

} // namespace
} // namespace editor
