// Test helpers for the setup document.
#include "document_helpers.h"

#include <sstream>

#include "trelliq/setup/calbrin_session.h"
#include "vork/base/format.h"

namespace setuptest {

// Supplies the tests with a new setup document and with tools to record its events, compare its
// item tree with the store below it, add named items and write store files. A Document connects
// its own undo history to the setup for as long as it lives. treeMismatch returns an empty text
// when items and store agree, so a test can print its result as the reason for a failure.
Document::Document()
    : setup(SetupModel::createNew(8))
{
    setup->setUndoHandler(&history);
}

Document::~Document()
{
    // Detached here because the body runs before the members are destroyed: the setup is not left
    // with a pointer to a history that is gone.
    setup->setUndoHandler(nullptr);
}

void NodeRecorder::onNodeEvent(const SetupNodeEvent& event)
{
    events.push_back(event);
}

std::vector<std::uint32_t> NodeRecorder::flags() const
{
    std::vector<std::uint32_t> out;
    for (const auto& e : events)
        out.push_back(e.flags);
    return out;
}

// Walks the tree with a list of its own instead of recursion and stops at the first difference.
std::string treeMismatch(SetupItem& root)
{
    std::vector<SetupItemPtr> pending { SetupItemPtr(&root) };
    while (!pending.empty()) {
        // Copied before pop_back, which destroys the element.
        SetupItemPtr item = pending.back();
        pending.pop_back();
        StoreItem* store = item->storeItem();
        if (!store || !item->isValid())
            return "expired item in the tree";
        std::vector<std::uint16_t> tids;
        item->childTids(tids);
        for (std::uint16_t tid : tids) {
            SetupGroupPtr group = item->childGroup(tid, false);
            const auto n = static_cast<int>(CBX_getItemCount(store, tid));
            if (!group || group->size() != n) {
                std::ostringstream s;
                s << "group " << tid << " has " << (group ? group->size() : -1) << " items, store " << n;
                return s.str();
            }
            for (int i = 0; i < n; ++i) {
                SetupItemPtr child = group->item(i);
                // Compares the store pointers themselves, so an item with equal content in the
                // wrong place still counts as different.
                if (!child || child->storeItem() != CBX_getItem(store, tid, static_cast<std::uint32_t>(i)))
                    return "group " + std::to_string(tid) + " item " + std::to_string(i) + " differs";
                if (child->index() != i || child->parentItem() != item)
                    return "group " + std::to_string(tid) + " item " + std::to_string(i) + " misplaced";
                pending.push_back(child);
            }
        }
        // The other direction: a group that still holds items while the store has none for its
        // type. Empty groups are allowed.
        for (int g = 0; g < item->childGroupCount(); ++g) {
            SetupGroupPtr group = item->childGroupAt(g);
            if (group->size() > 0 && CBX_getItemCount(store, group->tid()) == 0)
                return "group " + std::to_string(group->tid()) + " is not in the store";
        }
    }
    return std::string();
}

std::vector<std::string> names(SetupGroup& group)
{
    std::vector<std::string> out;
    for (int i = 0; i < group.size(); ++i)
        out.push_back(vork::toUtf8(group.item(i)->name()));
    return out;
}

SetupItemPtr addNamed(Setup& setup, SetupItem& parent, std::uint16_t tid, const char* name)
{
    // The scope covers both the new item and its name, and ends on return.
    SetupUndoScope scope(setup, vork::String("Add ") + name);
    SetupItemPtr item = parent.appendChild(tid);
    item->insertUtf16(VID_NAME, vork::String(name));
    return item;
}

// A null pointer leaves that value out of the file. The sizes 2 and 4 are bytes and must match the
// pointed-to types.
void writeStoreFile(const std::string& path, std::uint16_t topType, const std::int16_t* displayType,
    const std::uint32_t* compatibility, const char* editorVersion)
{
    Calbrin5::LegacySession session;
    StoreItem* top = Calbrin5::appendItem(session.root(), topType);
    if (displayType)
        CBX_setValue(top, VID_DISPLAY_TYPE, displayType, 2);
    if (compatibility)
        CBX_setValue(top, VID_COMPATIBILITY_VERSION, compatibility, 4);
    if (editorVersion)
        CBX_setUtf8(top, VID_EDITOR_VERSION, editorVersion);
    // Kept in a local so that the pointer passed on stays valid until save has returned.
    const std::u16string wide = clbrn::toStoreUtf16(vork::String::fromUtf8(path.data(), path.size()));
    if (!session.save(Calbrin5::pathParams(wide.c_str())).ok())
        throw std::runtime_error("cannot write " + path);
}

} // namespace setuptest
