/*
 * Offers a copy of the candidate list in the modal selection dialog and translates the views it
 * returns back into indices of the caller's list.
 */
#include "editor/msgsheet/choose_objects.h"

#include "editor/selection/data_select_dialog.h"

#include <string>

namespace editor {

std::optional<std::vector<std::size_t>> ChooseObjects(
    wxWindow* parent, const std::vector<VSgbViewDataRoot*>& candidates, const VSgbColumnTitles& titles)
{
    std::vector<VSgbViewDataRoot*> offered = candidates; // the dialog puts them in name order
    std::vector<std::string> names;
    std::vector<int> widths;
    for (const VSgbColumnTitle& column : titles) {
        names.push_back(column.title);
        widths.push_back(column.width);
    }
    VSgbDataSelectDialog dialog(parent, &offered, &names, &widths);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    std::vector<std::size_t> chosen;
    // The views are matched by the address of their data, not by their own. Of two candidates
    // sharing the same data the first index is taken, and a view without a match adds nothing.
    for (const auto& copy : dialog.GetSelectedViews())
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (&candidates[i]->GetData() == &copy->GetData()) {
                chosen.push_back(i);
                break;
            }
    return chosen;
}

} // namespace editor
