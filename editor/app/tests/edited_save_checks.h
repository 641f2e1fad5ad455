// The checks of a DBC file saved after an edit, shared by the in-process and the built program's
// tests: the lines that name no edited signal are those of the original, in order, and the fields the
// independent reader (canmatrix, through the provider tests' script) reads changed are the edited ones.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace editor::testing {

/// The text's lines, each with its line end.
std::vector<std::string> linesOf(const std::string& text);

/// Whether the line holds one of the words as a whole symbol.
bool namesAny(const std::string& line, const std::set<std::string>& words);

struct LineCheck
{
    bool onlyEdited = false; ///< the lines naming none of the words are those of the original, in order
    std::string firstDifference; ///< where they differ first ("before -> after")
    std::size_t added = 0; ///< lines naming a word that the original does not have
    std::size_t removed = 0; ///< lines of the original naming a word that the saved file does not have
};

/// Compares the original and the saved text, the lines that name one of the words left aside.
LineCheck checkLines(const std::string& original, const std::string& saved, const std::set<std::string>& words);

/// The minimum and maximum that the automatic min-max calculation gives a signal after a change of
/// its factor: the raw range of its value type (0 signed, 1 unsigned, 2 float, 3 double) and length,
/// scaled; not set for another type or a length beyond 64.
struct AutomaticRange
{
    bool set = false;
    double minimum = 0;
    double maximum = 0;

    static AutomaticRange Of(int valueType, int length, double factor, double offset);
};

/// The edit of a save: the signal renamed, its new name, the signal scaled and the one commented (each
/// by its name in the original).
struct SavedEdit
{
    std::string renamed;
    std::string newName;
    std::string scaled;
    std::string commented;
};

/// The differences the independent reader finds between the original and the saved file beyond the
/// edit, one line each; the scaled signal's minimum and maximum are left out where they are one of
/// the ranges. Empty when the save changed exactly the edited fields.
std::vector<std::string> fieldDifferences(const std::filesystem::path& original, const std::filesystem::path& saved,
    const SavedEdit& edit, const std::vector<AutomaticRange>& ranges);

} // namespace editor::testing
