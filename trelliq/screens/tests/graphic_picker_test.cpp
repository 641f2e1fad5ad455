// Graphic pickers and the resize dialog on real windows: loading files into the setup (reused,
// resized to the screen or added), the "Select Graphic" dialog and its size filter, clearing, the
// "{Multiple}" text, the file dialogs' folders, error reports, and the gauge property editor.
#include "trelliq/screens/gui/graphic_picker.h"

#include <gtest/gtest.h>

#include <fstream>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "../../gauges/tests/gauge_test_helpers.h"
#include "graphic_gui_helpers.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/gauges/background_graphic.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/screens/gui/graphic_property_editor.h"
#include "trelliq/screens/gui/graphic_resize_dialog.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "vork/files/special_folders.h"
#include "vork/grid/grid_find.h"
#include "vork/gui/colour_picker.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/settings.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace graphictest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

/// Answers the picture file dialogs with the given paths while it lives, and keeps the requests.
class ChooserScope
{
public:
    // Swaps the process-wide chooser for one that replays the answers in order, so code that asks
    // for a picture file gets a path without a dialog. The old chooser is copied in the
    // initialiser list, before the body overwrites it; the other way round the destructor would
    // put back the replacement.
    explicit ChooserScope(std::vector<vork::String> answers)
        : saved_(imageFileChooser())
        , answers_(std::move(answers))
    {
        // The function holds a pointer to this object, so the object must stay at its address
        // while it is installed; that is why copying is deleted below.
        imageFileChooser() = [this](const ImageFileRequest& r) {
            requests.push_back(r);
            // With no answers left the result is an empty path. The request has been recorded by
            // then, so a surplus question still shows up in the list and front() is not called on
            // an empty vector.
            if (answers_.empty())
                return vork::String();
            // Copied before the erase, which would leave a reference to the first element
            // dangling.
            vork::String next = answers_.front();
            answers_.erase(answers_.begin());
            return next;
        };
    }
    // Scopes that nest must end in reverse order of their start, as local variables do; otherwise
    // an older chooser would be put back too early.
    ~ChooserScope() { imageFileChooser() = saved_; }
    ChooserScope(const ChooserScope&) = delete;
    ChooserScope& operator=(const ChooserScope&) = delete;

    std::vector<ImageFileRequest> requests;

private:
    ImageFileChooser saved_;
    std::vector<vork::String> answers_;
};

/// Ticks or clears a check box as a click does.
void toggle(wxCheckBox* box, bool on)
{
    // SetValue changes the tick without sending an event, so the handlers would not hear of it;
    // the event a click causes is therefore built and processed by hand, after the new state is in
    // place.
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    // IsChecked() of the event reads this number, so it has to agree with the box.
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// A shown frame with one picker over a fresh setup. The pair picks and lastPick tells silence from
// a cleared picture: no emission leaves picks at 0, while clearing raises it and stores the null
// source.
class Pickers : public ::testing::Test
{
protected:
    Pickers()
    {
        addImageHandlers();
        frame = new wxFrame(nullptr, wxID_ANY, "pickers");
        // The client size is set before the picker is laid out and shown; the stored layout table
        // of this frame depends on it.
        frame->SetClientSize(500, 300);
        picker = new GraphicPicker(frame);
        picker->setSetup(s.setup);
        picker->sourcePicked.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [this](const vork::GuardedPtr<GraphicSource>& source) {
                ++picks;
                lastPick = source;
            });
        frame->Show();
    }
    // wxWidgets deletes child windows with their parent, so the picker and the further ones the
    // tests create on this frame need no deletion of their own. A frame goes through Destroy() and
    // not delete, because events for it may still be waiting.
    ~Pickers() override { frame->Destroy(); }

    std::string shownText() const { return U(vork::String(picker->edit()->getValue())); }

    // Members are initialised before the constructor body runs, so the setup is ready when the
    // body hands it to the picker.
    HistorySetup s { 3 }; // a 480 x 272 screen
    std::filesystem::path folder = qor::testing::scratchFolder();
    wxFrame* frame;
    GraphicPicker* picker;
    int picks = 0;
    vork::GuardedPtr<GraphicSource> lastPick;
};

TEST_F(Pickers, TheFieldIsEnabledOnlyWithASetupsGraphics)
{
    EXPECT_TRUE(picker->edit()->IsEnabled()) << "over the setup's graphics";
    // A second picker is needed because the constructor has already given the first one its setup.
    // It moves through the states none, setup, none, which shows that the field follows each
    // change and not just the first.
    auto* alone = new GraphicPicker(frame);
    EXPECT_FALSE(alone->edit()->IsEnabled()) << "without a setup";
    alone->setSetup(s.setup);
    EXPECT_TRUE(alone->edit()->IsEnabled());
    alone->setSetup(nullptr);
    EXPECT_FALSE(alone->edit()->IsEnabled()) << "the setup taken away";
}

TEST_F(Pickers, OpeningAFileOfTheSetupPicksItsGraphic)
{
    const vork::String path = writePicture(folder, "logo.png", 100, 50);
    vork::GuardedPtr<GraphicSource> existing = s.graphics().addFromFile(path);
    ASSERT_TRUE(existing);
    const int rows = s.graphics().rowCount();
    // Both baselines are taken after the file was added, since that may itself add a row and an
    // undo step; what differs later comes from browse() alone.
    const int steps = s.steps();
    ChooserScope chooser({ path });
    picker->browse();
    EXPECT_EQ(picks, 1);
    // Compared by address: an equal second source made from the same file would not pass.
    EXPECT_EQ(lastPick.get(), existing.get());
    EXPECT_EQ(picker->source().get(), existing.get());
    EXPECT_EQ(s.graphics().rowCount(), rows) << "no second element";
    EXPECT_EQ(s.steps(), steps) << "no undo step";
    EXPECT_EQ(shownText(), "logo.png");
    vork::gui::wx::testing::saveScreenshot(frame, "graphic_picker");
}

