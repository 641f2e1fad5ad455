// What the page tests check of a splitter's panes once it is laid out, and a user's drag of its sash.
#pragma once

#include <gtest/gtest.h>

#include "vork/gui/splitter.h"

namespace splittertest {

/// The panes stand side by side, the first on the left, both of the splitter's height.
inline void expectSideBySide(const vork::gui::wx::Splitter& splitter)
{
    const wxRect first = splitter.layout()->firstRect();
    const wxRect second = splitter.layout()->secondRect();
    EXPECT_EQ(first.y, second.y);
    EXPECT_EQ(first.height, second.height);
    EXPECT_GT(first.width, 0);
    EXPECT_LT(first.GetRight(), second.x);
}

/// The panes stand one above the other, the first on top, both of the splitter's width.
inline void expectStacked(const vork::gui::wx::Splitter& splitter)
{
    const wxRect first = splitter.layout()->firstRect();
    const wxRect second = splitter.layout()->secondRect();
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.width, second.width);
    EXPECT_GT(first.height, 0);
    EXPECT_LT(first.GetBottom(), second.y);
}

/// Drags the sash as a user does, towards that length of the first pane; the length it took.
inline int dragSash(vork::gui::wx::SplitterLayout& layout, int length)
{
    layout.onSashDragged(length);
    layout.updateLayout();
    return length;
}

inline int dragSash(vork::gui::wx::Splitter& splitter, int length)
{
    return dragSash(*splitter.layout(), length);
}

} // namespace splittertest
