// The page list of the screen editor with its pictures.
#include "trelliq/screens/gui/screen_preview_model.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "trelliq/gauges/screen_graphics.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/screens/screen_image.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/thread/delegate_server.h"

// Mirrors the pages of a setup's screen as list rows and paints them. setSetup connects to the
// screen's two signals and fills the rows; after that a changed page list goes through syncRows,
// and a changed page is announced at once and again later through a posted signal. Pictures are
// not made on these paths: drawCell calls updatePreview, which renders when the stored height or
// page revision no longer fits. One ScreenImage serves all rows and lives until the setup changes.
ScreenPreviewModel::ScreenPreviewModel()
{
    deferredRefresh_.connect(this, &ScreenPreviewModel::onDeferredRefresh);
}

ScreenPreviewModel::~ScreenPreviewModel()
{
    // The handlers capture this, and the setup is shared and may outlive the model, so both
    // connections must end here.
    pagesConnection_.disconnect();
    pageConnection_.disconnect();
}

void ScreenPreviewModel::setSetup(std::shared_ptr<Setup> setup)
{
    // Setting the same setup again keeps the rows and the pictures already made.
    if (setup == setup_)
        return;
    // The old screen is disconnected before the rows go, so none of its signals can reach a
    // half-changed model.
    pagesConnection_.disconnect();
    pageConnection_.disconnect();
    clear();
    // The image was built from the old setup's graphics. It goes while setup_ still holds that
    // setup, and updatePreview makes a new one on demand.
    image_.reset();
    setup_ = std::move(setup);
    if (!setup_)
        return;
    Screen& screen = setup_->screen();
    pageConnection_ = screen.pageChanged.connect(this, [this](unsigned short page) { onPageChanged(page); });
    pagesConnection_ = screen.pagesChanged.connect(this, [this] { onPagesChanged(); });
    rebuild();
}

// Only appends, so the rows must be empty on entry; setSetup clears them first.
void ScreenPreviewModel::rebuild()
{
    if (!setup_)
        return;
    for (std::uint16_t page : setup_->screen().numbers())
        appendPage(page);
}

// The new row starts with an invalid bitmap, which makes the first updatePreview with a usable
// height render it.
void ScreenPreviewModel::appendPage(std::uint16_t page)
{
    auto row = std::make_shared<ScreenPreview>();
    row->page = page;
    append(std::move(row));
    notifyAllChanged();
}

int ScreenPreviewModel::rowOfPage(std::uint16_t page) const
{
    // Rows store the page number in 32 bits while the screen counts in 16, so the comparison is
    // made on the low 16 bits.
    for (int row = 0; row < size(); ++row)
        if (static_cast<std::uint16_t>(at(row)->page) == page)
            return row;
    return -1;
}

// Looks the page up by number on each call instead of keeping a pointer in the row. The result is
// null without a setup or for a row out of range, and callers also test it for a page the screen
// no longer has.
ScreenPage* ScreenPreviewModel::pageOf(int row) const
{
    if (!setup_ || !validRow(row))
        return nullptr;
    return setup_->screen().page(static_cast<std::uint16_t>(at(row)->page));
}

vork::String ScreenPreviewModel::label(int row) const
{
    if (!pageOf(row))
        return vork::String();
    return Screen::displayName(*setup_, static_cast<std::uint16_t>(at(row)->page));
}

vork::String ScreenPreviewModel::pageName(const ScreenPreview& preview) const
{
    return libraryPageName(setup_.get(), static_cast<std::uint16_t>(preview.page));
}

vork::String ScreenPreviewModel::text(const vork::ModelIndex& index, int kind) const
{
    if ((kind != vork::RoleDisplay && kind != vork::RoleAltText) || !validRow(index.row()))
        return vork::String();
    return label(index.row());
}

// Compares against text(), so it finds what the list shows for that kind. Without exact, both
// sides are lowered byte by byte in UTF-8.
vork::ModelIndex ScreenPreviewModel::findRow(const vork::String& wanted, int kind, bool exact) const
{
    const std::string w = vork::toUtf8(wanted);
    auto lower = [](std::string s) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which the bytes of non-ASCII letters would be where char is signed.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    for (int row = 0; row < size(); ++row) {
        const std::string t = vork::toUtf8(text(vork::ModelIndex(row, 0), kind));
        if (exact ? t == w : lower(t) == lower(w))
            return vork::ModelIndex(row, 0);
    }
    return vork::ModelIndex();
}

void ScreenPreviewModel::onPagesChanged()
{
    if (setup_)
        syncRows(setup_->screen().numbers());
}

