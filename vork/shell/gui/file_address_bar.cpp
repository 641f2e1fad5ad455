#include "vork/shell/gui/file_address_bar.h"

#include "platform/shell/shell.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/scrolled_menu.h"
#include "vork/gui/transient_window.h"
#include "vork/shell/address_bar_thread.h"
#include "vork/shell/gui/file_info.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

#include <wx/dcscreen.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace vork::gui::wx {

using platform::shell::IdListPtr;
using Kind = FileAddressBarPartKind;

namespace {

constexpr int dropArrowWidth = 15;
constexpr int chevronWidth = 12;
constexpr int indentPerLevel = 12;
constexpr int maxMenuRows = 12;

int scaled(const wxWindow* window, unsigned length)
{
    return static_cast<int>(dpiScale(window, length));
}

int guiFontHeight()
{
    static const int height = [] {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        return dc.GetCharHeight();
    }();
    return height;
}

// A 32-bit bitmap with the listed pixels opaque in the theme's arrow colour.
wxBitmap arrowBitmap(int width, int height, bool pointsRight)
{
    wxBitmap bitmap(width, height, 32);
    bitmap.UseAlpha();
    const bool dark = themeMode() == 1;
    const unsigned char level = dark ? 241 : 0;
    wxAlphaPixelData data(bitmap);
    wxAlphaPixelData::Iterator p(data);
    for (int y = 0; y < height; ++y) {
        wxAlphaPixelData::Iterator row = p;
        for (int x = 0; x < width; ++x, ++p) {
            // right-pointing: column c holds rows c..6-c; down-pointing: row r holds columns r..6-r
            const bool on = pointsRight ? (y >= x && y <= 6 - x) : (x >= y && x <= 6 - y);
            p.Red() = on ? level : 0;
            p.Green() = on ? level : 0;
            p.Blue() = on ? level : 0;
            p.Alpha() = on ? 255 : 0;
        }
        p = row;
        p.OffsetY(data, 1);
    }
    return bitmap;
}

bool inRect(const wxPoint& p, int x, int y, int width, int height)
{
    return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
}

wxColour towards(const wxColour& from, const wxColour& to, double t)
{
    const auto mix = [t](int a, int b) { return static_cast<unsigned char>(a + (b - a) * t); };
    return wxColour(
        mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()), 255);
}

// ---- renderers ----------------------------------------------------------------------------------

// Draws an item's icon and its traits text; cells outside the model (or after the model died)
// show their text alone.
template <class M> class AddressBarItemRenderer : public AbstractBitmapGridCellRenderer
{
public:
    AddressBarItemRenderer(M* model, bool indent)
        : model_(model)
        , indent_(indent)
    {
    }

    void paint(GridCellPaintContext& c) override
    {
        prepareCellText(c);
        if (FileAddressBarItem* item = itemOf(c)) {
            if (indent_) {
                const int shift = indentPerLevel * std::max(0, item->shellDepth());
                c.cellRect.x += shift;
                c.cellRect.width -= shift;
                c.contentRect = c.cellRect;
            }
            drawIcon(c, themeIconNamed(item->iconName));
            return;
        }
        draw(c, wxBitmap());
    }

    int preferredWidth(GridCellPaintContext& c) override
    {
        int iconWidth = 0;
        if (FileAddressBarItem* item = itemOf(c)) {
            const Icon icon = themeIconNamed(item->iconName);
            if (icon.source())
                iconWidth = icon.bitmapForWindow(c.grid).GetWidth();
        }
        return policy.textWidth(c) + std::max(iconWidth, iconColumnWidth);
    }

private:
    FileAddressBarItem* itemOf(GridCellPaintContext& c) const
    {
        M* m = model_.get();
        if (!m || !c.grid)
            return nullptr;
        ModelIndex index = c.grid->index(c.row, c.column);
        Model* shown = c.grid->model();
        if (shown && shown != m)
            index = shown->mapToModel(index, m);
        return index.isValid() ? m->item(index) : nullptr;
    }

    GuardedPtr<M> model_;
    bool indent_;
};