TEST_F(Pickers, APictureLargerThanTheScreenIsOfferedForResizing)
{
    // 800 x 480 exceeds the 480 x 272 screen both ways, and its shape differs from the screen's
    // (800 / 480 is about 1.67, 480 / 272 about 1.76).
    const vork::String big = writePicture(folder, "big.png", 800, 480);
    const int rows = s.graphics().rowCount();
    const int steps = s.steps();
    int width = 0;
    int height = 0;
    {
        // Installed before loadFile(), which runs the dialog modally and comes back only once it
        // is answered. The enclosing block ends this answerer before the next one starts, so the
        // two dialogs are not answered by the same code.
        DialogAnswerer cancel("resize-to-screen", [&](wxDialog* d) {
            if (auto* dialog = dynamic_cast<GraphicResizeDialog*>(d)) {
                // The request is read while the dialog is still open; the proposed size must
                // already be in it before the user changes anything.
                width = dialog->request().width;
                height = dialog->request().height;
            }
            clickButton(d, wxID_CANCEL);
        });
        picker->loadFile(big);
        ASSERT_EQ(cancel.titles(), std::vector<std::string> { "Resize to fit screen" });
    }
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 272);
    EXPECT_EQ(s.graphics().rowCount(), rows);
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(picks, 0);
    // source() can be dereferenced even when nothing is picked: the picker then holds a null
    // source object, recognised by its missing setup item.
    EXPECT_FALSE(picker->source()->setupItem()) << "still the null source";

    {
        DialogAnswerer accept("resize-to-screen-ok", [](wxDialog* d) { clickButton(d, wxID_OK); });
        picker->loadFile(big);
        EXPECT_EQ(accept.count(), 1);
    }
    // Stops the test here on failure, since the checks below read the source that the accepted
    // dialog added.
    ASSERT_EQ(s.graphics().rowCount(), rows + 1);
    EXPECT_EQ(picks, 1);
    ASSERT_TRUE(lastPick);
    // The size goes between the base name and the extension: "big" + "-480x272" + ".png".
    EXPECT_EQ(U(lastPick->fullName()), "big-480x272.png");
    vork::GuardedPtr<Graphic> copy = lastPick->graphicAt(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 480);
    EXPECT_EQ(copy->height(), 272);
}

TEST_F(Pickers, APictureOfTheScreensSizeIsAddedDirectly)
{
    // A side equal to the screen's does not count as larger, so 480 x 272 is the biggest picture
    // taken without a question. The extension makes writePicture() save a BMP.
    const vork::String exact = writePicture(folder, "exact.bmp", 480, 272);
    // Expected to stay unused. Should a dialog appear after all, it is cancelled and counted, so
    // the test fails at the count and does not hang in a modal loop.
    DialogAnswerer none("no-dialog", [](wxDialog* d) { clickButton(d, wxID_CANCEL); });
    picker->loadFile(exact);
    EXPECT_EQ(none.count(), 0);
    ASSERT_EQ(picks, 1);
    EXPECT_EQ(s.graphics().rowCount(), 1);
    EXPECT_EQ(lastPick.get(), s.graphics().sourceAt(0).get());
    EXPECT_EQ(shownText(), "exact.bmp");
    // The history is read as a list model. A step's row equals its position counted from one, so
    // commandCount() is the row of the latest step: with one step, row 1.
    EXPECT_EQ(U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)), "Add Graphic");
}

TEST_F(Pickers, AFileThatIsNoPictureIsReportedAndChangesNothing)
{
    // The name ends in .png but the content is text, so the failure comes from reading the content
    // and not from the name.
    qor::testing::writeFile(folder / "broken.png", "this is no picture");
    ChooserScope chooser({ vork::fromNativePath(folder / "broken.png") });
    std::string message;
    DialogAnswerer answer("picker-error", [&](wxDialog* d) {
        message = messageOf(d);
        clickButton(d, wxID_OK);
    });
    picker->browse();
    EXPECT_EQ(answer.count(), 1);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(message.rfind("Failed to load image from file: ", 0), 0u) << message;
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(s.graphics().rowCount(), 0);
}

TEST_F(Pickers, ReloadWarnsAboutAMissingSourceFile)
{
    const vork::String path = writePicture(folder, "gone.png", 30, 20);
    vork::GuardedPtr<GraphicSource> source = s.graphics().addFromFile(path);
    picker->setSource(source);
    // Removed only after the source was added and set, so the picker shows a graphic whose file is
    // gone. The folder stays, and the wording of the message depends on that.
    std::filesystem::remove(folder / "gone.png");
    std::string message;
    DialogAnswerer answer("picker-reload", [&](wxDialog* d) {
        message = messageOf(d);
        clickButton(d, wxID_OK);
    });
    // Counted after the import, so that a failed reload can be shown to leave the history alone.
    const int steps = s.steps();
    picker->reload();
    EXPECT_EQ(message, "Source file could not be found: " + U(path)) << "the folder exists: the whole path";
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(picker->source().get(), source.get());
}

