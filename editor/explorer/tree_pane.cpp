/*
 * Keeps a tree of items in step with the database: Build creates up to eight top-level branches,
 * and Update brings the children of six of them in line with the adapters the database lists now.
 * An item holds a raw pointer to its view object, which in turn leads to an adapter; children are
 * matched by adapter address, then kept, deleted or added, and put in order by the parent's view.
 * When a hint reports plain modifications, most branches just refresh the affected items in place.
 * Build has to run before Update, RestoreState and SaveState have any branches in mBranches to
 * work on. View objects must be released through ReleaseViewData before their items are deleted.
 */
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/document.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace editor {

namespace {

// Passed to SgbAssert as a fixed text instead of __FILE__, so what an assertion reports does not
// depend on where this code is stored.
constexpr const char* kTreeSource = "View\\SgbExplTree";

// The adapters a folder is to show, matched to its children one step each: an adapter given twice
// matches two children, in order.
class AdapterMatch
{
public:
    // Links equal adapters into chains by position. For the list {A, B, A}, mFirst holds A at 0
    // and B at 1, and mNext[0] is 2. Building this takes one pass, and each later Take is one hash
    // lookup, so matching n children costs about n steps instead of n times n.
    template <typename Ad> explicit AdapterMatch(const std::vector<Ad*>& adapters)
        : mNext(adapters.size(), kNone)
        , mTaken(adapters.size(), false)
    {
        mFirst.reserve(adapters.size());
        std::unordered_map<const VDataAdRoot*, std::size_t> last;
        last.reserve(adapters.size());
        for (std::size_t i = 0; i < adapters.size(); ++i) {
            // Converted to the base pointer before it becomes a key, because Take looks up base
            // pointers and the two addresses must compare equal.
            const VDataAdRoot* adapter = adapters[i];
            const auto [at, added] = last.try_emplace(adapter, i);
            if (added) {
                mFirst.emplace(adapter, i);
            } else {
                // A repeat is hung behind the latest entry of the same adapter, and last moves on
                // to it, so that the chain runs in list order.
                mNext[at->second] = i;
                at->second = i;
            }
        }
    }
    /// The position of the adapter's first entry not taken yet (now taken), or kNone.
    std::size_t Take(const VDataAdRoot* adapter)
    {
        // With {A, B, A}, the first Take(A) gives 0 and moves mFirst on to 2, the second gives 2
        // and moves it to kNone, and the third gives kNone. An adapter that is not in the list
        // gives kNone as well.
        const auto found = mFirst.find(adapter);
        if (found == mFirst.end() || found->second == kNone)
            return kNone;
        const std::size_t position = found->second;
        found->second = mNext[position];
        mTaken[position] = true;
        return position;
    }
    // After all children have been offered to Take, the positions still false here are the
    // adapters that need a new item.
    bool Taken(std::size_t position) const { return mTaken[position]; }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    std::unordered_map<const VDataAdRoot*, std::size_t> mFirst;
    std::vector<std::size_t> mNext;
    std::vector<bool> mTaken;
};

// Reads an optionally signed decimal number at pos; false (pos unchanged) when there is none.
bool ReadStateNumber(const std::string& text, std::size_t& pos, int& value)
{
    std::size_t at = pos;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    // Start of the digits after any sign. If the loop below leaves at here, the text held no
    // digit, so a lone "-" is refused and pos stays in front of it.
    const std::size_t digits = at;
    long long number = 0;
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 127 can have.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Digits stop counting once the number has nine of them but are still consumed, so
        // "12345678901" is read as 123456789 and pos ends behind the whole run. The largest
        // result, 999999999, fits a 32-bit int, which makes the narrowing below lossless.
        if (number < 100000000)
            number = number * 10 + (text[at] - '0');
        ++at;
    }
    if (at == digits)
        return false;
    value = static_cast<int>(negative ? -number : number);
    pos = at;
    return true;
}

} // namespace

// Reads the selected number first and then the expanded ones, with one separating character after
// each. "3,1,3," gives selected 3 and expanded {1, 3}. Text that does not begin with a number
// gives the default state with nothing expanded.
VSgbTreeState ParseTreeState(const std::string& text)
{
    VSgbTreeState state;
    std::size_t pos = 0;
    if (!ReadStateNumber(text, pos, state.selected))
        return state;
    // Steps over one character without looking at which one it is, so the separator need not be a
    // comma.
    if (pos < text.size())
        ++pos;
    while (pos < text.size()) {
        // An unreadable entry is kept as 0: "3,,5," gives expanded {0, 5}. RestoreState ignores 0
        // because branch numbers start at 1. The skip after it moves on even when no number was
        // read, so the loop ends for any text.
        int number = 0;
        ReadStateNumber(text, pos, number);
        state.expanded.push_back(number);
        if (pos < text.size())
            ++pos;
    }
    return state;
}

// The counterpart of ParseTreeState. A comma follows the last number too; the parser steps over it
// and finds the text at its end, so no extra entry arises.
std::string FormatTreeState(const VSgbTreeState& state)
{
    std::string text = std::to_string(state.selected) + ",";
    for (int number : state.expanded)
        text += std::to_string(number) + ",";
    return text;
}

// Gives the effect that all dragged views agree on for this target, otherwise DropNone. Effects 1,
// 1, 1 give 1, while 1, 1, 2 give DropNone. A null view counts as DropNone, so it rules out a drop
// for the whole selection.
int DropEffectFor(const std::vector<VSgbViewDataRoot*>& dragged, unsigned keyState, VSgbViewDataRoot* target)
{
    if (!target || dragged.empty())
        return DropNone;
    // Stands for "no view asked yet", so that the first effect is taken over without a comparison.
    int agreed = -1;
    for (VSgbViewDataRoot* view : dragged) {
        const int effect = view ? view->GetDropEffect(keyState, *target) : DropNone;
        if (agreed != -1 && effect != agreed)
            return DropNone;
        agreed = effect;
    }
    return agreed;
}

VSgbExplTree::VSgbExplTree(VSgbTreeItems& items, VSgbDatabaseDocument& document)
    : mItems(items)
    , mDocument(document)
{
    // The callback captures this, so it must not outlive the pane; the destructor clears it for
    // that reason.
    mItems.onSelectionChanged = [this](VSgbTreeItem item) { OnSelectionChanged(item); };
}