// The two models, each with the one renderer it hands to its grids.
template <class Base, bool indent> class RenderedModel : public Base
{
public:
    const RCPtr<IGridCellRenderer>& cellRenderer()
    {
        if (!renderer_)
            renderer_ = RCPtr<IGridCellRenderer>(new AddressBarItemRenderer<RenderedModel>(this, indent));
        return renderer_;
    }

private:
    RCPtr<IGridCellRenderer> renderer_;
};

using DropDownModel = RenderedModel<FileAddressBarDropDownModelBase, true>;
using CompletionModel = RenderedModel<FileAddressBarCompletionModelBase, false>;

} // namespace

// ---- edit ---------------------------------------------------------------------------------------

namespace {

class AddressEdit : public TextEdit
{
public:
    explicit AddressEdit(wxWindow* parent)
        : TextEdit(parent, String(), wxBORDER_NONE)
    {
    }
    using TextEdit::giveFocusAway;
};

} // namespace

// ---- crumbs -------------------------------------------------------------------------------------

FileAddressBarCrumbs::FileAddressBarCrumbs()
    : chevron(arrowBitmap(4, 7, true))
    , dropArrow(arrowBitmap(7, 4, false))
{
}

void FileAddressBarCrumbs::setPath(const ShellPath& path, const wxBitmap& icon)
{
    std::vector<ShellPath> crumbs;
    if (path.isValid()) {
        try {
            path.getBreadCrumbsReversed(crumbs);
        } catch (const std::exception&) {
            crumbs.clear();
        }
    }
    segments.resize(crumbs.size());
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        FileAddressBarCrumb& segment = segments[i];
        segment = FileAddressBarCrumb();
        segment.path = crumbs[crumbs.size() - 1 - i];
        segment.label = segment.path.inFolderName();
        segment.x = 0;
    }
    folderIcon = icon;
}

void FileAddressBarCrumbs::layout(wxDC& dc, int width)
{
    const int left = iconWidth + chevronWidth;
    const int available = width - left - dropArrowWidth;
    int total = left;
    bool fits = true;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        it->textWidth = dc.GetTextExtent(it->label).x;
        it->width = it->textWidth + 20;
        if (fits && total + it->width > available)
            fits = false;
        else if (fits)
            total += it->width;
        it->visible = fits;
    }
    if (!segments.empty()
        && std::none_of(segments.begin(), segments.end(), [](const auto& s) { return s.visible; }))
        segments.back().visible = true;
    int x = left;
    for (FileAddressBarCrumb& segment : segments) {
        if (segment.visible) {
            segment.x = x;
            x += segment.width;
        } else {
            segment.x = -1;
        }
    }
}

FileAddressBarPart FileAddressBarCrumbs::hitTest(const wxPoint& p, const wxSize& size) const
{
    const int w = size.x;
    const int h = size.y;
    if (inRect(p, w - dropArrowWidth, 0, dropArrowWidth, h))
        return { Kind::DropArrow, -1 };
    if (inRect(p, 0, 0, iconWidth - 1, h))
        return { Kind::Icon, -1 };
    if (inRect(p, iconWidth, 0, chevronWidth, h))
        return { Kind::RootChevron, -1 };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const FileAddressBarCrumb& s = segments[i];
        if (!s.visible)
            continue;
        if (inRect(p, s.x, 0, s.textWidth + 8, h))
            return { Kind::Label, static_cast<int>(i) };
        if (inRect(p, s.x + s.textWidth + 8, 0, chevronWidth, h))
            return { Kind::Chevron, static_cast<int>(i) };
    }
    return {};
}

void FileAddressBarCrumbs::setActive(const FileAddressBarPart& part)
{
    active = part;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const bool on
            = (part.kind == Kind::Label || part.kind == Kind::Chevron) && part.index == static_cast<int>(i);
        segments[i].labelActive = on ? 1.0 : 0.0;
        segments[i].chevronActive = on ? 1.0 : 0.0;
    }
}

