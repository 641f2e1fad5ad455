// Shared pieces of the graphics window tests: pictures written as files, a setup with an undo
// history, and the texts of the message boxes a test answers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/imagpng.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/files/paths.h"
#include "vork/undo/command_history.h"

namespace graphictest {

inline std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

inline void addImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
}

/// A picture of one colour with an opaque red square in its top-left corner.
inline wxImage picture(int w, int h, unsigned char r = 40, unsigned char g = 160, unsigned char b = 90)
{
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    image.SetRGB(wxRect(0, 0, std::max(1, w / 4), std::max(1, h / 4)), 255, 0, 0);
    return image;
}

/// Writes the picture as a PNG (or BMP for a ".bmp" name) into the folder.
inline vork::String writePicture(const std::filesystem::path& folder, const std::string& name, int w, int h)
{
    addImageHandlers();
    const std::filesystem::path path = folder / name;
    const wxBitmapType type = path.extension() == ".bmp" ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG;
    picture(w, h).SaveFile(path.string(), type);
    return vork::fromNativePath(path);
}

/// A new setup of a display model with an undo history.
class HistorySetup
{
public:
    explicit HistorySetup(int displayCode = 3)
        : setup(SetupModel::createNew(displayCode))
    {
        setup->setUndoHandler(&history);
    }
    ~HistorySetup() { setup->setUndoHandler(nullptr); }
    HistorySetup(const HistorySetup&) = delete;
    HistorySetup& operator=(const HistorySetup&) = delete;

    GraphicModel& graphics() { return setup->graphicModel(); }
    vork::GuardedPtr<GraphicSource> addPicture(const char* path, int w, int h)
    {
        return graphics().addTemporary(Graphic::temporaryFromBitmap(vork::String(path), picture(w, h)));
    }
    int steps() const { return history.commandCount(); }

    std::shared_ptr<SetupModel> setup;
    vork::CommandHistory history;
};

/// The message of a message box the program shows (empty for other dialogs).
inline std::string messageOf(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
    return box ? std::string(box->GetMessage().utf8_str()) : std::string();
}

/// Every window of type T below the window, depth first.
template <class T> std::vector<T*> descendants(wxWindow* window)
{
    std::vector<T*> out;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(child))
            out.push_back(t);
        for (T* deeper : descendants<T>(child))
            out.push_back(deeper);
    }
    return out;
}

} // namespace graphictest