VSgbExplTree::~VSgbExplTree()
{
    // Cleared before anything is released, so that a selection change during the teardown cannot
    // reach view data that is already gone. The items are left in the tree; just their view data
    // is released.
    mItems.onSelectionChanged = nullptr;
    for (VSgbTreeItem item : mItems.Children(nullptr))
        ReleaseViewData(item, true);
}

VSgbDatabase& VSgbExplTree::GetDatabase() const
{
    return mDocument.GetDatabase();
}

// Tells whether Build makes an item for the branch. Networks, control units, nodes, messages and
// signals fall under the default and are shown even without their table, in which case Build marks
// them as cut. Node groups need their table and a provider that cannot save.
bool VSgbExplTree::IsBranchShown(VSgbExplBranch branch) const
{
    VSgbDatabase& db = GetDatabase();
    switch (branch) {
    case VSgbExplBranch::Vehicles:
        return db.HasVehicleTable();
    case VSgbExplBranch::EnvVars:
        // The flag of the read; a variable created since counts when the explorer is built again.
        return db.HasEnvVars() || !db.GetEnvVarList().empty();
    case VSgbExplBranch::NodeGroups:
        return db.HasGroupTable() && !db.ProviderCanSave();
    default:
        return true;
    }
}

// Null for a branch that Build left out, and for every branch after Clear, so callers test the
// result before they use it.
VSgbTreeItem VSgbExplTree::BranchItem(VSgbExplBranch branch) const
{
    return mBranches[static_cast<std::size_t>(branch)];
}

// The view data has to go first, since it is reached through the items that DeleteAll removes. The
// handles in mBranches would point to deleted items afterwards, so they are reset too.
void VSgbExplTree::Clear()
{
    for (VSgbTreeItem item : mItems.Children(nullptr))
        ReleaseViewData(item, true);
    mItems.DeleteAll();
    mBranches.fill(nullptr);
}

void VSgbExplTree::Build()
{
    Clear();
    VSgbDatabase& db = GetDatabase();
    // The loop order is the display order, because each item is appended last. The same numbers
    // index mBranches and are written by SaveState, so renumbering the enumerators changes the
    // meaning of texts saved earlier.
    for (int number = 1; number <= 8; ++number) {
        const auto branch = static_cast<VSgbExplBranch>(number);
        if (!IsBranchShown(branch))
            continue;
        std::unique_ptr<VSgbViewDataRoot> view;
        bool missing = false;
        const char* name = "";
        switch (branch) {
        case VSgbExplBranch::Vehicles:
            view = std::make_unique<VSgbViewVehicles>(static_cast<VVehiclesAd&>(*db.GetVehiclesRoot()), mDocument);
            name = "vehiclesData";
            break;
        case VSgbExplBranch::Networks:
            view = std::make_unique<VSgbViewNetworks>(*db.GetNetworksRoot(), mDocument);
            missing = !db.HasNetworkTable();
            name = "networksData";
            break;
        case VSgbExplBranch::ControlUnits:
            view = std::make_unique<VSgbViewControlUnits>(*db.GetControlUnitsRoot(), mDocument);
            missing = !db.HasControlUnitTable();
            name = "ControlUnitsData";
            break;
        case VSgbExplBranch::EnvVars:
            view = std::make_unique<VSgbViewEnvVars>(static_cast<VEnvVarsAd&>(*db.GetEnvVarsRoot()), mDocument);
            missing = !db.HasEnvVarTable();
            name = "envVarsData";
            break;
        case VSgbExplBranch::NodeGroups:
            view = std::make_unique<VSgbViewNodeGroups>(static_cast<VNodeGroupsAd&>(*db.GetNodeGroupsRoot()), mDocument);
            name = "nodeGroupsData";
            break;
        case VSgbExplBranch::Nodes:
            view = std::make_unique<VSgbViewNodes>(*db.GetNodesRoot(), mDocument);
            missing = !db.HasNodeTable();
            name = "nodesData";
            break;
        case VSgbExplBranch::Messages:
            view = std::make_unique<VSgbViewMessages>(*db.GetMessagesRoot(), mDocument);
            missing = !db.HasMessageTable();
            name = "messagesData";
            break;
        case VSgbExplBranch::Signals:
            view = std::make_unique<VSgbViewSignals>(*db.GetSignalsRoot(), mDocument);
            missing = !db.HasSignalTable();
            name = "signalsData";
            break;
        }
        // The switch has no default, so a branch number without a case would leave view null and
        // fail here, before AddItem dereferences it.
        SgbAssert(view != nullptr, name, kTreeSource, 1180);
        VSgbTreeItem item = AddItem(nullptr, VSgbTreeItems::Last(), std::move(view), false);
        mBranches[static_cast<std::size_t>(number)] = item;
        // Marks branches shown without their table. Vehicles and node groups leave missing false,
        // since IsBranchShown hides them when the table is absent.
        if (missing)
            mItems.SetCut(item, true);
    }
    // A null hint makes RefreshModifiedItems return false, which forces the full synchronisation
    // that fills the still empty branches.
    Update(nullptr);
}

// Passes the hint to each branch that has an item. Environment variables and signals are absent
// here, so their top-level items get no children from this class. A null hint asks for a full
// synchronisation.
void VSgbExplTree::Update(const VSgbUpdateHint* hint)
{
    VSgbDatabase& db = GetDatabase();
    if (db.HasVehicleTable() && BranchItem(VSgbExplBranch::Vehicles))
        UpdateVehicles(BranchItem(VSgbExplBranch::Vehicles), hint);
    if (BranchItem(VSgbExplBranch::Networks))
        UpdateNetworks(BranchItem(VSgbExplBranch::Networks), hint);
    if (BranchItem(VSgbExplBranch::ControlUnits))
        UpdateControlUnits(BranchItem(VSgbExplBranch::ControlUnits), hint);
    if (BranchItem(VSgbExplBranch::NodeGroups))
        UpdateNodeGroups(BranchItem(VSgbExplBranch::NodeGroups), hint);
    if (BranchItem(VSgbExplBranch::Nodes))
        UpdateNodes(BranchItem(VSgbExplBranch::Nodes), hint);
    if (BranchItem(VSgbExplBranch::Messages))
        UpdateMessages(BranchItem(VSgbExplBranch::Messages), hint);
}