void FileAddressBarCrumbs::paint(wxDC& dc, const wxSize& size)
{
    const int w = size.x;
    const int h = size.y;
    dc.SetBackground(wxBrush(SmartColour(wxSYS_COLOUR_WINDOW).colour()));
    dc.SetTextForeground(SmartColour(wxSYS_COLOUR_WINDOWTEXT).colour());
    dc.Clear();
    const int chevronY = (h - chevron.GetHeight()) / 2;
    const int arrowY = (h - dropArrow.GetHeight()) / 2;
    const int textY = (h - dc.GetTextExtent("0").y) / 2;
    if (folderIcon.IsOk())
        dc.DrawBitmap(folderIcon, 1, (h - folderIcon.GetHeight()) / 2, true);

    const auto amount = [](bool on) { return on ? 1.0 : 0.0; };
    paintHighlight(dc, wxRect(w - dropArrowWidth, 0, dropArrowWidth, h),
        amount(hover.kind == Kind::DropArrow), amount(active.kind == Kind::DropArrow));
    dc.DrawBitmap(dropArrow, w - 11, arrowY, true);
    paintHighlight(dc, wxRect(iconWidth, 0, chevronWidth, h), amount(hover.kind == Kind::RootChevron),
        amount(active.kind == Kind::RootChevron));
    dc.DrawBitmap(chevron, iconWidth + 4, chevronY, true);

    for (std::size_t i = 0; i < segments.size(); ++i) {
        FileAddressBarCrumb& s = segments[i];
        if (!s.visible)
            continue;
        const bool hovered = hover.index == static_cast<int>(i);
        s.labelHover = amount(hovered);
        s.chevronHover = amount(hovered);
        paintHighlight(dc, wxRect(s.x, 0, s.textWidth + 8, h), s.labelHover, s.labelActive);
        paintHighlight(dc, wxRect(s.x + s.textWidth + 7, 0, s.width - s.textWidth - 7, h), s.chevronHover,
            s.chevronActive);
        dc.DrawText(s.label, s.x + 4, textY);
        dc.DrawBitmap(chevron, s.x + s.textWidth + 12, chevronY, true);
    }
}

void FileAddressBarCrumbs::paintHighlight(wxDC& dc, const wxRect& rect, double hover, double active)
{
    if (hover == 0.0 && active == 0.0)
        return;
    const double t = active != 0.0 ? active : hover;
    const wxColour background = dc.GetBackground().GetColour();
    const bool dark = themeMode() == 1;
    const auto base = [dark](unsigned char r, unsigned char g, unsigned char b) {
        return dark ? wxColour(105, 105, 114) : wxColour(r, g, b);
    };
    const auto blend = [&](const wxColour& c) { return towards(background, c, t); };
    const wxColour border = blend(base(60, 127, 177));
    const wxColour ringTop1 = blend(base(232, 245, 252));
    const wxColour ringTop2 = blend(base(238, 249, 254));
    const wxColour ringBottom1 = blend(base(245, 251, 254));
    const wxColour ringBottom2 = blend(base(250, 253, 254));
    const wxColour innerTop1 = blend(base(166, 217, 244));
    const wxColour innerTop2 = blend(base(189, 230, 253));
    const wxColour innerBottom1 = blend(base(215, 239, 252));
    const wxColour innerBottom2 = blend(base(234, 246, 253));

    dc.SetPen(wxPen(border, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.x, 0, rect.x, rect.height + 1);
    dc.DrawLine(rect.x + rect.width - 1, 0, rect.x + rect.width - 1, rect.height + 1);

    wxRect inner = rect;
    inner.Deflate(1);
    wxRect top(inner.x, inner.y, inner.width, inner.height / 2);
    wxRect bottom(inner.x, inner.y + top.height, inner.width, inner.height - top.height);
    dc.GradientFillLinear(top, ringTop1, ringTop2, wxNORTH);
    dc.GradientFillLinear(bottom, ringBottom1, ringBottom2, wxNORTH);
    top.Deflate(1, 0);
    top.y += 1;
    top.height -= 1;
    bottom.Deflate(1, 0);
    bottom.height -= 1;
    if (top.width > 0 && top.height > 0)
        dc.GradientFillLinear(top, innerTop1, innerTop2, wxNORTH);
    if (bottom.width > 0 && bottom.height > 0)
        dc.GradientFillLinear(bottom, innerBottom1, innerBottom2, wxNORTH);
}

// ---- drop window --------------------------------------------------------------------------------

FileAddressBarDropWindow::FileAddressBarDropWindow(wxWindow* parent)
    : TransientFrame(parent)
    , grid_(new ModelGrid(this, wxVSCROLL | wxBORDER_THEME))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
    grid_->setStretchLastColumn(true);
    grid_->setSelectionBehavior(1);
    grid_->enableToolTips(false);
    grid_->showSelectionWhenInactive();
    grid_->setRowSizeFollowsFont();
    grid_->setRowSize(static_cast<float>(guiFontHeight() + 8));
}

