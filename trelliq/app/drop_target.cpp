#include "trelliq/app/drop_target.h"

#include "trelliq/app/main_frame.h"
#include "vork/base/string.h"

#include <wx/app.h>

AppDropTarget::AppDropTarget(AppMainFrame* frame)
    : dropped(std::make_shared<vork::Signal<int, int, std::vector<vork::String>>>()), frame_(frame)
{
    dropped->connect(frame, &AppMainFrame::openDroppedFiles);
}

wxDragResult AppDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult suggested)
{
    AppMainFrame* frame = frame_.get();
    if (!frame)
        return suggested;
    if (frame->messageDepth() > 1)
        return wxDragNone;
    // the file is only opened: whatever the source offers of copy, move and link will do (a source
    // that offers copy alone refuses a link)
    switch (suggested) {
    case wxDragCopy:
    case wxDragMove:
    case wxDragLink:
        return suggested;
    default:
        return wxDragCopy;
    }
}

bool AppDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files)
{
    std::vector<vork::String> names;
    for (const wxString& file : files)
        names.push_back(vork::String(file));
    std::weak_ptr<vork::Signal<int, int, std::vector<vork::String>>> weak = dropped;
    if (wxTheApp)
        wxTheApp->CallAfter([weak, x, y, names] {
            if (auto signal = weak.lock())
                signal->emit(x, y, names);
        });
    return true;
}