TEST_F(Pickers, ClearEmitsOnlyWhenSomethingWasShown)
{
    picker->clear();
    EXPECT_EQ(picks, 0) << "the null source already";
    vork::GuardedPtr<GraphicSource> source = s.addPicture("/pictures/a.png", 20, 10);
    picker->setSource(source);
    EXPECT_EQ(shownText(), "a.png");
    picker->clear();
    EXPECT_EQ(picks, 1);
    // Clearing reports the shared null source itself, so receivers get an object and not an empty
    // pointer.
    EXPECT_EQ(lastPick.get(), nullGraphicSource().get());
    EXPECT_EQ(shownText(), "");
}

TEST_F(Pickers, MultipleValuesUntilTheNextSource)
{
    vork::GuardedPtr<GraphicSource> source = s.addPicture("/pictures/a.png", 20, 10);
    picker->setSource(source);
    picker->showMultipleValues();
    EXPECT_EQ(shownText(), "{Multiple}");
    // The same source as before is set on purpose: if setSource() returned early for an unchanged
    // source, "{Multiple}" would stay in the field.
    picker->setSource(source);
    EXPECT_EQ(shownText(), "a.png");
}

TEST_F(Pickers, FileDialogsStartInTheDocumentsFolderThenTheLastOne)
{
    // The remembered folder lives in settings shared by the whole process. Emptying it first keeps
    // a folder left by an earlier test from taking the place of the documents folder in the first
    // request.
    graphicSettings().setValue(vork::String("GraphicPickerBase/folder"), vork::Variant(vork::String()));
    std::filesystem::create_directories(folder / "elsewhere");
    const vork::String chosen = vork::fromNativePath(folder / "elsewhere" / "pic.png");
    // One answer for each of the four requests. Only the first is a choice; the empty ones stand
    // for a cancelled dialog and must not change the remembered folder, which the fourth request
    // confirms.
    ChooserScope chooser({ chosen, vork::String(), vork::String(), vork::String() });
    EXPECT_EQ(askImageFileToOpen(vork::String()), chosen);
    EXPECT_TRUE(askImageFileToSave(vork::String()).IsEmpty());
    const vork::String current = writePicture(folder, "here.png", 4, 4);
    // The returned path is of no interest here; the test looks at the request this call leaves in
    // the chooser.
    askImageFileToOpen(current);
    ASSERT_EQ(chooser.requests.size(), 3u);
    EXPECT_EQ(chooser.requests[0].folder, vork::getSpecialFolder(vork::FolderDocuments, true));
    EXPECT_FALSE(chooser.requests[0].save);
    EXPECT_EQ(U(chooser.requests[0].title), "Select Image File");
    EXPECT_EQ(chooser.requests[1].folder, vork::fromNativePath(folder / "elsewhere")) << "open and save share the folder";
    EXPECT_TRUE(chooser.requests[1].save);
    EXPECT_EQ(U(chooser.requests[1].title), "Save Image File");
    EXPECT_EQ(U(chooser.requests[1].filter).rfind("PNG (*.png)|*.png;|BMP", 0), 0u);
    EXPECT_EQ(chooser.requests[2].folder, vork::fromNativePath(folder)) << "the current file's folder first";
    EXPECT_EQ(U(chooser.requests[2].fileName), "here.png");
    // The folder "gone" is never created. The previous request started in the scratch folder but
    // was cancelled, so "elsewhere" is still the last folder chosen from.
    askImageFileToOpen(vork::fromNativePath(folder / "gone" / "old.png"));
    ASSERT_EQ(chooser.requests.size(), 4u);
    EXPECT_EQ(chooser.requests[3].folder, vork::fromNativePath(folder / "elsewhere"))
        << "a current file whose folder is gone: the last folder";
}

// The toolkit's file dialog answers the picture questions: saving a bare name under the first
// type (PNG) adds ".png"; a name with its own extension, a bare one under another type or an opened
// file stay as chosen.
TEST_F(Pickers, TheSaveDialogAddsPngOnlyToABareNameOfTheFirstType)
{
    // The file to be opened has to exist for the open case; its content does not matter.
    std::ofstream(folder / "bare") << "x";
    struct Case
    {
        bool save;
        const char* name;
        int filter; // the type chosen before the name, or -1 to leave the dialog's
        // What the answer gains over the chosen path; empty where the path must come back
        // unchanged.
        const char* added;
    };
    // Type 1 is the second entry of the save filter, BMP. The first row turns "bare" into
    // "bare.png"; the second keeps "pic.bmp"; the third keeps "bare" because the type is not PNG;
    // the last keeps it because opening must name the existing file.
    const Case cases[] = {
        { true, "bare", -1, ".png" },
        { true, "pic.bmp", -1, "" },
        { true, "bare", 1, "" },
        { false, "bare", -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.name + " type " + std::to_string(c.filter));
        const std::string chosen = (folder / c.name).string();
        DialogAnswerer answerer("image-file", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            // The unexpected dialog is ended as well as reported; returning alone would leave its
            // modal loop running and the test waiting.
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                shown->EndModal(wxID_CANCEL);
                return;
            }
            if (c.filter >= 0)
                files->SetFilterIndex(c.filter);
            // the native dialog takes the path a little later
            files->SetPath(wxString::FromUTF8(chosen));
            // Ending the dialog before it has taken the path could return another one, so events
            // are pumped until it reports the chosen path. A failed wait is an EXPECT and not an
            // ASSERT, so that EndModal below still runs.
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == chosen; }, 60000))
                << files->GetPath().utf8_string();
            // Checked again after the path was set, because the native dialog could have gone back
            // to another type and the case would then test something else.
            if (c.filter >= 0) {
                EXPECT_EQ(files->GetFilterIndex(), c.filter);
            }
            shown->EndModal(wxID_OK);
        });
        const vork::String path = c.save ? askImageFileToSave(vork::String()) : askImageFileToOpen(vork::String());
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(U(path), chosen + c.added);
    }
}