int FileAddressBarDropWindow::preferredHeight() const
{
    const int rowHeight = static_cast<int>(grid_->rowAxis()->uniformSize());
    return rowHeight * std::clamp(grid_->rowCount(), 1, maxMenuRows) + 4;
}

int FileAddressBarDropWindow::filterMouseEvent(wxMouseEvent& event)
{
    wxPoint at = event.GetPosition();
    if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow))
        at = window->ClientToScreen(at);
    trackHover(at);
    if (!GetScreenRect().Contains(at))
        return -1;
    if (event.GetEventType() == wxEVT_LEFT_UP)
        activateHovered();
    return event.GetEventType() == wxEVT_MOUSEWHEEL ? -1 : 1;
}

void FileAddressBarDropWindow::trackHover(const wxPoint& screenPoint)
{
    if (!IsShown() || !GetScreenRect().Contains(screenPoint))
        return;
    const wxPoint local = grid_->viewport()->ScreenToClient(screenPoint) + grid_->viewStartPixels();
    int row = -1;
    int column = -1;
    grid_->cellAt(local.x, local.y, &row, &column);
    if (row >= grid_->rowCount())
        row = -1;
    hoveredRow_ = row;
    if (row >= 0 && column >= 0)
        grid_->setSelection(ModelSelection(grid_->index(row, 0)));
    else
        grid_->clearSelection();
}

void FileAddressBarDropWindow::activateHovered()
{
    GuardedPtr<FileAddressBarDropWindow> self(this);
    if (IsShown() && hoveredRow_ >= 0) {
        current_ = grid_->index(hoveredRow_, 0);
        activated.emit(current_);
    }
    if (self)
        dismiss();
}

int FileAddressBarDropWindow::filterKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB) {
        dismiss();
        return -1;
    }
    onKey(event);
    return 1;
}

int FileAddressBarDropWindow::filterKeyUp(wxKeyEvent&)
{
    return 1;
}

void FileAddressBarDropWindow::onKey(wxKeyEvent& event)
{
    if (!IsShown()) {
        event.Skip();
        return;
    }
    GuardedPtr<FileAddressBarDropWindow> self(this);
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        activated.emit(current_);
        if (self)
            dismiss();
        break;
    case WXK_ESCAPE:
    case WXK_CANCEL:
        dismiss();
        break;
    case WXK_UP:
        moveCurrent(-1);
        break;
    case WXK_DOWN:
        moveCurrent(1);
        break;
    case WXK_PAGEUP:
        moveCurrent(-10);
        break;
    case WXK_PAGEDOWN:
        moveCurrent(10);
        break;
    default:
        break;
    }
}

void FileAddressBarDropWindow::moveCurrent(int delta)
{
    const int rows = grid_->rowCount();
    if (rows <= 0)
        return;
    int row;
    if (current_.isValid() && current_.row() >= 0 && current_.row() < rows)
        row = std::clamp(current_.row() + delta, 0, rows - 1);
    else
        row = delta < 0 ? rows - 1 : 0;
    current_ = grid_->index(row, 0);
    grid_->setSelection(ModelSelection(current_));
    grid_->ensureIndexVisible(current_);
    grid_->Refresh();
}

// ---- private part -------------------------------------------------------------------------------

class FileAddressBarPrivate : public GuardedObject
{
public:
    explicit FileAddressBarPrivate(FileAddressBar* owner)
        : bar(owner)
        , dropDownModel(new DropDownModel)
        , completionModel(new CompletionModel)
        , completion(owner->edit_)
    {
        completion.setModel(completionModel.get());
        completion.setAutoSelect(false);
        completion.setRenderer(completionModel->cellRenderer());
        completionThread.finished.connect(this, &FileAddressBarPrivate::onCompletionListReady);
        dropDownThread.finished.connect(this, &FileAddressBarPrivate::onDropDownListReady);
        completionThread.start();
        dropDownThread.start();
    }

    ~FileAddressBarPrivate() override
    {
        // the windows themselves go with the bar, their parent
        completionThread.stop();
        dropDownThread.stop();
    }

