// Window trees written out as text tables, and their comparison with a kept table.
#include "testing/layout_table.h"

#include "testing/testsupport.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dataview.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/textentry.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace qor::testing {
namespace {

// List rows beyond this many are counted, not written.
constexpr int kRowsWritten = 40;

// Keeps a window's words on one line, whatever they hold, since lines() splits a table at
// newlines. Backslashes and quotes are escaped too, so the end of a text can't be mistaken: the
// three characters a, quote, b come out as "a\"b".
std::string quoted(const wxString& text)
{
    std::string out = "\"";
    // Goes byte by byte through the UTF-8 text. That can't split a letter by mistake, because
    // every byte of a multi-byte letter is above the ASCII range and so matches none of the
    // escapes.
    for (char c : std::string(text.utf8_str())) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string colourText(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// Names only what departs from a plain font: 11 points, bold and slanted gives "11pt bold italic".
// Slant and italic read the same, and a weight below bold isn't written.
std::string fontText(const wxFont& font)
{
    std::ostringstream out;
    out << font.GetPointSize() << "pt";
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD)
        out << " bold";
    if (font.GetStyle() != wxFONTSTYLE_NORMAL)
        out << " italic";
    if (font.GetUnderlined())
        out << " underlined";
    return out.str();
}

// Decides whether a child's line repeats the font. The face name isn't compared, so a child that
// differs from its parent in its face alone gets no font entry.
bool sameFont(const wxFont& a, const wxFont& b)
{
    return a.GetPointSize() == b.GetPointSize() && a.GetWeight() == b.GetWeight()
        && a.GetStyle() == b.GetStyle() && a.GetUnderlined() == b.GetUnderlined();
}

void listWords(std::ostringstream& out, const wxListCtrl& list)
{
    if (list.InReportView()) {
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            wxListItem item;
            // The mask tells GetColumn which fields are wanted; the width and alignment read below
            // depend on it.
            item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT);
            list.GetColumn(column, item);
            out << " column=" << quoted(item.GetText()) << "/" << item.GetWidth();
            if (item.GetAlign() == wxLIST_FORMAT_RIGHT)
                out << "/right";
            else if (item.GetAlign() == wxLIST_FORMAT_CENTRE)
                out << "/centre";
        }
    }
    // The full count comes first, so a list of 100 rows shows "rows=100" and then the texts of
    // rows 0 to 39. A change further down shows only if it changes the count.
    const int rows = list.GetItemCount();
    out << " rows=" << rows;
    // Outside the report view there is only column 0 to ask for. The max keeps a report without
    // columns at one text per row instead of none.
    const int columns = list.InReportView() ? std::max(1, list.GetColumnCount()) : 1;
    for (int row = 0; row < std::min(rows, kRowsWritten); ++row) {
        out << " [";
        for (int column = 0; column < columns; ++column)
            out << (column ? "|" : "") << quoted(list.GetItemText(row, column));
        // A selected row of two columns reads ["a"|"b" selected].
        if (list.GetItemState(row, wxLIST_STATE_SELECTED))
            out << " selected";
        out << "]";
    }
}

