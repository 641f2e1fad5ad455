// Message-box hook: default answers, scripted answers, recording and handler restore.
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

#if defined(QOR_UI_LIBRARY)
#include "platform/ui/internal/handler_slots.h"

#include <dlfcn.h>

#include <filesystem>
#endif

using namespace platform::ui;

// Expects no handler to be installed when it starts, since messageBox must fall back to
// defaultAnswer. The style is read in separate bit fields: MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST
// is 0x40104, so type 4 gives Yes and No, index 1 picks IDNO, and the topmost bit plays no part.
TEST(PlatformUi, DefaultAnswerFollowsButtonSetAndDefaultButton)
{
    struct Case
    {
        const char* name;
        unsigned style;
        int expected;
    };
    const Case cases[] = {
        { "ok", MB_OK, IDOK },
        { "yes/no first", MB_YESNO | MB_ICONWARNING, IDYES },
        { "yes/no second", MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST, IDNO },
        { "yes/no/cancel third", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL },
        { "retry/cancel out of range", MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY },
        // a default button just past the last one is the first
        { "ok second", MB_OK | MB_DEFBUTTON2, IDOK },
        { "yes/no third", MB_YESNO | MB_DEFBUTTON3, IDYES },
        { "yes/no/cancel fourth", MB_YESNOCANCEL | MB_DEFBUTTON4, IDYES },
        { "abort/retry/ignore", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY },
        { "cancel/try/continue", MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaultAnswer(c.style), c.expected);
        // Without a handler a box answers as if the user pressed Enter.
        EXPECT_EQ(messageBox("text", {}, c.style), c.expected);
    }
}

TEST(PlatformUi, ScriptedAnswersAreUsedInOrderAndRecorded)
{
    ScriptedUi ui;
    ui.answer(IDNO);
    ui.answer(IDCANCEL);
    EXPECT_EQ(messageBox("first", "Title", MB_YESNO), IDNO);
    EXPECT_EQ(messageBox("second", {}, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(messageBox("third", {}, MB_YESNO | MB_DEFBUTTON2), IDNO); // script empty: default
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[0].caption, "Title");
    EXPECT_EQ(ui.boxes()[2].style, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "first", "second", "third" }));
}

TEST(PlatformUi, ScriptedUiRestoresPreviousHandler)
{
    int outerCalls = 0;
    MessageBoxHandler before = setMessageBoxHandler([&](const MessageBoxRequest&) {
        ++outerCalls;
        return IDRETRY;
    });
    {
        ScriptedUi inner;
        // No answer is queued, so inner gives IDOK itself; it does not pass the box on to the
        // handler it replaced.
        messageBox("inner");
        EXPECT_EQ(outerCalls, 0);
    }
    EXPECT_EQ(messageBox("outer"), IDRETRY);
    EXPECT_EQ(outerCalls, 1);
    // The slots outlive the test, and the lambda refers to the local outerCalls, so it has to go
    // before the test returns.
    setMessageBoxHandler(before);
}

TEST(PlatformUi, ThrowingHandlerGivesDefaultAnswer)
{
    // The return type is spelled out because a body that just throws would deduce void, which does
    // not fit a handler returning int.
    MessageBoxHandler before = setMessageBoxHandler(
        [](const MessageBoxRequest&) -> int { throw std::runtime_error("no display"); });
    EXPECT_EQ(messageBox("x", {}, MB_YESNO | MB_DEFBUTTON2), IDNO);
    setMessageBoxHandler(before);
}

TEST(PlatformUi, TaskDialogDefaultAndScript)
{
    TaskDialogRequest request;
    request.text = "Replace the file?";
    request.buttons = { { 100, "Replace" }, { 101, "Skip" }, { IDCANCEL, "" } };
    request.defaultButton = 101;
    EXPECT_EQ(taskDialog(request).button, 101);

    ScriptedUi ui;
    ui.answer(100);
    EXPECT_EQ(taskDialog(request).button, 100);
    // The script is used up, so the answer is defaultButton, 101, rather than the first button,
    // 100.
    EXPECT_EQ(taskDialog(request).button, 101);
    ASSERT_EQ(ui.dialogs().size(), 2u);
    EXPECT_EQ(ui.dialogs()[0].text, "Replace the file?");
}

#if defined(QOR_UI_LIBRARY)
// The shared library holds only the handler slots: the box functions a module calls are its own
// static copy, and a handler installed through them is the one every module's boxes reach.
TEST(PlatformUi, TheSharedLibraryHoldsOnlyTheHandlerSlots)
{
    // dladdr names the loaded object that contains an address. Both sides are made canonical so
    // that symbolic links or relative paths do not make one file look like two.
    const auto libraryOf = [](const void* address) {
        Dl_info info {};
        EXPECT_NE(dladdr(address, &info), 0);
        return info.dli_fname ? std::filesystem::weakly_canonical(info.dli_fname) : std::filesystem::path();
    };
    const std::filesystem::path library = std::filesystem::weakly_canonical(QOR_UI_LIBRARY);
    EXPECT_EQ(libraryOf(reinterpret_cast<const void*>(&qor_ui_handler_slots)), library);
    EXPECT_NE(libraryOf(reinterpret_cast<const void*>(&platform::ui::messageBox)), library);
    EXPECT_NE(libraryOf(reinterpret_cast<const void*>(&platform::ui::setTaskDialogHandler)), library);

    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the process.
    // That handle still counts as a reference, which dlclose gives back.
    void* handle = dlopen(QOR_UI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << "the library is loaded with the program";
    // The plain name can be looked up because the function is declared extern "C".
    EXPECT_EQ(dlsym(handle, "qor_ui_handler_slots"), reinterpret_cast<void*>(&qor_ui_handler_slots));
    dlclose(handle);

    // Installs through this module's own static functions, so filled slots show that they reach
    // the library's copy.
    platform::ui::ScriptedUi ui;
    EXPECT_TRUE(static_cast<bool>(qor_ui_handler_slots()->box)) << "installed in the shared slots";
    EXPECT_TRUE(static_cast<bool>(qor_ui_handler_slots()->dialog));
}
#endif
