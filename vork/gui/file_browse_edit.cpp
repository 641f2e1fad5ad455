/*
 * Brings a path from the button's dialog, from committed text, from a dropped file or from the
 * history menu through the same two steps: setPath stores and shows it, then notifyPathChanged
 * emits the signal. setPath by itself does not emit pathChanged, so a program can preset a path
 * quietly. It is also the one place that writes path_, which makes it the gate for the required
 * extension. The history menu gets its labels from shortenPath, while its entries keep the full
 * paths.
 */
#include "vork/gui/file_browse_edit.h"

#include "vork/base/format.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/menu.h"
#include "vork/widgets/controls.h"

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>

namespace vork::gui::wx {

namespace {

// One shower shared by all edits; while it is empty, showHistoryMenu falls back to PopupMenu.
AbstractFileBrowseEdit::MenuShower& menuShower()
{
    static AbstractFileBrowseEdit::MenuShower shower;
    return shower;
}

String fileNameOfPath(const String& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == String::npos ? path : path.mid(slash + 1);
}

// Looks at the file name only, so a dot in a folder does not count: "/a.b/readme" gives the empty
// text, "x.tar.gz" gives "gz".
String extensionOfPath(const String& path)
{
    const String name = fileNameOfPath(path);
    const std::size_t dot = name.find_last_of(L'.');
    return dot == String::npos ? String() : name.mid(dot + 1);
}

int widthOf(wxDC& dc, const String& text)
{
    return dc.GetTextExtent(text).GetWidth();
}

/// Takes the first dropped file as the edit's path.
class FileBrowseDropTarget : public wxFileDropTarget
{
public:
    explicit FileBrowseDropTarget(AbstractFileBrowseEdit* edit)
        : edit_(edit)
    {
    }
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        if (files.empty())
            return false;
        edit_->setPath(String(files[0]));
        edit_->notifyPathChanged();
        return true;
    }

private:
    AbstractFileBrowseEdit* edit_;
};

} // namespace

String shortenPath(const String& path, int width, wxDC& dc)
{
    if (width < 0)
        return String();
    if (widthOf(dc, path) <= width)
        return path;
    const String ellipsis(L"\u2026");
    // the parts: the first folder (with a leading separator), the middle ones, the file name
    std::vector<String> parts;
    std::size_t from = 0;
    // Each part after the first keeps its leading separator: "/home/user/docs/a.txt" splits into
    // "/home", "/user", "/docs" and "/a.txt". The test i > from keeps a separator at the very
    // start from cutting off an empty part.
    for (std::size_t i = 0; i < path.size(); ++i)
        if ((path[i] == L'/' || path[i] == L'\\') && i > from) {
            parts.push_back(path.mid(from, i - from));
            from = i;
        }
    parts.push_back(path.mid(from));
    // drop middle parts one at a time, from the one after the first
    while (parts.size() > 2) {
        parts.erase(parts.begin() + 1);
        // With the path above the candidates are "/home/…/docs/a.txt", then "/home/…/a.txt". The
        // index is in range because at least one more part followed the first, and it finds the
        // separator style the path itself uses.
        String candidate
            = parts.front() + String(path[parts.front().size()] == L'\\' ? L"\\" : L"/") + ellipsis;
        for (std::size_t i = 1; i < parts.size(); ++i)
            candidate += parts[i];
        if (widthOf(dc, candidate) <= width)
            return candidate;
    }
    // The first folder goes too; the tail still has its separator, as in "…/a.txt".
    String tail = parts.back();
    String candidate = ellipsis + tail;
    if (widthOf(dc, candidate) <= width)
        return candidate;
    // the file name itself is too wide: cut it at its end
    while (tail.size() > 1) {
        tail.RemoveLast();
        candidate = ellipsis + tail + ellipsis;
        if (widthOf(dc, candidate) <= width)
            return candidate;
    }
    return ellipsis;
}

