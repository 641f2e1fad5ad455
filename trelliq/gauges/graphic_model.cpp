// The picture and picture-input models of a setup, with their source caches.
#include "trelliq/gauges/graphic_model.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace {

/// Closes the setup's insert bracket, also when the body throws.
class InsertBracket
{
public:
    explicit InsertBracket(Setup& setup)
        : setup_(setup)
    {
        // If beginInsert() throws, the constructor has not finished, so the destructor does not
        // run and no endInsert() follows.
        setup_.beginInsert();
    }
    ~InsertBracket() noexcept(false)
    {
        // During unwinding, a second exception leaving this destructor would end the program, so
        // an error from endInsert() is dropped in favour of the one under way. Otherwise it
        // reaches the caller, which is why the destructor is noexcept(false).
        if (std::uncaught_exceptions() > 0) {
            try {
                setup_.endInsert();
            } catch (...) {
            }
            return;
        }
        setup_.endInsert();
    }

private:
    Setup& setup_;
};

} // namespace

vork::ModelIndex GraphicSourceModel::findRow(const std::function<bool(int)>& match) const
{
    // The row count is read once, so match must not add or remove rows.
    for (int row = 0, n = rowCount(); row < n; ++row)
        if (match(row))
            return index(row, 0);
    return vork::ModelIndex();
}

// --- pictures

GraphicModel::GraphicModel(Setup& setup)
    : setup_(&setup)
    , bitmaps_(setup.setupItem()->childGroup(TID_BITMAP, true))
{
    bitmaps_.group()->addListener(this);
}

GraphicModel::~GraphicModel()
{
    // Unregister before the cache goes, so that no node event reaches a model that is being taken
    // apart.
    bitmaps_.group()->removeListener(this);
    clearCache();
}

vork::String GraphicModel::text(const vork::ModelIndex& index, int kind) const
{
    vork::GuardedPtr<GraphicSource> source = sourceAt(index.row());
    return source ? source->text(kind) : vork::String();
}

int GraphicModel::rowCount(const vork::ModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : bitmaps_.rowCount();
}

int GraphicModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String GraphicModel::nameAt(int row) const
{
    SetupItemPtr item = bitmaps_.itemAt(row);
    return item ? item->getString(VID_FILE_NAME) : vork::String();
}

wxImage GraphicModel::thumbnailAt(int row, int width, int height) const
{
    vork::GuardedPtr<GraphicSource> source = sourceAt(row);
    return source ? sourceBitmap(*source, width, height) : wxImage();
}

vork::ModelIndex GraphicModel::indexOfName(const vork::String& name) const
{
    // Names are read straight from the elements, so this search neither creates sources nor loads
    // pictures.
    return findRow([&](int row) { return nameAt(row) == name; });
}

vork::ModelIndex GraphicModel::indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const
{
    // A null source matches no row and is tested first, so it loads nothing. Otherwise each row up
    // to the match gets its source made, pictures included.
    return findRow([&](int row) { return source && sourceAt(row).get() == source.get(); });
}

vork::GuardedPtr<GraphicSource> GraphicModel::sourceAt(int row) const
{
    SetupItemPtr item = bitmaps_.itemAt(row);
    return item ? fileSource(item) : vork::GuardedPtr<GraphicSource>();
}

vork::GuardedPtr<GraphicSource> GraphicModel::fileSource(const SetupItemPtr& item) const
{
    if (!item)
        return {};
    auto found = sources_.find(item);
    // The map keeps ownership; callers get a guarded pointer to the same source each time.
    if (found != sources_.end())
        return vork::GuardedPtr<GraphicSource>(found->second.source.get());
    // fromItem() returns a graphic even when loading failed, so a broken picture is cached too and
    // is not read again on each call.
    return cacheSource(Graphic::fromItem(item));
}

vork::GuardedPtr<GraphicSource> GraphicModel::findByName(const vork::String& name) const
{
    for (int row = 0, n = rowCount(); row < n; ++row)
        if (nameAt(row) == name)
            return fileSource(bitmaps_.itemAt(row));
    return {};
}

vork::GuardedPtr<GraphicSource> GraphicModel::cacheSource(std::unique_ptr<Graphic> graphic) const
{
    SetupItemPtr item = graphic->item();
    // The item and the digest have to be taken before the graphic is moved into its source. The
    // digest is the baseline that itemValueChanged() compares with.
    const std::string hash = graphic->storedDataHash();
    auto source = std::make_unique<GraphicSourceFile>(std::move(graphic));
    vork::GuardedPtr<GraphicSource> out(source.get());
    // Moving the unique_ptr leaves the source at its address, so the pointer taken above stays
    // good. An entry already held for the item is replaced and its source destroyed.
    sources_[item] = Cached { std::move(source), hash };
    return out;
}