// Expands and selects top-level branches only; deeper items are not part of the state. "3,1,3,"
// expands branches 1 and 3 and selects branch 3. Call it after Build, as without branch items it
// changes nothing.
void VSgbExplTree::RestoreState(const std::string& text)
{
    if (text.empty())
        return;
    const VSgbTreeState state = ParseTreeState(text);
    // The range test comes before the index because the text may hold any number. A number whose
    // branch is hidden now passes the range test but finds null and is skipped as well.
    for (int number : state.expanded)
        if (number >= 1 && number <= 8 && mBranches[static_cast<std::size_t>(number)])
            mItems.Expand(mBranches[static_cast<std::size_t>(number)], true);
    if (state.selected >= 1 && state.selected <= 8 && mBranches[static_cast<std::size_t>(state.selected)]) {
        VSgbTreeItem item = mBranches[static_cast<std::size_t>(state.selected)];
        mItems.Select(item);
        mItems.EnsureVisible(item);
    }
}

// Records the state of the top-level branches. If the selection lies deeper in the tree or is
// empty, no branch matches and selected keeps its default.
std::string VSgbExplTree::SaveState() const
{
    VSgbTreeState state;
    const VSgbTreeItem selected = mItems.GetSelected();
    for (int number = 1; number <= 8; ++number) {
        VSgbTreeItem item = mBranches[static_cast<std::size_t>(number)];
        // Without this, a hidden branch, whose handle is null, would equal an empty selection and
        // be saved as the selected one.
        if (!item)
            continue;
        if (item == selected)
            state.selected = number;
    }
    for (int number = 1; number <= 8; ++number) {
        VSgbTreeItem item = mBranches[static_cast<std::size_t>(number)];
        if (item && mItems.IsExpanded(item))
            state.expanded.push_back(number);
    }
    return FormatTreeState(state);
}

VSgbViewDataRoot* VSgbExplTree::GetSelectedViewData() const
{
    VSgbTreeItem item = mItems.GetSelected();
    return item ? mItems.GetData(item) : nullptr;
}

VSgbViewDataRoot* VSgbExplTree::GetSelectedParentViewData() const
{
    VSgbTreeItem item = mItems.GetSelected();
    if (!item)
        return nullptr;
    VSgbTreeItem parent = mItems.Parent(item);
    return parent ? mItems.GetData(parent) : nullptr;
}

// Runs from the tree's callback. When the selection is empty, the item has no data or no handler
// is set, the list is left as it is.
void VSgbExplTree::OnSelectionChanged(VSgbTreeItem item)
{
    VSgbViewDataRoot* data = item ? mItems.GetData(item) : nullptr;
    if (data && showInList)
        showInList(*data);
}

void VSgbExplTree::ReleaseViewData(VSgbTreeItem item, bool deep)
{
    VSgbTreeCursor(item, &mItems).ReleaseViewData(deep);
}

// Orders by the displayed text without regard to case, so "abc" and "ABC" compare as equal.
void VSgbExplTree::SortChildren(void* item)
{
    mItems.SortChildren(item, [this](VSgbTreeItem a, VSgbTreeItem b) {
        return strcasecmp(mItems.GetText(a).c_str(), mItems.GetText(b).c_str());
    });
}

// Orders by the view objects instead of the text. A pair in which either item lacks data counts as
// equal, so compare can rely on two real views.
void VSgbExplTree::SortChildren(void* item, int (*compare)(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b))
{
    mItems.SortChildren(item, [this, compare](VSgbTreeItem a, VSgbTreeItem b) {
        const VSgbViewDataRoot* left = mItems.GetData(a);
        const VSgbViewDataRoot* right = mItems.GetData(b);
        return left && right ? compare(*left, *right) : 0;
    });
}

// Lets the parent's own view choose the order of its children: it receives this pane and can call
// back into SortChildren. Callers run it after adding items, as new ones are inserted without
// regard to order. An item that is null or has no data is skipped.
void VSgbExplTree::ChildItemsUpdated(VSgbTreeItem item, const VSgbUpdateHint* hint)
{
    if (VSgbViewDataRoot* data = item ? mItems.GetData(item) : nullptr)
        data->SortTreeChildren(*this, item, hint);
}

// Inserts an item and moves the view's ownership to it. view must not be null, as it is asked for
// its icon and text at once. With selectedIconOwn false, the selected state uses the normal
// picture too; UpdateMessages is the caller that passes true.
VSgbTreeItem VSgbExplTree::AddItem(VSgbTreeItem parent, VSgbTreeItem after, std::unique_ptr<VSgbViewDataRoot> view,
    bool selectedIconOwn)
{
    const int image = view->GetIconIndex(false);
    const int selected = selectedIconOwn ? view->GetIconIndex(true) : image;
    VSgbTreeItem item = mItems.Insert(parent, after, view->GetTreeText(), image, selected);
    // SetData runs inside the asserted condition, so removing the assertion would leave the item
    // without its view.
    SgbAssert(item != nullptr && mItems.SetData(item, view.get()), "item.SetData(reinterpret_cast<DWORD>(viewData)) == 1",
        kTreeSource, 1400);
    // Given up only once the item holds the pointer. From here on the item is the way to the view,
    // and ReleaseViewData has to be called before the item is deleted.
    view.release();
    return item;
}

// Takes the text from the view again, and the pictures as well if images is true. The updates
// below a message pass false and so leave the pictures alone.
void VSgbExplTree::RefreshItem(VSgbTreeItem item, bool images)
{
    VSgbViewDataRoot* data = mItems.GetData(item);
    if (!data)
        return;
    mItems.SetText(item, data->GetTreeText());
    if (images)
        GiveRefreshedPictures(item);
}

void VSgbExplTree::GiveRefreshedPictures(VSgbTreeItem item)
{
    if (VSgbViewDataRoot* data = mItems.GetData(item)) {
        const int image = data->GetIconIndex(false);
        // The selected picture is taken to be the one right after the normal one: icon 4 gives the
        // pair 4 and 5.
        mItems.SetImages(item, image, image + 1);
    }
}

// Deletes items gathered beforehand, so that no caller removes children while it is still walking
// them.
void VSgbExplTree::DeleteItems(const std::vector<VSgbTreeItem>& items, bool selectionCare)
{
    for (VSgbTreeItem item : items) {
        // With selectionCare, a selected item that is about to go hands the selection to its
        // parent, provided several items are deleted. For a single item, the choice of the next
        // selection is left to the tree.
        if (selectionCare && items.size() > 1 && mItems.GetSelected() == item)
            mItems.Select(mItems.Parent(item));
        // Must precede Delete, because the view data is found through the item. The deep release
        // also covers the item's descendants.
        ReleaseViewData(item, true);
        mItems.Delete(item);
    }
}

