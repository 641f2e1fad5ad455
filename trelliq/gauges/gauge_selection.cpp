// The gauge selection: selection state in frames that record undo and announce once, the commands
// on the selected gauges, and transforms (move and resize with snapping).
#include "trelliq/gauges/gauge_selection.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/undo/undo_handler.h"

// --- undo record and command

void GaugeSelectionUndo::begin(GaugeSelection* selection)
{
    // One record can be open at a time. Frame and beginRecording test isOpen first and join an
    // open record, so a nested operation does not get here.
    if (selection_)
        throw vork::InternalException("Selection undo scope already active");
    if (!selection)
        throw vork::InternalException("Invalid selection object passed to GaugeSelectionUndo::begin");
    selection_ = selection;
    textBefore_ = selection->selectionText();
}

void GaugeSelectionUndo::end(vork::UndoHandler* handler)
{
    if (!selection_)
        throw vork::InternalException("GaugeSelectionUndo::end: invalid selection object");
    if (!handler)
        throw vork::InternalException("Invalid handler object passed to GaugeSelectionUndo::end");
    // Selection and text are taken out and the record is closed before the command is built, so an
    // error further down cannot leave it open and block the next begin.
    GaugeSelection* selection = selection_;
    std::string before = std::move(textBefore_);
    drop();
    // a selection change is no edit: it is kept only with the step of an edit that makes it (so
    // undoing "Group Gauges" chooses again what was chosen), never as a step of its own, which
    // would come between the user and the last edit and cut off the steps waiting to be redone
    if (!handler->isMacroOpen())
        return;
    // The command reads the selection as it is now for its after text, so it has to be built once
    // the change is complete. Without effect it is destroyed here; otherwise release hands it to
    // the handler.
    auto command = std::make_unique<GaugeSelectionUndoCommand>(selection, before);
    if (command->hasEffect())
        handler->addCommand(command.release());
}

void GaugeSelectionUndo::drop()
{
    selection_ = nullptr;
    textBefore_.clear();
}

GaugeSelectionUndoCommand::GaugeSelectionUndoCommand(GaugeSelection* selection, const std::string& textBefore)
    : selection_(selection)
    , textBefore_(textBefore)
    , textAfter_(selection ? selection->selectionText() : std::string())
{
}

void GaugeSelectionUndoCommand::apply(const std::string& text)
{
    // The guarded pointer reads null once the selection is gone, and the step then fails with an
    // exception. The text is only left as pending: endNotifyScope turns it into a selection when
    // the outermost scope closes, reading it against the model as it is by then.
    GaugeSelection* selection = selection_.get();
    if (!selection)
        throw vork::Exception(vork::translate("Invalid selection object"));
    selection->setPendingText(text);
}

void GaugeSelectionUndoCommand::undo()
{
    apply(textBefore_);
}

void GaugeSelectionUndoCommand::redo()
{
    apply(textAfter_);
}

bool GaugeSelectionUndoCommand::mergeWith(vork::Command* earlier)
{
    // This command is the later one. It keeps its own after text and takes over the earlier before
    // text, so A to B followed by B to C becomes A to C. The typeid test turns away classes
    // derived from the command.
    auto* other = earlier ? dynamic_cast<GaugeSelectionUndoCommand*>(earlier) : nullptr;
    if (!other || typeid(*earlier) != typeid(GaugeSelectionUndoCommand))
        return false;
    textBefore_ = other->textBefore_;
    return true;
}

void GaugeSelectionUndoCommand::description(vork::String& out, int, int) const
{
    out = vork::translate("Selection change");
}

// --- the standard frame