vork::GuardedPtr<GraphicSource> GraphicModel::addFromFile(const vork::String& path)
{
    InsertBracket bracket(*setup_);
    // The source enters the cache before the bracket closes, since the return value is built
    // before locals are destroyed. If the file does not load, nothing is cached and the bracket
    // still closes.
    return cacheSource(Graphic::newFromFile(*setup_, path));
}

vork::GuardedPtr<GraphicSource> GraphicModel::addTemporary(std::unique_ptr<Graphic> graphic)
{
    InsertBracket bracket(*setup_);
    return cacheSource(Graphic::newFromTemporary(*setup_, std::move(graphic)));
}

vork::String GraphicModel::rescaledName(const vork::String& sourceFileName, const GraphicRescaleSettings& settings) const
{
    const vork::String last = vork::fileNameOf(sourceFileName);
    const auto dot = [](const vork::String& text) {
        const std::size_t at = text.rfind(L'.');
        // A dot in first place does not start an extension: ".png" counts as a stem without one.
        return at == wxString::npos || at == 0 ? wxString::npos : at;
    };
    vork::String stem = last;
    vork::String extension;
    if (const std::size_t at = dot(last); at != wxString::npos)
        extension = last.mid(at);
    // Cuts the remaining dots from the right until none counts. For "logo.dark.png" at 320 x 240
    // the extension is ".png", the stem shrinks from "logo.dark" to "logo", and the name becomes
    // "logo-320x240.png", or "logo-320x240-1.png" when that is taken.
    for (std::size_t at = dot(stem); at != wxString::npos; at = dot(stem))
        stem = stem.mid(0, at);
    const vork::String sized = stem + vork::FormatArgs("-%0x%1").argInt(settings.width).argInt(settings.height).str();
    vork::String candidate = sized + extension;
    for (int n = 1; findByName(candidate); ++n)
        candidate = sized + vork::FormatArgs("-%0").argInt(n).str() + extension;
    return candidate;
}

vork::GuardedPtr<GraphicSource> GraphicModel::addRescaled(
    const GraphicRescaleSettings& settings, const vork::GuardedPtr<Graphic>& source)
{
    // Opened before newFromBitmap(), which has an undo step of its own, so that the new picture
    // and its template child are undone together.
    SetupUndoScope scope(*setup_, vork::translate(vork::String("Add Rescaled Graphic")));
    if (!source)
        throw vork::Exception(vork::translate(vork::String("The graphic to rescale is gone.")));
    const wxImage rendered = settings.render(source->bitmap());
    const vork::String sourceName = source->fileRef().path;
    std::unique_ptr<Graphic> graphic = Graphic::newFromBitmap(*setup_, rescaledName(sourceName, settings), rendered);
    SetupItemPtr templateFile = graphic->item()->insertChild(TID_TEMPLATE_FILE, -1);
    // Without the child the copy is still cached and returned, but as a plain picture that knows
    // neither its source nor its settings.
    if (templateFile) {
        templateFile->insertUtf16(VID_FILE_NAME, sourceName);
        settings.write(*templateFile);
    }
    return cacheSource(std::move(graphic));
}

void GraphicModel::clearCache()
{
    sources_.clear();
}

// Compares the digests of the stored picture data before and after, so writing the same picture
// again (by the graphic itself too) reloads nothing and announces nothing.
void GraphicModel::itemValueChanged(const SetupItemPtr& item)
{
    auto found = sources_.find(item);
    if (found == sources_.end() || !found->second.source->graphic())
        return;
    Graphic& graphic = *found->second.source->graphic();
    const std::string now = graphic.storedDataHash();
    if (now == found->second.dataHash)
        return;
    // Recorded before load(), so a further value event for the same data stops at the comparison
    // above. Data that fails to load is likewise not tried again until it changes.
    found->second.dataHash = now;
    graphic.load();
    notifyAllChanged();
}

