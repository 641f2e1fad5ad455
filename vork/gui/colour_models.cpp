// Colour groups, the colour models and the swatch model.
#include "vork/gui/colour_models.h"

#include "vork/base/format.h"
#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_renderer_interface.h"

#include <wx/colordlg.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace vork::gui::wx {

// --- recent colours

std::deque<SmartColour>& RecentColours::list()
{
    // Created at the first call and shared by every recent group, so separate group objects show
    // the same colours.
    static std::deque<SmartColour> colours;
    return colours;
}

void RecentColours::add(const SmartColour& colour)
{
    auto& colours = list();
    const auto found = std::find(colours.begin(), colours.end(), colour);
    if (found != colours.end()) {
        // Rotating the range that ends just past the match brings it to the front and shifts the
        // ones before it back by one: A, B, C with C added again becomes C, A, B. The size is
        // unchanged, so nothing needs trimming.
        std::rotate(colours.begin(), found, found + 1);
        return;
    }
    // Trims to nine before the insertion, so the list holds at most ten afterwards.
    while (colours.size() >= 10)
        colours.pop_back();
    colours.emplace_front(colour);
}

// --- groups

String ColourModelGroupRecent::title() const
{
    return translate("Recent");
}

int ColourModelGroupRecent::count() const
{
    return int(RecentColours::list().size());
}

String ColourModelGroupRecent::text(int i) const
{
    if (i < 0 || i >= count())
        return String();
    String name;
    RecentColours::list()[std::size_t(i)].getName(name);
    return name;
}

SmartColour ColourModelGroupRecent::colour(int i) const
{
    if (i < 0 || i >= count())
        return SmartColour();
    return RecentColours::list()[std::size_t(i)];
}

bool ColourModelGroupRecent::apply(wxWindow*, int i, SmartColour& target)
{
    // An index out of range assigns the default-constructed colour that colour() returns, and the
    // answer is still true.
    target.assign(colour(i));
    return true;
}

ColourModelGroupGeneric::ColourModelGroupGeneric(ColourGroup* group)
    : group_(group)
{
}

String ColourModelGroupGeneric::title() const
{
    return group_->name();
}

int ColourModelGroupGeneric::count() const
{
    return group_->size();
}

String ColourModelGroupGeneric::text(int i) const
{
    // An index out of range and a null entry in the group end alike: no source, hence an empty
    // name.
    IColourSource* source = i >= 0 && i < count() ? group_->get(i) : nullptr;
    String name;
    if (source)
        source->getName(name);
    return name;
}

SmartColour ColourModelGroupGeneric::colour(int i) const
{
    IColourSource* source = i >= 0 && i < count() ? group_->get(i) : nullptr;
    return source ? SmartColour(*source) : SmartColour();
}

bool ColourModelGroupGeneric::apply(wxWindow*, int i, SmartColour& target)
{
    // A negative index leaves the target untouched. One past the end isn't stopped here and
    // assigns the default-constructed colour.
    if (i < 0)
        return false;
    target.assign(colour(i));
    return true;
}

ColourModelGroupSingleBase::ColourModelGroupSingleBase(const String& title)
    : title_(title)
{
}

ColourModelGroupPicker::ColourModelGroupPicker()
    : ColourModelGroupSingleBase(translate("Custom..."))
{
}

bool ColourModelGroupPicker::apply(wxWindow* window, int, SmartColour& target)
{
    wxColourData data;
    // The dialog opens on the target's present colour.
    data.SetColour(target.colour());
    wxColourDialog dialog(window, &data);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;
    const wxColour chosen = dialog.GetColourData().GetColour();
    // The choice is stored as a plain value with its alpha, not as a reference to a named source.
    target.setColour(Rgba { chosen.Red(), chosen.Green(), chosen.Blue(), chosen.Alpha() });
    return true;
}

ColourModelGroupDefault::ColourModelGroupDefault()
    : ColourModelGroupSingleBase(translate("Default"))
{
}

bool ColourModelGroupDefault::apply(wxWindow*, int, SmartColour& target)
{
    target.resetToDefault();
    return true;
}

namespace {

void addRegistryGroups(std::vector<RCPtr<ColourModelGroup>>& groups)
{
    // Null registry entries are skipped, so a group's position in the vector can differ from its
    // registry index. The wrappers keep plain pointers, so the registry's groups must outlive
    // them.
    for (int i = 0; i < ColourGroupRegistry::count(); ++i)
        if (ColourGroup* group = ColourGroupRegistry::at(i))
            groups.emplace_back(new ColourModelGroupGeneric(group));
}

} // namespace