// With rows 1, 2, 3 the list 1, 2, 3, 4 appends page 4, the list 1, 2 removes the last row, and
// the list 1, 3 differs at index 1 and rebuilds everything. A rebuild drops the finished pictures;
// the other two cases keep those of the matching rows.
void ScreenPreviewModel::syncRows(const std::vector<std::uint16_t>& numbers)
{
    std::size_t i = 0;
    for (; i < numbers.size(); ++i) {
        if (static_cast<int>(i) >= size())
            break;
        if (static_cast<std::uint16_t>(at(static_cast<int>(i))->page) != numbers[i]) {
            clear();
            for (std::uint16_t page : numbers)
                appendPage(page);
            return;
        }
    }
    // a shorter list whose leading entries match: the rows past its end go
    if (static_cast<int>(numbers.size()) < size()) {
        // Runs from the end, so a removal does not shift the rows still to be removed.
        for (int row = size() - 1; row >= static_cast<int>(numbers.size()); --row)
            removeRow(row);
        return;
    }
    // Here i still counts the rows that matched, so appending continues right behind them.
    for (; i < numbers.size(); ++i)
        appendPage(numbers[i]);
}

void ScreenPreviewModel::onPageChanged(std::uint16_t page)
{
    const int row = rowOfPage(page);
    if (!validRow(row))
        return;
    // The page is announced twice: now, and again when the posted signal arrives in
    // onDeferredRefresh.
    queueRowRefresh(row);
    notifyDataChanged(vork::ModelSelection(vork::ModelIndex(row, -1)));
}

// Posts one signal per batch: changes of rows 2, 5 and 2 before delivery leave 2 and 5 pending and
// a single post, made when the list stopped being empty.
void ScreenPreviewModel::queueRowRefresh(int row)
{
    if (std::find(pendingRows_.begin(), pendingRows_.end(), row) != pendingRows_.end())
        return;
    const bool first = pendingRows_.empty();
    pendingRows_.push_back(row);
    if (first)
        vork::MessageDelegateServer::instance().postSignal(deferredRefresh_.impl());
}

void ScreenPreviewModel::onDeferredRefresh()
{
    std::vector<int> rows;
    // The list is emptied before anyone is notified, so a row queued by a listener starts a new
    // batch with its own post instead of altering the vector being walked.
    rows.swap(pendingRows_);
    for (int row : rows)
        if (validRow(row))
            notifyDataChanged(vork::ModelSelection(vork::ModelIndex(row, -1)));
}

bool ScreenPreviewModel::updatePreview(int row, int height)
{
    ScreenPage* page = pageOf(row);
    if (!page || height <= 0)
        return false;
    ScreenPreview& preview = *at(row);
    // The picture is current only if both its height and the page's revision match. Without an
    // image_ the row is rendered in any case.
    if (image_ && preview.preview.IsOk() && preview.preview.GetHeight() == height
        && preview.revision == static_cast<std::int32_t>(page->revision()))
        return false;
    if (!image_) {
        image_ = std::make_unique<ScreenImage>(*setup_->screenGraphics());
        image_->allocate(setup_->screen());
    }
    image_->renderEditing(*page);
    // This bitmap belongs to the shared image and is overwritten by the next row's rendering, so
    // the row keeps a scaled copy of its own.
    const wxBitmap& full = image_->bitmap();
    const double factor = double(height) / full.GetHeight();
    // The width follows the page's proportions: 800 x 480 at height 120 gives factor 0.25 and
    // width 200. The lower limit of 1 keeps Scale valid for very narrow pages.
    const int width = std::max(1, static_cast<int>(std::lround(full.GetWidth() * factor)));
    preview.preview = wxBitmap(full.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH));
    preview.revision = static_cast<std::int32_t>(page->revision());
    ++renders_;
    return true;
}

void ScreenPreviewModel::drawCell(wxDC& dc, const wxRect& cell, int row, bool selected)
{
    if (selected) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(cell);
    }
    // For a cell 110 high and a character height of 15, m is 6 and the picture gets 110 - 5 - 12 -
    // 15 = 78 pixels. It covers 6 to 83 and the label starts at 88. In a very low cell the height
    // drops to zero or less, and updatePreview then leaves the row as it is.
    const int m = static_cast<int>(cell.height * 0.06);
    const int c = dc.GetCharHeight();
    updatePreview(row, cell.height - c / 3 - 2 * m - c);
    const wxBitmap& bitmap = validRow(row) ? at(row)->preview : wxNullBitmap;
    const int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, cell.x + (cell.width - bw) / 2, cell.y + m, false);
    const wxString text = label(row);
    const int tw = dc.GetTextExtent(text).x;
    dc.DrawText(text, cell.x + (cell.width - tw) / 2, cell.y + cell.height - c - m - 1);
}
