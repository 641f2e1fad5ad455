// The packet pages in real windows: the layout grid (drawing with overlapping members, the mouse,
// the front/back moves, the inverted labels) and adding members from the database.
#include "editor/sigsheet/packet_layout_page.h"
#include "editor/sigsheet/packets_page.h"

#include "editor/sheets/tests/sheet_test_support.h"
#include "editor/tests/page_layout_tables.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/image_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/object_sheet.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/image.h>
#include <wx/uiaction.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Every offset the tests expect comes from these lengths: Carrier has 16 bits, Level 12 and Mode
// 8. Level and Mode both sit in M2, so adding either one to a packet raises the question about
// linked signals. The text starts right after the opening bracket, so the body has no empty first
// line.
constexpr char kPacketBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
BO_ 200 M2: 8 N1
 SG_ Level : 0|12@1+ (1,0) [0|4095] "" N2
 SG_ Mode : 16|8@1+ (1,0) [0|255] "" N2
)";

// A sheet with one page; nothing is applied.
class OnePageSheet : public VSgbObjectSheet
{
public:
    // The sheet is given the page's address, so the tests declare the page before the sheet and it
    // is destroyed after it. ViewAndRemoveWorkOnTheSelectedMember compares dialog titles with this
    // one to tell this sheet from the sheets that View opens.
    explicit OnePageSheet(CPropertyPage& page)
        : VSgbObjectSheet("Signal 'Carrier'", nullptr, 0)
    {
        AddPage(&page);
    }
    // Since nothing is written here, the tests look at the members' offsets, the member list and
    // IsModified() instead of the database.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
};

// Turns Carrier into a packet over a small database and holds the working state that the pages
// edit. The pages get pointers to members and isPacket, so what a page adds, removes or moves is
// visible to the test at once, even after the sheet was cancelled.
class PacketPagesTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kPacketBody, "packets.dbc");
        VSignal row = signal("Carrier").GetRow();
        // This value type makes the signal a packet. GetRow() is edited in a local row, so the
        // change counts only once SetRow() has written it back; the packet's view is built after
        // that.
        row.valuetype.Set(8, DBSTATUS_S_OK);
        signal("Carrier").SetRow(row);
        packet = std::make_unique<VSgbViewSignal>(signal("Carrier"), *document, 30);
    }
    // Gives back one reference for each entry still in the list, including those a page has added.
    // The packet's view was built over the document, so it goes before the base fixture is torn
    // down.
    void TearDown() override
    {
        for (VSignalSubsignalAd* member : members)
            member->Release();
        members.clear();
        packet.reset();
        ViewFixture::TearDown();
    }
    // An unknown name is recorded as a failure, but a reference must still be returned, so the
    // first signal stands in and the test runs on. This needs a database with at least one signal.
    VSignalAd& signal(const std::string& name)
    {
        for (VSignalAd* s : db().GetSignalList())
            if (s->GetName() == name)
                return *s;
        ADD_FAILURE() << name;
        return *db().GetSignalList().front();
    }
    // Makes a member of the packet at the given offset and appends it to the working list. Members
    // are numbered in the order of these calls, so members[0] is the first one added, wherever it
    // lies in the packet.
    void addMember(const std::string& name, int offset)
    {
        VSignalSubsignalAd* created = nullptr;
        db().CreateDataAdImp(packet->GetData(), signal(name), offset, created, true);
        ASSERT_NE(created, nullptr);
        // This reference belongs to the list; TearDown releases it.
        created->AddRef();
        members.push_back(created);
    }
    /// Shows the layout page in a sheet, lets the test work on it, then closes.
    void run(const std::function<void(VSgbPacketSignalLayoutDialog&)>& work, const char* shot = "packet-layout")
    {
        // The page works directly on the fixture's list and flag, not on a copy made here.
        VSgbPacketSignalLayoutDialog page(*packet, &members, &isPacket, true);
        OnePageSheet sheet(page);
        // The callback does its work while RunObjectSheet() shows the sheet, so the answerer has
        // to exist before that call. It captures the page by reference, which is fine because the
        // page outlives the run.
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            // the pointer rests outside the grid: the test's own presses are the only ones
            wxUIActionSimulator().MouseMove(0, 0);
            // Lets the events of the pointer's move be handled before the work starts, so they
            // don't mix with the presses and moves the test sends itself.
            qor::testing::pumpFor(30);
            // Eight columns of 33 pixels take 264 of the 306, and eight rows of 16 take 128 of the
            // 153; the header cells and the frame share the rest. Tests that need other sizes call
            // sizeArea() again in their work.
            sizeArea(page, 306, 153); // rows of 16 pixels, columns of 33
            // An ASSERT that fails inside work leaves only work, so the button below is still
            // clicked and the sheet still closes.
            work(page);
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
    // Sets the window's size and the size the page reckons with together, so the cells from
    // CellCentre() and the image from Render() belong to the same area.
    static void sizeArea(VSgbPacketSignalLayoutDialog& page, int width, int height)
    {
        page.Area()->SetSize(width, height);
        page.SetAreaSize(width, height);
    }
    // The point must lie inside the image. Callers shift it by (-10, 0) from a cell's centre to
    // read the cell's background beside the label drawn in the middle.
    static wxColour pixel(const wxImage& image, const wxPoint& at)
    {
        return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
    }

    // Refers to the document, so it must be reset before the document is replaced or closed.
    std::unique_ptr<VSgbViewSignal> packet;
    // Each entry holds a reference that is released when the list is emptied. The pages change
    // this list themselves.
    std::vector<VSignalSubsignalAd*> members;
    // False makes the list page show which packet the signal belongs to, with its buttons
    // disabled.
    bool isPacket = true;
};