    void setActiveState(const FileAddressBarPart& part)
    {
        if (part == active)
            return;
        active = part;
        if (part.kind == Kind::RootChevron)
            openMenuIndex = -1;
        else if (part.kind == Kind::Label || part.kind == Kind::Chevron)
            openMenuIndex = part.index;
        crumbs.setActive(part);
        bar->Refresh();
    }

    void requestDropDownList(const ShellPath& path)
    {
        dropDownModel->setItems({});
        const IdListPtr list(path.getIdList());
        dropDownRequest = dropDownThread.requestFolder(list.get());
    }

    void onDropDownListReady(std::int32_t id)
    {
        if (id != dropDownRequest || !dropDownThread.takeResults(id, scratch))
            return;
        dropDownModel->setItems(scratch);
        scratch.clear();
        if (auto* window = dropWindow.get(); window && window->IsShown())
            placeDropWindow(window);
    }

    void onCompletionListReady(std::int32_t id)
    {
        if (id != completionRequest || !completionThread.takeResults(id, scratch))
            return;
        completionModel->setItems(scratch);
        scratch.clear();
        // The popup was asked for before the rows came: ask again for the edit's current text
        // (the handler alone would only refresh a popup that is already open).
        if (bar->isEditing())
            completion.showPopup(bar->edit_->GetValue(), bar->GetScreenRect(), nullptr);
    }

    void onCompletionHighlighted()
    {
        const FileAddressBarItem* item = completionModel->item(completion.currentIndex());
        if (!item)
            return;
        bar->edit_->ChangeValue(item->path().fileSystemPath());
        bar->edit_->SetInsertionPointEnd();
    }

    void onCompletionActivated(ModelIndex index)
    {
        if (const FileAddressBarItem* item = completionModel->item(index)) {
            const ShellPath target = item->path();
            bar->goToPath(target);
        } else {
            bar->goToTypedText();
        }
    }

    void onDropWindowActivated(ModelIndex index)
    {
        if (const FileAddressBarItem* item = dropDownModel->item(index)) {
            const ShellPath target = item->path();
            bar->selectPath(target);
        }
    }

    void onMenuDismissed(TransientFrame* frame)
    {
        if (frame == openMenu.get())
            setActiveState({});
    }

    bool inside(const wxWindow* window) const
    {
        for (const wxWindow* w = window; w; w = w->GetParent())
            if (w == bar)
                return true;
        return false;
    }

    void onFocusChanged(wxWindow*, wxWindow* focus)
    {
        if (inside(focus))
            return;
        if (!focus) {
            // The toolkit reports a move between two windows of the program as a move to no window
            // first: decide once the move is complete.
            bar->CallAfter([this] {
                if (!inside(wxWindow::FindFocus()))
                    bar->endEdit();
            });
            return;
        }
        bar->endEdit();
    }

    // An open menu is filled again in place rather than replaced by a new frame: hiding one
    // transient frame while showing another can make the toolkit report the application as
    // deactivated, which would close the new one at once.
    bool showSubfolderMenu(const platform::shell::ITEMIDLIST* list, const wxPoint& anchor)
    {
        ScrolledMenu* previous = openMenu.get();
        const bool reuse = previous && previous->IsShown();
        ScrolledMenu* menu = reuse ? previous : new ScrolledMenu(bar);
        if (reuse) {
            menu->panel()->clear();
        } else {
            menu->setDestroyOnClose(true);
            menu->dismissed.connect(this, &FileAddressBarPrivate::onMenuDismissed);
        }
        FileAddressBarItems items;
        bool listed;
        {
            wxBusyCursor busy;
            FileAddressBarRequest request;
            request.kind = FileAddressBarRequest::Folder;
            request.folder.reset(platform::shell::ILClone(list));
            listed = listFor(request, items, nullptr);
            if (listed) {
                sortByName(items);
                for (const auto& item : items) {
                    const Icon icon = themeIconNamed(item->iconName);
                    menu->panel()->addItem(item->name(),
                        icon.source() ? icon.bitmapForWindow(bar) : wxBitmap(),
                        FileAddressBarSelectPath { GuardedPtr<FileAddressBar>(bar), item->path() });
                }
            }
        }
        if (previous && !reuse)
            previous->dismiss();
        if (listed && menu->panel()->count() > 0) {
            openMenu = GuardedPtr<ScrolledMenu>(menu);
            const int width = scaled(bar, 268);
            const int rows = std::min(menu->panel()->count(), maxMenuRows);
            const int maxHeight = menu->panel()->itemHeight() * rows + 2;
            menu->SetSize(anchor.x, anchor.y, width, maxHeight);
            const wxPoint origin = bar->ClientToScreen(wxPoint(anchor.x, 0));
            const wxRect around(origin.x, origin.y, width, bar->GetClientSize().y);
            menu->SetSize(popupPlacement(maxHeight, around, width));
            menu->Layout();
            menu->Show(true);
            menu->Refresh();
            return true;
        }
        if (reuse) {
            menu->dismiss();
        } else {
            menu->dismissed.disconnect(static_cast<const GuardedObject*>(this));
            menu->Destroy();
        }
        return false;
    }

