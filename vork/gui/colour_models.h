// Models that offer colours in the colour controls: colour groups (recent colours, a wrapped colour
// group, and the "Custom..." and "Default" entries that act instead of listing colours), all groups
// as a two-level tree, one group as a flat list, every listing group as one flat list for
// completing a typed name, and the named colours as a grid of swatches ordered by saturation,
// value and hue. The recent-colour list is one for the whole process.
#pragma once

#include "vork/model/model.h"
#include "vork/model/model_index.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/colour.h"

#include <deque>
#include <vector>

class wxWindow;

namespace vork::gui::wx {

struct GridCellPaintContext;

class ColourModelGroup : public ModelPrivate
{
public:
    virtual String title() const = 0;
    virtual int count() const = 0;
    /// Empty out of range.
    virtual String text(int i) const = 0;
    /// The default colour out of range.
    virtual SmartColour colour(int i) const = 0;
    /// Makes target take colour i (or performs the group's action); true when target was set.
    virtual bool apply(wxWindow* window, int i, SmartColour& target) = 0;
    /// The group only repeats colours of other groups.
    virtual bool isSecondary() const = 0;
};

/// The process-wide recent colours, newest first, at most 10.
class RecentColours
{
public:
    static std::deque<SmartColour>& list();
    /// A colour already listed moves to the front; else it goes in front and the oldest beyond 10
    /// drop out.
    static void add(const SmartColour& colour);
};

class ColourModelGroupRecent : public ColourModelGroup
{
public:
    String title() const override;
    int count() const override;
    String text(int i) const override;
    SmartColour colour(int i) const override;
    bool apply(wxWindow* window, int i, SmartColour& target) override;
    bool isSecondary() const override { return true; }
};

class ColourModelGroupGeneric : public ColourModelGroup
{
public:
    explicit ColourModelGroupGeneric(ColourGroup* group);
    String title() const override;
    int count() const override;
    String text(int i) const override;
    SmartColour colour(int i) const override;
    bool apply(wxWindow* window, int i, SmartColour& target) override;
    bool isSecondary() const override { return false; }
    ColourGroup* group() const { return group_; }

private:
    ColourGroup* group_;
};

class ColourModelGroupSingleBase : public ColourModelGroup
{
public:
    explicit ColourModelGroupSingleBase(const String& title);
    String title() const override { return title_; }
    int count() const override { return 0; }
    String text(int) const override { return String(); }
    SmartColour colour(int) const override { return SmartColour(); }
    bool isSecondary() const override { return false; }

private:
    String title_;
};

/// "Custom...": the system colour dialog; a cancelled dialog leaves the target alone.
class ColourModelGroupPicker : public ColourModelGroupSingleBase
{
public:
    ColourModelGroupPicker();
    bool apply(wxWindow* window, int i, SmartColour& target) override;
};

/// "Default": the target returns to its default.
class ColourModelGroupDefault : public ColourModelGroupSingleBase
{
public:
    ColourModelGroupDefault();
    bool apply(wxWindow* window, int i, SmartColour& target) override;
};

/// Every group as a tree: group rows at the top, their colours below.
class ColourModel : public Model
{
public:
    /// "Custom...", "Default", "Recent", then one group per colour group of the registry.
    ColourModel();
    ~ColourModel() override;

    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    bool hasChildren(const ModelIndex& index) const override;
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex parent(const ModelIndex& index) const override;

    /// The group of a group row, else null.
    ColourModelGroup* groupAt(const ModelIndex& index) const;
    /// The group of a colour row, else null.
    ColourModelGroup* groupOf(const ModelIndex& index) const;
    bool isGroup(const ModelIndex& index) const { return groupAt(index) != nullptr; }
    bool isRecentColour(const ModelIndex& index) const;
    /// Adds to the recent colours, tells the views and answers the first recent colour's index.
    ModelIndex addRecentColour(const SmartColour& colour);
    const std::vector<RCPtr<ColourModelGroup>>& groups() const { return groups_; }

private:
    std::vector<RCPtr<ColourModelGroup>> groups_;
    RCPtr<ColourModelGroup> defaultGroup_;
    RCPtr<ColourModelGroup> pickerGroup_;
    RCPtr<ColourModelGroup> recentGroup_;
};

/// One group as a flat list (a page of the colour dialog).
class ColourModelGroupModel : public Model
{
public:
    explicit ColourModelGroupModel(const RCPtr<ColourModelGroup>& group);
    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    SmartColour colourAt(const ModelIndex& index) const;
    /// The first row of an equal colour, or the invalid index.
    ModelIndex indexOf(const SmartColour& colour) const;
    const RCPtr<ColourModelGroup>& group() const { return group_; }

private:
    RCPtr<ColourModelGroup> group_;
};

/// A recent-colours page, then one page per colour group of the registry.
std::vector<RefCountedGuardedPtr<ColourModelGroupModel>> makeColourGroupModels();

/// The colours of the recent group and every registry group as one flat list.
class ColourModelAutoComplete : public Model
{
public:
    ColourModelAutoComplete();
    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    /// The default colour past the end.
    SmartColour colourAt(const ModelIndex& index) const;

private:
    /// The group holding flat row r, with r made relative to it; null past the end.
    ColourModelGroup* locate(int& r) const;

    std::vector<RCPtr<ColourModelGroup>> groups_;
    RCPtr<ColourModelGroup> recentGroup_;
};

/// The named colours as swatches, 16 a row, by saturation, then value, then hue.
class ColourSwatchModel : public Model
{
public:
    ColourSwatchModel();
    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    bool colour(const ModelIndex& index, int role, ModelColour& out) const override;
    /// A colour following the cell's named colour; the default colour outside.
    SmartColour colourAt(const ModelIndex& index) const;
    /// The source a cell shows, or null.
    IColourSource* sourceAt(const ModelIndex& index) const;

    /// a before b in the swatch order (saturation, value, hue of the HSV form, in floats).
    static bool swatchLess(const Rgba& a, const Rgba& b);

private:
    std::int64_t columns_ = 16;
    std::vector<IColourSource*> colours_;
};

/// The colour getters of colour cell renderers: the painted cell's colour from the grid's base
/// model (the completion list or a dialog page); no swatch for the invalid colour or without a model.
void completionColourOf(void* object, GridCellPaintContext& context, std::uint32_t& colour, bool& show);
void groupPageColourOf(void* object, GridCellPaintContext& context, std::uint32_t& colour, bool& show);

} // namespace vork::gui::wx