// The group passes up the events of everything below it: the rows change only with the group's own
// insertions, removals and moves; a picture only when its data really changed.
void GraphicModel::onNodeEvent(const SetupNodeEvent& event)
{
    const std::uint32_t f = event.flags;
    if ((f & NodeItem) && (f & NodeRemoved)) {
        sources_.erase(event.item());
    } else if ((f & NodeGroup) && (f & NodeRemoved)) {
        // Here several cached items may have gone at once, so the whole cache is swept for keys
        // that are no longer valid. erase() supplies the next iterator because the erased one
        // cannot be advanced.
        for (auto it = sources_.begin(); it != sources_.end();)
            it = it->first->isValid() ? std::next(it) : sources_.erase(it);
    } else if ((f & NodeItem) && (f & NodeValueChanged)) {
        itemValueChanged(event.item());
    }
    // Announced after the cache is cleaned, so listeners that ask for rows again do not meet
    // sources of removed items.
    if ((f & NodeGroup) && (f & (NodeInserted | NodeRemoved | NodeMoved)) && event.group() == bitmaps_.group())
        notifyAllChanged();
}

// --- pictures and selectors

GraphicInputModel::GraphicInputModel(GraphicModel& graphics, ChannelFilterModel& inputs)
    : graphics_(&graphics)
    , inputs_(&inputs)
{
    inputsChanged_ = inputs.dataChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [this] { inputsChanged(); });
}

GraphicInputModel::~GraphicInputModel()
{
    // The lambda captures this and was connected with a null context object, so the connection has
    // to be cut by hand before the model goes.
    inputsChanged_.disconnect();
}

vork::String GraphicInputModel::text(const vork::ModelIndex& index, int kind) const
{
    vork::GuardedPtr<GraphicSource> source = sourceAt(index.row());
    return source ? source->text(kind) : vork::String();
}

int GraphicInputModel::rowCount(const vork::ModelIndex& parent) const
{
    return parent.isValid() ? 0 : graphics_->rowCount() + inputs_->rowCount();
}

int GraphicInputModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String GraphicInputModel::columnTitle(int, const vork::ModelIndex&) const
{
    return vork::translate(vork::String("Graphic/Input"));
}

std::uint32_t GraphicInputModel::flags(const vork::ModelIndex&) const
{
    return 5;
}

vork::String GraphicInputModel::nameAt(int row) const
{
    // The name comes from the row's source, so asking for it makes that source and, for a picture
    // row, loads the picture on first use. indexOfName() therefore does so for each row up to the
    // match.
    return text(index(row, 0), 17);
}

wxImage GraphicInputModel::thumbnailAt(int row, int width, int height) const
{
    vork::GuardedPtr<GraphicSource> source = sourceAt(row);
    return source ? sourceBitmap(*source, width, height) : wxImage();
}

vork::ModelIndex GraphicInputModel::indexOfName(const vork::String& name) const
{
    return findRow([&](int row) { return nameAt(row) == name; });
}

vork::ModelIndex GraphicInputModel::indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const
{
    return findRow([&](int row) { return source && sourceAt(row).get() == source.get(); });
}

bool GraphicInputModel::isInputRow(int row) const
{
    // Tests just the border between the two parts; itemAt() does the range checks.
    return row >= graphics_->rowCount();
}

SetupItemPtr GraphicInputModel::itemAt(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < graphics_->rowCount())
        return graphics_->itemAt(row);
    // With 3 pictures and 2 inputs, row 4 becomes input 1, and row 5 becomes 2, which is past the
    // end and gives null.
    const int r = row - graphics_->rowCount();
    if (r >= inputs_->rowCount())
        return nullptr;
    UnifiedChannel* channel = inputs_->objectAt(r);
    SetupChannel* main = channel ? channel->member(UnifiedChannel::MainMember) : nullptr;
    // An input without a main member keeps its row but has no item, and so no source, text or
    // picture.
    return main ? main->item() : SetupItemPtr();
}

vork::GuardedPtr<GraphicSource> GraphicInputModel::sourceForItem(const SetupItemPtr& item) const
{
    if (!item)
        return {};
    // Pictures come from the other model's cache, so both models hand out the same object and
    // indexOfSource() can compare addresses. The map here holds selector inputs alone.
    if (item->tid() == TID_BITMAP)
        return graphics_->fileSource(item);
    if (item->tid() != TID_OUTPUT)
        return {};
    auto found = sources_.find(item);
    if (found != sources_.end())
        return vork::GuardedPtr<GraphicSource>(found->second.get());
    auto source = std::make_unique<GraphicSourceInput>(item);
    vork::GuardedPtr<GraphicSource> out(source.get());
    sources_[item] = std::move(source);
    return out;
}

void GraphicInputModel::inputsChanged()
{
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->first->isValid()) {
            // Surviving sources are refreshed in place, so pointers already handed out stay valid;
            // those whose item is gone are destroyed. Both happen before the change is announced,
            // so listeners read current data.
            it->second->refresh();
            ++it;
        } else {
            it = sources_.erase(it);
        }
    }
    notifyAllChanged();
}
