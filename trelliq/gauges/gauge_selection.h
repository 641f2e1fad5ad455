// GaugeSelection: the selected gauges of one screen page and the editing commands that act on them:
// clipboard, delete, group, ungroup, depth order, selection by rectangle, and the move and resize
// of the selected gauges with snapping (a transform). Selection changes are undoable steps and are
// announced once, when the outermost change (or setup update) has finished.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/gauges/gauge_geometry.h"
#include "trelliq/setup/setup_node.h"
#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/undo/command.h"

class Gauge;
class GaugeCopyData;
class GaugeModel;
class GaugeSelection;
class Setup;

namespace vork {
class UndoHandler;
}

/// Resize edges.
enum GaugeEdge : std::uint32_t {
    EdgeTop = 0x0001,
    EdgeLeft = 0x0010,
    EdgeBottom = 0x0100,
    EdgeRight = 0x1000,
    EdgeAll = 0x1111,
};

/// The open record of one selection change: the selection's text when the change began.
class GaugeSelectionUndo
{
public:
    /// vork::InternalException "Selection undo scope already active" while open, "Invalid selection
    /// object passed to GaugeSelectionUndo::begin" for null.
    void begin(GaugeSelection* selection);
    /// Inside an open undo macro, pushes a "Selection change" command when the text changed; then
    /// closes the record. Outside a macro nothing is recorded: choosing gauges is no edit.
    /// vork::InternalException "GaugeSelectionUndo::end: invalid selection object" when not open,
    /// "Invalid handler object passed to GaugeSelectionUndo::end" for a null handler.
    void end(vork::UndoHandler* handler);
    /// Closes the record without recording.
    void drop();
    bool isOpen() const { return selection_ != nullptr; }

private:
    GaugeSelection* selection_ = nullptr;
    std::string textBefore_;
};

/// One recorded selection change: undo and redo hand the text to the selection, which applies it
/// when the setup update around the undo or redo closes.
class GaugeSelectionUndoCommand final : public vork::Command
{
public:
    /// The text after is the selection's text now.
    GaugeSelectionUndoCommand(GaugeSelection* selection, const std::string& textBefore);
    void redo() override;
    void undo() override;
    /// Takes over the text before of an earlier selection command.
    bool mergeWith(vork::Command* earlier) override;
    void description(vork::String& out, int row, int kind) const override;
    bool hasEffect() const { return textBefore_ != textAfter_; }
    const std::string& textBefore() const { return textBefore_; }
    const std::string& textAfter() const { return textAfter_; }

private:
    /// vork::Exception "Invalid selection object" once the selection is gone.
    void apply(const std::string& text);

    vork::GuardedPtr<GaugeSelection> selection_;
    std::string textBefore_;
    std::string textAfter_;
};

/// Keeps the application's top window frozen while it lives, so that the many model changes of one
/// command repaint once. The toolkit side installs the hook: it freezes the window unless it is
/// frozen already and returns what thaws it (empty: nothing to thaw). Without a hook, nothing.
class TopWindowFreeze
{
public:
    using Hook = std::function<std::function<void()>()>;
    static void setHook(Hook hook);
    static bool hasHook();

    TopWindowFreeze();
    ~TopWindowFreeze();
    TopWindowFreeze(const TopWindowFreeze&) = delete;
    TopWindowFreeze& operator=(const TopWindowFreeze&) = delete;

private:
    std::function<void()> thaw_;
};

/// GUI thread only.
class GaugeSelection : public vork::GuardedObject, public SetupUpdateListener
{
public:
    struct TransformEntry
    {
        std::shared_ptr<Gauge> gauge;
        GaugeRect start;
    };

    /// Empty, snapping on at 5 pixels, bound to the page model when given.
    explicit GaugeSelection(GaugeModel* model = nullptr);
    ~GaugeSelection() override;
    GaugeSelection(const GaugeSelection&) = delete;
    GaugeSelection& operator=(const GaugeSelection&) = delete;

    /// A selection without page model that holds the gauges as they are given (a group's members,
    /// to be fitted into a new rectangle), with the snap settings of the model's own selection when
    /// it has one.
    static std::unique_ptr<GaugeSelection> temporary(
        const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeModel* snapFrom);

    // --- state
    GaugeModel* model() const { return model_.get(); }
    const std::vector<std::shared_ptr<Gauge>>& gauges() const { return gauges_; }
    const vork::ModelSelection& indexes() const { return indexes_; }
    bool isEmpty() const { return gauges_.empty(); }
    /// False without a live page model (a temporary selection answers from its list).
    bool isSelected(const Gauge* gauge) const;
    const GaugeRect& bounds() const { return bounds_; }
    const GaugeRect& transformBounds() const { return transformBounds_; }
    const std::vector<TransformEntry>& transformEntries() const { return transformEntries_; }
    bool snapEnabled() const { return snapEnabled_; }
    std::uint32_t snapSize() const { return snapSize_; }
    /// A size of 0 is taken as 5.
    void setSnapSettings(bool enabled, std::uint32_t size);
    std::shared_ptr<Gauge> first() const;
    std::shared_ptr<Gauge> last() const;
    /// The first selected gauge (selection order) whose rectangle holds the point.
    std::shared_ptr<Gauge> gaugeAt(GaugePoint point) const;
    bool hasResizableGauge() const;
    /// The undo handler of the page model's setup, or null.
    vork::UndoHandler* undoHandler() const;