// Makes the children of type View match the adapters. With children A, B, C and adapters B, C, D,
// it deletes A, refreshes B and C and appends D. subtree, if given, runs for kept and new items
// alike, so a whole branch is updated from the top down. Ordering is left to the caller, and
// create must not return null.
template <typename View, typename Ad>
void VSgbExplTree::SynchronizeChildren(VSgbTreeItem parent, const std::vector<Ad*>& adapters,
    const std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)>& create, const std::function<void(VSgbTreeItem, Ad&)>& subtree)
{
    AdapterMatch match(adapters);
    std::vector<VSgbTreeItem> doomed;
    for (VSgbTreeItem child : mItems.Children(parent)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        // Children with another kind of view are passed over, neither matched nor deleted. This
        // lets several calls share one parent, as UpdateNetworkSubtree does. It also rules out
        // null data before the dereference below.
        if (!dynamic_cast<View*>(data))
            continue;
        const std::size_t found = match.Take(&data->GetData());
        if (found == AdapterMatch::kNone) {
            doomed.push_back(child);
            continue;
        }
        RefreshItem(child, true);
        if (subtree)
            subtree(child, *adapters[found]);
    }
    DeleteItems(doomed, false);
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        if (match.Taken(i))
            continue;
        VSgbTreeItem item = AddItem(parent, VSgbTreeItems::Last(), create(*adapters[i]), false);
        if (subtree)
            subtree(item, *adapters[i]);
    }
}

// The short way for changes that leave the tree's structure alone. It returns true if it handled
// the hint, and false if the caller must synchronise in full: without a hint, with rebuild type 17
// or -1, with created or deleted objects, or with no modified ones.
bool VSgbExplTree::RefreshModifiedItems(VSgbTreeItem item, const VSgbUpdateHint* hint)
{
    if (!hint)
        return false;
    const std::set<int>& types = hint->GetRebuildTypes();
    if (types.count(17) || types.count(-1) || !hint->GetCreatedObjects().empty() || !hint->GetDeletedObjects().empty()
        || hint->GetModifiedObjects().empty())
        return false;
    // A std::function, since a plain lambda cannot name itself to recurse. The walk covers all
    // levels below item but does not refresh item itself.
    const std::function<void(VSgbTreeItem)> walk = [&](VSgbTreeItem parent) {
        for (VSgbTreeItem child : mItems.Children(parent)) {
            VSgbViewDataRoot* data = mItems.GetData(child);
            SgbAssert(data != nullptr, "current.GetData()", kTreeSource, 1500);
            if (hint->GetModifiedObjects().count(&data->GetData()))
                RefreshItem(child, true);
            walk(child);
        }
        // Done on the way back up and for every parent, because a changed text or value may alter
        // the order among its children.
        ChildItemsUpdated(parent, hint);
    };
    walk(item);
    return true;
}

// Also the pattern for the other lists: try the short way, otherwise copy the database list into a
// vector, synchronise it and sort. The vector is needed because AdapterMatch works with positions.
void VSgbExplTree::UpdateVehicles(VSgbTreeItem root, const VSgbUpdateHint* hint)
{
    if (RefreshModifiedItems(root, hint))
        return;
    std::vector<VVehicleAd*> vehicles(GetDatabase().GetVehicleList().begin(), GetDatabase().GetVehicleList().end());
    SynchronizeChildren<VSgbViewVehicle, VVehicleAd>(
        root, vehicles,
        [this](VVehicleAd& vehicle) { return std::make_unique<VSgbViewVehicle>(vehicle, mDocument, 30); },
        [this](VSgbTreeItem item, VVehicleAd& vehicle) { UpdateVehicleSubtree(item, vehicle); });
    ChildItemsUpdated(root, nullptr);
}

// adapter must be a VVehicleAd, as the cast is unchecked. The branch items are made only while the
// item has no children, so later updates reuse them and just synchronise what lies below.
void VSgbExplTree::UpdateVehicleSubtree(VSgbTreeItem item, VDataAdRoot& adapter)
{
    auto& vehicle = static_cast<VVehicleAd&>(adapter);
    if (!mItems.FirstChild(item)) {
        // Four branch items, made once in this order: networks, ECUs, gateways, gateway signals.
        auto networks = std::make_unique<VSgbViewVehicleNetworks>(
            static_cast<VVehicleNetworksAd&>(*vehicle.GetNetworksAd()), mDocument);
        SgbAssert(networks != nullptr, "viewNetworks", kTreeSource, 1600);
        AddItem(item, VSgbTreeItems::Last(), std::move(networks), false);
        auto units = std::make_unique<VSgbViewVehicleControlUnits>(
            static_cast<VVehicleControlUnitsAd&>(*vehicle.GetControlUnitsAd()), mDocument);
        SgbAssert(units != nullptr, "viewControlUnits", kTreeSource, 1610);
        AddItem(item, VSgbTreeItems::Last(), std::move(units), false);
        auto gateways = std::make_unique<VSgbViewVehicleGateways>(
            static_cast<VVehicleGatewaysAd&>(*vehicle.GetGatewaysAd()), mDocument);
        SgbAssert(gateways != nullptr, "viewVehicleGateways", kTreeSource, 1612);
        AddItem(item, VSgbTreeItems::Last(), std::move(gateways), false);
        auto gatewaySignals = std::make_unique<VSgbViewVehicleGatewaySignals>(
            static_cast<VVehicleGatewaySignalsAd&>(*vehicle.GetGatewaySignalsAd()), mDocument);
        SgbAssert(gatewaySignals != nullptr, "viewVehicleGatewaySignals", kTreeSource, 1614);
        AddItem(item, VSgbTreeItems::Last(), std::move(gatewaySignals), false);
    }
    // Shared by the ECU and the gateway branch, so one link can appear under both, each time with
    // a view object of its own.
    const auto unitLinks = [this](VVehicleControlUnitAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<VSgbViewVehicleControlUnit>(link, mDocument, 30);
    };
    // The branches are recognised by their view type, not by position, so this loop does not
    // depend on the order in which they were added.
    for (VSgbTreeItem child : mItems.Children(item)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        if (dynamic_cast<VSgbViewVehicleNetworks*>(data)) {
            SynchronizeChildren<VSgbViewVehicleNetwork, VVehicleNetworkAd>(
                child, GetDatabase().CollectVehicleNetworksOfVehicle(vehicle),
                [this](VVehicleNetworkAd& link) { return std::make_unique<VSgbViewVehicleNetwork>(link, mDocument, 30); },
                [this](VSgbTreeItem linkItem, VVehicleNetworkAd& link) {
                    // Two branch items, made once: what the network's nodes send, its signals.
                    if (mItems.FirstChild(linkItem) || !link.GetTxMessagesAd() || !link.GetSignalsAd())
                        return;
                    // Both adapters exist at this point. While either is missing, neither item is
                    // made, and since the link then still has no children, the next full update
                    // tries again.
                    AddItem(linkItem, VSgbTreeItems::Last(),
                        std::make_unique<VSgbViewVehicleNetworkTxMessages>(
                            static_cast<VVehicleNetworkTxMessagesAd&>(*link.GetTxMessagesAd()), mDocument),
                        false);
                    AddItem(linkItem, VSgbTreeItems::Last(),
                        std::make_unique<VSgbViewVehicleNetworkSignals>(
                            static_cast<VVehicleNetworkSignalsAd&>(*link.GetSignalsAd()), mDocument),
                        false);
                });
            ChildItemsUpdated(child, nullptr);
        } else if (dynamic_cast<VSgbViewVehicleControlUnits*>(data)) {
            SynchronizeChildren<VSgbViewVehicleControlUnit, VVehicleControlUnitAd>(
                child, GetDatabase().CollectVehicleControlUnitsOfVehicle(vehicle), unitLinks, nullptr);
            ChildItemsUpdated(child, nullptr);
        } else if (auto* gateways = dynamic_cast<VSgbViewVehicleGateways*>(data)) {
            // The vehicle's ECU links whose ECU is a gateway; the gateway-signals item keeps no children.
            SynchronizeChildren<VSgbViewVehicleControlUnit, VVehicleControlUnitAd>(
                child, gateways->CollectGateways(), unitLinks, nullptr);
            ChildItemsUpdated(child, nullptr);
        }
    }
}

