// Grids bound to a vork::Model: cells show the model's texts, the selection is a selection of
// model indexes, check boxes toggle a model value and editors come from an editor factory. The
// concrete ModelGrid and ModelGridAuto (columns sharing the visible width) derive from it.
#pragma once

#include "vork/grid/abstract_grid.h"
#include "vork/model/model.h"

namespace vork::gui::wx {

// Joins a model to the abstract grid by overriding its text, state, selection, painting, mouse,
// key and editor operations in terms of model indexes. The model is held through one guarded
// pointer, and code here and in derived classes reaches it through that pointer, so it must allow
// for null. Two selections are exposed side by side, one for the grid's own model and one for the
// root source, and the mapping methods translate single indexes between those two. Indexes and
// flags kept as fields carry the state of a press, drag or drop from one event to the next, while
// signals report the results to listeners.
class AbstractModelGrid : public AbstractGrid
{
public:
    AbstractModelGrid(wxWindow* parent, long style);
    AbstractModelGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style);
    // Pure, so this class cannot be instantiated even if nothing else is left abstract. It still
    // needs a definition outside the class, because the destructor of each derived grid calls it.
    ~AbstractModelGrid() override = 0;

    /// Watches the model (null shows nothing); the grid holds one reference while it lives.
    virtual void setModel(Model* model);
    ModelIndex indexAtWindowPoint(const wxPoint& point);
    void selectSource(const ModelSelection& selection);
    void selectFrom(const ModelSelection& selection, Model* fromModel);
    void extendSelection(int dx, int dy);
    virtual void expandAll(bool expand);
    virtual void setExpanded(const ModelIndex& index, bool expand);
    ModelSelection selectionFor(Model* otherModel);
    // Stores the pointer and does nothing more: an editor that is already open is not touched, and
    // no ownership is taken here. Passing null puts the grid back to having no factory.
    void setEditorFactory(ModelEditorFactory* factory) { editorFactory_ = factory; }
    ModelEditorFactory* editorFactory() const { return editorFactory_; }
    virtual void updateLayout();
    void clearModel();
    virtual void ensureSourceIndexVisible(const ModelIndex& sourceIndex);
    virtual void ensureSourceSelectionVisible(const ModelSelection& selection);
    virtual wxRect indentedRect(const wxRect& rect, const ModelIndex& index);
    /// Where a cell draws its check box and text: the cell itself here, after the tree's indent and
    /// expander in a tree.
    virtual wxRect checkArea(int row, int column) { return cellRect(row, column); }
    void toggleCheck(const ModelIndex& index);
    void setDropMarker(const ModelIndex& index, int flag);
    void setDropTarget(const ModelIndex& index);
    void clearDropFeedback();
    void revalidateSelection();
    void emitCellDragStarted(GridCellEvent& event);
    virtual void onRowsInserted(const ModelIndex& parent, int first, int last);
    virtual void onRowsRemoved(const ModelIndex& parent, int first, int last);
    virtual void onModelDataChanged(const ModelSelection& cells, const Model* model);
    virtual void onSourceChanged(Model* model, Model* source);
    virtual void onModelReset();

    void setRightClickSelects(bool on) { rightClickSelects_ = on; }
    void setNoDragThreshold(bool on) { noDragThreshold_ = on; }
    void setEnterTogglesCheck(bool on) { enterTogglesCheck_ = on; }
    void setDoubleClickTogglesCheck(bool on) { doubleClickTogglesCheck_ = on; }
    void setEditWithMultipleSelection(bool on) { editWithMultipleSelection_ = on; }
    void setKeepSourceSelection(bool on) { keepSourceSelection_ = on; }
    // Refers to the field itself, so the value seen through it changes when the grid moves its
    // anchor. Copy the index to keep it across later calls.
    const ModelIndex& anchorIndex() const { return anchorIndex_; }
    const ModelIndex& dropMarkerIndex() const { return dropMarkerIndex_; }
    // Read it together with dropMarkerIndex(); it is 0 until a marker has been set.
    int dropMarkerFlag() const { return dropMarkerFlag_; }
    const ModelIndex& dropTargetIndex() const { return dropTargetIndex_; }
    const ModelIndex& currentIndex() const { return currentIndex_; }

    // The selection is passed by reference, so a listener that needs it after its handler returns
    // should take a copy.
    Signal<const ModelSelection&> selectionChanged;
    Signal<const ModelSelection&> sourceSelectionChanged;
    Signal<ModelIndex> indexPressed;
    Signal<ModelIndex> indexActivated;
    Signal<ModelIndex> sourceIndexPressed;
    Signal<ModelIndex> sourceIndexActivated;
    // The event is passed by non-const reference, so a change made by one listener is seen by the
    // later ones and by the code that emitted it.
    Signal<GridCellEvent&> cellDragStarted;
    Signal<Model*> modelChanged;
    Signal<ModelIndex> contextMenuForIndex;
    Signal<ModelIndex, wxPoint> contextMenuAtIndex;
    Signal<ModelIndex, bool> checkToggled;