    void placeDropWindow(FileAddressBarDropWindow* window)
    {
        const wxRect anchor = bar->GetScreenRect();
        window->SetSize(popupPlacement(window->preferredHeight(), anchor, anchor.width));
        window->Layout();
    }

    void showDropWindow()
    {
        setActiveState({});
        if (!dropWindow) {
            auto* window = new FileAddressBarDropWindow(bar);
            dropWindow = GuardedPtr<FileAddressBarDropWindow>(window);
            window->grid()->setModel(dropDownModel.get());
            window->grid()->setDefaultRenderer(dropDownModel->cellRenderer());
            window->activated.connect(this, &FileAddressBarPrivate::onDropWindowActivated);
        }
        placeDropWindow(dropWindow.get());
        dropWindow->Show(true);
    }

    FileAddressBar* bar;
    RefCountedGuardedPtr<DropDownModel> dropDownModel;
    RefCountedGuardedPtr<CompletionModel> completionModel;
    AutoCompleteHandler completion;
    int dropDownRequest = -1;
    FileAddressBarThread dropDownThread;
    int completionRequest = -1;
    FileAddressBarThread completionThread;
    FileAddressBarItems scratch;
    FileAddressBarItem currentItem;
    FileAddressBarCrumbs crumbs;
    GuardedPtr<ScrolledMenu> openMenu;
    int openMenuIndex = -1;
    FileAddressBarPart active;
    GuardedPtr<FileAddressBarDropWindow> dropWindow;
};

// ---- bar ----------------------------------------------------------------------------------------

void FileAddressBarSelectPath::operator()() const
{
    if (FileAddressBar* b = bar.get())
        b->selectPath(path);
}

FileAddressBar::FileAddressBar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "panel")
    , edit_(new AddressEdit(this))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    edit_->Hide();
    edit_->enterPressed.connect(this, [this](String) { goToTypedText(); });
    d_ = std::make_unique<FileAddressBarPrivate>(this);
    edit_->Bind(wxEVT_TEXT, &FileAddressBar::onTextChanged, this);
    FileAddressBarPrivate* d = d_.get();
    d->completion.itemChosen.connect(d, &FileAddressBarPrivate::onCompletionActivated);
    d->completion.selectionMoved.connect(d, &FileAddressBarPrivate::onCompletionHighlighted);
    const auto toCompletion = [d](wxKeyEvent& event) { d->completion.onKey(event); };
    edit_->Bind(wxEVT_KEY_DOWN, toCompletion);
    Bind(wxEVT_KEY_DOWN, toCompletion);

    Bind(wxEVT_PAINT, &FileAddressBar::onPaint, this);
    Bind(wxEVT_SIZE, &FileAddressBar::onSize, this);
    // Outside edit mode a one-pixel child stands in the keyboard's round for the hidden edit; in
    // edit mode it is hidden and the round goes through the edit.
    focusStop_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE);
    focusStop_->SetBackgroundColour(GetBackgroundColour());
    focusStop_->Bind(wxEVT_SET_FOCUS, &FileAddressBar::onSetFocus, this);
    const auto bindMouse
        = [this](const auto&... types) { (Bind(types, &FileAddressBar::onMouse, this), ...); };
    bindMouse(wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK, wxEVT_MOTION,
        wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL, wxEVT_MAGNIFY);
}