void VSgbExplTree::UpdateNetworks(VSgbTreeItem root, const VSgbUpdateHint* hint)
{
    if (RefreshModifiedItems(root, hint))
        return;
    SynchronizeChildren<VSgbViewNetwork, VNetworkAd>(
        root, GetDatabase().CopyNetworkList(),
        [this](VNetworkAd& network) { return std::make_unique<VSgbViewNetwork>(network, mDocument, 30); },
        [this](VSgbTreeItem item, VNetworkAd& network) { UpdateNetworkSubtree(item, network); });
    ChildItemsUpdated(root, nullptr);
}

// Three kinds of children share this item: two branch items, node group links and node links. The
// branch items must come first, since the test for an empty item would otherwise find links and
// not make them. The two synchronisations leave them alone because their view types differ.
void VSgbExplTree::UpdateNetworkSubtree(VSgbTreeItem item, VDataAdRoot& adapter)
{
    auto& network = static_cast<VNetworkAd&>(adapter);
    if (!mItems.FirstChild(item)) {
        auto txMessages = std::make_unique<VSgbViewNetworkTxMessages>(*network.GetTxMessagesAd(), network, mDocument);
        SgbAssert(txMessages != nullptr, "viewNetworkTxMessages", kTreeSource, 1650);
        AddItem(item, VSgbTreeItems::Last(), std::move(txMessages), false);
        auto txSignals = std::make_unique<VSgbViewNetworkTxSignals>(*network.GetTxSignalsAd(), network, mDocument);
        SgbAssert(txSignals != nullptr, "viewNetworkTxSignals", kTreeSource, 1655);
        AddItem(item, VSgbTreeItems::Last(), std::move(txSignals), false);
    }
    SynchronizeChildren<VSgbViewNetworkNodeGroup, VNetworkNodeGroupAd>(
        item, GetDatabase().CollectNetworkNodeGroupsOfNetwork(network),
        [this](VNetworkNodeGroupAd& link) { return std::make_unique<VSgbViewNetworkNodeGroup>(link, mDocument, 30); },
        [this](VSgbTreeItem child, VNetworkNodeGroupAd& link) { UpdateGroupMembers(child, link.GetNodeGroupAd()); });
    std::vector<VNetworkNodeAd*> work;
    SynchronizeChildren<VSgbViewNetworkNode, VNetworkNodeAd>(
        item, GetDatabase().CollectNetworkRelations(network, work),
        [this](VNetworkNodeAd& link) { return std::make_unique<VSgbViewNetworkNode>(link, mDocument, 30); }, nullptr);
    // Checked here because ChildItemsUpdated silently does nothing for an item without data, which
    // would leave the children unsorted.
    SgbAssert(mItems.GetData(item) != nullptr, "0 != viewDataForRoot", kTreeSource, 1700);
    ChildItemsUpdated(item, nullptr);
}

// Serves both the groups below a network and those of the node group branch. The group is passed
// separately because a network's item holds the link to the group, not the group itself.
void VSgbExplTree::UpdateGroupMembers(VSgbTreeItem item, VDataAdRoot& group)
{
    SynchronizeChildren<VSgbViewNodeGroupNode, VNodeGroupNodeAd>(
        item, GetDatabase().CollectByOwner(group),
        [this](VNodeGroupNodeAd& link) { return std::make_unique<VSgbViewNodeGroupNode>(link, mDocument, 30); }, nullptr);
    ChildItemsUpdated(item, nullptr);
}

// The hint is not used, so every update synchronises this branch in full and refreshes all its
// items.
void VSgbExplTree::UpdateControlUnits(VSgbTreeItem root, const VSgbUpdateHint* /*hint*/)
{
    std::vector<VControlUnitAd*> units(GetDatabase().GetControlUnitList().begin(), GetDatabase().GetControlUnitList().end());
    SynchronizeChildren<VSgbViewControlUnit, VControlUnitAd>(
        root, units,
        [this](VControlUnitAd& unit) { return std::make_unique<VSgbViewControlUnit>(unit, mDocument, 30); },
        [this](VSgbTreeItem item, VControlUnitAd& unit) { UpdateControlUnitSubtree(item, unit); });
    ChildItemsUpdated(root, nullptr);
}

