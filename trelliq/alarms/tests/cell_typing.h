// Typing into a grid's open cell editor as a user does, for the alarm window tests.
#pragma once

#include <wx/textentry.h>
#include <wx/uiaction.h>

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

} // namespace alarmtest