    // --- the abstract grid's operations, for a model
    String cellText(int row, int column) override;
    String cellToolTip(int row, int column) override;
    int columnSpan(int row, int column) override;
    int rowSpan(int row, int column) override;
    int cellState(int row, int column) override;
    Model* model() const override;
    ModelIndex indexAt(int x, int y) override;
    ModelIndex index(int row, int column) override;
    ModelIndex cellIndex(int row, int column) override;
    ModelIndex mapFromRootSource(const ModelIndex& index) override;
    ModelIndex mapToRootSource(const ModelIndex& index) override;
    // Returns the selection stored in the base class by reference, without a copy. Copy it before
    // a call that may change the selection, such as setSelection() or clearSelection().
    const ModelSelection& selection() override { return currentSelection_; }
    const ModelSelection& sourceSelection() override { return rootSourceSelection_; }
    void relayout() override;
    void cellsChanged(const ModelSelection& cells) override;
    void setSelection(const ModelSelection& selection) override;
    bool moveCurrent(int dx, int dy) override;
    void ensureSelectionVisible() override;
    void ensureIndexVisible(const ModelIndex& index) override;
    bool onDeleteKey(wxKeyEvent& event) override;
    void beginEdit(bool focus) override;
    void clearSelection() override;
    bool isCellSelected(int row, int column) override;
    void cellColours(GridCellPaintContext& context, wxColour* background, wxColour* text) override;
    bool handlesTab(wxKeyEvent& event, bool backward) override;
    void onViewportMouse(wxMouseEvent& event) override;
    void onViewportCaptureLost(wxMouseCaptureLostEvent& event) override;
    void paintOverlay(wxDC& dc, const wxRect& rect) override;
    void onContextMenu(wxContextMenuEvent& event) override;
    void onCellMouseDown(GridCellEvent& event) override;
    void onCellClick(GridCellEvent& event) override;
    void onCellDoubleClick(GridCellEvent& event) override;
    void onCellDrag(GridCellEvent& event) override;
    wxWindow* createEditor(int row, int column) override;
    void destroyEditor(wxWindow* editor) override;
    void onViewportKeyDown(wxKeyEvent& event) override;

protected:
    /// The live model or null.
    Model* liveModel() const { return model_.get(); }

private:
    void connectModel();
    // Takes the model as an argument instead of reading model_, so it can also be given a model
    // that the field no longer holds.
    void disconnectModel(Model* model);
    void syncColumns();
    // Works on a copy: the argument and the grid stay unchanged, so the caller must use the
    // returned selection.
    ModelSelection normalised(const ModelSelection& selection) const;
    /// Recomputes the root source selection; true when it changed.
    bool updateRootSourceSelection();
    bool checkToggleAllowed(const ModelIndex& index) const;
    void toggleCheckValue(const ModelIndex& index);

    // Guarded, so it reads as null once the model has been destroyed elsewhere. Test the result of
    // liveModel() on each use rather than keeping the raw pointer between events.
    RefCountedGuardedPtr<Model> model_;
    // A plain pointer, unlike model_: it is not cleared when the factory is destroyed, so the
    // factory must outlive its use here or be replaced through setEditorFactory().
    ModelEditorFactory* editorFactory_ = nullptr;
    bool rightClickSelects_ = true;
    bool pressedOnSelection_ = false;
    bool noDragThreshold_ = false;
    ModelIndex clickedIndex_;
    ModelSelection dragStartSelection_;
    ModelIndex anchorIndex_;
    ModelIndex currentIndex_;
    ModelIndex dropMarkerIndex_;
    int dropMarkerFlag_ = 0;
    ModelIndex dropTargetIndex_;
    bool enterTogglesCheck_ = true;
    bool doubleClickTogglesCheck_ = true;
    bool editWithMultipleSelection_ = true;
    bool keepSourceSelection_ = false;
    // Starts at (0, 0), which is also a real position, so the value alone does not tell whether a
    // press has happened.
    wxPoint pressPoint_ { 0, 0 };
};

/// The plain concrete model grid.
class ModelGrid : public AbstractModelGrid
{
public:
    ModelGrid(wxWindow* parent, long style);
    ModelGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style);
    ~ModelGrid() override;
};

/// A model grid whose columns share the visible width by weight and whose rows follow the font.
class ModelGridAuto : public AbstractModelGrid
{
public:
    // Offers no overload with axes, unlike ModelGrid, so a caller cannot supply its own column or
    // row axis.
    ModelGridAuto(wxWindow* parent, long style);
    ~ModelGridAuto() override;
};

} // namespace vork::gui::wx
