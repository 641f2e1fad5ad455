// The file path field: a text field whose button opens a file dialog, that takes dropped files,
// offers the paths of its history in a popup menu and can be cleared; and the shortened display
// form of a long path.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/widgets/text_edit.h"

#include <functional>
#include <vector>

class wxDC;

namespace vork::gui::wx {

class MenuPopup;

/// A display form of the path that fits width pixels in the DC's font: the middle folders give way
/// to "…" (U+2026), then the file name is cut at its end. A negative width gives the empty text.
String shortenPath(const String& path, int width, wxDC& dc);

class AbstractFileBrowseEdit : public ButtonEdit
{
public:
    /// Shows a menu at a point of a window (tests replace it).
    using MenuShower = std::function<void(wxWindow* window, MenuPopup& menu, const wxPoint& point)>;

    /// The button runs browse (a derived class's override included); dropped files are taken.
    AbstractFileBrowseEdit(wxWindow* parent, const String& path = String());
    ~AbstractFileBrowseEdit() override;

    /// Runs the file dialog; OK takes the chosen path and announces it (true), Cancel gives false.
    virtual bool browse();
    /// The current path.
    virtual String path() const { return path_; }
    /// Takes the path and shows it (its file name only when names only is set). When the edit
    /// requires its default extension, a non-empty path with another extension (ignoring case) is
    /// not taken; extensionMismatch is emitted with it instead.
    void setPath(const String& path);
    /// Emits pathChanged with the current path.
    void notifyPathChanged();
    /// Empties the path and announces it.
    void clear();
    /// Shows the history's paths, each shortened to the text field's width, below the text field;
    /// choosing one takes its full path and announces it. Returns when the menu has closed.
    void showHistoryMenu();

    const std::vector<String>& history() const { return history_; }
    void setHistory(std::vector<String> paths) { history_ = std::move(paths); }
    void setNamesOnly(bool on) { namesOnly_ = on; }
    /// The dialog's file filter ("Text files (*.txt)|*.txt").
    void setFilter(const String& filter) { filter_ = filter; }
    /// The default extension (without the dot) and whether paths must have it.
    void setDefaultExtension(const String& extension, bool required);

    /// Replaces how the history menu is shown; an empty shower restores the popup menu.
    static MenuShower setMenuShower(MenuShower shower);

    Signal<const String&> pathChanged;
    Signal<const String&> extensionMismatch;

protected:
    /// The path the file dialog chose (empty when cancelled).
    virtual String runFileDialog();

private:
    String path_;
    std::vector<String> history_;
    bool namesOnly_ = false;
    String filter_;
    String extension_;
    bool extensionRequired_ = false;
};

class FileBrowseEdit : public AbstractFileBrowseEdit
{
public:
    using AbstractFileBrowseEdit::AbstractFileBrowseEdit;
};

} // namespace vork::gui::wx