TEST_F(PacketPagesTest, OverlappingMembersAreBothDrawnTheLaterOffsetOnTop)
{
    addMember("Level", 0); // bits 0..11
    addMember("Mode", 8); // bits 8..15, over Level's 8..11
    run([&](VSgbPacketSignalLayoutDialog& page) {
        sizeArea(page, 362, 294); // rows of 32 pixels: the large markers and the msb/lsb texts
        const wxImage image = page.Render();
        saveImage(image, "packet-layout-overlap");
        EXPECT_EQ(compareGolden(image, "packet_layout_overlap.png", 8), "");
        // bit 9 lies in row 1, column 6: both cover it, Mode (offset 8) is drawn last
        const wxColour shared = pixel(image, page.CellCentre(1, 6) + wxPoint(-10, 0));
        // Columns count down from the byte's highest bit: column 1 of row 1 is 8 + (7 - 1) = bit
        // 14, which only Mode's 8..15 covers.
        const wxColour modeOnly = pixel(image, page.CellCentre(1, 1) + wxPoint(-10, 0));
        // Column 3 of row 0 is bit 7 - 3 = 4, inside Level's 0..11 and outside Mode. It proves
        // that the two members have different colours, without which the comparison of the shared
        // cell would say nothing.
        const wxColour levelOnly = pixel(image, page.CellCentre(0, 3) + wxPoint(-10, 0));
        EXPECT_EQ(shared, modeOnly);
        EXPECT_NE(shared, levelOnly);
    });
}

TEST_F(PacketPagesTest, PressAndReleaseWithoutMovingChangesNothing)
{
    addMember("Level", 0);
    addMember("Mode", 16);
    run([&](VSgbPacketSignalLayoutDialog& page) {
        const wxPoint at = page.CellCentre(2, 7); // bit 16: Mode
        // The press alone selects the member under the pointer; the selection is checked before
        // the release.
        page.OnPress(at.x, at.y);
        EXPECT_EQ(page.GetSelection(), members[1]);
        page.OnRelease(at.x, at.y);
        EXPECT_EQ(members[1]->GetBitOffset(), 16);
        EXPECT_FALSE(page.IsModified());
        // moving away and back onto the anchor changes nothing either; the first move (a pixel off
        // the press) sets the anchor
        page.OnPress(at.x, at.y);
        // One pixel beside the centre is still the same cell, as a column is 33 pixels wide, so
        // the anchor becomes the cell of bit 16.
        page.OnMove(at.x + 1, at.y);
        const wxPoint away = page.CellCentre(3, 7);
        page.OnMove(away.x, away.y);
        // Shows that a drag was really under way, so the unchanged offset below comes from
        // returning to the anchor and not from moves that were ignored.
        EXPECT_TRUE(page.IsDragging());
        page.OnMove(at.x, at.y);
        page.OnRelease(at.x, at.y);
        EXPECT_EQ(members[1]->GetBitOffset(), 16);
        EXPECT_FALSE(page.IsModified());
    });
}