// --- the tree of all groups

ColourModel::ColourModel()
    : defaultGroup_(new ColourModelGroupDefault)
    , pickerGroup_(new ColourModelGroupPicker)
    , recentGroup_(new ColourModelGroupRecent)
{
    // This order fixes the top-level rows: 0 picker, 1 default, 2 recent, registry groups from 3.
    // It is filled in the body because groups_ is declared before the three pointers and so is
    // initialised before them.
    groups_ = { pickerGroup_, defaultGroup_, recentGroup_ };
    addRegistryGroups(groups_);
}

ColourModel::~ColourModel() = default;

ColourModelGroup* ColourModel::groupAt(const ModelIndex& index) const
{
    // A node marks a colour row, whose row number counts within its group and must not be used to
    // look up groups_.
    if (index.node() || index.row() < 0 || index.row() >= int(groups_.size()))
        return nullptr;
    return groups_[std::size_t(index.row())].get();
}

ColourModelGroup* ColourModel::groupOf(const ModelIndex& index) const
{
    // Group rows carry no node, and the cast of a null pointer gives null, so they fall out here
    // without a separate test.
    return dynamic_cast<ColourModelGroup*>(index.node());
}

String ColourModel::text(const ModelIndex& index, int kind) const
{
    if (kind != RoleDisplay || !index.isValid())
        return String();
    if (ColourModelGroup* group = groupOf(index))
        return group->text(index.row());
    if (ColourModelGroup* group = groupAt(index))
        return group->title();
    return String();
}

int ColourModel::rowCount(const ModelIndex& parent) const
{
    if (!parent.isValid())
        return int(groups_.size());
    // A colour row has no group of its own under groupAt, so it reports zero children and the tree
    // ends at two levels.
    if (ColourModelGroup* group = groupAt(parent))
        return group->count();
    return 0;
}

std::uint32_t ColourModel::flags(const ModelIndex&) const
{
    return 5;
}

bool ColourModel::hasChildren(const ModelIndex& index) const
{
    if (!index.isValid())
        return true;
    // The picker and default groups count zero colours and so have no children; the same holds for
    // the recent group while its list is empty.
    if (ColourModelGroup* group = groupAt(index))
        return group->count() > 0;
    return false;
}

ModelIndex ColourModel::index(int row, int column, const ModelIndex& parent) const
{
    if (!parent.isValid())
        return row >= 0 && row < int(groups_.size()) ? ModelIndex(row, column) : ModelIndex();
    if (ColourModelGroup* group = groupAt(parent))
        if (row >= 0 && row < group->count())
            return ModelIndex(row, column, group);
    return ModelIndex();
}

ModelIndex ColourModel::parent(const ModelIndex& index) const
{
    ColourModelGroup* group = groupOf(index);
    if (!group)
        return ModelIndex();
    // The node tells which group it is but not where it stands, so the row is found by searching.
    // The result keeps the child's column.
    int row = -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].get() == group)
            row = int(i);
    return ModelIndex(row, index.column());
}

bool ColourModel::isRecentColour(const ModelIndex& index) const
{
    // True for the colours below the recent group, not for the group's own row, which has no node.
    return index.node() && index.node() == recentGroup_.get();
}

ModelIndex ColourModel::addRecentColour(const SmartColour& colour)
{
    RecentColours::add(colour);
    // The list lives outside the model, so the views learn of the change only through this call.
    notifyAllChanged();
    // Whether the colour was new or already listed, add leaves it at the front, which makes row 0
    // the right answer.
    return ModelIndex(0, 0, recentGroup_.get());
}

// --- one group as a list

ColourModelGroupModel::ColourModelGroupModel(const RCPtr<ColourModelGroup>& group)
    : group_(group)
{
}

String ColourModelGroupModel::text(const ModelIndex& index, int kind) const
{
    // Only the row is checked; the list is flat, so the column and the node play no part.
    if (kind != RoleDisplay || index.row() < 0 || index.row() >= group_->count())
        return String();
    return group_->text(index.row());
}

int ColourModelGroupModel::rowCount(const ModelIndex&) const
{
    return group_->count();
}