TEST(GraphicSettings, TheirOwnStoreNeverWritesTheSettingsFile)
{
    const vork::String file = vork::Settings::defaultPath();
    // Any file from before is removed, so that its absence at the end proves that nothing wrote
    // it.
    std::filesystem::remove(vork::nativePath(file));
    setGraphicSettings(nullptr);
    graphicSettings().setValue(vork::String("GraphicPickerBase/folder"), vork::Variant(vork::String("/somewhere")));
    // Gives a delayed save the time to run, and the next line asks for a pending one at once;
    // neither way may produce the file.
    qor::testing::pumpFor(100);
    graphicSettings().saveIfPending();
    EXPECT_FALSE(vork::pathExists(file));
    EXPECT_EQ(U(graphicSettings().getValue(vork::String("GraphicPickerBase/folder")).toString()), "/somewhere");
    vork::Settings installed;
    setGraphicSettings(&installed);
    EXPECT_EQ(&graphicSettings(), &installed);
    // The installed settings are a local variable, so they must be taken out before the test
    // returns; otherwise graphicSettings() would refer to a destroyed object.
    setGraphicSettings(nullptr);
    EXPECT_NE(&graphicSettings(), &installed);
}

TEST_F(Pickers, TheDialogFiltersBySizeUntilTheBoxIsCleared)
{
    // Pictures a and c share one size and b between them differs, so the filter has to leave a gap
    // in the middle of the list.
    s.addPicture("/pictures/a.png", 100, 50);
    s.addPicture("/pictures/b.png", 80, 40);
    s.addPicture("/pictures/c.png", 100, 50);
    struct Case
    {
        const char* name;
        int width;
        int height;
        // Whether the dialog offers the size box at all. It needs both sides: with 100 x 0 there
        // is no size to compare, so there is no box and all three pictures are listed.
        bool box;
        int shown;
    } cases[] = {
        { "no size", 0, 0, false, 3 },
        { "one side 0", 100, 0, false, 3 },
        { "100 x 50", 100, 50, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new GraphicPickerDialog(frame, &s.graphics(), vork::String("Select Graphic"), c.width, c.height);
        EXPECT_EQ(dialog->sizeFilter() != nullptr, c.box);
        ASSERT_TRUE(dialog->shownModel());
        EXPECT_EQ(dialog->shownModel()->rowCount(), c.shown);
        if (c.box) {
            EXPECT_EQ(U(vork::String(dialog->sizeFilter()->GetLabel())), "Show 100x50 only");
            // Row 1 of the filtered list is c, which is row 2 of the setup's graphics: rows of the
            // shown model must not be used as rows of the full one.
            EXPECT_EQ(U(dialog->shownModel()->nameAt(1)), "/pictures/c.png");
            // Clearing the box brings back b (3 rows) and ticking it hides b again (2 rows), so
            // the filter works both ways on the same open dialog.
            toggle(dialog->sizeFilter(), false);
            EXPECT_EQ(dialog->shownModel()->rowCount(), 3);
            toggle(dialog->sizeFilter(), true);
            EXPECT_EQ(dialog->shownModel()->rowCount(), 2);
            vork::gui::wx::testing::saveScreenshot(dialog, "graphic_picker_dialog");
        }
        // The dialog was never run modally, and it would otherwise stay as a child of the frame
        // through the remaining cases.
        dialog->Destroy();
    }
}

// every control's place, size and words as the user sees them: the compact picker showing a source,
// the large one, and the dialog filtered by size with a source chosen
TEST_F(Pickers, LayoutTables)
{
    s.addPicture("/pictures/a.png", 100, 50);
    s.addPicture("/pictures/b.png", 80, 40);
    vork::GuardedPtr<GraphicSource> c = s.addPicture("/pictures/c.png", 100, 50);
    picker->setSource(c);
    // Compares the live window with a table kept in the test data, so an intended change of layout
    // or wording needs that table changed too.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/graphic_picker.txt"));

    // The large picker gets its own frame, so that neither picker disturbs the other's layout.
    auto* other = new wxFrame(nullptr, wxID_ANY, "large picker");
    other->SetClientSize(300, 200);
    auto* large = new GraphicPickerLarge(other);
    large->setSetup(s.setup);
    other->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*other, QOR_TEST_DATA "/layouts/graphic_picker_large.txt"));
    other->Destroy();

    auto* dialog = new GraphicPickerDialog(frame, &s.graphics(), vork::String("Select Graphic"), 100, 50);
    dialog->selectSource(c);
    // Show() and not ShowModal(): the call returns at once, so the test can measure the dialog
    // itself.
    dialog->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/graphic_picker_dialog.txt"));
    dialog->Destroy();
}

TEST_F(Pickers, ChoosingInTheDialogPicksTheSource)
{
    s.addPicture("/pictures/a.png", 100, 50);
    vork::GuardedPtr<GraphicSource> b = s.addPicture("/pictures/b.png", 100, 50);
    // Starts as true so that the later EXPECT_FALSE also fails when the dialog never appeared and
    // nothing was read.
    bool okEnabledBefore = true;
    DialogAnswerer answer("select-graphic", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<GraphicPickerDialog*>(d);
        ASSERT_TRUE(dialog);
        okEnabledBefore = dialog->okButton()->IsEnabled();
        dialog->selectSource(b);
        EXPECT_TRUE(dialog->okButton()->IsEnabled());
        clickButton(d, wxID_OK);
    });
    picker->selectFromDialog();
    EXPECT_EQ(answer.titles(), std::vector<std::string> { "Select Graphic" });
    EXPECT_FALSE(okEnabledBefore) << "nothing selected at first";
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(lastPick.get(), b.get());
}