AbstractFileBrowseEdit::AbstractFileBrowseEdit(wxWindow* parent, const String& path)
    : ButtonEdit(parent, String(), String(L"..."))
{
    button()->clicked.connect(this, [this] { browse(); });
    // The comparison is with what the field shows. With names only, committing an untouched
    // "a.txt" would otherwise replace the stored "/home/a.txt" by the bare name.
    edit()->textCommitted.connect(this, [this](const String& text) {
        if (text == (namesOnly_ ? fileNameOfPath(path_) : path_))
            return;
        setPath(text);
        notifyPathChanged();
    });
    // A window owns and deletes its drop target, so the edit and its text field each need their
    // own object.
    SetDropTarget(new FileBrowseDropTarget(this));
    edit()->SetDropTarget(new FileBrowseDropTarget(this));
    if (!path.empty())
        setPath(path);
}

AbstractFileBrowseEdit::~AbstractFileBrowseEdit() = default;

AbstractFileBrowseEdit::MenuShower AbstractFileBrowseEdit::setMenuShower(MenuShower shower)
{
    MenuShower old = std::move(menuShower());
    menuShower() = std::move(shower);
    return old;
}

void AbstractFileBrowseEdit::setDefaultExtension(const String& extension, bool required)
{
    extension_ = extension;
    extensionRequired_ = required;
}

String AbstractFileBrowseEdit::runFileDialog()
{
    FileDialog dialog(this, translate("Choose a file"), String(), path_,
        filter_.empty() ? String(L"*") : filter_, wxFD_OPEN);
    return dialog.ShowModal() == wxID_OK ? String(dialog.GetPath()) : String();
}

bool AbstractFileBrowseEdit::browse()
{
    // The empty text stands for a cancelled dialog, so it leaves the path alone and announces
    // nothing.
    const String chosen = runFileDialog();
    if (chosen.empty())
        return false;
    setPath(chosen);
    notifyPathChanged();
    return true;
}

void AbstractFileBrowseEdit::setPath(const String& path)
{
    // The empty path is exempt so that clear works while an extension is required. A refused path
    // leaves path_ and the shown text as they were.
    if (extensionRequired_ && !path.empty() && extensionOfPath(path).CmpNoCase(extension_) != 0) {
        extensionMismatch.emit(path);
        return;
    }
    path_ = path;
    edit()->setValue(namesOnly_ ? fileNameOfPath(path) : path);
}

void AbstractFileBrowseEdit::notifyPathChanged()
{
    // Asks the virtual path(), not path_, so a derived class's override decides what listeners
    // receive.
    pathChanged.emit(path());
}

void AbstractFileBrowseEdit::clear()
{
    setPath(String());
    notifyPathChanged();
}

void AbstractFileBrowseEdit::showHistoryMenu()
{
    // The extra parentheses make this an object; without them the line would declare a function.
    MenuPopup menu((String()));
    wxClientDC dc(this);
    dc.SetFont(edit()->GetFont());
    const wxSize field = edit()->GetSize();
    if (!history_.empty()) {
        // The action holds a guarded pointer and its own copy of the entry, so it does nothing
        // once the edit is gone and is unaffected if a pathChanged listener replaces the history.
        GuardedPtr<AbstractFileBrowseEdit> self(this);
        for (const String& entry : history_) {
            String label = shortenPath(entry, field.GetWidth(), dc);
            label.Replace(L"&", L"&&"); // a path's "&" is no mnemonic
            menu.append(label, [self, entry] {
                if (AbstractFileBrowseEdit* edit = self.get()) {
                    edit->setPath(entry);
                    edit->notifyPathChanged();
                }
            });
        }
    } else {
        menu.append(translate("No file history"), [] {});
    }
    const wxPoint at = edit()->GetPosition();
    // Relative to this window, overlapping the field's last pixel row: a field at y 2 with height
    // 24 puts the menu at y 25.
    const wxPoint point(at.x, at.y + field.GetHeight() - 1);
    if (menuShower())
        menuShower()(this, menu, point);
    else
        PopupMenu(&menu, point);
}

} // namespace vork::gui::wx