// The words a control shows, after the rectangle and the flags.
std::string words(const wxWindow& window)
{
    std::ostringstream out;
    // The first cast that fits decides the form, so a kind with a branch of its own never reaches
    // the general part at the end, which writes labels, values and items.
    if (const auto* top = dynamic_cast<const wxTopLevelWindow*>(&window)) {
        out << " title=" << quoted(top->GetTitle());
    } else if (const auto* list = dynamic_cast<const wxListCtrl*>(&window)) {
        listWords(out, *list);
    } else if (const auto* view = dynamic_cast<const wxDataViewCtrl*>(&window)) {
        for (unsigned column = 0; column < view->GetColumnCount(); ++column) {
            const wxDataViewColumn* col = view->GetColumn(column);
            out << " column=" << quoted(col->GetTitle()) << "/" << col->GetWidth();
        }
    } else if (const auto* grid = dynamic_cast<const wxGrid*>(&window)) {
        for (int column = 0; column < grid->GetNumberCols(); ++column)
            out << " column=" << quoted(grid->GetColLabelValue(column)) << "/" << grid->GetColSize(column);
        // The cells themselves aren't written: a grid is told by its columns and its number of
        // rows, and a tree below by its number of items.
        out << " rows=" << grid->GetNumberRows();
    } else if (const auto* tree = dynamic_cast<const wxTreeCtrl*>(&window)) {
        out << " items=" << tree->GetCount();
    } else if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(&window)) {
        for (size_t page = 0; page < book->GetPageCount(); ++page)
            out << " page=" << quoted(book->GetPageText(page));
        out << " selected=" << book->GetSelection();
    } else {
        const auto* control = dynamic_cast<const wxControl*>(&window);
        // wxTextEntry and wxItemContainerImmutable are side bases of controls and not windows, so
        // only a dynamic cast can get to them from a wxWindow. A combo box can be both, and then
        // has its value and its items written.
        const auto* entry = dynamic_cast<const wxTextEntry*>(&window);
        const auto* items = dynamic_cast<const wxItemContainerImmutable*>(&window);
        // The label is left to controls that have neither a value nor items, whose words follow
        // below.
        if (control && !entry && !items && !control->GetLabel().empty())
            out << " label=" << quoted(control->GetLabel());
        if (entry) {
            out << " value=" << quoted(entry->GetValue());
            if (!entry->IsEditable())
                out << " read-only";
        }
        if (items) {
            out << " items=[";
            for (unsigned i = 0; i < items->GetCount(); ++i)
                out << (i ? "," : "") << quoted(items->GetString(i));
            out << "]";
            // a list of several selected items has no single selection to give
            const auto* list = dynamic_cast<const wxListBox*>(&window);
            // With items 0 and 2 selected this gives "selected=[0,2]", and with none
            // "selected=[]". The other branch gives one index, -1 when nothing is selected.
            if (list && list->HasMultipleSelection()) {
                out << " selected=[";
                const char* comma = "";
                for (unsigned i = 0; i < list->GetCount(); ++i) {
                    if (list->IsSelected(static_cast<int>(i))) {
                        out << comma << i;
                        comma = ",";
                    }
                }
                out << "]";
            } else {
                out << " selection=" << items->GetSelection();
            }
        }
        // These follow the label, so a ticked box reads label="Log" state=1. A check box can also
        // give 2, the undetermined state; radio and toggle buttons give 0 or 1.
        if (const auto* box = dynamic_cast<const wxCheckBox*>(&window))
            out << " state=" << static_cast<int>(box->Get3StateValue());
        else if (const auto* radio = dynamic_cast<const wxRadioButton*>(&window))
            out << " state=" << radio->GetValue();
        else if (const auto* toggle = dynamic_cast<const wxToggleButton*>(&window))
            out << " state=" << toggle->GetValue();
        else if (const auto* spin = dynamic_cast<const wxSpinCtrl*>(&window))
            out << " spin=" << spin->GetValue() << " in " << spin->GetMin() << ".." << spin->GetMax();
        else if (const auto* slider = dynamic_cast<const wxSlider*>(&window))
            out << " slider=" << slider->GetValue() << " in " << slider->GetMin() << ".." << slider->GetMax();
        else if (const auto* gauge = dynamic_cast<const wxGauge*>(&window))
            out << " gauge=" << gauge->GetValue() << "/" << gauge->GetRange();
        else if (const auto* picture = dynamic_cast<const wxStaticBitmap*>(&window)) {
            // Only the size is written, so another picture of the same size leaves the table as it
            // was. A control without a valid bitmap has no size to ask for.
            const wxBitmap bitmap = picture->GetBitmap();
            if (bitmap.IsOk())
                out << " bitmap=" << bitmap.GetWidth() << "x" << bitmap.GetHeight();
        }
    }
    const wxString tip = window.GetToolTipText();
    if (!tip.empty())
        out << " tip=" << quoted(tip);
    return out.str();
}

// The list is made on the first call. A describer added while another source file's globals are
// being set up therefore finds it ready, whichever file comes first.
std::vector<LayoutDescriber>& describers()
{
    static std::vector<LayoutDescriber> all;
    return all;
}

// Asks from the back, so a later describer can take over a kind that an earlier one knows. An
// empty text still counts as an answer; only nullopt passes the window on.
std::optional<std::string> ownWords(const wxWindow& window)
{
    for (auto it = describers().rbegin(); it != describers().rend(); ++it) {
        if (std::optional<std::string> text = (*it)(window))
            return text;
    }
    return std::nullopt;
}

// Controls drawn by the toolkit from windows of their own, described as a whole.
bool describedWhole(const wxWindow& window)
{
    return dynamic_cast<const wxListCtrl*>(&window) || dynamic_cast<const wxDataViewCtrl*>(&window)
        || dynamic_cast<const wxGrid*>(&window) || dynamic_cast<const wxTreeCtrl*>(&window)
        || dynamic_cast<const wxSpinCtrl*>(&window);
}