/// Two notify scopes and, from the outermost frame, the undo record; all closed on every path (an
/// error while unwinding is dropped).
class GaugeSelection::Frame
{
public:
    // The count of exceptions in flight is kept, because a frame can itself be made while another
    // error unwinds; only a higher count at the end means that this frame is being left by an
    // error.
    explicit Frame(GaugeSelection& selection)
        : s_(selection)
        , exceptions_(std::uncaught_exceptions())
    {
        s_.beginNotifyScope();
        s_.beginNotifyScope();
        // An inner frame finds the record open and leaves it alone, so opened_ is set in just the
        // frame that has to close it. While undo or redo runs nothing is recorded.
        if (!s_.undo_.isOpen() && !s_.isSuspended()) {
            s_.undo_.begin(&s_);
            opened_ = true;
        }
    }
    // May throw, so that an error from closing reaches the caller of the operation. During
    // unwinding a second exception would end the program, which is why it is caught there.
    ~Frame() noexcept(false)
    {
        if (std::uncaught_exceptions() > exceptions_) {
            try {
                close();
            } catch (...) {
            }
            return;
        }
        close();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    void close()
    {
        int scopes = 2;
        try {
            // The record is ended while both scopes are still open. When the outermost scope then
            // closes and listeners hear of the change, they can start operations that open a
            // record of their own.
            if (opened_) {
                opened_ = false;
                if (vork::UndoHandler* handler = s_.undoHandler())
                    s_.undo_.end(handler);
                else
                    s_.undo_.drop();
            }
            // Counted down before the call, since endNotifyScope lowers the depth before the part
            // that can throw. If the first call fails, scopes is 1 and the handler closes the one
            // that is left; if ending the record fails, it closes both.
            --scopes;
            s_.endNotifyScope();
            --scopes;
            s_.endNotifyScope();
        } catch (...) {
            s_.undo_.drop();
            while (scopes-- > 0 && s_.notifyDepth_ > 0) {
                try {
                    s_.endNotifyScope();
                } catch (...) {
                }
            }
            throw;
        }
    }

    GaugeSelection& s_;
    int exceptions_;
    bool opened_ = false;
};

/// A setup update (insert bracket) around one transform step, closed on every path.
class InsertBracket
{
public:
    // Without a setup the bracket does nothing, which lets setupOfGauges return null for a
    // selection with no gauges to transform.
    explicit InsertBracket(Setup* setup)
        : setup_(setup)
    {
        if (setup_)
            setup_->beginInsert();
    }
    ~InsertBracket() noexcept(false)
    {
        if (!setup_)
            return;
        if (std::uncaught_exceptions() > 0) {
            try {
                setup_->endInsert();
            } catch (...) {
            }
            return;
        }
        setup_->endInsert();
    }
    InsertBracket(const InsertBracket&) = delete;
    InsertBracket& operator=(const InsertBracket&) = delete;

private:
    Setup* setup_;
};

/// One notify scope of the selection, closed on every path.
class NotifyScope
{
public:
    explicit NotifyScope(GaugeSelection& selection)
        : s_(selection)
    {
        s_.beginNotifyScope();
    }
    // An error from a listener leaves through here on the normal path and is dropped when another
    // error is already on its way.
    ~NotifyScope() noexcept(false)
    {
        if (std::uncaught_exceptions() > 0) {
            try {
                s_.endNotifyScope();
            } catch (...) {
            }
            return;
        }
        s_.endNotifyScope();
    }
    NotifyScope(const NotifyScope&) = delete;
    NotifyScope& operator=(const NotifyScope&) = delete;

private:
    GaugeSelection& s_;
};

// --- construction

GaugeSelection::GaugeSelection(GaugeModel* model)
{
    if (model)
        setModel(model);
}

GaugeSelection::~GaugeSelection()
{
    // The selection is registered as a listener by address, so it has to be taken off the setup
    // before it goes. Errors stop here, as a destructor must not let them out.
    try {
        detachModel();
    } catch (...) {
    }
}

// Builds a selection without a model, for transforms only. gauges_ is filled directly because
// addOne clears the selection when there is no model; indexes_ stays empty, nothing is announced
// and no undo is recorded. beginTransform still has to be called before the gauges can be moved.
std::unique_ptr<GaugeSelection> GaugeSelection::temporary(
    const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeModel* snapFrom)
{
    auto selection = std::make_unique<GaugeSelection>();
    if (snapFrom) {
        const GaugeSelection& page = snapFrom->selection();
        selection->setSnapSettings(page.snapEnabled(), page.snapSize());
    }
    for (const std::shared_ptr<Gauge>& gauge : gauges) {
        // Null and repeated gauges are skipped, as a gauge listed twice would be moved twice by
        // each step.
        if (!gauge || std::find(selection->gauges_.begin(), selection->gauges_.end(), gauge) != selection->gauges_.end())
            continue;
        selection->gauges_.push_back(gauge);
    }
    selection->bounds_ = selection->unionOfSelected();
    selection->transformBounds_ = selection->bounds_;
    return selection;
}

void GaugeSelection::detachModel()
{
    removedConnection_.disconnect();
    // The flag goes down first, so a second call has nothing to do. When the model is already gone
    // the guarded pointer reads null and there is no setup to reach through it.
    if (listening_) {
        listening_ = false;
        if (GaugeModel* model = model_.get())
            model->setup().removeSetupListener(this);
    }
}

void GaugeSelection::setModel(GaugeModel* model)
{
    if (model_.get())
        detachModel();
    // Clears while model_ is still the old model, because the indexes and the text of the undo
    // record can be read only against the model they belong to.
    clear();
    model_ = vork::GuardedPtr<GaugeModel>(model);
    if (!model)
        return;
    // A gauge that leaves the tree also leaves the selection. Testing isSelected first saves a
    // frame for each gauge that was not chosen.
    removedConnection_ = model->gaugeRemoved.connect(this, [this](Gauge* gauge) {
        if (gauge && isSelected(gauge))
            remove(gauge->shared_from_this());
    });
    model->setup().addSetupListener(this);
    listening_ = true;
}

// --- queries

bool GaugeSelection::isSelected(const Gauge* gauge) const
{
    return std::any_of(gauges_.begin(), gauges_.end(), [gauge](const auto& g) { return g.get() == gauge; });
}

void GaugeSelection::setSnapSettings(bool enabled, std::uint32_t size)
{
    snapEnabled_ = enabled;
    // A size of 0 becomes 5, since floorTo divides by the grid.
    snapSize_ = size == 0 ? 5 : size;
}

std::shared_ptr<Gauge> GaugeSelection::first() const
{
    return gauges_.empty() ? nullptr : gauges_.front();
}

std::shared_ptr<Gauge> GaugeSelection::last() const
{
    return gauges_.empty() ? nullptr : gauges_.back();
}

std::shared_ptr<Gauge> GaugeSelection::gaugeAt(GaugePoint point) const
{
    // Searches in the order of selection, so where gauges overlap the one chosen first is
    // returned, whichever lies on top.
    for (const std::shared_ptr<Gauge>& gauge : gauges_)
        if (gauge->rect().contains(point))
            return gauge;
    return nullptr;
}

bool GaugeSelection::hasResizableGauge() const
{
    return std::any_of(gauges_.begin(), gauges_.end(), [](const auto& g) { return g->resizable; });
}

vork::UndoHandler* GaugeSelection::undoHandler() const
{
    GaugeModel* model = model_.get();
    return model ? model->setup().undoHandler() : nullptr;
}

bool GaugeSelection::isSuspended() const
{
    // While a text waits to be applied, or the handler runs an undo or redo, the selection
    // operations refuse. A change made now would be overwritten by the waiting text, or recorded
    // in the middle of the step being undone.
    if (!pendingText_.empty())
        return true;
    vork::UndoHandler* handler = undoHandler();
    return handler && handler->isExecuting();
}

std::string GaugeSelection::selectionText() const
{
    GaugeModel* model = model_.get();
    return model ? indexes_.toText(*model) : std::string();
}

GaugeRect GaugeSelection::unionOfSelected() const
{
    GaugeRect bounds;
    for (const std::shared_ptr<Gauge>& gauge : gauges_)
        bounds = bounds.united(gauge->rect());
    return bounds;
}

// --- notification

void GaugeSelection::markChanged()
{
    // Inside a scope the change is only noted, and endNotifyScope announces it. The flag is
    // cleared before the signal goes out, so that a change made by a listener is not lost or
    // announced again on its account.
    if (notifyDepth_ == 0) {
        changePending_ = false;
        selectionChanged.emit(indexes_);
    } else {
        changePending_ = true;
    }
}

void GaugeSelection::beginNotifyScope()
{
    ++notifyDepth_;
}

void GaugeSelection::endNotifyScope()
{
    if (notifyDepth_ == 0)
        throw std::runtime_error("Unexpected: GaugeSelection::endNotifyScope() unbalanced");
    if (--notifyDepth_ != 0)
        return;
    if (!pendingText_.empty()) {
        // The text is taken out before it is used, because isSuspended holds as long as
        // pendingText_ is not empty. The extra clear is needed since a moved-from string need not
        // be empty. A text that cannot be parsed is dropped and the selection stays.
        const std::string text = std::move(pendingText_);
        pendingText_.clear();
        if (GaugeModel* model = model_.get()) {
            vork::ModelSelection parsed;
            if (vork::ModelSelection::fromText(*model, text, parsed).ok && replaceFrom(parsed))
                changePending_ = true;
        }
    }
    if (changePending_)
        markChanged();
}

void GaugeSelection::beginRecording()
{
    beginNotifyScope();
    // Whether this call opened the record is kept on a stack, so nested pairs match: only the
    // endRecording that belongs to the opening call ends it.
    const bool open = !undo_.isOpen() && !isSuspended();
    if (open)
        undo_.begin(this);
    recordingOpened_.push_back(open);
}

void GaugeSelection::endRecording()
{
    if (recordingOpened_.empty())
        return;
    const bool opened = recordingOpened_.back();
    recordingOpened_.pop_back();
    if (opened) {
        if (vork::UndoHandler* handler = undoHandler()) {
            try {
                // The scope that beginRecording opened is closed on this path as well, otherwise
                // the depth would stay above zero and no later change would be announced.
                undo_.end(handler);
            } catch (...) {
                endNotifyScope();
                throw;
            }
        } else {
            undo_.drop();
        }
    }
    endNotifyScope();
}

// --- the work of the selection operations

bool GaugeSelection::addOne(const std::shared_ptr<Gauge>& gauge)
{
    // Adds without a frame or a test for suspension, which are the caller's task. Without a model
    // there can be no indexes, so the selection is emptied and the result tells whether that
    // changed anything.
    GaugeModel* model = model_.get();
    if (!model)
        return clearAll();
    if (!gauge || isSelected(gauge.get()))
        return false;
    gauges_.push_back(gauge);
    indexes_.select(model->indexOf(gauge.get()));
    const GaugeRect r = gauge->rect();
    // An empty rectangle is replaced and not united, so its position cannot stretch the result:
    // the first gauge at (40,30) gives bounds that start at (40,30) and not at (0,0).
    bounds_ = (bounds_.width <= 0 || bounds_.height <= 0) ? r : bounds_.united(r);
    transformBounds_ = bounds_;
    markChanged();
    return true;
}

bool GaugeSelection::removeOne(const std::shared_ptr<Gauge>& gauge)
{
    GaugeModel* model = model_.get();
    if (!model)
        return clearAll();
    auto it = std::find(gauges_.begin(), gauges_.end(), gauge);
    if (!gauge || it == gauges_.end())
        return false;
    gauges_.erase(it);
    // by the gauges that stay: the removed gauge may have left the tree, which moves the rows
    indexes_ = model->selectionOf(gauges_);
    // A union cannot be shrunk by taking one part out, so it is built again from the gauges that
    // stay.
    bounds_ = unionOfSelected();
    transformBounds_ = bounds_;
    transformEntries_.erase(std::remove_if(transformEntries_.begin(), transformEntries_.end(),
                                [&gauge](const TransformEntry& e) { return e.gauge == gauge; }),
        transformEntries_.end());
    markChanged();
    return true;
}

bool GaugeSelection::clearAll()
{
    // Everything is reset even when nothing was selected, but only a selection that held gauges is
    // announced and reported as changed.
    const bool had = !gauges_.empty();
    gauges_.clear();
    indexes_.clear();
    transformEntries_.clear();
    bounds_ = GaugeRect();
    transformBounds_ = GaugeRect();
    if (had)
        markChanged();
    return had;
}

bool GaugeSelection::replaceFrom(const vork::ModelSelection& selection)
{
    GaugeModel* model = model_.get();
    if (!model)
        return clearAll();
    // Equal indexes are not enough, since after a change of the tree the same row can hold another
    // gauge. The gauges are therefore compared one by one, and the equal sizes keep the access to
    // gauges_ in range.
    if (selection == indexes_ && static_cast<int>(gauges_.size()) == indexes_.size()) {
        bool same = true;
        for (int i = 0; i < indexes_.size() && same; ++i)
            same = model->gaugeAt(indexes_.at(i)).get() == gauges_[static_cast<std::size_t>(i)].get();
        if (same)
            return false;
    }
    gauges_.clear();
    indexes_.clear();
    transformEntries_.clear();
    bounds_ = GaugeRect();
    transformBounds_ = GaugeRect();
    for (const vork::ModelIndex& index : selection) {
        if (Gauge* gauge = model->gaugeAt(index).get())
            addOne(gauge->shared_from_this());
    }
    // Needed for an empty selection, where addOne never runs and would not mark the change.
    markChanged();
    return true;
}

// --- selection operations

bool GaugeSelection::add(const std::shared_ptr<Gauge>& gauge)
{
    if (isSuspended())
        return false;
    // The frame is made only after the test for suspension. When this is called inside another
    // operation it adds to the depth and joins the open record, so the outer one still announces
    // and records the whole.
    Frame frame(*this);
    return addOne(gauge);
}

bool GaugeSelection::addGauges(const std::vector<std::shared_ptr<Gauge>>& gauges)
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    bool changed = false;
    // addOne stands on the left so that it runs for every gauge; the other way round the first
    // success would end the adding.
    for (const std::shared_ptr<Gauge>& gauge : gauges)
        changed = addOne(gauge) || changed;
    return changed;
}

