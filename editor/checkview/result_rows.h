// The per-kind steps of the consistency check: moving the objects the maker's rules flagged into a
// kind's list, and turning a kind's list into rows of the check list.
#pragma once

#include "editor/checkview/check_list.h"
#include "editor/data/data_ad.h"
#include "editor/shell/assertion.h"
#include "editor/validate/check_options.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/view_data_root.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace editor {

class VSgbDatabaseDocument;

/// The source the check view's assertions name.
inline constexpr const char* kCheckViewSource = "View/VSgbValidationResultListView";

/// The text up to the first occurrence of the character, with "..." appended; unchanged without it.
std::string TruncateAtChar(const std::string& text, char cut);

/// The consistency-check view options of the editor's settings (the defaults without settings).
VSgbCheckOptions CurrentCheckOptions();

/// Moves the flagged adapters whose run-time class is Ad, in their order, to the end of the kind's
/// list; the others stay flagged. An adapter already in the list is not listed twice.
template <typename Ad>
void TakeOEMFlaggedAdapters(std::vector<Ad*>& list, std::vector<VDataAdRoot*>& flagged)
{
    if (flagged.empty())
        return;
    std::vector<VDataAdRoot*> rest;
    for (VDataAdRoot* object : flagged) {
        if (object && typeid(*object) == typeid(Ad)) {
            auto* adapter = static_cast<Ad*>(object);
            bool listed = false;
            for (Ad* known : list)
                listed = listed || known == adapter;
            if (!listed)
                list.push_back(adapter);
        } else {
            rest.push_back(object);
        }
    }
    flagged.swap(rest);
}

/// Makes the row's view data; every kind has its creator (list kind 30).
template <typename Ad> using VSgbCheckViewCreator = std::unique_ptr<VSgbViewDataRoot> (*)(VSgbDatabaseDocument&, Ad&);

/// One row per object of the list with something to report under the options, at positions 0, 1, 2
/// ...: status type, kind of object, qualified name, hints and the explanation's first line. Objects
/// whose stored result is Ok count in okCount. A failed row step is the editor's assertion; the rows
/// added before it stay.
template <typename Ad>
void AddResultRows(VSgbCheckList& list, VSgbDatabaseDocument& document, const std::vector<Ad*>& objects,
    int& okCount, const VSgbCheckOptions& options, VSgbCheckViewCreator<Ad> create)
{
    int row = 0;
    for (Ad* adapter : objects) {
        VValidationResultSet result = adapter->GetValidationResult();
        if (result.Type() == VValidationResult::Info_Ok) {
            ++okCount;
            continue;
        }
        if (!options.IsObjectTypeShown(adapter->GetObjectType()))
            continue;
        result.Filter(options);
        if (result.Type() == VValidationResult::Info_Ok)
            continue;
        std::unique_ptr<VSgbViewDataRoot> view = create(document, *adapter);
        SgbAssert(view != nullptr, "viewData", kCheckViewSource, 226);
        const int image = view->GetIconIndex(false);
        const VValidationResult& summary = result.ValidationResult();
        SgbAssert(list.AddItem(row, 0, summary.GetType(), image) != -1,
            "listCtrl.AddItem( itemIdx, colIdx++, valResSet.ValidationResult().GetType(), iconIdx) != -1",
            kCheckViewSource, 232);
        list.AddItem(row, 1, view->GetObjectTypeName(), image);
        list.AddItem(row, 2, view->GetQualifiedName(), image);
        list.AddItem(row, 3, result.GetAllHints(), image);
        list.AddItem(row, 4, TruncateAtChar(summary.GetExplanation(false, true), '\r'), image);
        SgbAssert(list.SetItemData(row, std::move(view)),
            "listCtrl.SetItemData (itemIdx, reinterpret_cast<DWORD>(viewData)) != 0", kCheckViewSource, 240);
        SgbAssert(list.SetItemStateImage(row, summary.GetStatusIconIndex()),
            "listCtrl.SetItemState( itemIdx, valResSet.ValidationResult().GetStatusIconIndex(), 0xFFFFFF00 )",
            kCheckViewSource, 243);
        ++row;
    }
}

} // namespace editor
