// ScreenPreviewModel: one row per page of the setup's screen, in the screen's page order, each with
// a small picture of the page (made while drawing, remade when the page or the wanted height
// changed) and its name.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>

#include "vork/model/list_model.h"
#include "vork/signals/signal.h"

class ScreenImage;
class ScreenPage;
class Setup;
class wxDC;

struct ScreenPreview
{
    std::uint32_t page = 0;
    wxBitmap preview;
    std::int32_t revision = 0;
};

class ScreenPreviewModel final
    : public vork::DequeModel<std::shared_ptr<ScreenPreview>, vork::FieldTraits<std::shared_ptr<ScreenPreview>>>
{
public:
    ScreenPreviewModel();
    ~ScreenPreviewModel() override;

    void setSetup(std::shared_ptr<Setup> setup);
    /// The first row of the page, or -1.
    int rowOfPage(std::uint16_t page) const;
    ScreenPage* pageOf(int row) const;
    /// The page's display name ("Screen %0" when unnamed); empty without a page.
    vork::String label(int row) const;
    /// The name of the previewed page, as the screen library names it; empty without a setup or
    /// for a page the screen does not hold.
    vork::String pageName(const ScreenPreview& preview) const;
    /// The label for kinds 5 and 6.
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    /// The first row whose text of the kind equals the text (case ignored unless exact).
    vork::ModelIndex findRow(const vork::String& text, int kind, bool exact) const;

    /// Makes the row's picture for the height unless it is current; true when it drew.
    bool updatePreview(int row, int height);
    /// Draws the row into the cell: outline when selected, picture, centred label.
    void drawCell(wxDC& dc, const wxRect& cell, int row, bool selected);
    int renders() const { return renders_; }

    void onPagesChanged();
    /// Brings the rows in step with a page list: a difference in the leading rows rebuilds them
    /// all, further pages are appended, rows past a shorter list's end are removed.
    void syncRows(const std::vector<std::uint16_t>& numbers);
    void onPageChanged(std::uint16_t page);
    void onDeferredRefresh();
    /// Rows waiting for their second change announcement.
    const std::vector<int>& pendingRows() const { return pendingRows_; }

private:
    void rebuild();
    void appendPage(std::uint16_t page);
    void queueRowRefresh(int row);

    std::shared_ptr<Setup> setup_;
    std::unique_ptr<ScreenImage> image_;
    std::vector<int> pendingRows_;
    vork::Signal<> deferredRefresh_;
    vork::Connection pagesConnection_;
    vork::Connection pageConnection_;
    int renders_ = 0;
};