bool GaugeSelection::addChildren(Gauge& group)
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    bool changed = false;
    // Takes the direct children only: a group among them is selected as one gauge, and the group
    // passed in is not added itself.
    for (int i = 0; i < group.childCount(); ++i)
        if (Gauge* child = group.child(i))
            changed = addOne(child->shared_from_this()) || changed;
    return changed;
}

bool GaugeSelection::remove(const std::shared_ptr<Gauge>& gauge)
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    return removeOne(gauge);
}

bool GaugeSelection::setSelected(const std::shared_ptr<Gauge>& gauge, bool selected)
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    return selected ? addOne(gauge) : removeOne(gauge);
}

bool GaugeSelection::clear()
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    return clearAll();
}

bool GaugeSelection::setSelection(const vork::ModelSelection& selection)
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    return replaceFrom(selection);
}

bool GaugeSelection::selectAll()
{
    if (isSuspended())
        return false;
    Frame frame(*this);
    // This clear runs inside the frame above, so clearing and adding are recorded as one change.
    // The result is true as soon as something was cleared, even if the same gauges are chosen
    // again.
    const bool cleared = clear();
    GaugeModel* model = model_.get();
    if (!model)
        return cleared;
    bool added = false;
    for (const std::shared_ptr<Gauge>& gauge : std::vector<std::shared_ptr<Gauge>>(model->root().members()))
        added = addOne(gauge) || added;
    return added || cleared;
}

