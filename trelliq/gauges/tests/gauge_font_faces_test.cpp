// The list of installed font faces: one shared model, sorted, made on the main thread only.
#include "trelliq/gauges/gauge_font_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "vork/base/exception.h"

namespace {

// Tests the shared list of installed font faces, the sorted view over it and the row signals it
// sends when its contents are replaced. The model is a single instance that may be fetched only on
// the main thread; elsewhere instance() throws. Because the tests share that instance, the one
// that replaces the faces keeps a copy and puts it back at the end.
TEST(GaugeFontFaces, InstalledFacesSorted)
{
    GaugeFontFacesModel& faces = GaugeFontFacesModel::instance();
    EXPECT_EQ(&GaugeFontFacesModel::instance(), &faces);
    bool found = false;
    for (int r = 0; r < faces.size(); ++r)
        found = found || faces.at(r) == vork::String("DejaVu Sans");
    EXPECT_TRUE(found);
    vork::ModelProxySort& sorted = faces.sorted();
    ASSERT_EQ(sorted.rowCount(), faces.size());
    // Starts at 1 because a row is compared with the one before it. Names that differ only in case
    // compare as 0 and may stand in either order.
    for (int r = 1; r < sorted.rowCount(); ++r)
        EXPECT_LE(sorted.text(sorted.index(r - 1, 0), vork::RoleDisplay).CmpNoCase(
                      sorted.text(sorted.index(r, 0), vork::RoleDisplay)),
            0);
}

TEST(GaugeFontFaces, OnlyOnTheMainThread)
{
    std::string message;
    // The exception is caught inside the worker, since one that left the thread's function would
    // end the program. The message is read only after join, when the worker can no longer write to
    // it.
    std::thread worker([&] {
        try {
            GaugeFontFacesModel::instance();
        } catch (const vork::InternalException& e) {
            message = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(message, "GaugeFontFacesModel::instance: Only expected in main thread");
}

TEST(GaugeFontFaces, ReplacingTheFacesTellsListenersOfEveryRow)
{
    GaugeFontFacesModel& faces = GaugeFontFacesModel::instance();
    // Kept for putting the faces back, since replaceFaces discards the old rows.
    std::vector<vork::String> installed;
    for (int r = 0; r < faces.size(); ++r)
        installed.push_back(faces.at(r));
    // With no faces at the start there would be no removal to report, and the expected last row
    // would be -1.
    ASSERT_FALSE(installed.empty());
    std::vector<std::pair<int, int>> removed, inserted;
    vork::Connection onRemoved = faces.rowsRemoved.connect(nullptr, [&removed](const vork::ModelIndex&, int first, int last) {
        removed.emplace_back(first, last);
    });
    vork::Connection onInserted = faces.rowsInserted.connect(nullptr, [&inserted](const vork::ModelIndex&, int first, int last) {
        inserted.emplace_back(first, last);
    });
    faces.replaceFaces({ vork::String("Beta"), vork::String("Alpha"), vork::String("Gamma") });
    // The old rows go in one piece. Ranges include both ends, so the three new rows are reported
    // as 0 to 2.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, static_cast<int>(installed.size()) - 1 } }));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>> { { 0, 2 } }));
    ASSERT_EQ(faces.sorted().rowCount(), 3);
    // The names were given as Beta, Alpha, Gamma; the sorted view must have followed the
    // replacement by itself.
    EXPECT_EQ(vork::toUtf8(faces.sorted().text(faces.sorted().index(0, 0), vork::RoleDisplay)), "Alpha");
    EXPECT_EQ(vork::toUtf8(faces.sorted().text(faces.sorted().index(2, 0), vork::RoleDisplay)), "Gamma");

    removed.clear();
    inserted.clear();
    faces.replaceFaces({});
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, 2 } }));
    EXPECT_TRUE(inserted.empty()) << "no rows, no insertion";
    EXPECT_EQ(faces.size(), 0);
    removed.clear();
    // Restores the installed faces while the listeners are still connected, which also covers the
    // step from an empty list to a filled one.
    faces.replaceFaces(installed);
    EXPECT_TRUE(removed.empty()) << "an empty list has no rows to remove";
    // The listeners write to vectors local to this test, while the model lives on, so they have to
    // be disconnected before the test returns.
    onRemoved.disconnect();
    onInserted.disconnect();
    EXPECT_EQ(faces.size(), static_cast<int>(installed.size()));
}

} // namespace
