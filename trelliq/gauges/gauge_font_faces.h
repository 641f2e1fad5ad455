// GaugeFontFacesModel: the process-wide list of installed font faces that the font selector offers,
// with a sorting proxy over it.
#pragma once

#include "vork/grid/font_face_traits.h"
#include "vork/model/list_model.h"
#include "vork/model/sort_proxy.h"

class GaugeFontFacesModel final : public vork::DequeModel<vork::String, vork::gui::wx::FontFaceTraits>
{
public:
    /// Built on the first call: the face names of every installed font, under the busy cursor.
    /// Off the main thread it throws vork::InternalException "GaugeFontFacesModel::instance: Only
    /// expected in main thread". Fonts installed later are not seen.
    static GaugeFontFacesModel& instance();

    /// The names sorted ascending, for lists.
    vork::ModelProxySort& sorted() const { return *sorted_; }
    /// Replaces the rows (rows removed, then rows inserted).
    void replaceFaces(const std::vector<vork::String>& faces);

private:
    GaugeFontFacesModel();

    vork::RefCountedGuardedPtr<vork::ModelProxySort> sorted_;
};
