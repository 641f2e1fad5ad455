// Assigning a page of another screen to a page of the open setup.
#include "trelliq/gauges/page_assigner.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/sys/uuid.h"

namespace {

// Replaces the contents of a page in the open setup with those of another page, which may belong
// to another setup. The source page is first copied into a scratch store, where its identities are
// renewed, and only then into the target page, which keeps its own id and UUID. When the setups
// differ, the bitmaps, selector outputs and modifier chains that the copied gauges need are then
// added to the target root. Finally the page is told of the change and its gauges bind their
// inputs anew, so the order of the steps in run matters.
std::string readUtf8(StoreItem* item, std::uint16_t vid)
{
    const std::uint32_t size = CBX_getValueSize(item, vid);
    if (size == 0)
        return std::string();
    std::string text(size + 1, '\0');
    const std::uint32_t n = CBX_getUtf8(item, vid, text.data(), static_cast<std::uint32_t>(text.size()));
    text.resize(std::min<std::size_t>(n, text.size()));
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

std::string newUuidText()
{
    // Room for 32 hex digits and the terminator that the string constructor relies on.
    char hex[33];
    vork::uuidToHex(vork::Uuid(true).data(), hex);
    return std::string(hex);
}

/// Every item below item, depth first, children by type id in store order.
void walk(StoreItem* item, const std::function<void(StoreItem*)>& visit)
{
    // Each level has room for 512 type ids; the loop stops there even when a larger count is
    // reported. The child count of a type is taken before its children are visited, so a visitor
    // may change values but must not add or remove items.
    std::uint16_t tids[512];
    const std::uint32_t count = CBX_getTypeList(item, tids, 512);
    for (std::uint32_t t = 0; t < count && t < 512; ++t) {
        for (std::uint32_t i = 0, n = CBX_getItemCount(item, tids[t]); i < n; ++i) {
            StoreItem* child = CBX_getItem(item, tids[t], i);
            visit(child);
            walk(child, visit);
        }
    }
}

/// The bitmap of that file name in the source setup goes to the end of the target root unless the
/// target has one of that name.
void copyBitmap(Setup& from, Setup& to, const vork::String& fileName)
{
    if (fileName.empty())
        return;
    SetupItemPtr bitmap = from.rootItem()->findUtf16(TID_BITMAP, VID_FILE_NAME, fileName);
    // The file name serves as the identity: a bitmap of the same name in the target is kept,
    // whatever its contents.
    if (!bitmap || to.rootItem()->findUtf16(TID_BITMAP, VID_FILE_NAME, fileName))
        return;
    SetupItemPtr copy = to.rootItem()->appendChild(TID_BITMAP);
    copy->copyContentsFrom(bitmap->storeItem());
}

/// The graphic selector outputs a copied gauge refers to, which the target setup lacks, come along
/// with their selector and the bitmaps they show.
void copyGraphicSelectors(Setup& from, Setup& to, SetupItem& gauge)
{
    SetupItemPtr root = to.rootItem();
    for (int i = 0, n = gauge.childCount(TID_REFERENCE); i < n; ++i) {
        SetupItemPtr entry = gauge.childItem(TID_REFERENCE, i);
        // The loop looks only at references to outputs, and of those only at the ones the target
        // cannot resolve.
        if (!entry || entry->getValueT<std::uint16_t>(VID_REF, 0) != TID_OUTPUT)
            continue;
        if (gauge.getReference(entry->getValueT<std::uint16_t>(VID_RID, 0)))
            continue;
        const vork::String name = entry->getString(VID_NAME);
        if (name.empty())
            continue;
        SetupItemPtr output = from.rootItem()->findUtf16(TID_OUTPUT, VID_NAME, name);
        SetupItemPtr selectorEntry = output ? output->findReferenceEntry(65) : nullptr;
        // The output is judged by its reference 65 in the source setup. Outputs that lead to
        // anything but a graphic selector are not copied here.
        if (!selectorEntry || selectorEntry->getValueT<std::uint16_t>(VID_REF, 0) != TID_BITMAP_SEL)
            continue;
        if (SetupItemPtr selector = output->getReference(65)) {
            // Several outputs may share one selector, so it is added only when the target has none
            // of that name.
            if (!root->findUtf16(TID_BITMAP_SEL, VID_NAME, selector->getString(VID_NAME)))
                root->appendChild(TID_BITMAP_SEL)->copyContentsFrom(selector->storeItem());
        }
        root->appendChild(TID_OUTPUT)->copyContentsFrom(output->storeItem());
        // the bitmaps the output refers to, anywhere below it
        std::function<void(SetupItem&)> bitmapsBelow = [&](SetupItem& owner) {
            std::vector<std::uint16_t> tids;
            owner.childTids(tids);
            for (std::uint16_t tid : tids)
                for (int k = 0, c = owner.childCount(tid); k < c; ++k) {
                    SetupItemPtr child = owner.childItem(tid, k);
                    if (tid == TID_REFERENCE && child->getValueT<std::uint16_t>(VID_REF, 0) == TID_BITMAP) {
                        // A reference key belongs to the item that holds the entry, so it is
                        // resolved through the owner. The owner is still an item of the source
                        // setup, where the bitmap exists.
                        SetupItemPtr bitmap = owner.getReference(child->getValueT<std::uint16_t>(VID_RID, 0));
                        const vork::String file = bitmap ? bitmap->getString(VID_FILE_NAME) : vork::String();
                        if (!file.empty() && !root->findUtf16(TID_BITMAP, VID_FILE_NAME, file))
                            copyBitmap(from, to, file);
                    }
                    if (tid != TID_REFERENCE)
                        bitmapsBelow(*child);
                }
        };
        bitmapsBelow(*output);
    }
}

/// The modifier chains of the source page's gauge of the same name are copied for the copied gauge:
/// each modifier a new output of the target named for the gauge, linked in the source's order.
/// An input without modifiers keeps the reference the copy brought.
void copyModifierChains(ScreenPage& sourcePage, Setup& to, const SetupItemPtr& gauge)
{
    SetupItemPtr source = sourcePage.item()->findUtf16(TID_GAUGE, VID_NAME, gauge->name());
    if (!source)
        return;
    SetupItemPtr root = to.rootItem();
    for (int i = 0, n = source->childCount(TID_REFERENCE); i < n; ++i) {
        const auto key = source->childItem(TID_REFERENCE, i)->getValueT<std::uint16_t>(VID_RID, 0);
        // Only keys 1 to 64 count as inputs, which leaves out the picture under key 69.
        if (key < 1 || key > 64)
            continue;
        const std::vector<SetupItemPtr> chain = InputModifierChain(source, key).modifiers();
        SetupItemPtr previous;
        for (const SetupItemPtr& item : chain) {
            const vork::String name = InputModifierChain(gauge, key).modifierName();
            SetupItemPtr copy = root->appendChild(TID_OUTPUT);
            // The contents come first and the name after them, so that the new name replaces the
            // one brought from the source.
            copy->copyContentsFrom(item->storeItem());
            copy->insertUtf16(VID_NAME, name);
            // The item under key 65 is copied as well, so the new modifier does not depend on one
            // in the source setup. It must have its new name before the reference is made, because
            // the reference goes by VID_NAME.
            if (SetupItemPtr linked = item->getReference(65)) {
                SetupItemPtr own = root->appendChild(linked->tid());
                own->copyContentsFrom(linked->storeItem());
                own->insertUtf16(VID_NAME, name);
                copy->createReference(65, VID_NAME, own.get());
            }
            // Builds the chain from the gauge outward. For modifiers A and B on key 3, the gauge's
            // key 3 leads to the copy of A, and key 1 of that copy leads to the copy of B.
            if (previous)
                previous->createReference(1, VID_NAME, copy.get());
            else
                gauge->createReference(key, VID_NAME, copy.get());
            previous = copy;
        }
    }
}

/// Every gauge below the group, groups and their members alike.
void refreshInputBindings(Gauge& group)
{
    for (int i = 0, n = group.childCount(); i < n; ++i)
        if (Gauge* gauge = group.child(i)) {
            gauge->refreshInputBinding();
            refreshInputBindings(*gauge);
        }
}

} // namespace

// Keeps plain pointers, so both pages must outlive the call to run. The source page is read again
// near the end, for its modifier chains.
LibraryPageAssigner::LibraryPageAssigner(ScreenPage& source, ScreenPage& target)
    : source_(&source)
    , target_(&target)
{
}

void LibraryPageAssigner::run()
{
    Setup& targetSetup = target_->screen().setup();
    Setup& sourceSetup = source_->screen().setup();
    step(1);
    // The scratch store owns the page copy, so the session has to live until the copy has been
    // taken into the target.
    Calbrin5::LegacySession session;
    StoreItem* root = session.root();
    step(2);
    // Working on a copy leaves the source page untouched. It also lets source and target be the
    // same page, since the contents are saved before the target is cleared.
    source_->item()->copyTo(root);
    StoreItem* page = CBX_getItem(root, TID_SCREEN_PAGES, 0);
    // Leaves before the undo step is opened and before the target is changed.
    if (!page)
        return;
    SetupUndoScope macro(targetSetup, vork::translate("Assign page from library"));
    step(5);
    SetupItemPtr target = target_->item();
    target->clearChildren();
    // The target page keeps its own id and UUID, so it remains the same page to whatever refers to
    // it.
    target->deleteValuesExcept({ VID_IDNUM, VID_UUID_STR });
    step(6);
    // Removed from the copy so that they cannot replace the two values just kept in the target.
    CBX_deleteValue(page, VID_IDNUM);
    CBX_deleteValue(page, VID_UUID_STR);
    step(7);
    // Old UUID to new UUID, for the items below the page.
    std::map<std::string, std::string> renewed;
    walk(page, [&renewed](StoreItem* item) {
        // The UUID in a reference names the item it points to, so references wait for the second
        // pass.
        if (CBX_getTid(item, nullptr) == TID_REFERENCE || CBX_getValueSize(item, VID_UUID_STR) == 0)
            return;
        const std::string old = readUtf8(item, VID_UUID_STR);
        std::string& mapped = renewed[old];
        // An empty text means the UUID is met for the first time. Items that shared a UUID get the
        // same new one.
        if (mapped.empty())
            mapped = newUuidText();
        CBX_setUtf8(item, VID_UUID_STR, mapped.c_str());
    });
    // A separate pass, because a reference may come before its item in store order and needs the
    // complete map.
    walk(page, [&renewed](StoreItem* item) {
        if (CBX_getTid(item, nullptr) != TID_REFERENCE || CBX_getValueSize(item, VID_UUID_STR) == 0)
            return;
        auto it = renewed.find(readUtf8(item, VID_UUID_STR));
        // A UUID missing from the map belongs to something outside the page, and that reference
        // stays as it is.
        if (it != renewed.end())
            CBX_setUtf8(item, VID_UUID_STR, it->second.c_str());
    });
    step(8);
    target->copyContentsFrom(page);
    step(9);
    // Within one setup the bitmaps and outputs are already there, and the copied references can go
    // on using them.
    if (&sourceSetup != &targetSetup) {
        // The gauges are gathered at every depth before anything is copied, so members of groups
        // are included.
        std::vector<SetupItemPtr> gauges;
        std::function<void(SetupItem&)> collect = [&](SetupItem& item) {
            std::vector<std::uint16_t> tids;
            item.childTids(tids);
            for (std::uint16_t tid : tids)
                for (int i = 0, n = item.childCount(tid); i < n; ++i) {
                    SetupItemPtr child = item.childItem(tid, i);
                    if (tid == TID_GAUGE)
                        gauges.push_back(child);
                    collect(*child);
                }
        };
        collect(*target);
        for (const SetupItemPtr& gauge : gauges) {
            SetupItemPtr entry = gauge->findReferenceEntry(69);
            const vork::String file = entry ? entry->getString(VID_FILE_NAME) : vork::String();
            if (!file.empty()) {
                copyBitmap(sourceSetup, targetSetup, file);
                // A gauge with its own picture file needs only that bitmap; selectors and modifier
                // chains are not looked at for it.
                continue;
            }
            copyGraphicSelectors(sourceSetup, targetSetup, *gauge);
            copyModifierChains(*source_, targetSetup, gauge);
        }
    }
    step(10);
    // Runs on the finished copy, after the new contents and their UUIDs are in place.
    if (targetSetup.displayModel().code == 8)
        fixScreenButtonEvents(*target);
    step(11);
    target_->notifyChanged();
    step(12);
    // The bindings come last, when the copied outputs exist and the page has announced its change.
    // A page without a gauge model has nothing to bind.
    if (target_->hasGaugeModel())
        refreshInputBindings(target_->gaugeModel().root());
}