TEST_F(PacketPagesTest, DraggingMovesTheSelectionByWholeCellsInsideTheRange)
{
    addMember("Level", 0);
    addMember("Mode", 16);
    run([&](VSgbPacketSignalLayoutDialog& page) {
        const wxPoint from = page.CellCentre(2, 7); // bit 16
        const wxPoint to = page.CellCentre(3, 7); // bit 24
        page.OnPress(from.x, from.y);
        page.OnMove(from.x + 1, from.y);
        // The anchor is bit 16 and the pointer is now on bit 24, so the member shifts by 24 - 16 =
        // 8, from offset 16 to 24.
        page.OnMove(to.x, to.y);
        page.OnRelease(to.x, to.y);
        EXPECT_EQ(members[1]->GetBitOffset(), 24);
        EXPECT_TRUE(page.IsModified());
        // a release outside the grid keeps the last valid step
        page.OnPress(to.x, to.y);
        page.OnMove(to.x + 1, to.y);
        const wxPoint last = page.CellCentre(7, 7); // bit 56: Mode ends at 63
        // From the anchor at bit 24 this is a shift of 32, to offset 56. It is the highest offset
        // for 8 bits, since 56 + 8 = 64.
        page.OnMove(last.x, last.y);
        page.OnRelease(-5, -5);
        EXPECT_EQ(members[1]->GetBitOffset(), 56);
    });
}

// While dragging, exactly the cells the member would cover at the drop are shown inverted.
TEST_F(PacketPagesTest, TheDragShowsTheMemberOnlyWhereItWouldLand)
{
    addMember("Level", 0); // bits 0..11
    addMember("Mode", 16); // bits 16..23
    run([&](VSgbPacketSignalLayoutDialog& page) {
        // Taken before the press, as the picture without selection or drag that the later one is
        // compared with.
        const wxImage before = page.Render();
        const wxPoint from = page.CellCentre(2, 7); // bit 16
        const wxPoint to = page.CellCentre(3, 7); // bit 24
        page.OnPress(from.x, from.y);
        page.OnMove(from.x + 1, from.y);
        page.OnMove(to.x, to.y);
        ASSERT_TRUE(page.IsDragging());
        const wxImage dragged = page.Render();
        saveImage(dragged, "packet-layout-drag");
        // Rows 0 and 1 hold Level and free bits, row 3 is the drop and row 4 is free. Row 2, where
        // the drag starts, is not compared. Columns 0, 4 and 7 sample both ends and the middle of
        // each byte.
        for (int row : { 0, 1, 3, 4 })
            for (int column : { 0, 4, 7 }) {
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
                const wxPoint at = page.CellCentre(row, column) + wxPoint(-10, 0);
                if (row == 3) // bits 24..31: where Mode would land
                    EXPECT_NE(pixel(dragged, at), pixel(before, at));
                else
                    EXPECT_EQ(pixel(dragged, at), pixel(before, at));
            }
        // The drop must give the offset whose cells were shown, so the picture and the result are
        // checked against each other.
        page.OnRelease(to.x, to.y);
        EXPECT_EQ(members[1]->GetBitOffset(), 24);
    });
}

TEST_F(PacketPagesTest, FrontAndBackSwapNeighboursAndRemoveLeavesTheList)
{
    addMember("Level", 0); // 0..11
    addMember("Mode", 12); // 12..19
    run([&](VSgbPacketSignalLayoutDialog& page) {
        // Bit 12 is bit 4 of byte 1, so it lies in row 1, column 7 - 4 = 3.
        const wxPoint mode = page.CellCentre(1, 3); // bit 12
        page.OnPress(mode.x, mode.y);
        page.OnRelease(mode.x, mode.y);
        // The three commands below work on the selection, so the test stops here if the press did
        // not select Mode.
        ASSERT_EQ(page.GetSelection(), members[1]);
        // Mode takes the place where Level started, 0, and Level follows after Mode's 8 bits, at
        // 8.
        page.OnToFront();
        EXPECT_EQ(members[1]->GetBitOffset(), 0);
        EXPECT_EQ(members[0]->GetBitOffset(), 8);
        // The way back: Level, now the next member, returns to 0 and Mode follows after Level's 12
        // bits, at 12.
        page.OnToBack();
        EXPECT_EQ(members[1]->GetBitOffset(), 12);
        EXPECT_EQ(members[0]->GetBitOffset(), 0);
        // Takes the entry out of the fixture's own list and leaves no selection that could point
        // to the removed member.
        page.OnRemove();
        EXPECT_EQ(members.size(), 1u);
        EXPECT_EQ(page.GetSelection(), nullptr);
    });
}