void VSgbExplTree::UpdateControlUnitSubtree(VSgbTreeItem item, VDataAdRoot& controlUnit)
{
    VSgbDatabase& db = GetDatabase();
    // The condition matches the one in IsBranchShown. The item must also be empty, so the
    // environment variable branch is made before the node links are added below, and at most once.
    if ((db.HasEnvVars() || !db.GetEnvVarList().empty()) && !mItems.FirstChild(item)) {
        auto* branch = new VControlUnitEnvVarsAd(controlUnit);
        auto view = std::make_unique<VSgbViewControlUnitEnvVars>(*branch, static_cast<VControlUnitAd&>(controlUnit), mDocument);
        SgbAssert(view != nullptr, "viewControlUnitEnvVars", kTreeSource, 1750);
        AddItem(item, VSgbTreeItems::Last(), std::move(view), false);
    }
    SynchronizeChildren<VSgbViewControlUnitNode, VControlUnitNodeAd>(
        item, GetDatabase().CollectRelationsOf(controlUnit),
        [this](VControlUnitNodeAd& link) { return std::make_unique<VSgbViewControlUnitNode>(link, mDocument, 30); },
        nullptr);
    ChildItemsUpdated(item, nullptr);
}

// Each group's members are synchronised along with it, through the same method that serves the
// groups below networks.
void VSgbExplTree::UpdateNodeGroups(VSgbTreeItem root, const VSgbUpdateHint* hint)
{
    if (RefreshModifiedItems(root, hint))
        return;
    std::vector<VNodeGroupAd*> groups(GetDatabase().GetNodeGroupList().begin(), GetDatabase().GetNodeGroupList().end());
    SynchronizeChildren<VSgbViewNodeGroup, VNodeGroupAd>(
        root, groups, [this](VNodeGroupAd& group) { return std::make_unique<VSgbViewNodeGroup>(group, mDocument, 30); },
        [this](VSgbTreeItem item, VNodeGroupAd& group) { UpdateGroupMembers(item, group); });
    ChildItemsUpdated(root, nullptr);
}

// Tells UpdateNodes whether the sent and received message lists are still right after an in-place
// refresh. Answering false merely costs a full synchronisation, while a wrong true would leave
// outdated messages under the nodes, so doubtful changes belong on the false side.
bool VSgbExplTree::KeepsNodeMessages(const VSgbUpdateHint& hint)
{
    // The change of one object's own row: a signal's decides no node's messages; a message's decides
    // who sends it only where the sender is kept in the message (without a table of sent messages).
    if (hint.IsMerged() || hint.GetKind() != VSgbUpdateHint::Modified)
        return false;
    const int type = hint.GetObject().GetObjectType();
    // Type 8 depends on the table because UpdateNodeChildren takes the senders from it when it
    // exists and from the messages otherwise.
    return type == 10 || (type == 8 && GetDatabase().HasNodeTxMsgTable());
}

void VSgbExplTree::UpdateNodes(VSgbTreeItem root, const VSgbUpdateHint* hint)
{
    // The order of the two tests matters: RefreshModifiedItems returns false for a null hint, so
    // *hint is not reached then. If it succeeds but the messages may have moved, the full
    // synchronisation below still runs.
    if (RefreshModifiedItems(root, hint) && KeepsNodeMessages(*hint)) {
        // The nodes and their messages still get the pictures a refresh gives them.
        for (VSgbTreeItem node : mItems.Children(root)) {
            GiveRefreshedPictures(node);
            VSgbTreeItem txItem = mItems.FirstChild(node);
            VSgbTreeItem rxItem = txItem ? mItems.NextSibling(txItem) : nullptr;
            // Just the first two branches hold message items. Either handle can be null for a node
            // without children, hence the test.
            for (VSgbTreeItem branch : { txItem, rxItem })
                if (branch)
                    for (VSgbTreeItem child : mItems.Children(branch))
                        GiveRefreshedPictures(child);
        }
        return;
    }
    std::vector<VNodeAd*> nodes(GetDatabase().GetNodeList().begin(), GetDatabase().GetNodeList().end());
    SynchronizeChildren<VSgbViewNode, VNodeAd>(
        root, nodes, [this](VNodeAd& node) { return std::make_unique<VSgbViewNode>(node, mDocument, 30); },
        [this](VSgbTreeItem item, VNodeAd& node) { UpdateNodeChildren(item, node); });
    ChildItemsUpdated(root, nullptr);
}