    // --- selection changes; true when the selection changed
    bool add(const std::shared_ptr<Gauge>& gauge);
    bool addGauges(const std::vector<std::shared_ptr<Gauge>>& gauges);
    bool addChildren(Gauge& group);
    bool remove(const std::shared_ptr<Gauge>& gauge);
    bool setSelected(const std::shared_ptr<Gauge>& gauge, bool selected);
    bool clear();
    bool setSelection(const vork::ModelSelection& selection);
    bool selectAll();
    /// Under parent (the top level for the invalid index): selects exactly the gauges wholly inside.
    bool selectInRect(const GaugeRect& rect, const vork::ModelIndex& parent = vork::ModelIndex());
    void selectNext();
    void selectPrevious();

    // --- commands
    /// The selected gauges onto the clipboard (trelliq_gauges_clipboard).
    void copy();
    /// copy, then deleteSelected (trelliq_gauges_clipboard).
    void cut();
    /// False when the clipboard held no gauges (trelliq_gauges_clipboard).
    bool paste();
    /// The page model writes the selected gauges into the copy data (with fresh UUIDs).
    void copyTo(GaugeCopyData& data);
    /// "Paste Gauge(s)": the copied gauges after the first selected one (the top level when none),
    /// then selected; copies lying exactly on a twin are moved one step (a snap size above 10, else
    /// 10) down and right, or up and left when that would pass the screen's edge.
    bool pasteFrom(GaugeCopyData& data);
    bool deleteSelected();
    bool group();
    bool ungroup();
    void raise();
    void lower();
    void raiseToTop();
    void lowerToBottom();
    static bool canPaste();
    bool canGroup() const { return gauges_.size() >= 2; }
    bool canUngroup() const;
    bool canRaise() const;
    bool canLower() const;
    bool canRaiseToTop() const;
    bool canLowerToBottom() const;
    /// Drops selected gauges whose items are gone (indexes and bounds stay); true when any was.
    bool dropDeletedGauges();

    // --- transforms
    /// The leaves under the selection with their rectangles; bounds and transformBounds := the union
    /// of the selected gauges' rectangles.
    void beginTransform();
    /// Snapped, limited by every gauge, one setup update; returns the offset applied.
    GaugePoint moveBy(GaugePoint offset);
    /// Fits the transform's gauges into the rectangle: the moving edges are snapped when snapping is
    /// on, each gauge is scaled in proportion from bounds to the result (Gauge::setRect), all inside
    /// one setup update. Returns the rectangle used.
    GaugeRect resizeTo(const GaugeRect& rect, std::uint32_t edges);
    /// Commit: the gauges' rectangles become the start of the next step.
    void refreshTransform();
    /// Every gauge back to its start rectangle.
    void cancelTransform();
    void recomputeTransformBounds();
    void reportChangeAll();

    // --- model and notification
    void setModel(GaugeModel* model);
    void beginNotifyScope();
    /// std::runtime_error "Unexpected: GaugeSelection::endNotifyScope() unbalanced" without a scope.
    void endNotifyScope();
    int notifyDepth() const { return notifyDepth_; }
    /// Pending text set, or the setup's undo history executing.
    bool isSuspended() const;
    std::string selectionText() const;
    /// Applied (by row paths) when the outermost notify scope closes.
    void setPendingText(const std::string& text) { pendingText_ = text; }
    void storePendingText() { pendingText_ = selectionText(); }
    /// Opens a notify scope and, unless one is open or the selection is suspended, an undo record;
    /// endRecording closes both (recording the change). For changes that span several calls.
    void beginRecording();
    void endRecording();

    /// Raised with indexes when the selection changed.
    vork::Signal<const vork::ModelSelection&> selectionChanged;

    // --- SetupUpdateListener
    void beginUpdate() override { beginNotifyScope(); }
    /// An end without a begin (a selection made inside an update) is ignored.
    void endUpdate(bool) override
    {
        if (notifyDepth_ > 0)
            endNotifyScope();
    }

private:
    class Frame;
    friend class Frame;

    GaugeRect unionOfSelected() const;
    Setup* setupOfGauges() const;
    void markChanged();
    bool addOne(const std::shared_ptr<Gauge>& gauge);
    bool removeOne(const std::shared_ptr<Gauge>& gauge);
    bool clearAll();
    bool replaceFrom(const vork::ModelSelection& selection);
    void detachModel();

    vork::GuardedPtr<GaugeModel> model_;
    vork::ModelSelection indexes_;
    GaugeRect bounds_;
    std::vector<std::shared_ptr<Gauge>> gauges_;
    std::vector<TransformEntry> transformEntries_;
    GaugeRect transformBounds_;
    int notifyDepth_ = 0;
    bool changePending_ = false;
    GaugeSelectionUndo undo_;
    std::string pendingText_;
    bool snapEnabled_ = true;
    std::uint32_t snapSize_ = 5;
    std::vector<bool> recordingOpened_;
    vork::Connection removedConnection_;
    bool listening_ = false;
};