TEST_F(PacketPagesTest, InvertedChangesOnlyTheLabels)
{
    addMember("Level", 0);
    // The setting lives outside the page, so a change would last beyond this test. It is noted
    // here, switched back by the second OnInverted() and checked once more after the sheet has
    // closed.
    const bool before = GetUseInvertedLayoutIndexing();
    run([&](VSgbPacketSignalLayoutDialog& page) {
        const wxImage plain = page.Render();
        page.OnInverted();
        EXPECT_NE(GetUseInvertedLayoutIndexing(), before);
        const wxImage inverted = page.Render();
        // the cells keep their colours; the hit test is the same
        const wxPoint at = page.CellCentre(0, 3);
        // Only the number in the middle may differ: this cell reads 4 in the plain counting and 3
        // in the inverted one. The background beside it must stay the same.
        EXPECT_EQ(pixel(plain, at + wxPoint(-10, 0)), pixel(inverted, at + wxPoint(-10, 0)));
        page.OnPress(at.x, at.y);
        page.OnRelease(at.x, at.y);
        EXPECT_EQ(page.GetSelection(), members[0]);
        page.OnInverted();
    });
    EXPECT_EQ(GetUseInvertedLayoutIndexing(), before);
}

// The grid sits in a sunken frame (grey top and left, white bottom and right, black inside it); each
// header cell is raised: white on its top and left, grey on its bottom and right.
TEST_F(PacketPagesTest, TheFrameAndTheHeaderCellsShowTheirEdgeColours)
{
    run([&](VSgbPacketSignalLayoutDialog& page) {
        const wxImage image = page.Render();
        // The probes below use fixed coordinates up to (305, 152), so the image must have exactly
        // this size before a pixel is read.
        ASSERT_EQ(image.GetWidth(), 306);
        ASSERT_EQ(image.GetHeight(), 153);
        const wxColour grey(132, 132, 132), white(255, 255, 255), black(0, 0, 0);
        // Takes a cell's centre as its first pixel plus half its size in whole pixels: 8 for a row
        // of 16, 16 for a column of 33.
        const int rowTop = page.CellCentre(3, 0).y - page.RowHeight() / 2; // row 3's first pixel line
        const int columnLeft = page.CellCentre(0, 5).x - page.ColumnWidth() / 2; // column 5's first pixel
        // The last pixel before column 0 is the right edge of the row headers; in the same way the
        // last line before row 0 is the bottom edge of the column headers.
        const int headerRight = page.CellCentre(0, 0).x - page.ColumnWidth() / 2 - 1;
        const int headerBottom = page.CellCentre(0, 0).y - page.RowHeight() / 2 - 1;
        // Each probe lies away from the corners, where edges of two colours meet. An edge one
        // pixel off therefore shows up under its own name.
        const struct
        {
            const char* what;
            wxPoint at;
            wxColour colour;
        } cases[] = {
            { "outer top", { 150, 0 }, grey },
            { "outer left", { 0, 70 }, grey },
            { "outer bottom", { 150, 152 }, white },
            { "outer right", { 305, 70 }, white },
            { "inner top", { 150, 1 }, black },
            { "inner left", { 1, 70 }, black },
            { "row header's top", { 10, rowTop + 1 }, white },
            { "row header's left", { 3, rowTop + 8 }, white },
            { "row header's bottom", { 10, rowTop + page.RowHeight() - 1 }, grey },
            { "row header's right", { headerRight, rowTop + 8 }, grey },
            { "column header's top", { columnLeft + 3, 3 }, white },
            { "column header's left", { columnLeft + 1, 10 }, white },
            { "column header's bottom", { columnLeft + 3, headerBottom }, grey },
            { "column header's right", { columnLeft + page.ColumnWidth() - 1, 10 }, grey },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Compared as text so that a failure prints readable colours.
            EXPECT_EQ(pixel(image, c.at).GetAsString(wxC2S_HTML_SYNTAX).utf8_string(),
                c.colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string())
                << c.at.x << "," << c.at.y;
        }
    });
}