// Creates a node's branch items if it has none, then synchronises the messages below the first
// two. The signal branches receive no children here. adapter must be a VNodeAd.
void VSgbExplTree::UpdateNodeChildren(VSgbTreeItem item, VDataAdRoot& adapter)
{
    auto& node = static_cast<VNodeAd&>(adapter);
    if (!mItems.FirstChild(item)) {
        // The branch items, created once: sent and received messages, sent and received signals.
        auto txMessages = std::make_unique<VSgbViewNodeTxMessages>(*node.GetTxMessagesAd(), node, mDocument);
        SgbAssert(txMessages != nullptr, "viewTxMessage", kTreeSource, 1800);
        // Inserted directly rather than through AddItem because the text is the adapter's name,
        // whereas AddItem would use the view's tree text.
        VSgbTreeItem txItem = mItems.Insert(item, VSgbTreeItems::Last(), node.GetTxMessagesAd()->GetName(),
            txMessages->GetIconIndex(false), txMessages->GetIconIndex(false));
        SgbAssert(txItem && mItems.SetData(txItem, txMessages.get()),
            "txMessagesItem.SetData(reinterpret_cast<DWORD>(viewTxMessage))", kTreeSource, 1805);
        txMessages.release();
        struct SubBranch
        {
            VDataAdRoot* branch;
            const char* view;
            const char* stored;
            bool shown;
        };
        // The direct signal links only where the database has their tables.
        const SubBranch branches[] = {
            { node.GetRxMessagesAd(), "viewRxMessage", "rxMessagesItem.SetData(reinterpret_cast<DWORD>(viewRxMessage))", true },
            { node.GetMappedTxSignalsAd(), "txData", "txSignalsItem.SetData(reinterpret_cast<DWORD>(txData))", true },
            { node.GetMappedRxSignalsAd(), "rxData", "rxSignalsItem.SetData(reinterpret_cast<DWORD>(rxData))", true },
            { node.GetTxSignalsAd(), "txDataSig", "txSigsItem.SetData(reinterpret_cast<DWORD>(txDataSig))",
                GetDatabase().HasNodeTxSigTable() },
            { node.GetRxSignalsAd(), "rxDataSig", "rxSigsItem.SetData(reinterpret_cast<DWORD>(rxDataSig))",
                GetDatabase().HasNodeRxSigTable() },
        };
        // index selects the view class in the switch, so the table rows and the cases must stay in
        // the same order. Received messages must remain row 0 and shown, as they are later found
        // as the second child.
        for (std::size_t index = 0; index < std::size(branches); ++index) {
            const SubBranch& entry = branches[index];
            if (!entry.shown)
                continue;
            // Tested after the shown check, so a branch whose table is absent may have a null
            // adapter.
            SgbAssert(entry.branch != nullptr, entry.view, kTreeSource, 1810);
            std::unique_ptr<VSgbViewDataRoot> view;
            switch (index) {
            case 0:
                view = std::make_unique<VSgbViewNodeRxMessages>(*entry.branch, node, mDocument);
                break;
            case 1:
                view = std::make_unique<VSgbViewNodeTxSignals>(*entry.branch, node, mDocument);
                break;
            case 2:
                view = std::make_unique<VSgbViewNodeRxSignals>(*entry.branch, node, mDocument);
                break;
            case 3:
                view = std::make_unique<VSgbViewNodeTxSigs>(*entry.branch, node, mDocument);
                break;
            default:
                view = std::make_unique<VSgbViewNodeRxSigs>(*entry.branch, node, mDocument);
                break;
            }
            VSgbTreeItem branchItem = mItems.Insert(item, VSgbTreeItems::Last(), entry.branch->GetName(),
                view->GetIconIndex(false), view->GetIconIndex(false));
            SgbAssert(branchItem && mItems.SetData(branchItem, view.get()), entry.stored, kTreeSource, 1815);
            view.release();
        }
    }
    // Found by position: the node view never reorders its children.
    VSgbTreeItem txItem = mItems.FirstChild(item);
    VSgbTreeItem rxItem = txItem ? mItems.NextSibling(txItem) : nullptr;
    if (txItem) {
        // Sent messages come from one of two sources. With the table, each item stands for a link
        // row; without it, each stands for the message itself, which then names its sender. The
        // view types differ accordingly.
        if (GetDatabase().HasNodeTxMsgTable()) {
            std::vector<VNodeTxMsgAd*> links;
            SynchronizeChildren<VSgbViewNodeTxMsg, VNodeTxMsgAd>(
                txItem, GetDatabase().CollectNodeTxMsgsOfNode(node, links),
                [this](VNodeTxMsgAd& link) { return std::make_unique<VSgbViewNodeTxMsg>(link, mDocument, 30); }, nullptr);
        } else {
            std::vector<VMessageAd*> messages;
            SynchronizeChildren<VSgbViewNodeTxMessage, VMessageAd>(
                txItem, GetDatabase().CollectMessagesTransmittedByOwnerNode(node, messages),
                [this](VMessageAd& message) { return std::make_unique<VSgbViewNodeTxMessage>(message, mDocument, 30); },
                nullptr);
        }
        ChildItemsUpdated(txItem, nullptr);
    }
    // The adapter here is the message itself, which several nodes may receive, so the view is
    // given the node as well.
    if (rxItem) {
        std::vector<VMessageAd*> messages;
        SynchronizeChildren<VSgbViewNodeRxMessage, VMessageAd>(
            rxItem, GetDatabase().CollectRxMessagesOfOwnerNode(node, messages),
            [this, &node](VMessageAd& message) { return std::make_unique<VSgbViewNodeRxMessage>(message, node, mDocument, 30); },
            nullptr);
        ChildItemsUpdated(rxItem, nullptr);
    }
}

// Differs from SynchronizeChildren in three ways: every child of root is taken to be a message,
// whatever its view type, new items get a selected picture of their own, and deletion looks after
// the selection.
void VSgbExplTree::UpdateMessages(VSgbTreeItem root, const VSgbUpdateHint* hint)
{
    if (RefreshModifiedItems(root, hint))
        return;
    const std::vector<VMessageAd*> messages(GetDatabase().GetMessageList().begin(), GetDatabase().GetMessageList().end());
    AdapterMatch match(messages);
    std::vector<VSgbTreeItem> doomed;
    for (VSgbTreeItem child : mItems.Children(root)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        SgbAssert(data != nullptr, "current.GetData()", kTreeSource, 1900);
        const std::size_t found = match.Take(&data->GetData());
        if (found == AdapterMatch::kNone) {
            doomed.push_back(child);
            continue;
        }
        RefreshItem(child, true);
        UpdateMessageChildren(child, *messages[found]);
    }
    // If several messages go and one of them is selected, the selection moves to root, the parent
    // of them all.
    DeleteItems(doomed, true);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (match.Taken(i))
            continue;
        VMessageAd* message = messages[i];
        auto view = std::make_unique<VSgbViewMessage>(*message, mDocument, 30);
        SgbAssert(view != nullptr, "data", kTreeSource, 1910);
        VSgbTreeItem item = AddItem(root, VSgbTreeItems::Last(), std::move(view), true);
        UpdateMessageChildren(item, *message);
    }
    ChildItemsUpdated(root, nullptr);
}

