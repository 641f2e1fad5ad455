// Typing into a grid's open cell editor, or into a list to choose a row, as a user does, for the
// alarm window tests.
#pragma once

#include <gtest/gtest.h>

#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "testing/testsupport.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/tests/gui_util.h"

namespace alarmtest {

/// The open editor's text selected, the text typed over it and the key pressed; false when no
/// editor is open or it takes no keyboard.
inline bool typeIntoOpenEditor(vork::gui::wx::AbstractModelGrid* grid, const char* text, int key)
{
    qor::testing::pumpFor(30);
    wxWindow* editor = grid->editor();
    if (!editor || !vork::gui::wx::testing::focusForTyping(editor))
        return false;
    dynamic_cast<wxTextEntry*>(editor)->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text);
    qor::testing::pumpFor(30);
    sim.Char(key);
    qor::testing::pumpFor(60);
    return true;
}

/// The text typed into the list (the grid focused first, as a click there does) until its chosen row
/// reads `chosen` in its first column; then `beforeKey` runs (a screenshot, say) and the key is
/// pressed. A failure names the row chosen instead.
inline ::testing::AssertionResult typeToChooseAndPress(vork::gui::wx::AbstractModelGrid* grid, const char* typed,
    const std::string& chosen, int key, const std::function<void()>& beforeKey = {})
{
    if (!grid || !vork::gui::wx::testing::focusForTyping(grid->viewport()))
        return ::testing::AssertionFailure() << "the list takes no keyboard";
    const auto shown = [grid] {
        const vork::ModelSelection& s = grid->selection();
        return s.isEmpty() ? std::string() : vork::toUtf8(grid->cellText(s.at(0).row(), 0));
    };
    wxUIActionSimulator sim;
    sim.Text(typed);
    const bool reached = qor::testing::pumpUntil([&] { return shown() == chosen; });
    if (!reached)
        return ::testing::AssertionFailure() << "typed \"" << typed << "\", chosen \"" << shown() << "\"";
    if (beforeKey)
        beforeKey();
    sim.Char(key);
    return ::testing::AssertionSuccess();
}

} // namespace alarmtest