TEST_F(PacketPagesTest, AddAsksBeforeTakingALinkedSignal)
{
    struct Case
    {
        int answer;
        std::size_t members;
    };
    // The same choice is answered once with no and once with yes; only yes may add the member.
    for (const Case& c : { Case { platform::ui::IDNO, 0 }, Case { platform::ui::IDYES, 1 } }) {
        SCOPED_TRACE(c.answer);
        // Both passes share the fixture's list, so it is emptied first: the expected count and
        // offset 0 hold only for an empty packet.
        for (VSignalSubsignalAd* member : members)
            member->Release();
        members.clear();
        ui.clear();
        // The answer must be waiting before the sheet runs, because the question comes up inside
        // OnAdd().
        ui.answer(c.answer);
        VSgbPacketSignalLayoutDialog page(*packet, &members, &isPacket, true);
        OnePageSheet sheet(page);
        // Called for each dialog that opens. The sheet comes first and its OnAdd() opens the
        // chooser, which brings a second call while the first is still in progress; the title
        // tells them apart.
        DialogAnswerer answerer("packet-add", [&](wxDialog* dialog) {
            if (dialog->GetTitle() == "Choose Objects") {
                auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog);
                ASSERT_NE(chooser, nullptr);
                chooser->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // Level, linked to M2
                clickButton(dialog, wxID_OK);
                return;
            }
            page.OnAdd();
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        ASSERT_EQ(members.size(), c.members);
        EXPECT_EQ(ui.texts().size(), 1u);
        // The count above is only an EXPECT, so the test goes on after a mismatch and must not
        // index an empty list.
        if (!ui.texts().empty())
            EXPECT_NE(ui.texts()[0].find("is linked with nodes and messages"), std::string::npos);
        if (!members.empty()) {
            EXPECT_EQ(members[0]->GetSignalAd().GetName(), "Level");
            EXPECT_EQ(members[0]->GetBitOffset(), 0); // the first member of an empty packet
        }
    }
}

// A signal in no message whose only link is a node receiving it directly is asked about too.
TEST_F(PacketPagesTest, AddAsksBeforeTakingASignalOnlyReceivedDirectly)
{
    // The view goes before the document it was built over. The database is then opened again with
    // a table that accepts the new row.
    packet.reset();
    document.reset();
    auto database = std::make_unique<VSgbDatabase>();
    testing::TestTableContent content;
    content.writable = true; // the node/received-signal table can take a row
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    // The database was read afresh, so what SetUp did to Carrier is lost and has to be done again.
    VSignal row = signal("Carrier").GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    signal("Carrier").SetRow(row);
    packet = std::make_unique<VSgbViewSignal>(signal("Carrier"), *document, 30);
    // A signal that is not in the body, so it belongs to no message. Its link to N2 is then the
    // only reason left for the question.
    VSignalAd* loose = nullptr;
    // A result type of 120 or more counts as a failure here; the pointer is checked separately.
    ASSERT_LT(db().CreateDataAdImp(loose).Type(), 120);
    ASSERT_NE(loose, nullptr);
    VNodeRxSigAd* received = nullptr;
    ASSERT_LT(db().CreateDataAdImp(*db().FindNode("N2"), *loose, received).Type(), 120);
    ASSERT_NE(received, nullptr);
    // The name was not given above, so it is read back to find the signal in the chooser.
    const std::string name = loose->GetName();

    ui.answer(platform::ui::IDNO);
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    // Records that the signal was really in the chooser. Without it, an empty member list could
    // also mean that there was nothing to choose.
    bool offered = false;
    DialogAnswerer answerer("packets-add-received", [&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            for (int row = 0; row < chooser->List()->GetItemCount(); ++row)
                if (chooser->List()->GetItemText(row, 0) == name) {
                    chooser->List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                    offered = true;
                }
            clickButton(dialog, wxID_OK);
            return;
        }
        page.OnAdd();
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_TRUE(offered);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("is linked with nodes and messages"), std::string::npos);
    EXPECT_TRUE(members.empty()) << "the answer was no";
}

TEST_F(PacketPagesTest, PacketsListOverlapsAsWarningsAndRefusesOffsetsPastTheEnd)
{
    addMember("Level", 0); // 0..11
    addMember("Mode", 8); // 8..15: over Level
    SetStatusImages(VSgbImageListStatus(false).Images()); // as the program installs them: the warnings show
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    DialogAnswerer answerer("packets-page", [&](wxDialog* dialog) {
        EXPECT_EQ(page.TypeText(), "Packet");
        ASSERT_EQ(page.List()->GetItemCount(), 2);
        // The number of the state image sits in bits 12 to 15 of the item's state, so 0x5000 is
        // image 5 and 0 further down means no image.
        for (int row = 0; row < 2; ++row) // code 100 is a warning: both rows
            EXPECT_EQ(page.List()->GetItemState(row, LVIS_STATEIMAGEMASK), 0x5000u);
        EXPECT_TRUE(page.Button(VSgbSignalSignalListDialog::kAdd)->IsEnabled());
        EXPECT_FALSE(page.Button(VSgbSignalSignalListDialog::kRemove)->IsEnabled()); // nothing selected
        // Mode (16 bits would need 48 at most): 60 for Level's 12 bits is past the end
        int levelRow = page.RowMember(0) == members[0] ? 0 : 1;
        ui.clear();
        // The limit depends on the member's own length: 64 - 12 = 52. A refused offset brings one
        // message and leaves the member where it was.
        EXPECT_FALSE(page.CommitOffset(levelRow, "60"));
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("[0-52]"), std::string::npos) << ui.texts()[0];
        EXPECT_EQ(members[0]->GetBitOffset(), 0);
        // Level now covers 40..51 and Mode still 8..15, so they share no bit and both warnings
        // must go once the list is filled again.
        EXPECT_TRUE(page.CommitOffset(levelRow, "40"));
        EXPECT_EQ(members[0]->GetBitOffset(), 40);
        page.FillList();
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(page.List()->GetItemState(row, LVIS_STATEIMAGEMASK), 0u);
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // The images are set for the whole program, so they are taken away again for the tests that
    // follow.
    SetStatusImages({});
}

TEST_F(PacketPagesTest, ASixteenBitMemberAtSixtyIsRefusedNamingFortyEight)
{
    VSignal row = signal("Level").GetRow();
    // Level is lengthened before it becomes a member, so the page checks the offset against 16
    // bits instead of 12.
    row.bitsize.Set(16, DBSTATUS_S_OK);
    signal("Level").SetRow(row);
    addMember("Level", 0);
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    DialogAnswerer answerer("packets-page-range", [&](wxDialog* dialog) {
        ui.clear();
        EXPECT_FALSE(page.CommitOffset(0, "60"));
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("Please enter an integer between [0-48]!"), std::string::npos) << ui.texts()[0];
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
}

TEST_F(PacketPagesTest, ASignalThatIsNoPacketOnlyShowsItsMembership)
{
    addMember("Level", 0);
    VSignalSubsignalAd* stored = nullptr;
    // This membership goes into the database and not into the working list, because the page is
    // opened for Mode and has to find the packet from there.
    ASSERT_LT(document->CreateDataAd(packet->GetData(), signal("Mode"), stored).Type(), 120);
    isPacket = false;
    VSgbViewSignal mode(signal("Mode"), *document, 30);
    std::vector<VSignalSubsignalAd*> none;
    VSgbSignalSignalListDialog page(mode, &none, &isPacket, true);
    OnePageSheet sheet(page);
    DialogAnswerer answerer("packets-page-member", [&](wxDialog* dialog) {
        EXPECT_EQ(page.TypeText(), "Subsignal");
        EXPECT_EQ(page.TypeOfText(), "Carrier");
        for (int id : { VSgbSignalSignalListDialog::kAdd, VSgbSignalSignalListDialog::kRemove,
                 VSgbSignalSignalListDialog::kView })
            EXPECT_FALSE(page.Button(id)->IsEnabled());
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
}

// The start bit is the only cell edited in place, on a page that may change; a refused offset keeps
// the editor open, an accepted one closes it and shows in the list.
TEST_F(PacketPagesTest, OnlyTheStartBitIsEditedInPlaceAndARefusedOffsetKeepsTheEditor)
{
    addMember("Level", 0);
    // The pass without the right to change commits nothing, so Level is still at 0 when the second
    // pass starts.
    for (bool modifiable : { false, true }) {
        SCOPED_TRACE(modifiable);
        VSgbSignalSignalListDialog page(*packet, &members, &isPacket, modifiable);
        OnePageSheet sheet(page);
        DialogAnswerer answerer("packets-page-edit", [&](wxDialog* dialog) {
            VSgbGridListCtrl& list = *page.List();
            ASSERT_EQ(list.GetItemCount(), 1);
            list.onBeginLabelEdit(0, 1, "Carrier");
            EXPECT_EQ(list.GetInPlaceEdit(), nullptr) << "the packet's name";
            list.onBeginLabelEdit(0, 2, "0");
            EXPECT_EQ(list.GetInPlaceEdit() != nullptr, modifiable);
            if (modifiable && list.GetInPlaceEdit()) {
                // the box lies over the start bit's cell, not the length's next to it
                const int left = list.GetColumnWidth(0) + list.GetColumnWidth(1);
                const int x = list.GetInPlaceEdit()->GetPosition().x;
                EXPECT_GE(x, left - 4);
                EXPECT_LT(x, left + list.GetColumnWidth(2) / 2);
                EXPECT_EQ(list.GetInPlaceEdit()->GetValue(), "0");
            }
            if (modifiable) {
                ui.clear();
                const std::string tooFar = "60";
                // Level has 12 bits, so 60 is above its limit of 52.
                list.onEndLabelEdit(0, 2, &tooFar);
                EXPECT_EQ(ui.texts().size(), 1u);
                EXPECT_NE(list.GetInPlaceEdit(), nullptr) << "left open for a correction";
                EXPECT_EQ(members[0]->GetBitOffset(), 0);
                const std::string fits = "4";
                list.onEndLabelEdit(0, 2, &fits);
                EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
                EXPECT_EQ(members[0]->GetBitOffset(), 4);
                EXPECT_EQ(list.GetItemText(0, 2), "4");
            }
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
}

// A signal in two packets names no single packet.
TEST_F(PacketPagesTest, ASignalInTwoPacketsShowsThatItHasMany)
{
    // Level becomes a second packet beside Carrier, so Mode can be made a member of both below.
    VSignal row = signal("Level").GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    signal("Level").SetRow(row);
    for (const char* name : { "Carrier", "Level" }) {
        VSignalSubsignalAd* stored = nullptr;
        ASSERT_LT(document->CreateDataAd(signal(name), signal("Mode"), stored).Type(), 120) << name;
    }
    isPacket = false;
    VSgbViewSignal mode(signal("Mode"), *document, 30);
    std::vector<VSignalSubsignalAd*> none;
    VSgbSignalSignalListDialog page(mode, &none, &isPacket, true);
    OnePageSheet sheet(page);
    DialogAnswerer answerer("packets-page-many", [&](wxDialog* dialog) {
        EXPECT_EQ(page.TypeText(), "Subsignal");
        EXPECT_EQ(page.TypeOfText(), "<<multiple>>");
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
}

// View opens the sheet of the selected member; Remove takes the selected members off the packet.
TEST_F(PacketPagesTest, ViewAndRemoveWorkOnTheSelectedMember)
{
    addMember("Level", 0);
    addMember("Mode", 12);
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    std::vector<std::string> opened;
    DialogAnswerer answerer("packets-view-remove", [&](wxDialog* dialog) {
        // Any title but the sheet's own belongs to a dialog opened by View. It is noted and closed
        // at once, so that OnView() can return.
        if (dialog->GetTitle() != "Signal 'Carrier'") {
            opened.push_back(dialog->GetTitle().utf8_string());
            clickButton(dialog, wxID_CANCEL);
            return;
        }
        EXPECT_EQ(page.List()->GetItemCount(), 2);
        const int modeRow = page.RowMember(0) == members[1] ? 0 : 1;
        page.OnView(); // nothing selected: nothing opens
        EXPECT_TRUE(opened.empty());
        page.List()->SetItemState(modeRow, LVIS_SELECTED, LVIS_SELECTED);
        // By the time this returns, the nested call has added the opened sheet's title, so it can
        // be checked straight away.
        page.OnView();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NE(opened[0].find("Mode"), std::string::npos) << opened[0];
        EXPECT_FALSE(page.IsModified());
        page.OnRemove();
        EXPECT_TRUE(page.IsModified()) << "the sheet writes the removal";
        EXPECT_EQ(page.List()->GetItemCount(), 1);
        EXPECT_EQ(page.RowMember(0), members[0]);
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->GetSignalAd().GetName(), "Level");
}

TEST_F(PacketPagesTest, AddedMembersFollowEachOther)
{
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    // Two answers are queued because both chosen signals are linked to M2.
    ui.answer(platform::ui::IDYES);
    ui.answer(platform::ui::IDYES);
    DialogAnswerer answerer("packets-add", [&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            chooser->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // Level
            chooser->List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); // Mode
            clickButton(dialog, wxID_OK);
            return;
        }
        page.OnAdd();
        EXPECT_TRUE(page.IsModified()) << "the sheet writes the new members";
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->GetBitOffset(), 0);
    // Each new member is placed after those already taken: Level at 0 covers 0..11, so Mode gets
    // 12.
    EXPECT_EQ(members[1]->GetBitOffset(), 12); // after Level's 12 bits
}

// A signal already in the working list, a packet and the packet itself are not offered again.
TEST_F(PacketPagesTest, AddOffersOnlySignalsNotYetMembers)
{
    addMember("Level", 0);
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    std::vector<std::string> offered;
    DialogAnswerer answerer("packets-add-offered", [&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            for (int row = 0; row < chooser->List()->GetItemCount(); ++row)
                offered.push_back(chooser->List()->GetItemText(row, 0));
            clickButton(dialog, wxID_CANCEL);
            return;
        }
        page.OnAdd();
        EXPECT_FALSE(page.IsModified()) << "nothing chosen";
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // Of the three signals, Level is a member already and Carrier is the packet itself, which
    // leaves Mode.
    EXPECT_EQ(offered, (std::vector<std::string> { "Mode" }));
    EXPECT_EQ(members.size(), 1u);
}

// Another packet is no member candidate either.
TEST_F(PacketPagesTest, AnotherPacketIsNotOffered)
{
    // Mode gets the packet's value type. With Carrier left out as the packet itself, only Level
    // remains to be offered.
    VSignal row = signal("Mode").GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    signal("Mode").SetRow(row);
    VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    std::vector<std::string> offered;
    DialogAnswerer answerer("packets-add-no-packet", [&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            for (int row = 0; row < chooser->List()->GetItemCount(); ++row)
                offered.push_back(chooser->List()->GetItemText(row, 0));
            clickButton(dialog, wxID_CANCEL);
            return;
        }
        page.OnAdd();
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(offered, (std::vector<std::string> { "Level" }));
}

// both pages as the user sees them over a packet of two members, one selected in the list
TEST_F(PacketPagesTest, LayoutTables)
{
    addMember("Level", 0);
    addMember("Mode", 16);
    // Each sheet at its own size, not at one a test before left in the shared placement.
    editor::testing::ForgetSheetPlacement();
    {
        // The block destroys the first page and sheet before the second ones are made over the
        // same list.
        VSgbSignalSignalListDialog page(*packet, &members, &isPacket, true);
        OnePageSheet sheet(page);
        DialogAnswerer answerer("packets-page-layout", [&](wxDialog* dialog) {
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            page.List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*page.GetSafeWnd(), QOR_TEST_DATA "/layouts/packets_page.txt"));
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        // The table is compared inside the callback, so a sheet that never appeared would pass
        // unnoticed without this count.
        EXPECT_EQ(answerer.count(), 1);
    }
    editor::testing::ForgetSheetPlacement();
    VSgbPacketSignalLayoutDialog page(*packet, &members, &isPacket, true);
    OnePageSheet sheet(page);
    DialogAnswerer answerer("packet-layout-page-layout", [&](wxDialog* dialog) {
        EXPECT_TRUE(
            qor::testing::matchesLayoutTable(*page.GetSafeWnd(), QOR_TEST_DATA "/layouts/packet_layout_page.txt"));
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
