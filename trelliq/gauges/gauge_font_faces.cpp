// The list of installed font faces.
#include "trelliq/gauges/gauge_font_faces.h"

#include <wx/fontenum.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "vork/base/exception.h"

GaugeFontFacesModel::GaugeFontFacesModel()
    : sorted_(new vork::ModelProxySort)
{
}

void GaugeFontFacesModel::replaceFaces(const std::vector<vork::String>& faces)
{
    // Counted before clear(), since the removal is announced afterwards. Row ranges are inclusive,
    // so three old rows are reported as 0 to 2; an empty list is skipped because it would give 0
    // to -1.
    const int old = size();
    elements_.clear();
    if (old > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, old - 1);
    elements_.assign(faces.begin(), faces.end());
    if (!faces.empty())
        notifyRowsInserted(vork::ModelIndex(), 0, static_cast<int>(faces.size()) - 1);
    notifyAllChanged();
}

GaugeFontFacesModel& GaugeFontFacesModel::instance()
{
    // Checked on every call, not only on the one that builds the list.
    if (!wxIsMainThread())
        throw vork::InternalException("GaugeFontFacesModel::instance: Only expected in main thread");
    static const vork::RefCountedGuardedPtr<GaugeFontFacesModel> model([] {
        auto* faces = new GaugeFontFacesModel;
        {
            wxBusyCursor busy;
            std::vector<vork::String> names;
            for (const wxString& name : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false))
                names.emplace_back(name);
            // Filled before the proxy gets its source, so these row notifications come before the
            // sorting proxy is attached.
            faces->replaceFaces(names);
        }
        faces->sorted_->setSource(faces);
        faces->sorted_->setSort(0, vork::ModelSortMode::Ascending);
        return faces;
    }());
    return *model;
}