SmartColour ColourModelGroupModel::colourAt(const ModelIndex& index) const
{
    if (index.row() < 0 || index.row() >= group_->count())
        return SmartColour();
    return group_->colour(index.row());
}

ModelIndex ColourModelGroupModel::indexOf(const SmartColour& colour) const
{
    // Compares in list order, so duplicates resolve to the first one.
    for (int row = 0; row < group_->count(); ++row)
        if (group_->colour(row) == colour)
            return ModelIndex(row, 0);
    return ModelIndex();
}

std::vector<RefCountedGuardedPtr<ColourModelGroupModel>> makeColourGroupModels()
{
    // The recent group goes in first and becomes page 0. Each call builds new groups and models,
    // yet all the recent pages read the same process-wide list.
    std::vector<RCPtr<ColourModelGroup>> groups { RCPtr<ColourModelGroup>(new ColourModelGroupRecent) };
    addRegistryGroups(groups);
    std::vector<RefCountedGuardedPtr<ColourModelGroupModel>> models;
    for (const auto& group : groups)
        models.emplace_back(new ColourModelGroupModel(group));
    return models;
}

// --- the completion list

ColourModelAutoComplete::ColourModelAutoComplete()
    : recentGroup_(new ColourModelGroupRecent)
{
    // The recent colours take the first flat rows. The picker and default groups are left out
    // because they list no colours to complete.
    groups_.push_back(recentGroup_);
    addRegistryGroups(groups_);
}

ColourModelGroup* ColourModelAutoComplete::locate(int& r) const
{
    if (r < 0)
        return nullptr;
    // Subtracts the size of each group passed until r falls inside one. With group sizes 3 and
    // 140, flat row 5 fails 5 < 3, becomes 2 and lands on the third colour of the second group.
    // Empty groups are passed without changing r. After a null result for a row past the end, r
    // has been reduced and is no longer the original row.
    for (const auto& group : groups_) {
        if (r < group->count())
            return group.get();
        r -= group->count();
    }
    return nullptr;
}

String ColourModelAutoComplete::text(const ModelIndex& index, int kind) const
{
    // A local copy, because locate turns it into the row within the group, which is what text()
    // must be given.
    int r = index.row();
    ColourModelGroup* group = kind == RoleDisplay ? locate(r) : nullptr;
    return group ? group->text(r) : String();
}

int ColourModelAutoComplete::rowCount(const ModelIndex&) const
{
    // Counted afresh at each call. When the recent list grows by one, the rows of all the later
    // groups move down by one, so a flat row isn't a lasting identity for a colour.
    int total = 0;
    for (const auto& group : groups_)
        total += group->count();
    return total;
}

std::uint32_t ColourModelAutoComplete::flags(const ModelIndex&) const
{
    return 5;
}

SmartColour ColourModelAutoComplete::colourAt(const ModelIndex& index) const
{
    int r = index.row();
    ColourModelGroup* group = locate(r);
    return group ? group->colour(r) : SmartColour();
}

// --- swatches

namespace {

struct Hsv
{
    float hue;
    float saturation;
    float value;
};

Hsv toHsv(const Rgba& c)
{
    const float r = c.red;
    const float g = c.green;
    const float b = c.blue;
    // The value stays on the scale of the components and isn't normalised to 1; the swatch order
    // just compares it.
    const float value = std::max({ r, g, b });
    // Black is handled apart, since the saturation would divide zero by zero. It gets hue -1,
    // below the hues of the other colours.
    if (value == 0)
        return { -1, 0, 0 };
    const float delta = value - std::min({ r, g, b });
    const float saturation = delta / value;
    float h = 0;
    // The largest component picks the sector of the colour circle, in units of 60 degrees: red
    // around 0, green around 2, blue around 4. For (255, 128, 0), delta is 255 and h is 128 / 255,
    // about 0.5, which gives a hue of about 30.
    if (r == value)
        h = (g - b) / delta;
    else if (g == value)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    float hue = 60 * h;
    // Reached when red is largest and blue exceeds green: (255, 0, 128) gives about -30, which
    // wraps to about 330.
    if (hue < 0)
        hue += 360;
    return { hue, saturation, value };
}

} // namespace

