// The list of installed font faces: one shared model, sorted, made on the main thread only.
#include "trelliq/gauges/gauge_font_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "vork/base/exception.h"

namespace {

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
    for (int r = 1; r < sorted.rowCount(); ++r)
        EXPECT_LE(sorted.text(sorted.index(r - 1, 0), vork::RoleDisplay).CmpNoCase(
                      sorted.text(sorted.index(r, 0), vork::RoleDisplay)),
            0);
}

TEST(GaugeFontFaces, OnlyOnTheMainThread)
{
    std::string message;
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

} // namespace
