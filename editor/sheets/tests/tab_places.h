// Where the toolkit put each tab of a sheet's book: a tab strip that scrolls hides some of its tabs
// behind its arrows or cuts them at its edge, which the sheet tests look for.
#pragma once

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>

#include <string>
#include <vector>

#include <dlfcn.h>

namespace editor::testing {

/// Each tab label's rectangle and whether it shows, with the strip's own rectangle, in the same
/// coordinates.
struct TabPlaces
{
    wxRect strip;
    std::vector<wxRect> tabs;
    std::vector<bool> shown;

    bool allShown() const
    {
        for (bool one : shown)
            if (!one)
                return false;
        return !shown.empty();
    }
};

inline TabPlaces PlacesOfTabs(wxBookCtrlBase& book)
{
    struct Allocation
    {
        int x, y, width, height;
    };
    using NthPage = void* (*)(void*, int);
    using TabLabel = void* (*)(void*, void*);
    using GetAllocation = void (*)(void*, Allocation*);
    using GetFlag = int (*)(void*);
    static const auto nthPage = reinterpret_cast<NthPage>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_nth_page"));
    static const auto tabLabel = reinterpret_cast<TabLabel>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_tab_label"));
    static const auto allocation = reinterpret_cast<GetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static const auto mapped = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto childVisible = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
    TabPlaces places;
    if (!nthPage || !tabLabel || !allocation || !mapped || !childVisible) {
        ADD_FAILURE() << "the toolkit's notebook functions are missing";
        return places;
    }
    void* strip = book.GetHandle();
    Allocation a {};
    allocation(strip, &a);
    places.strip = wxRect(a.x, a.y, a.width, a.height);
    for (std::size_t i = 0; i < book.GetPageCount(); ++i) {
        void* label = tabLabel(strip, nthPage(strip, static_cast<int>(i)));
        allocation(label, &a);
        places.tabs.emplace_back(a.x, a.y, a.width, a.height);
        places.shown.push_back(mapped(label) && childVisible(label));
    }
    return places;
}

/// Every tab of the book shows whole inside its strip (after the toolkit has laid the book out).
inline void ExpectEveryTabInsideTheStrip(wxBookCtrlBase& book)
{
    TabPlaces places;
    qor::testing::pumpUntil([&] {
        places = PlacesOfTabs(book);
        return places.allShown();
    });
    ASSERT_EQ(places.tabs.size(), book.GetPageCount());
    for (std::size_t i = 0; i < places.tabs.size(); ++i) {
        SCOPED_TRACE(book.GetPageText(i).utf8_string());
        const wxRect& tab = places.tabs[i];
        EXPECT_TRUE(places.shown[i]) << "the tab hides behind the strip's arrows";
        EXPECT_TRUE(places.strip.Contains(tab))
            << "tab at " << tab.x << "," << tab.y << " " << tab.width << "x" << tab.height << ", strip at "
            << places.strip.x << "," << places.strip.y << " " << places.strip.width << "x" << places.strip.height;
    }
}

} // namespace editor::testing