namespace {

TopWindowFreeze::Hook& topWindowFreezeHook()
{
    // A static inside the function exists from its first use, so a hook can be set while other
    // static objects are still being built.
    static TopWindowFreeze::Hook hook;
    return hook;
}

} // namespace

void TopWindowFreeze::setHook(Hook hook)
{
    topWindowFreezeHook() = std::move(hook);
}

bool TopWindowFreeze::hasHook()
{
    return static_cast<bool>(topWindowFreezeHook());
}

TopWindowFreeze::TopWindowFreeze()
{
    // The hook freezes and returns the function that undoes it, which the destructor calls.
    // Without a hook both ends do nothing.
    if (const Hook& hook = topWindowFreezeHook())
        thaw_ = hook();
}

TopWindowFreeze::~TopWindowFreeze()
{
    if (thaw_)
        thaw_();
}

bool GaugeSelection::selectInRect(const GaugeRect& rect, const vork::ModelIndex& parent)
{
    if (isSuspended())
        return false;
    // Made before the frame and so destroyed after it: the windows are thawed only when the new
    // selection has been announced.
    TopWindowFreeze frozen;
    Frame frame(*this);
    GaugeModel* model = model_.get();
    if (!model)
        return clear();
    bool changed = false;
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        Gauge* gauge = model->gaugeAt(model->index(row, 0, parent)).get();
        if (!gauge)
            continue;
        const GaugeRect r = gauge->rect();
        // The last pixel of a gauge has to lie before the end of the rectangle. A gauge at 10 of
        // width 5 ends at pixel 14 and fits a rectangle at 10 of width 5 (14 < 15), but not one of
        // width 4.
        const bool inside = r.x >= rect.x && r.y >= rect.y && r.x + r.width - 1 < rect.x + rect.width
            && r.y + r.height - 1 < rect.y + rect.height;
        // Rows outside the rectangle are deselected, so the selection among the children of parent
        // is replaced; gauges under other parents keep their state.
        changed = setSelected(gauge->shared_from_this(), inside) || changed;
    }
    return changed;
}