TEST_F(Pickers, WithoutASetupTheActionsAreOff)
{
    // Made without a setup, unlike the fixture's picker, and deleted with the frame.
    auto* loose = new GraphicPickerLarge(frame);
    EXPECT_FALSE(loose->openButton()->IsEnabled());
    EXPECT_FALSE(loose->moreButton()->IsEnabled());
    // An answer is ready although none should be asked for: the empty request list then shows that
    // browse() stopped before the chooser.
    ChooserScope chooser({ vork::String("/nowhere.png") });
    loose->browse();
    EXPECT_TRUE(chooser.requests.empty()) << "no setup: no dialog";
    loose->setSetup(s.setup);
    EXPECT_TRUE(loose->openButton()->IsEnabled());
    EXPECT_TRUE(loose->moreButton()->IsEnabled());
}

// --- the resize dialog

class Resizing : public Pickers
{
protected:
    // Adds a w x h picture and returns a dialog asked to bring it to targetW x targetH. The dialog
    // is neither shown nor run modally, so the tests can work its controls directly; the caller
    // destroys it or leaves it to the frame.
    GraphicResizeDialog* open(int w, int h, int targetW, int targetH)
    {
        source = s.addPicture("/pictures/wide.png", w, h);
        auto* dialog = new GraphicResizeDialog(frame, vork::String("Resize Graphic for Selector"));
        GraphicResizeRequest request;
        request.graphic = source->graphicAt(0);
        request.setup = s.setup;
        request.width = targetW;
        request.height = targetH;
        // The request is handed over complete, with graphic, setup and target size; from then on
        // the preview holds a result, which the tests read without showing the dialog.
        dialog->setRequest(request);
        return dialog;
    }
    // The resized result at the target size, not as zoomed on the screen. Without a valid bitmap
    // an invalid image comes back, so callers check IsOk() before they read pixels.
    static wxImage preview(GraphicResizeDialog& dialog)
    {
        const wxBitmap& bitmap = dialog.preview()->bitmap();
        return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    }
    vork::GuardedPtr<GraphicSource> source;
};

TEST_F(Resizing, TheSettingsStandInOneColumnRightOfTheirLabels)
{
    GraphicResizeDialog* dialog = open(200, 100, 100, 100);
    // The dialog is not shown, so the layout is run by hand; before that the positions compared
    // below would mean nothing.
    dialog->Layout();
    wxWindow* const column[] = { dialog->autoFitBox(), dialog->aspectBox(), dialog->scaleXBox(), dialog->scaleYBox(),
        dialog->offsetXBox(), dialog->offsetYBox(), dialog->colourPicker() };
    const int x = column[0]->GetPosition().x;
    EXPECT_GT(x, 0) << "labels go left of the column";
    for (std::size_t i = 1; i < std::size(column); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(column[i]->GetPosition().x, x);
        EXPECT_GT(column[i]->GetPosition().y, column[i - 1]->GetPosition().y) << "one per line";
    }
    const wxWindow* colour = dialog->colourPicker();
    EXPECT_GE(colour->GetSize().y, colour->GetBestSize().y) << "the colour field is not squeezed";
}

// every control's place, size and words as the user sees them on opening
TEST_F(Resizing, LayoutTable)
{
    GraphicResizeDialog* dialog = open(200, 100, 100, 100);
    dialog->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/graphic_resize_dialog.txt"));
    dialog->Destroy();
}

