// The apply step every entity sheet shares: the pages write into a copy of the stored object; a
// changed copy is assigned through the document into the sheet's one list of done commands.
#pragma once

#include "editor/document/assign_object.h"
#include "editor/gui/property_sheets.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/sheet_rules.h"

#include <initializer_list>

namespace editor::sheet_apply {

/// Writes through write(copy); unchanged: success without any assignment (the list is still taken,
/// so the opening is an undo step). Below 120 the writing pages lose their modified flags and plain
/// success is returned; 120 and above (a read-only document's 204 before anything is taken) is returned (traced above 243 with callText).
template <typename Ad, typename Write>
VValidationResultSet ApplyEntity(VSgbEntitySheet& sheet, Ad& stored, Write write,
    std::initializer_list<VSgbPropertyPage*> writers, const char* callText, const char* source, int line)
{
    // A read-only document refuses before the list is taken: the opening records nothing.
    if (const int code = sheet.GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    Ad copy(stored);
    VSgbDeferredUpdates deferred(sheet.GetDocument());
    VSgbDoneCommands& done = sheet.GetDoneCommandsHolder().GetDoneCommands();
    write(copy);
    if (copy == stored && SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList()))
        return VValidationResultSet();
    VValidationResultSet result = sheet.GetDocument().AssignObject(stored, copy, &done);
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), callText, source, line);
        return result;
    }
    for (VSgbPropertyPage* page : writers)
        if (page)
            page->SetModified(0);
    return VValidationResultSet();
}

/// The apply step of a relation sheet: the attribute values page writes into a copy; a changed copy
/// is assigned without a list, so that every apply is an undo step of its own. Below 120 the page
/// loses its modified flag and success is returned.
template <typename Ad, typename Write>
VValidationResultSet ApplyRelation(VSgbDatabaseDocument& document, Ad& stored, Write write,
    VSgbPropertyPage* attributesPage, const char* callText, const char* source, int line)
{
    Ad copy(stored);
    write(copy);
    if (SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList()))
        return VValidationResultSet();
    VValidationResultSet result = document.AssignObject(stored, copy, nullptr);
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), callText, source, line);
        return result;
    }
    if (attributesPage)
        attributesPage->SetModified(0);
    return VValidationResultSet();
}

} // namespace editor::sheet_apply