void GaugeSelection::selectNext()
{
    GaugeModel* model = model_.get();
    if (!model)
        return;
    Gauge* found = nullptr;
    // Goes on from the gauge chosen first. With no selection, or no sibling left, it starts again
    // at the first child of the root, also when the gauge was a member of a group.
    if (!gauges_.empty())
        found = model->nextSibling(gauges_.front().get()).get();
    if (!found && model->root().childCount() > 0)
        found = model->root().child(0);
    if (!found)
        return;
    // Holds the gauge while clear runs its listeners, so that it is still there to be added.
    std::shared_ptr<Gauge> hold = found->shared_from_this();
    clear();
    add(hold);
}

void GaugeSelection::selectPrevious()
{
    GaugeModel* model = model_.get();
    if (!model)
        return;
    Gauge* found = nullptr;
    if (!gauges_.empty())
        found = model->previousSibling(gauges_.front().get()).get();
    if (!found && model->root().childCount() > 0)
        found = model->root().child(model->root().childCount() - 1);
    if (!found)
        return;
    std::shared_ptr<Gauge> hold = found->shared_from_this();
    clear();
    add(hold);
}

bool GaugeSelection::dropDeletedGauges()
{
    // Works without a frame and without testing for suspension, so it can trim the list during an
    // undo as well and records nothing.
    const auto before = gauges_.size();
    gauges_.erase(std::remove_if(gauges_.begin(), gauges_.end(), [](const auto& g) { return g->isItemDeleted(); }),
        gauges_.end());
    if (gauges_.size() == before)
        return false;
    markChanged();
    return true;
}

// --- commands

void GaugeSelection::copyTo(GaugeCopyData& data)
{
    if (GaugeModel* model = model_.get())
        model->copySelection(indexes_, data);
}