TEST_F(Resizing, AutoFitKeepsTheAspectRatioOverTransparency)
{
    // 200 x 100 into 100 x 100: the width allows a scale of 0.5 and the height 1.0, and the
    // smaller one wins. The picture becomes 100 x 50 and fills rows 0 to 49; rows 50 to 99 show
    // the background. Its 50 x 25 red corner shrinks to about 25 x 12, so (5, 5) is red and (60,
    // 30) is not.
    GraphicResizeDialog* dialog = open(200, 100, 100, 100);
    const wxImage result = preview(*dialog);
    ASSERT_TRUE(result.IsOk());
    ASSERT_TRUE(result.HasAlpha());
    EXPECT_EQ(result.GetSize(), wxSize(100, 100));
    EXPECT_EQ(result.GetAlpha(60, 30), 255) << "the picture in the top half";
    EXPECT_EQ(result.GetGreen(60, 30), 160);
    EXPECT_EQ(result.GetRed(5, 5), 255) << "its red corner scaled to 0.5";
    EXPECT_EQ(result.GetAlpha(50, 75), 0) << "transparent background below";
    EXPECT_FALSE(dialog->scaleXBox()->IsEnabled());
    EXPECT_FALSE(dialog->scaleYBox()->IsEnabled());
    EXPECT_TRUE(dialog->offsetXBox()->IsEnabled());
    const GraphicRescaleSettings o = dialog->options();
    EXPECT_TRUE(o.autoSize);
    EXPECT_TRUE(o.keepShape);
    EXPECT_EQ(o.width, 100);
    EXPECT_EQ(o.height, 100);
    // the offsets move the picture even with auto fit
    dialog->offsetXBox()->setValue(10.0);
    // Moved 10 pixels right, the picture starts at x = 10: x = 5 is bare background and x = 15 is
    // covered.
    EXPECT_EQ(preview(*dialog).GetAlpha(5, 30), 0);
    EXPECT_EQ(preview(*dialog).GetAlpha(15, 30), 255);
    // Put back to 0, because the picture compared at the end of the test shows the unshifted
    // result.
    dialog->offsetXBox()->setValue(0.0);

    dialog->Show();
    // Draws once in the fitted mode at the canvas's own size. This bitmap is not compared, as its
    // size depends on the window.
    const wxSize size = dialog->preview()->canvas()->GetClientSize();
    wxBitmap drawn(size.x, size.y, 24);
    {
        wxMemoryDC dc(drawn);
        dialog->preview()->paint(dc);
    }
    // Fitting is switched off so that the view can be drawn below at a set scale, independent of
    // the size of the window.
    dialog->preview()->setFit(false);
    vork::gui::wx::testing::saveScreenshot(dialog, "graphic_resize_dialog");
    const wxBitmap& shownBitmap = dialog->preview()->bitmap();
    // At scale 2.0 the 100 x 100 result takes 200 x 200, so 220 x 220 leaves 20 pixels each way
    // for what the view draws around it.
    wxBitmap fixed(220, 220, 24);
    {
        // The block ends the device context before the bitmap is read: a bitmap still selected
        // into a memory DC should not be converted.
        wxMemoryDC dc(fixed);
        ZoomedBitmapView* view = dialog->preview();
        view->SetClientSize(220, 220);
        view->setScale(2.0);
        view->canvas()->SetClientSize(220, 220);
        view->paint(dc);
    }
    EXPECT_TRUE(shownBitmap.IsOk());
    // An empty string means that the pictures match; otherwise the text would appear in the
    // failure message.
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(fixed.ConvertToImage(), "resize_preview_autofit.png"), "");
    dialog->Destroy();
}

TEST_F(Resizing, ScaleXFollowsScaleYWithoutAutoFit)
{
    GraphicResizeDialog* dialog = open(50, 50, 100, 100);
    toggle(dialog->autoFitBox(), false);
    EXPECT_TRUE(dialog->scaleXBox()->IsEnabled());
    dialog->scaleXBox()->setValue(2.0);
    EXPECT_DOUBLE_EQ(dialog->scaleYBox()->value(), 2.0);
    // 50 x 50 at 2.0 is 100 x 100, so even (90, 90) is covered. At 0.5 it is only 25 x 25, and
    // (30, 30) below lies outside.
    EXPECT_EQ(preview(*dialog).GetAlpha(90, 90), 255) << "50 x 50 at 2.0 fills the target";
    dialog->scaleYBox()->setValue(0.5);
    EXPECT_DOUBLE_EQ(dialog->scaleXBox()->value(), 0.5);
    EXPECT_EQ(preview(*dialog).GetAlpha(30, 30), 0);
    // without the aspect ratio the two are apart
    toggle(dialog->aspectBox(), false);
    // The value differs from the 0.5 that both boxes hold, so a link that was still active would
    // show up in the Y box.
    dialog->scaleXBox()->setValue(1.0);
    EXPECT_DOUBLE_EQ(dialog->scaleYBox()->value(), 0.5);
    const GraphicRescaleSettings o = dialog->options();
    EXPECT_FALSE(o.autoSize);
    EXPECT_FALSE(o.keepShape);
    EXPECT_DOUBLE_EQ(o.scaleX, 1.0);
    EXPECT_DOUBLE_EQ(o.scaleY, 0.5);
    dialog->Destroy();
}

TEST_F(Resizing, TypingIntoScaleXSetsScaleY)
{
    GraphicResizeDialog* dialog = open(50, 50, 100, 100);
    toggle(dialog->autoFitBox(), false);
    dialog->Show();
    vork::gui::wx::DoubleEdit* edit = dialog->scaleXBox()->edit();
    // Simulated keys go to whichever window has the keyboard focus, so the dialog must be shown
    // and the field focused before any typing.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    // Selects the old number so that the typed text replaces it and is not added to it.
    edit->SelectAll();
    wxUIActionSimulator typing;
    typing.Text("2.0");
    typing.Char(WXK_RETURN);
    // The keys arrive through the event queue some time after the calls return, so events are
    // pumped until the other box has followed.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return dialog->scaleYBox()->value() == 2.0; }));
    EXPECT_DOUBLE_EQ(dialog->scaleXBox()->value(), 2.0);
    EXPECT_DOUBLE_EQ(dialog->options().scaleY, 2.0);
    dialog->Destroy();
}

TEST_F(Resizing, AnOpaqueBackgroundInTheChosenColour)
{
    GraphicResizeDialog* dialog = open(200, 100, 100, 100);
    dialog->colourPicker()->setColour(vork::gui::wx::SmartColour(wxColour(0, 0, 255)));
    toggle(dialog->transparentBox(), false);
    const wxImage result = preview(*dialog);
    EXPECT_EQ(result.GetAlpha(50, 75), 255);
    EXPECT_EQ(result.GetBlue(50, 75), 255);
    EXPECT_EQ(result.GetRed(50, 75), 0);
    EXPECT_FALSE(dialog->options().transparent);
    EXPECT_EQ(dialog->options().background, 0xFFFF0000u) << "blue, opaque, red in the low byte";
    // Pure blue has equal red and green and would hide a swap of those two. Three different
    // channels show the order: alpha FF, blue 56, green 34, red 12 from the high byte down.
    dialog->colourPicker()->setColour(vork::gui::wx::SmartColour(wxColour(0x12, 0x34, 0x56)));
    EXPECT_EQ(dialog->options().background, 0xFF563412u) << "each channel in its own byte";
    dialog->Destroy();
}

