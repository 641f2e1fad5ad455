// The tag list of an item, the setup's tag definitions and the merged list of known tags.
#include "trelliq/setup/tag_models.h"

#include <algorithm>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tag_definitions_file.h"
#include "trelliq/setup/tag_list.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

// Provides list models for the tags of one item, the tags defined in a setup, and a merged list of
// the setup's tags with those of two definition files. An item's tags live in one ";" separated
// text, which TagsModel splits into rows and writes back through commit(). The merged model
// rebuilds all its rows when a source changes and flags each name with the places it can be
// removed from. Edits to the setup run inside a SetupUndoScope.
const wchar_t* const kTagIcon = L"label.png";
// Bounds the recursion in walkItems; items at this depth or deeper are not visited.
constexpr int kMaxWalkDepth = 65535;

/// Every item below the root that carries the value, depth first.
template <class Visit> void walkItems(SetupItem& item, std::uint16_t vid, Visit&& visit, int depth = 0)
{
    if (depth >= kMaxWalkDepth)
        return;
    // The starting item has depth 0 and is not reported itself. An item without the value is still
    // searched for children that carry it.
    if (depth > 0 && item.hasValue(vid))
        visit(item);
    for (int g = 0; g < item.childGroupCount(); ++g) {
        SetupGroupPtr group = item.childGroupAt(g);
        for (int i = 0; group && i < group->size(); ++i)
            if (SetupItemPtr child = group->item(i))
                walkItems(*child, vid, visit, depth + 1);
    }
}

vork::String describe(SetupItem& item)
{
    return item.tid() == TID_SCREEN_PAGES ? item.displayName() : item.name();
}

} // namespace

// --- one item's tags

TagTextTraits::TagTextTraits()
{
    addField(vork::String()).displayText = [](const vork::String& text, const vork::ModelIndex&) { return text; };
}

TagsModel::TagsModel(SetupItemPtr item)
    : item_(std::move(item))
{
    // Registered before the first reload, and removed again in the destructor so that the item
    // does not call a dead model.
    if (item_)
        item_->addListener(this);
    reload();
}

TagsModel::~TagsModel()
{
    if (item_)
        item_->removeListener(this);
}

void TagsModel::reload()
{
    const vork::String text = item_ ? item_->getString(VID_TAGS) : vork::String();
    // Skips events that did not change the tags, including the one caused by commit(). loaded_
    // lets the first call through even when the text is empty and so equals the initial text_.
    if (loaded_ && text == text_)
        return;
    loaded_ = true;
    text_ = text;
    // The old row count is needed for the removal notice, which is sent after the rows are
    // cleared. Views then see an empty list before the new rows are announced.
    const int old = size();
    elements_.clear();
    if (old > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, old - 1);
    for (const vork::String& tag : splitTagList(text))
        elements_.push_back(tag);
    if (size() > 0)
        notifyRowsInserted(vork::ModelIndex(), 0, size() - 1);
    notifyAllChanged();
}

void TagsModel::onNodeEvent(const SetupNodeEvent& event)
{
    // Only a value change on this very item matters; the event does not say which value here, so
    // reload() compares the text.
    if ((event.flags & NodeItem) && (event.flags & NodeValueChanged) && event.node.get() == item_.get())
        reload();
}

void TagsModel::addTag(const vork::String& tag)
{
    SetupUndoScope scope(*item_,
        vork::FormatArgs(vork::translate("Add tag \"%0\" to %1")).arg(tag).arg(item_->displayName()).str());
    std::vector<vork::String> rows(elements_.begin(), elements_.end());
    // A tag the item already has is not added twice. commit() then finds no new row to announce.
    if (std::find(rows.begin(), rows.end(), tag) == rows.end())
        rows.push_back(tag);
    // Both positions are the old row count: nothing is removed, and a new row starts right behind
    // the old ones.
    commit(std::move(rows), size(), size());
}

void TagsModel::addTags(const std::vector<vork::String>& tags)
{
    // A single tag goes through addTag, so the undo step names that tag.
    if (tags.size() == 1) {
        addTag(tags.front());
        return;
    }
    SetupUndoScope scope(
        *item_, vork::FormatArgs(vork::translate("Add multiple tags to %1")).arg(item_->displayName()).str());
    std::vector<vork::String> rows(elements_.begin(), elements_.end());
    for (const vork::String& tag : tags)
        if (std::find(rows.begin(), rows.end(), tag) == rows.end())
            rows.push_back(tag);
    commit(std::move(rows), size(), size());
}