bool GaugeSelection::pasteFrom(GaugeCopyData& data)
{
    GaugeModel* model = model_.get();
    if (!model)
        return false;
    TopWindowFreeze frozen;
    SetupUndoScope macro(model->setup(), vork::translate("Paste Gauge(s)"));
    // Pastes at the first selected index; the default index stands for no target when nothing is
    // selected.
    const vork::ModelIndex target = indexes_.isEmpty() ? vork::ModelIndex() : indexes_.at(0);
    const vork::ModelSelection pasted = data.paste(target);
    setSelection(pasted);
    // Pasted gauges that the model reports as duplicates are shifted so that they can be told
    // apart. The selection has to be the pasted gauges by now, since beginTransform takes its
    // entries from gauges_.
    if (model->hasDuplicate(gauges_)) {
        beginTransform();
        // The shift is the grid size but at least 10: a grid of 5 gives 10, one of 16 gives 16.
        // With snapping on, moveBy still rounds the target down, so bounds at 3 with a grid of 5
        // move by 7 to 10.
        const std::int32_t step = snapSize_ > 10 ? static_cast<std::int32_t>(snapSize_) : 10;
        const auto [width, height] = model->page().screen().displaySize();
        const GaugeRect& b = bounds_;
        // If either axis would pass the edge, both go the other way. On a screen 800 wide, bounds
        // at 700 of width 95 would reach 700 + 10 + 95 - 1 = 804, so the gauges move by -10, -10.
        const bool beyond = b.x + step + b.width - 1 > width || b.y + step + b.height - 1 > height;
        moveBy(beyond ? GaugePoint { -step, -step } : GaugePoint { step, step });
        refreshTransform();
    }
    return true;
}

bool GaugeSelection::deleteSelected()
{
    GaugeModel* model = model_.get();
    if (!model || gauges_.empty())
        return false;
    // This copy keeps the gauges alive and the loop steady, as clearAll empties gauges_ before the
    // first one is deleted.
    const std::vector<std::shared_ptr<Gauge>> doomed = gauges_;
    TopWindowFreeze frozen;
    // The order of these objects matters, as they close in reverse. The frame ends the selection
    // record while the undo macro is still open, which GaugeSelectionUndo::end needs to keep it;
    // the scope closes after the macro, so listeners hear of the change when the edit is complete.
    NotifyScope scope(*this);
    SetupUndoScope macro(model->setup(),
        vork::translate(doomed.size() == 1 ? "Delete Gauge" : "Delete Gauges"));
    Frame frame(*this);
    clearAll();
    for (const std::shared_ptr<Gauge>& gauge : doomed) {
        gauge->notifyChanged();
        model->deleteGaugeAndStore(*gauge);
    }
    // Catches whatever was selected while the gauges were being deleted.
    clearAll();
    return true;
}

bool GaugeSelection::group()
{
    GaugeModel* model = model_.get();
    if (!model || gauges_.empty())
        return false;
    TopWindowFreeze frozen;
    SetupUndoScope macro(model->setup(), vork::translate("Group Gauges"));
    // one frame around the whole command: one selection record, from the members to the group
    Frame frame(*this);
    // Copied first, because clear empties gauges_ and the model still needs the members. The group
    // is added after it was made, when it has an index in the tree.
    const std::vector<std::shared_ptr<Gauge>> members = gauges_;
    clear();
    std::shared_ptr<GaugeGroup> made = model->group(members);
    add(made);
    if (notifyDepth_ > 0)
        storePendingText();
    return true;
}

bool GaugeSelection::ungroup()
{
    GaugeModel* model = model_.get();
    if (!model || gauges_.empty())
        return false;
    TopWindowFreeze frozen;
    NotifyScope scope(*this);
    SetupUndoScope macro(model->setup(), vork::translate("Ungroup Gauges"));
    Frame frame(*this);
    std::vector<std::shared_ptr<Gauge>> result;
    bool dissolved = false;
    // Walks a copy, since clear empties gauges_ at the first group found. Selecting a group of a
    // and b together with c gives a, b, c in that order; without a group the selection is left as
    // it was and the result is false.
    for (const std::shared_ptr<Gauge>& gauge : std::vector<std::shared_ptr<Gauge>>(gauges_)) {
        GaugeGroup* group = gauge->asGroup();
        if (!group) {
            result.push_back(gauge);
            continue;
        }
        if (!dissolved)
            clear();
        dissolved = true;
        // The members are copied before the group is dissolved. Only one level is opened: a group
        // among the members stays a group.
        const std::vector<std::shared_ptr<Gauge>> members = group->members();
        result.insert(result.end(), members.begin(), members.end());
        model->ungroup(*group);
    }
    if (dissolved) {
        // The gauges are added only after the last group is gone, because addOne asks the model
        // for their indexes and each dissolved group moves the rows.
        clearAll();
        for (const std::shared_ptr<Gauge>& gauge : result)
            addOne(gauge);
    }
    if (notifyDepth_ > 0)
        storePendingText();
    return dissolved;
}