TEST_F(Resizing, EveryOpeningStartsFromTheDefaults)
{
    GraphicResizeDialog* first = open(200, 100, 100, 100);
    // The first dialog is changed away from its defaults in several places, so that anything
    // remembered between openings would show in the second one.
    toggle(first->autoFitBox(), false);
    first->scaleXBox()->setValue(3.0);
    toggle(first->transparentBox(), false);
    first->Destroy();
    // No request is set on this one, which is why its target width is still 0.
    auto* second = new GraphicResizeDialog(frame, vork::String("again"));
    const GraphicRescaleSettings o = second->options();
    const GraphicRescaleSettings defaults;
    EXPECT_TRUE(o.autoSize);
    EXPECT_TRUE(o.keepShape);
    EXPECT_DOUBLE_EQ(o.scaleX, defaults.scaleX);
    EXPECT_DOUBLE_EQ(o.scaleY, defaults.scaleY);
    EXPECT_DOUBLE_EQ(o.offsetX, 0.0);
    EXPECT_TRUE(o.transparent);
    EXPECT_EQ(o.background, 0xFF000000u) << "opaque black";
    EXPECT_EQ(o.width, 0);
    second->Destroy();
}

// --- the gauge property editor

/// A test gauge with a background picture, as the picture gauges have.
class BackgroundGauge : public gaugetest::TestGauge
{
public:
    BackgroundGauge(GaugeModel& model, SetupItemPtr item)
        : TestGauge(model, std::move(item))
        , background(*this)
    {
    }
    // The gauge's own properties come first and the background's after them; the override adds to
    // the base list and must not replace it.
    void buildProperties(MultiProperties& properties) override
    {
        TestGauge::buildProperties(properties);
        background.addProperties(properties);
    }
    BackgroundGraphic background;

protected:
    // Both overrides run the base part first, so the test gauge is set up before the background
    // stores or loads its own part.
    void add(const GaugeRect& rect) override
    {
        TestGauge::add(rect);
        background.store();
    }
    void load() override
    {
        TestGauge::load();
        background.load();
    }
};

TEST(GraphicPropertyEditors, APickSetsTheBackgroundAsOneUndoStep)
{
    addImageHandlers();
    gaugetest::GaugePage p;
    auto gauge = p.add<BackgroundGauge>({ 10, 10, 40, 30 });
    const std::filesystem::path folder = qor::testing::scratchFolder();
    vork::GuardedPtr<GraphicSource> source = p.setup().graphicModel().addFromFile(writePicture(folder, "dial.png", 40, 30));
    ASSERT_TRUE(source);
    MultiProperties properties(&p.setup());
    // Asks the background directly and not the gauge, so the list holds the background's
    // properties and no others.
    gauge->background.addProperties(properties);
    std::shared_ptr<GaugeProperty> property;
    for (const auto& candidate : properties.list())
        if (candidate->kind() == GaugePropertyKind::Graphic)
            property = candidate;
    ASSERT_TRUE(property);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "property editor");
    wxWindow* window = createGraphicPropertyEditor(frame, property, p.sharedSetup());
    auto* editor = dynamic_cast<GraphicPropertyEditor*>(window);
    ASSERT_TRUE(editor);
    // The last property in the list is of another kind than the graphic one found above; the
    // factory answers with a null pointer and creates no editor.
    EXPECT_EQ(createGraphicPropertyEditor(frame, properties.list().back(), p.sharedSetup()), nullptr)
        << "other kinds get no graphic picker";
    frame->Show();
    EXPECT_EQ(U(vork::String(editor->edit()->getValue())), "");

    // Counted after the gauge and the picture were added, so that the pick is the only step in the
    // difference.
    const int steps = p.history().commandCount();
    DialogAnswerer answer("property-graphic", [&](wxDialog* d) {
        if (auto* dialog = dynamic_cast<GraphicPickerDialog*>(d))
            dialog->selectSource(source);
        clickButton(d, wxID_OK);
    });
    editor->selectFromDialog();
    EXPECT_EQ(gauge->background.graphic().get(), source->graphicAt(0).get());
    EXPECT_EQ(p.history().commandCount(), steps + 1) << "one undo step";
    EXPECT_EQ(U(vork::String(editor->edit()->getValue())), "dial.png");
    p.history().undo();
    // Checked on the item's stored reference, which shows that undo and redo act on the setup
    // itself and not just on the editor's text.
    EXPECT_FALSE(gauge->item()->hasReference(BackgroundGraphic::kGraphicReference));
    p.history().redo();
    EXPECT_TRUE(gauge->item()->hasReference(BackgroundGraphic::kGraphicReference));

    editor->clear();
    EXPECT_FALSE(gauge->background.graphic());
    // Two steps above the baseline: the pick, undone and redone without adding to the count, and
    // the clearing.
    EXPECT_EQ(p.history().commandCount(), steps + 2);

    // a property that went shows no picture, and nor does an editor without one
    p.history().undo();
    editor->showValue();
    ASSERT_EQ(U(vork::String(editor->edit()->getValue())), "dial.png");
    property->detach();
    // The text is refreshed only on request here; the editor must cope with a property that was
    // detached while it still holds it.
    editor->showValue();
    EXPECT_EQ(U(vork::String(editor->edit()->getValue())), "");
    auto* without = new GraphicPropertyEditor(frame, nullptr, p.sharedSetup());
    EXPECT_EQ(U(vork::String(without->edit()->getValue())), "");
    frame->Destroy();
}