void TagsModel::removeTag(const vork::String& tag)
{
    SetupUndoScope scope(*item_,
        vork::FormatArgs(vork::translate("Remove tag \"%0\" from %1")).arg(tag).arg(item_->displayName()).str());
    std::vector<vork::String> rows(elements_.begin(), elements_.end());
    rows.erase(std::remove(rows.begin(), rows.end(), tag), rows.end());
    // Counted before the move, which leaves rows without dependable content.
    const int kept = static_cast<int>(rows.size());
    // Rows are reported as lost from the end, wherever the tag stood. For A, B, C without A, kept
    // is 2 and row 2 is reported as removed; the final notifyAllChanged() makes views read rows 0
    // and 1 again.
    commit(std::move(rows), kept, kept);
}

void TagsModel::commit(std::vector<vork::String> rows, int firstNew, int removedFrom)
{
    // Writes the rows to the item and then updates the model. firstNew is the first added row and
    // removedFrom the first dropped one; a value equal to the row count means there are none. Rows
    // change only after the write has succeeded, so a refused write leaves the list as it was.
    vork::String joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            joined += L';';
        joined += rows[i];
    }
    // When the text is unchanged the item is not written, so no value change arises from it.
    if (joined != text_) {
        // the write's own node event must find nothing new, so the held text goes first and comes
        // back when the item refused the text
        const vork::String previous = text_;
        text_ = joined;
        bool written = false;
        try {
            written = item_->insertUtf16(VID_TAGS, joined);
        } catch (...) {
            // Without this, text_ would claim a text the item does not hold, and a later reload()
            // could wrongly skip.
            text_ = previous;
            throw;
        }
        if (!written) {
            text_ = previous;
            throw vork::Exception(vork::translate(vork::String("The tags could not be stored.")));
        }
    }
    const int old = size();
    elements_.assign(rows.begin(), rows.end());
    if (removedFrom < old)
        notifyRowsRemoved(vork::ModelIndex(), removedFrom, old - 1);
    if (firstNew < size())
        notifyRowsInserted(vork::ModelIndex(), firstNew, size() - 1);
    notifyAllChanged();
}

// --- the setup's tags

SetupTagDefinitionsModel::SetupTagDefinitionsModel(Setup& setup)
    : TidModel(setup.rootChildren(TID_TAG))
    , setup_(&setup)
{
}

vork::Variant SetupTagDefinitionsModel::data(const vork::ModelIndex& index, int role) const
{
    // The icon is given only for rows that have an item; everything else is left to TidModel.
    if (role == vork::RoleIcon && itemAt(index.row()))
        return vork::Variant(vork::String(kTagIcon));
    return TidModel::data(index, role);
}

vork::Variant SetupTagDefinitionsModel::headerData(const vork::ModelIndex& index, int kind) const
{
    if (kind == vork::RoleDisplay)
        return vork::Variant(vork::translate(vork::String("Tag")));
    return TidModel::headerData(index, kind);
}

int SetupTagDefinitionsModel::findRow(const vork::String& name) const
{
    // Exact comparison; the first of several equal names wins.
    for (int row = 0; row < rowCount(); ++row)
        if (nameAt(row) == name)
            return row;
    return -1;
}

vork::String SetupTagDefinitionsModel::nameAt(int row) const
{
    SetupItemPtr item = itemAt(row);
    return item ? item->name() : vork::String();
}

void SetupTagDefinitionsModel::defineTag(const vork::String& name)
{
    // An invalid name is ignored without a message here. TagDefinitionsModel::defineTag checks it
    // beforehand and throws.
    if (!isValidTagName(name))
        return;
    // Appending the item and naming it belong to one undo step.
    SetupUndoScope scope(*setup_, vork::FormatArgs(vork::translate("Define Tag: %0")).arg(name).str());
    if (SetupItemPtr item = appendItem())
        item->insertUtf16(VID_NAME, name);
}

void SetupTagDefinitionsModel::deleteTag(const vork::String& name)
{
    SetupUndoScope scope(*setup_, vork::FormatArgs(vork::translate("Delete tag \"%0\"")).arg(name).str());
    const int row = findRow(name);
    if (row < 0)
        return;
    if (SetupItemPtr root = setup_->rootItem()) {
        // The items are gathered before any is changed, so the writes cannot disturb the walk over
        // the tree.
        std::vector<SetupItemPtr> tagged;
        walkItems(*root, VID_TAGS, [&](SetupItem& item) { tagged.emplace_back(&item); });
        for (const SetupItemPtr& item : tagged) {
            vork::String list = item->getString(VID_TAGS);
            // The walk finds items with any tags at all; only those that held this tag are
            // written.
            if (removeTagFromList(list, name))
                item->insertUtf16(VID_TAGS, list);
        }
    }
    // The definition goes last, after the tag has been taken off the items, all within the same
    // undo scope.
    eraseRow(row);
}