FileAddressBar::~FileAddressBar()
{
    if (theApp)
        theApp->focusChangedSignal().disconnect(static_cast<const GuardedObject*>(d_.get()));
    d_.reset();
}

wxSize FileAddressBar::DoGetBestSize() const
{
    const wxSize best(scaled(this, 150), guiFontHeight() + 8);
    CacheBestSize(best);
    return best;
}

void FileAddressBar::setPath(const ShellPath& path)
{
    path_ = path;
    const IdListPtr list(path.getIdList());
    d_->currentItem = FileAddressBarItem(list.get());
    d_->currentItem.loadIcon();
    const Icon icon = themeIconNamed(d_->currentItem.iconName);
    d_->crumbs.setPath(path, icon.source() ? icon.bitmapForWindow(this) : wxBitmap());
    Refresh();
    endEdit();
}

void FileAddressBar::selectPath(const ShellPath& path)
{
    GuardedPtr<FileAddressBar> self(this);
    setPath(path);
    if (self)
        pathSelected.emit(ShellPath(path_));
}

void FileAddressBar::SetFocusFromKbd()
{
    beginEdit();
}

void FileAddressBar::SetFocus()
{
    if (isEditing())
        edit_->SetFocus();
}

void FileAddressBar::onSetFocus(wxFocusEvent& event)
{
    event.Skip();
    // Tab or Shift+Tab from another control starts editing. The first focus of a window being
    // activated (it comes from no window), a click and the focus that the edit hands back at the
    // end of edit mode leave the bar browsing.
    if (!isEditing() && !focusFromEdit_ && event.GetWindow() && event.GetWindow() != edit_
        && !wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY))
        beginEdit();
}

bool FileAddressBar::isEditing() const
{
    return edit_->IsShown();
}

void FileAddressBar::beginEdit()
{
    edit_->Show();
    focusStop_->Hide();
    edit_->SetFocus();
    edit_->ChangeValue(path_.fileSystemPath());
    edit_->SetInsertionPointEnd();
    edit_->SelectAll();
    if (theApp) {
        theApp->focusChangedSignal().disconnect(static_cast<const GuardedObject*>(d_.get()));
        theApp->focusChangedSignal().connect(d_.get(), &FileAddressBarPrivate::onFocusChanged);
    }
}

void FileAddressBar::endEdit()
{
    if (edit_->IsShown()) {
        // when the focus has already moved on, it stays where it went
        const bool hadFocus = wxWindow::FindFocus() == edit_;
        edit_->Hide();
        focusStop_->Show();
        d_->completion.hidePopup();
        if (hadFocus) {
            focusFromEdit_ = true;
            static_cast<AddressEdit*>(edit_)->giveFocusAway();
            focusFromEdit_ = false;
        }
        Refresh();
    }
    if (theApp)
        theApp->focusChangedSignal().disconnect(static_cast<const GuardedObject*>(d_.get()));
}

void FileAddressBar::onTextChanged(wxCommandEvent& event)
{
    event.Skip();
    const String text = edit_->GetValue();
    String shown;
    try {
        shown = path_.isValid() ? path_.getDisplayPathAddressBar() : String();
    } catch (const std::exception&) {
        shown.clear();
    }
    if (text == shown)
        return;
    d_->completionRequest = d_->completionThread.requestText(text);
    d_->completion.showPopup(text, GetScreenRect(), nullptr);
}

void FileAddressBar::goToTypedText()
{
    goToPath(ShellPath(String(edit_->GetValue())));
}

void FileAddressBar::goToPath(const ShellPath& target)
{
    GuardedPtr<FileAddressBar> self(this);
    const String targetPath = target.isValid() ? target.fileSystemPath() : String();
    if (target.isValid() && targetPath != path_.fileSystemPath()) {
        ShellPath chosen = target.rebase(path_);
        if (!chosen.isValid() && !targetPath.empty()) {
            for (ShellPath at = path_.getParent(); at.isValid() && !at.isDesktop(); at = at.getParent())
                if (at.fileSystemPath() == targetPath) {
                    chosen = at;
                    break;
                }
        }
        if (!chosen.isValid())
            chosen = target;
        selectPath(chosen);
    }
    if (self)
        endEdit();
}

