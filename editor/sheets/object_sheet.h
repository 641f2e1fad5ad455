// What every object sheet does: the Apply button saves the active page with its checks and applies,
// ApplyChanges turns the pages' changes into commands (one undo step per opening for entity sheets),
// and OpenObjectSheet runs a sheet modally and applies it after OK.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/sheets/sheet_done_commands.h"
#include "editor/validate/validation_result.h"

#include <functional>
#include <optional>
#include <string>

namespace editor {

class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSgbViewDataRoot;

class VSgbObjectSheet : public VSgbPropertySheet
{
public:
    VSgbObjectSheet(const std::string& caption, wxWindow* parent, unsigned firstPage);
    VSgbObjectSheet(unsigned captionId, wxWindow* parent, unsigned firstPage);

    /// Writes the pages into a copy of the object and hands it to the document.
    virtual VValidationResultSet ApplyChanges() = 0;
    /// The Apply button: the active page's data saved with its checks (a failure stops here, false),
    /// then ApplyChanges, whose result is shown at threshold 5; the sheet stays open.
    bool OnApplyNow();
    /// The title after each Apply (the object's name may have changed); none keeps the title.
    void SetCaptionSource(std::function<std::string()> caption) { mCaptionSource = std::move(caption); }

protected:
    void OnCreate() override;

private:
    std::function<std::string()> mCaptionSource;
};

/// A sheet of one object (not a relation): every apply of one opening goes into one list of done
/// commands, the handed-in one (the object's creation) or a list of its own.
class VSgbEntitySheet : public VSgbObjectSheet
{
public:
    /// Settles the list (a handed-in one never taken is undone); an assertion raised there has been
    /// shown and ends nothing more.
    ~VSgbEntitySheet() noexcept override;
    VSgbEntitySheet(VSgbDatabaseDocument& document, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);
    VSgbEntitySheet(VSgbDatabaseDocument& document, unsigned captionId, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);

    VSgbDatabaseDocument& GetDocument() const { return *mDocument; }
    VSgbSheetDoneCommands& GetDoneCommandsHolder() { return *mDoneCommands; }

private:
    VSgbDatabaseDocument* mDocument;
    std::optional<VSgbSheetDoneCommands> mDoneCommands;
};

/// "<kind> '<name>'" (string 33265) with the kind's name string.
std::string ObjectSheetCaption(unsigned kindNameId, const std::string& name);

/// Runs the sheet modally; after OK applies it and shows the result at threshold 5. The dialog's
/// answer (IDOK, IDCANCEL).
int RunObjectSheet(VSgbObjectSheet& sheet);

} // namespace editor