// Writes one window's line, then calls itself for the children. A button at depth 1 may read "
// wxButton #5 10,20 80x30 disabled label="OK"". A null parent marks the top window.
void describe(std::ostringstream& out, const wxWindow& window, const wxWindow* parent, int depth)
{
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << wxString(window.GetClassInfo()->GetClassName()).utf8_str();
    // Automatic ids are negative and depend on which windows were made before, so they would make
    // a table unstable.
    if (window.GetId() >= 0)
        out << " #" << window.GetId();
    const wxSize size = window.GetSize();
    // The top window's place on the screen is up to the window manager, so it is left out; its
    // client size is written instead.
    if (parent) {
        const wxPoint at = window.GetPosition();
        out << " " << at.x << "," << at.y;
    }
    out << " " << size.x << "x" << size.y;
    if (!parent) {
        const wxSize client = window.GetClientSize();
        out << " client " << client.x << "x" << client.y;
    }
    if (!window.IsShown())
        out << " hidden";
    // Asks for the window's own flag. A child that is grey only because its parent is disabled
    // isn't marked, and the cause shows once, on the parent's line.
    if (!window.IsThisEnabled())
        out << " disabled";
    // The top window's font is always given; below it a font appears only where it changes, so a
    // child without one has its parent's.
    if (!parent || !sameFont(window.GetFont(), parent->GetFont()))
        out << " font=" << fontText(window.GetFont());
    // Colours are written only where the program set them, which keeps the theme's own out of the
    // table.
    if (window.UseForegroundColour())
        out << " fg=" << colourText(window.GetForegroundColour());
    if (window.UseBackgroundColour())
        out << " bg=" << colourText(window.GetBackgroundColour());
    // A describer's text replaces all of words(), the tool tip included.
    const std::optional<std::string> own = ownWords(window);
    out << (own ? *own : words(window)) << "\n";
    // A hidden window keeps its own line, so showing or hiding it still changes the table.
    if (!window.IsShown() || own || describedWhole(window))
        return;
    for (const wxWindow* child : window.GetChildren()) {
        // other top-level windows (dialogs it owns) have tables of their own
        if (!child->IsTopLevel())
            describe(out, *child, &window, depth + 1);
    }
}

// A newline at the end of the text adds no empty last line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

bool addLayoutDescriber(LayoutDescriber describer)
{
    describers().push_back(std::move(describer));
    return true;
}

// The null parent and depth 0 give the first line its special form: no position, but the client
// size and the font.
std::string layoutTable(const wxWindow& top)
{
    std::ostringstream out;
    describe(out, top, nullptr, 0);
    return out.str();
}

::testing::AssertionResult matchesLayoutTable(const wxWindow& top, const std::filesystem::path& expected,
                                              int timeoutMs)
{
    std::string want;
    bool haveFile = false;
    try {
        want = readFile(expected);
        haveFile = true;
    } catch (const std::exception&) {
    }
    std::string actual;
    // The last call leaves its table in actual, which the check and the report below use; the
    // answer of pumpUntil itself isn't needed. Without a kept file the condition never holds, so
    // the loop runs its 300 ms and the window can settle before its table is written out.
    pumpUntil(
        [&] {
            actual = layoutTable(top);
            return haveFile && actual == want;
        },
        haveFile ? timeoutMs : 300);
    if (haveFile && actual == want)
        return ::testing::AssertionSuccess();

    const std::filesystem::path written = std::filesystem::path(QOR_LAYOUT_OUT_DIR) / expected.filename();
    writeFile(written, actual);
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    if (!haveFile) {
        result << "no table " << expected << "; the window's table is in " << written;
        return result;
    }
    result << "the window differs from " << expected << " (its table is in " << written << "):\n";
    const std::vector<std::string> a = lines(want);
    const std::vector<std::string> b = lines(actual);
    int shown = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < 12; ++i) {
        const std::string was = i < a.size() ? a[i] : "(none)";
        const std::string is = i < b.size() ? b[i] : "(none)";
        if (was != is) {
            result << "  line " << i + 1 << " kept:   " << was << "\n" << "  line " << i + 1 << " window: " << is
                   << "\n";
            ++shown;
        }
    }
    return result;
}

} // namespace qor::testing