void FileAddressBar::openDropDown()
{
    d_->showDropWindow();
    d_->requestDropDownList(path_);
}

bool FileAddressBar::showSegmentMenu(int index)
{
    if (index < 0 || index >= static_cast<int>(d_->crumbs.segments.size()))
        return false;
    const FileAddressBarCrumb& segment = d_->crumbs.segments[static_cast<std::size_t>(index)];
    const IdListPtr list(segment.path.getIdList());
    if (!d_->showSubfolderMenu(list.get(), wxPoint(segment.x, GetClientSize().y)))
        return false;
    d_->openMenuIndex = index;
    return true;
}

void FileAddressBar::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(buffer_, this);
    dc.SetFont(GetFont());
    const wxSize size = GetClientSize();
    d_->crumbs.layout(dc, size.x);
    d_->crumbs.paint(dc, size);
}

void FileAddressBar::onSize(wxSizeEvent& event)
{
    Refresh();
    const wxSize size = GetClientSize();
    edit_->SetSize(scaled(this, 19), scaled(this, 2), size.x - scaled(this, 19) - scaled(this, 15),
        size.y - scaled(this, 2));
    event.Skip();
}

void FileAddressBar::onMouse(wxMouseEvent& event)
{
    event.Skip();
    FileAddressBarPrivate& d = *d_;
    FileAddressBarCrumbs& crumbs = d.crumbs;
    const wxSize size = GetClientSize();
    const FileAddressBarPart hit = crumbs.hitTest(event.GetPosition(), size);
    const wxEventType type = event.GetEventType();
    bool click = false;
    if (type == wxEVT_LEFT_DOWN) {
        crumbs.pressed = hit;
    } else if (type == wxEVT_LEFT_UP) {
        click = crumbs.pressed == hit;
        crumbs.pressed = {};
    } else if (type == wxEVT_MOTION && !event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        crumbs.hover = hit;
    } else if (type == wxEVT_LEAVE_WINDOW) {
        crumbs.hover = {};
    }
    const bool menuOpen = d.active.kind != Kind::None;
    const int openIndex = d.openMenuIndex;
    GuardedPtr<FileAddressBar> self(this);
    const int segmentCount = static_cast<int>(crumbs.segments.size());
    switch (hit.kind) {
    case Kind::None:
    case Kind::Icon:
        if (click) {
            beginEdit();
            d.setActiveState({});
        }
        break;
    case Kind::RootChevron:
        if (click || (menuOpen && openIndex != -1)) {
            if (d.showSubfolderMenu(nullptr, wxPoint(crumbs.iconWidth, size.y)))
                d.setActiveState(hit);
        }
        break;
    case Kind::Label:
        if (click && hit.index < segmentCount) {
            const ShellPath target = crumbs.segments[static_cast<std::size_t>(hit.index)].path;
            selectPath(target);
        } else if (menuOpen && hit.index != openIndex && showSegmentMenu(hit.index)) {
            d.setActiveState(hit);
        }
        break;
    case Kind::Chevron:
        if (type == wxEVT_LEFT_DOWN || (menuOpen && hit.index != openIndex)) {
            if (showSegmentMenu(hit.index))
                d.setActiveState(hit);
        }
        break;
    case Kind::DropArrow:
        if (click)
            openDropDown();
        break;
    }
    if (self)
        Refresh();
}

const FileAddressBarCrumbs& FileAddressBar::crumbs() const
{
    return d_->crumbs;
}

FileAddressBarPart FileAddressBar::activePart() const
{
    return d_->active;
}

int FileAddressBar::openMenuIndex() const
{
    return d_->openMenuIndex;
}

ScrolledMenu* FileAddressBar::openMenu() const
{
    return d_->openMenu.get();
}

FileAddressBarDropWindow* FileAddressBar::dropWindow() const
{
    return d_->dropWindow.get();
}

int FileAddressBar::dropDownRequest() const
{
    return d_->dropDownRequest;
}

int FileAddressBar::completionRequest() const
{
    return d_->completionRequest;
}

Model* FileAddressBar::dropDownModel() const
{
    return d_->dropDownModel.get();
}

Model* FileAddressBar::completionModel() const
{
    return d_->completionModel.get();
}

} // namespace vork::gui::wx