// Shows two kinds of children: packet signals that belong to none of the message's groups, and the
// groups themselves. Other ungrouped signals get no item. It first works out the wanted rows, then
// matches the present children against them, and finally adds what is left over.
void VSgbExplTree::UpdateMessageChildren(VSgbTreeItem item, VDataAdRoot& adapter)
{
    auto& message = static_cast<VMessageAd&>(adapter);
    VSgbDatabase& db = GetDatabase();
    // The message's signals outside every one of its signal groups, nested groups included.
    std::vector<VMessageSignalAd*> all;
    db.CollectSignalsOfMessage(message, all);
    const std::vector<VMessageSignalGroupAd*> groups = db.CollectGroupsContaining(message);
    std::set<VMessageSignalAd*> grouped;
    std::vector<VDataAdRoot*> pending;
    for (VMessageSignalGroupAd* row : groups)
        pending.push_back(&row->GetSignalGroupAd());
    std::set<VDataAdRoot*> seen;
    while (!pending.empty()) {
        VDataAdRoot* group = pending.back();
        pending.pop_back();
        // Groups may be reached by more than one path. Each is expanded once, which also ends the
        // loop if nesting leads back: with G1 holding G2 and G2 holding G1, the second G1 is
        // popped and dropped.
        if (!seen.insert(group).second)
            continue;
        std::vector<VMessageSignalAd*> members;
        for (VMessageSignalAd* member : db.CollectSignalGroupSignals(*group, members))
            grouped.insert(member);
        for (VSignalGroupSignalGroupAd* nested : db.CollectGroupsOf(*group))
            pending.push_back(&nested->GetChildGroupAd());
    }
    std::vector<VMessageSignalAd*> packets;
    for (VMessageSignalAd* messageSignal : all) {
        SgbAssert(messageSignal != nullptr, "msgSig", kTreeSource, 2000);
        if (!grouped.count(messageSignal) && messageSignal->GetSignalAd().IsPacketSignal())
            packets.push_back(messageSignal);
    }
    // A copy, because matched rows are erased from it below until just the ones without an item
    // remain.
    std::vector<VMessageSignalGroupAd*> groupRows(groups);

    // The last packet signal item so far, after which the next is inserted, so that packets stay
    // ahead of groups. With children P1, G1 and new packets P2, P3, the result is P1, P2, P3, G1.
    // If no packet was kept, the first new one goes to the front.
    VSgbTreeItem packetAnchor = nullptr;
    std::vector<VSgbTreeItem> doomed;
    for (VSgbTreeItem child : mItems.Children(item)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        // A child without data gives null, matches no row and is deleted with the other unwanted
        // ones.
        VDataAdRoot* childAdapter = data ? &data->GetData() : nullptr;
        auto packet = std::find_if(packets.begin(), packets.end(), [childAdapter](VMessageSignalAd* m) { return static_cast<VDataAdRoot*>(m) == childAdapter; });
        if (packet != packets.end()) {
            RefreshItem(child, false);
            packetAnchor = child;
            // The reference to the adapter is taken before the erase, which invalidates the
            // iterator. Erasing also means that one row cannot match two children.
            VMessageSignalAd& messageSignal = **packet;
            packets.erase(packet);
            UpdatePacketSignalChildren(child, messageSignal);
            continue;
        }
        auto group = std::find_if(groupRows.begin(), groupRows.end(), [childAdapter](VMessageSignalGroupAd* g) { return static_cast<VDataAdRoot*>(g) == childAdapter; });
        if (group != groupRows.end()) {
            RefreshItem(child, false);
            VMessageSignalGroupAd& row = **group;
            groupRows.erase(group);
            UpdateSignalGroupChildren(child, row.GetSignalGroupAd());
            continue;
        }
        // This also catches a packet signal that has since joined a group or is no longer a packet
        // signal.
        doomed.push_back(child);
    }
    DeleteItems(doomed, true);
    for (VMessageSignalAd* messageSignal : packets) {
        auto view = std::make_unique<VSgbViewMessageSignal>(*messageSignal, mDocument, 14, 30);
        packetAnchor = AddItem(item, packetAnchor ? packetAnchor : VSgbTreeItems::First(), std::move(view), false);
        UpdatePacketSignalChildren(packetAnchor, *messageSignal);
    }
    for (VMessageSignalGroupAd* row : groupRows) {
        auto view = std::make_unique<VSgbViewMessageSignalGroup>(*row, mDocument, 30);
        VSgbTreeItem added = AddItem(item, VSgbTreeItems::Last(), std::move(view), false);
        mItems.SetText(added, row->GetName());
        UpdateSignalGroupChildren(added, row->GetSignalGroupAd());
    }
    ChildItemsUpdated(item, nullptr);
}

// Synchronises the virtual signals below a packet signal. The assertion holds for
// UpdateMessageChildren, which passes on entries it has filtered by IsPacketSignal. Any child that
// is not one of the collected virtual signals is deleted.
void VSgbExplTree::UpdatePacketSignalChildren(VSgbTreeItem item, VDataAdRoot& adapter)
{
    auto& messageSignal = static_cast<VMessageSignalAd&>(adapter);
    SgbAssert(messageSignal.GetSignalAd().IsPacketSignal(), "true == signal.IsPacketSignal()", kTreeSource, 2100);
    std::vector<VVirtMessageSignalAd*> virtuals;
    GetDatabase().CollectVirtMessageSignalsOf(messageSignal, virtuals);
    std::vector<VSgbTreeItem> doomed;
    for (VSgbTreeItem child : mItems.Children(item)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        VDataAdRoot* childAdapter = data ? &data->GetData() : nullptr;
        auto found = std::find_if(virtuals.begin(), virtuals.end(), [childAdapter](VVirtMessageSignalAd* v) { return static_cast<VDataAdRoot*>(v) == childAdapter; });
        if (found == virtuals.end()) {
            doomed.push_back(child);
            continue;
        }
        // What is left in virtuals after the loop are the signals that have no item yet.
        virtuals.erase(found);
        RefreshItem(child, false);
    }
    DeleteItems(doomed, true);
    for (VVirtMessageSignalAd* virtualSignal : virtuals)
        AddItem(item, VSgbTreeItems::Last(), std::make_unique<VSgbViewVirtMessageSignal>(*virtualSignal, mDocument, 30), false);
    ChildItemsUpdated(item, nullptr);
}

// Synchronises the groups nested in a group and calls itself for each child group, so the items
// follow the nesting down to groups that hold no others. Signals inside the groups get no items.
void VSgbExplTree::UpdateSignalGroupChildren(VSgbTreeItem item, VDataAdRoot& group)
{
    std::vector<VSignalGroupSignalGroupAd*> rows = GetDatabase().CollectGroupsOf(group);
    VSgbTreeItem anchor = VSgbTreeItems::First();
    std::vector<VSgbTreeItem> doomed;
    for (VSgbTreeItem child : mItems.Children(item)) {
        VSgbViewDataRoot* data = mItems.GetData(child);
        VDataAdRoot* childAdapter = data ? &data->GetData() : nullptr;
        auto found = std::find_if(rows.begin(), rows.end(), [childAdapter](VSignalGroupSignalGroupAd* r) { return static_cast<VDataAdRoot*>(r) == childAdapter; });
        if (found == rows.end()) {
            doomed.push_back(child);
            continue;
        }
        // Fetched before the erase invalidates found; the recursion below still needs the row.
        VSignalGroupSignalGroupAd& row = **found;
        rows.erase(found);
        RefreshItem(child, false);
        // Ends up as the last kept child, or stays at the front position if none was kept. New
        // rows are inserted directly after it, and unlike packetAnchor it does not move on with
        // them.
        anchor = child;
        UpdateSignalGroupChildren(child, row.GetChildGroupAd());
    }
    DeleteItems(doomed, true);
    for (VSignalGroupSignalGroupAd* row : rows) {
        VSgbTreeItem added = AddItem(item, anchor, std::make_unique<VSgbViewSignalGroupSignalGroup>(*row, mDocument, 30), false);
        UpdateSignalGroupChildren(added, row->GetChildGroupAd());
    }
    ChildItemsUpdated(item, nullptr);
}

} // namespace editor