namespace {

using DepthOperation = vork::ModelSelection (GaugeModel::*)(const vork::ModelSelection&);

} // namespace

static void reorder(GaugeSelection& selection, const char* text, DepthOperation op)
{
    GaugeModel* model = selection.model();
    if (!model)
        return;
    SetupUndoScope macro(model->setup(), vork::translate(text));
    // The operation returns where the gauges are after the move. The old indexes would name other
    // gauges by then, so the selection is set from the result, inside the macro, to be kept with
    // the same undo step.
    const vork::ModelSelection moved = (model->*op)(selection.indexes());
    selection.setSelection(moved);
}

void GaugeSelection::raise()
{
    reorder(*this, "Raise Selection", &GaugeModel::raiseSelection);
}

void GaugeSelection::lower()
{
    reorder(*this, "Lower Selection", &GaugeModel::lowerSelection);
}

void GaugeSelection::raiseToTop()
{
    reorder(*this, "Raise Selection to Top", &GaugeModel::raiseSelectionToTop);
}

void GaugeSelection::lowerToBottom()
{
    reorder(*this, "Lower Selection to Bottom", &GaugeModel::lowerSelectionToBottom);
}

bool GaugeSelection::canUngroup() const
{
    return std::any_of(gauges_.begin(), gauges_.end(), [](const auto& g) { return g->asGroup() != nullptr; });
}

bool GaugeSelection::canRaise() const
{
    GaugeModel* model = model_.get();
    return model && model->canRaise(indexes_);
}

bool GaugeSelection::canLower() const
{
    GaugeModel* model = model_.get();
    return model && model->canLower(indexes_);
}

bool GaugeSelection::canRaiseToTop() const
{
    GaugeModel* model = model_.get();
    return model && model->canRaiseToTop(indexes_);
}

bool GaugeSelection::canLowerToBottom() const
{
    GaugeModel* model = model_.get();
    return model && model->canLowerToBottom(indexes_);
}

// --- transforms

void GaugeSelection::beginTransform()
{
    // Starts a transform: groups are replaced by their members down to the single gauges, and each
    // one's rectangle is kept as the start that resizeTo and cancelTransform work from. It has to
    // run before moveBy or resizeTo, which touch only these entries.
    transformEntries_.clear();
    transformEntries_.reserve(gauges_.size());
    // Used as a stack and filled backwards, so gauges come off in their own order: a group of a
    // and b followed by c gives a, b, c. A group without children is kept as an entry itself.
    std::vector<std::shared_ptr<Gauge>> pending(gauges_.rbegin(), gauges_.rend());
    while (!pending.empty()) {
        std::shared_ptr<Gauge> gauge = pending.back();
        pending.pop_back();
        if (GaugeGroup* group = gauge->asGroup(); group && group->childCount() > 0) {
            const auto& members = group->members();
            pending.insert(pending.end(), members.rbegin(), members.rend());
            continue;
        }
        transformEntries_.push_back(TransformEntry { gauge, gauge->rect() });
    }
    bounds_ = unionOfSelected();
    transformBounds_ = bounds_;
}

Setup* GaugeSelection::setupOfGauges() const
{
    if (GaugeModel* model = model_.get())
        return &model->setup();
    // A temporary selection has no model, so the setup is taken from its first entry, which is
    // there only after beginTransform.
    for (const TransformEntry& entry : transformEntries_)
        if (entry.gauge)
            return &entry.gauge->setup();
    return nullptr;
}

namespace {

std::int32_t floorTo(std::int32_t v, std::int32_t grid)
{
    // Division cuts towards zero, so negative values need one step more to round down: with a grid
    // of 5, 13 gives 10 and -3 gives -5. The grid must be above zero.
    const std::int32_t q = v / grid;
    return (v % grid != 0 && v < 0 ? q - 1 : q) * grid;
}

/// The edges of a resize with snapping: a moved edge lands on the grid, a moved right or bottom edge
/// one pixel before its grid line; without snapping the rectangle is taken as asked. A reversed pair
/// is swapped.
GaugeRect snapRect(const GaugeRect& rect, std::uint32_t edges, bool snap, std::int32_t grid)
{
    // Works with the first and last pixel of each axis. A rectangle at 12 of width 30 ends at 41;
    // moving its right edge on a grid of 10 gives 40 - 1 = 39, so the width becomes 28 and the
    // left edge stays off the grid.
    std::int32_t left = rect.x;
    std::int32_t top = rect.y;
    std::int32_t right = rect.x + rect.width - 1;
    std::int32_t bottom = rect.y + rect.height - 1;
    if (snap) {
        if (edges & EdgeLeft)
            left = floorTo(left, grid);
        if (edges & EdgeTop)
            top = floorTo(top, grid);
        if (edges & EdgeRight)
            right = floorTo(right, grid) - 1;
        if (edges & EdgeBottom)
            bottom = floorTo(bottom, grid) - 1;
    }
    // Snapping can carry an edge past the one opposite: at 12 with width 5 and a grid of 10 the
    // right edge lands on 9, and the swap gives 9 to 12. The width and height returned are thus at
    // least 1.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return { left, top, right - left + 1, bottom - top + 1 };
}

} // namespace