TEST(GraphicPropertyEditors, APickOnAPropertyThatWentChangesNothingAndReportsNothing)
{
    addImageHandlers();
    gaugetest::GaugePage p;
    auto gauge = p.add<BackgroundGauge>({ 10, 10, 40, 30 });
    const std::filesystem::path folder = qor::testing::scratchFolder();
    vork::GuardedPtr<GraphicSource> source = p.setup().graphicModel().addFromFile(writePicture(folder, "dial.png", 40, 30));
    ASSERT_TRUE(source);
    MultiProperties properties(&p.setup());
    gauge->background.addProperties(properties);
    std::shared_ptr<GaugeProperty> property;
    for (const auto& candidate : properties.list())
        if (candidate->kind() == GaugePropertyKind::Graphic)
            property = candidate;
    ASSERT_TRUE(property);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "property editor");
    auto* editor = dynamic_cast<GraphicPropertyEditor*>(createGraphicPropertyEditor(frame, property, p.sharedSetup()));
    ASSERT_TRUE(editor);
    frame->Show();
    // Detached after the editor was built and before the dialog opens, as when the property goes
    // away while its editor is still on the screen.
    property->detach();
    ASSERT_TRUE(property->isReadOnly());

    const int steps = p.history().commandCount();
    DialogAnswerer answer("property-graphic-gone", [&](wxDialog* d) {
        if (auto* dialog = dynamic_cast<GraphicPickerDialog*>(d))
            dialog->selectSource(source);
        clickButton(d, wxID_OK);
    });
    editor->selectFromDialog();
    // The answerer would also accept an error box with OK, and the count would then be 2.
    EXPECT_EQ(answer.count(), 1) << "the picker only, no error box";
    EXPECT_FALSE(gauge->background.graphic());
    EXPECT_EQ(p.history().commandCount(), steps);
    frame->Destroy();
}


// A frame that reports itself maximised when told (the test X server has no window manager).
class MaximisableFrame : public wxFrame
{
public:
    MaximisableFrame() : wxFrame(nullptr, wxID_ANY, "geometry", wxPoint(40, 50), wxSize(300, 200)) { }
    // Overrides the virtual query of wxWidgets, so code that holds a plain window pointer sees the
    // flag too.
    bool IsMaximized() const override { return maximised; }
    bool maximised = false;
};

// Nothing stored, an empty value or a null one: the window keeps the place and size it opened with.
TEST(GraphicWindowGeometry, WithoutAStoredGeometryTheWindowKeepsItsOwn)
{
    const vork::String never("GraphicWindowGeometryTest/never");
    const vork::String empty("GraphicWindowGeometryTest/empty");
    const vork::String null("GraphicWindowGeometryTest/null");
    // Three different cases of "nothing": the first key is never written, the second holds an
    // empty variant and the third an explicit null. None may be taken for a geometry.
    graphicSettings().setValue(empty, vork::Variant());
    graphicSettings().setValue(null, vork::Variant::null());
    for (const vork::String& key : { never, empty, null }) {
        SCOPED_TRACE(U(key));
        auto* frame = new MaximisableFrame;
        frame->Show();
        // A window appears some time after Show(), and its size may still change until then, so
        // the size is read only once it is on the screen.
        ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
        const wxSize size = frame->GetSize();
        restoreWindowGeometry(frame, key);
        EXPECT_EQ(frame->GetSize(), size);
        EXPECT_FALSE(frame->IsMaximized());
        frame->Destroy();
        // Destroy() only schedules the deletion of a frame; pumping events lets it happen before
        // the next frame opens.
        qor::testing::pumpFor(20);
    }
}

// A window opened without a stored geometry follows its normal size from the start: maximised before
// it closes, it stores the size it had, with the maximised flag.
TEST(GraphicWindowGeometry, TheFirstOpeningStoresTheNormalSizeOfAMaximisedWindow)
{
    const vork::String key("GraphicWindowGeometryTest/first");
    graphicSettings().setValue(key, vork::Variant());
    auto* frame = new MaximisableFrame;
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    // Must come before the resizing: this call also starts the following of the normal size, even
    // though it finds nothing to restore.
    restoreWindowGeometry(frame, key);
    frame->SetSize(60, 70, 320, 220);
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->GetSize() == wxSize(320, 220); }));
    // The flag is set before the window grows. In the other order 900 x 700 would count as a
    // normal size and replace 320 x 220.
    frame->maximised = true;
    frame->SetSize(0, 0, 900, 700);
    // Waits until the large size has really arrived, so that the store below happens after the
    // window could have recorded it wrongly.
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->GetSize() == wxSize(900, 700); }));
    storeWindowGeometry(frame, key);
    const std::string stored = U(graphicSettings().getValue(key).toString());
    // The nested finds give the position of the third comma, so the text before it is the first
    // three fields: x, y and width. A stored "60,70,320,..." yields "60,70,320".
    EXPECT_EQ(stored.substr(0, stored.find(',', stored.find(',', stored.find(',') + 1) + 1)), "60,70,320")
        << stored;
    // The text after the last comma is the maximised flag, so fields in between do not matter to
    // this check.
    EXPECT_EQ(stored.substr(stored.rfind(',') + 1), "1") << stored;
    frame->Destroy();
    qor::testing::pumpFor(20);
}
} // namespace