bool SetupTagDefinitionsModel::isTagUsed(const vork::String& name, std::vector<vork::String>* users) const
{
    if (name.empty())
        return false;
    SetupItemPtr root = setup_->rootItem();
    if (!root)
        return false;
    bool used = false;
    // The walk does not stop at the first hit, because users is to list every item with the tag.
    walkItems(*root, VID_TAGS, [&](SetupItem& item) {
        if (!findTagInList(item.getString(VID_TAGS), name))
            return;
        used = true;
        if (users)
            users->push_back(describe(item));
    });
    return used;
}

// --- the merged list

TagDefinitionTraits::TagDefinitionTraits()
{
    Field& tag = addField(vork::translate(vork::String("Tag")));
    tag.displayText = [](const TagDefinition& d, const vork::ModelIndex&) { return d.name; };
    tag.icon = vork::Variant(vork::String(kTagIcon));
    tag.getters[vork::RoleIcon] = [](const TagDefinition&, const vork::ModelIndex&) {
        return vork::Variant(vork::String(kTagIcon));
    };
}

TagDefinitionsModel::TagDefinitionsModel(Setup& setup, const vork::String& commonFile, const vork::String& userFile)
    : setupTags_(new SetupTagDefinitionsModel(setup))
{
    common_ = std::make_unique<TagDefinitionsFile>(commonFile);
    user_ = std::make_unique<TagDefinitionsFile>(userFile);
    // Needs both files and setupTags_ to be in place. The signal is connected afterwards, so no
    // rebuild can run on a half-built model.
    rebuild();
    rebuildOnChange_ = setupTags_->dataChanged.connect(this, [this] { rebuild(); });
}

TagDefinitionsModel::~TagDefinitionsModel()
{
    // Keeps a late signal from calling rebuild() on a model that is being destroyed.
    rebuildOnChange_.disconnect();
}

vork::String TagDefinitionsModel::commonFilePath()
{
    return vork::joinPath(vork::getSpecialFolder(vork::FolderCommonAppData, true), vork::String("tags.xml"));
}

vork::String TagDefinitionsModel::userFilePath()
{
    return vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), vork::String("tags.xml"));
}

vork::String TagDefinitionsModel::nameAt(int row) const
{
    return validRow(row) ? at(row).name : vork::String();
}

std::uint32_t TagDefinitionsModel::flagsOf(const vork::String& name) const
{
    auto it = map_.find(name);
    // 0 means either an unknown name or one known only from the common file.
    return it != map_.end() ? it->second.flags : 0;
}

void TagDefinitionsModel::defineTag(const vork::String& name)
{
    // Checked before anything is touched, so an invalid name changes neither the setup nor the
    // user file.
    if (!isValidTagName(name))
        throw vork::Exception(vork::FormatArgs(vork::translate("Invalid tag name \"%0\"")).arg(name).str());
    setupTags_->defineTag(name);
    user_->add(name);
    user_->save();
    rebuild();
}

void TagDefinitionsModel::removeTag(const vork::String& name)
{
    auto it = map_.find(name);
    if (it == map_.end())
        return;
    // Copied out of the map first: deleteTag may raise dataChanged, which runs rebuild() and
    // clears map_, leaving the iterator dangling.
    const std::uint32_t flags = it->second.flags;
    if (flags & TagDefinition::InSetup)
        setupTags_->deleteTag(name);
    if (flags & TagDefinition::InUserFile) {
        user_->remove(name);
        user_->save();
    }
    // The sources decide what remains: a tag that is also in the common file comes back with no
    // flags.
    rebuild();
}

void TagDefinitionsModel::rebuild()
{
    map_.clear();
    // Names that occur in several sources share one entry and their flags add up, so a tag in both
    // the user file and the setup is a single row with both flags.
    auto insert = [this](const vork::String& name, std::uint32_t flag) {
        TagDefinition& d = map_[name];
        d.name = name;
        d.flags |= flag;
    };
    // Common names get no flag, since removeTag never edits the common file.
    for (const vork::String& name : common_->names())
        insert(name, 0);
    for (const vork::String& name : user_->names())
        insert(name, TagDefinition::InUserFile);
    for (int row = 0; row < setupTags_->rowCount(); ++row)
        insert(setupTags_->nameAt(row), TagDefinition::InSetup);
    const int old = size();
    // The rows are replaced as a whole, so a view is told that all old rows went and all new ones
    // came. Row numbers held from before a rebuild may then stand for other tags.
    elements_.clear();
    if (old > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, old - 1);
    for (const auto& entry : map_)
        elements_.push_back(entry.second);
    if (size() > 0)
        notifyRowsInserted(vork::ModelIndex(), 0, size() - 1);
    notifyAllChanged();
}