bool ColourSwatchModel::swatchLess(const Rgba& a, const Rgba& b)
{
    const Hsv x = toHsv(a);
    const Hsv y = toHsv(b);
    // Saturation decides first, so black and the greys, with saturation 0, come before all tinted
    // colours, and among them the darker comes first by value.
    if (x.saturation != y.saturation)
        return x.saturation < y.saturation;
    if (x.value != y.value)
        return x.value < y.value;
    // a grey's hue is not a number: greys of one value keep no order among themselves
    return x.hue < y.hue;
}

ColourSwatchModel::ColourSwatchModel()
{
    ColourGroup& named = ColourGroupStatic::namedInstance();
    colours_.reserve(std::size_t(named.size()));
    // Holds the group's own source pointers without owning them, so the named group must outlive
    // the model.
    for (int i = 0; i < named.size(); ++i)
        colours_.push_back(named.get(i));
    // the comparison is a strict weak order only up to equal greys; a stable sort keeps it safe
    std::stable_sort(colours_.begin(), colours_.end(), [](IColourSource* a, IColourSource* b) {
        Rgba x;
        Rgba y;
        a->getColour(x);
        b->getColour(y);
        return swatchLess(x, y);
    });
}

IColourSource* ColourSwatchModel::sourceAt(const ModelIndex& index) const
{
    // The column must be checked by itself: in row 0, column 16 would otherwise compute the same
    // position as column 0 of row 1.
    if (index.row() < 0 || index.column() < 0 || index.column() >= columns_)
        return nullptr;
    // Row-major position: row 2, column 3 is 2 * 16 + 3 = 35. The test below catches cells past
    // the last colour.
    const std::int64_t i = index.row() * columns_ + index.column();
    return i < std::int64_t(colours_.size()) ? colours_[std::size_t(i)] : nullptr;
}

String ColourSwatchModel::text(const ModelIndex& index, int kind) const
{
    // Answers for the alternative text alone, so a swatch has no display text.
    IColourSource* source = kind == RoleAltText ? sourceAt(index) : nullptr;
    String name;
    if (source)
        source->getName(name);
    return name;
}

int ColourSwatchModel::rowCount(const ModelIndex&) const
{
    return int(std::int64_t(colours_.size()) / columns_);
}

int ColourSwatchModel::columnCount(const ModelIndex&) const
{
    return int(columns_);
}

bool ColourSwatchModel::colour(const ModelIndex& index, int, ModelColour& out) const
{
    // Cells without a source keep this black, and the answer is still true.
    Rgba value = opaqueBlack;
    if (IColourSource* source = sourceAt(index))
        source->getColour(value);
    out = value;
    return true;
}

SmartColour ColourSwatchModel::colourAt(const ModelIndex& index) const
{
    IColourSource* source = sourceAt(index);
    return source ? SmartColour(*source) : SmartColour();
}

// --- colour getters of the cell renderers

namespace {

template <class M>
void cellColourOf(GridCellPaintContext& context, std::uint32_t& colour, bool& show)
{
    // Set before anything can return early, so a missing grid, a missing model or a base model of
    // another type paints no swatch and leaves colour unchanged.
    show = false;
    Model* model = context.grid ? context.grid->model() : nullptr;
    auto* base = model ? dynamic_cast<M*>(model->baseModel()) : nullptr;
    if (!base)
        return;
    const SmartColour c = base->colourAt(context.grid->cellIndex(context.row, context.column));
    const Rgba& v = c.value();
    // Packs red into the lowest byte and alpha into the highest: red 255, green 128, blue 0, alpha
    // 255 gives 0xFF0080FF. The casts come before the shifts because an alpha of 128 or more
    // shifted by 24 wouldn't fit a signed int.
    colour = std::uint32_t(v.red) | std::uint32_t(v.green) << 8 | std::uint32_t(v.blue) << 16
        | std::uint32_t(v.alpha) << 24;
    // Compares the source's address, not its colour value, so a real colour that happens to have
    // the same value as the invalid one is still shown.
    show = c.source() != &InvalidColourSource::instance();
}

} // namespace

void completionColourOf(void*, GridCellPaintContext& context, std::uint32_t& colour, bool& show)
{
    // The template argument names the base model that is expected; a grid over another kind of
    // model gets no swatch.
    cellColourOf<ColourModelAutoComplete>(context, colour, show);
}

void groupPageColourOf(void*, GridCellPaintContext& context, std::uint32_t& colour, bool& show)
{
    cellColourOf<ColourModelGroupModel>(context, colour, show);
}

} // namespace vork::gui::wx
