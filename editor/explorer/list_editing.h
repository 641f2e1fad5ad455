// In-place editing of the explorer list's cells: what editor a cell opens with which text, and how
// an entered text is stored through the row (one undo step), with the question whether a text equal
// to the attribute's default resets the attribute instead.
#pragma once

#include <string>
#include <vector>

namespace editor {

class VSgbExplList;

/// The editor a cell opens.
struct VSgbCellEditor
{
    enum Kind { None, EditBox, ChoiceList };
    Kind kind = None;
    std::string text;
    std::vector<std::string> choices;
};

/// How an edit ended for the control.
struct VSgbCellEditEnd
{
    /// False: the row refused the text; the cell keeps its old text (and an open editor the focus).
    bool accepted = true;
    /// The text the cell finishes with; "*" appended when the attribute went back to its default.
    std::string shownText;
    bool resetToDefault = false;
};

class VSgbExplListEditing
{
public:
    explicit VSgbExplListEditing(VSgbExplList& list);

    /// The editor of the cell (display column); a refused cell shows the object's refusal and opens
    /// none. editorOpen: an in-place editor is open already.
    VSgbCellEditor BeginLabelEdit(int row, int displayColumn, bool editorOpen = false);
    /// The text of the cell when its edit began.
    const std::string& GetEditStartText() const { return mEditStartText; }
    /// Stores the entered text (null: cancelled).
    VSgbCellEditEnd EndLabelEdit(int row, int displayColumn, const std::string* text);

    /// The default button of the reset question (0x100 "No" until a Yes); process-wide.
    static unsigned DefaultButtonChoice();
    static void SetDefaultButtonChoice(unsigned style);

private:
    VSgbExplList& mList;
    std::string mEditStartText;
};

} // namespace editor