GaugePoint GaugeSelection::moveBy(GaugePoint offset)
{
    InsertBracket bracket(setupOfGauges());
    if (snapEnabled_) {
        const auto grid = static_cast<std::int32_t>(snapSize_);
        // The position reached is put on the grid, not the distance: bounds at 12 moved by 9 on a
        // grid of 10 go to 20, an offset of 8. An axis with no movement is left alone, so a
        // sideways drag does not pull the gauges up to a grid line.
        if (offset.x != 0)
            offset.x = floorTo(transformBounds_.x + offset.x, grid) - transformBounds_.x;
        if (offset.y != 0)
            offset.y = floorTo(transformBounds_.y + offset.y, grid) - transformBounds_.y;
    }
    // Each gauge may change the offset and passes it on to the next. All gauges then move by the
    // one final offset, which keeps their layout; it may leave them off the grid. The offset
    // really applied is returned.
    for (const TransformEntry& entry : transformEntries_)
        offset = entry.gauge->clampDelta(offset);
    if (offset.x == 0 && offset.y == 0)
        return offset;
    transformBounds_.x += offset.x;
    transformBounds_.y += offset.y;
    for (const TransformEntry& entry : transformEntries_)
        entry.gauge->moveBy(offset);
    return offset;
}

GaugeRect GaugeSelection::resizeTo(const GaugeRect& rect, std::uint32_t edges)
{
    const GaugeRect target = snapRect(rect, edges, snapEnabled_, static_cast<std::int32_t>(snapSize_));
    InsertBracket bracket(setupOfGauges());
    const GaugeRect& b = bounds_;
    for (const TransformEntry& entry : transformEntries_) {
        // Position and size are taken as fractions of bounds_, both from the start of the
        // transform, so rounding does not add up over the steps of a drag. Bounds without width or
        // height leave all fractions at 0, which puts every gauge at the target's corner with size
        // 1 by 1.
        double fx = 0.0;
        double fy = 0.0;
        double fw = 0.0;
        double fh = 0.0;
        if (b.width != 0 && b.height != 0) {
            fx = double(entry.start.x - b.x) / b.width;
            fy = double(entry.start.y - b.y) / b.height;
            fw = double(entry.start.width) / b.width;
            fh = double(entry.start.height) / b.height;
        }
        // The fractions are applied to width - 1, the distance from first to last pixel, and the 1
        // is added back below. A gauge that fills bounds_ has fx 0 and fw 1 and gets exactly the
        // target's width. One in the right half (fx 0.5, fw 0.5) of a target 101 wide at 0 starts
        // at 50 and is 51 wide.
        const double x1 = target.x + (target.width - 1) * fx;
        const double y1 = target.y + (target.height - 1) * fy;
        const GaugeRect r { static_cast<std::int32_t>(std::ceil(x1)), static_cast<std::int32_t>(std::ceil(y1)),
            static_cast<std::int32_t>(std::ceil(target.x + (target.width - 1) * (fx + fw) - x1)) + 1,
            static_cast<std::int32_t>(std::ceil(target.y + (target.height - 1) * (fy + fh) - y1)) + 1 };
        entry.gauge->setRect(r);
    }
    // Only transformBounds_ follows the resize; bounds_ has to stay as the measure for the next
    // step.
    transformBounds_ = target;
    return target;
}

void GaugeSelection::refreshTransform()
{
    // Makes the present rectangles the new start, so a later cancelTransform returns to this point
    // and not to the one before.
    for (TransformEntry& entry : transformEntries_)
        entry.start = entry.gauge->rect();
    bounds_ = unionOfSelected();
    transformBounds_ = bounds_;
}

void GaugeSelection::cancelTransform()
{
    {
        // The inner block closes the setup update before the bounds are reset. bounds_ still holds
        // the start, as moveBy and resizeTo do not write to it.
        InsertBracket bracket(setupOfGauges());
        for (const TransformEntry& entry : transformEntries_)
            entry.gauge->setRect(entry.start);
    }
    transformBounds_ = bounds_;
}

void GaugeSelection::recomputeTransformBounds()
{
    // Leaves bounds_ and the start rectangles alone, so the transform can still be cancelled.
    transformBounds_ = unionOfSelected();
}

void GaugeSelection::reportChangeAll()
{
    for (const std::shared_ptr<Gauge>& gauge : gauges_)
        gauge->notifyChanged();
}
