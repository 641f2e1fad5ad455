// The toolkit half of the grid collaborators: cell renderers (cell_renderer_interface.h), the
// editor factory that makes a cell's editor window and the header a grid places above its cells.
#pragma once

#include "vork/grid/cell_renderer_interface.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/model_index.h"
#include "vork/signals/guarded.h"

#include <wx/gdicmn.h>

class wxWindow;

namespace vork::gui::wx {

/// Makes editor windows for cells. Not owned by the grid that uses it.
class ModelEditorFactory
{
public:
    virtual ~ModelEditorFactory();
    /// Whether the factory is given the root source model and indexes mapped to it.
    virtual bool wantsSourceIndexes() const { return true; }
    /// A child of parent, or null when the cell has no editor. The editor ends itself through
    /// host->endEdit.
    virtual wxWindow* createEditor(wxWindow* parent, Model* model, const ModelIndex& index,
        const EditorAlignment& alignment, ModelEditorHost* host)
        = 0;
    /// Destroys the window on a later pass of the event loop unless it is gone by then.
    virtual void destroyEditor(wxWindow* editor, Model* model, const ModelIndex& index,
        const EditorAlignment& alignment, ModelEditorHost* host);
};

/// A header shown beside a grid's cells; the grid holds it by a counted guarded pointer.
class GridHeader : public RefCountedGuardedObject
{
public:
    ~GridHeader() override;
    virtual wxWindow* window() = 0;
    virtual void setModel(Model* model) = 0;
    /// wxHORIZONTAL (4) for column headers.
    virtual int orientation() const = 0;
    virtual wxSize size() const = 0;
    virtual int sectionCount() const = 0;
    virtual void setSectionSize(int section, float size) = 0;
    virtual void setUniformSectionSize(float size) = 0;
    virtual void setGeometry(const wxRect& rect) = 0;
    virtual void setScrollOffset(int offset) = 0;
    /// Bit 0 the descending arrow, bit 1 the ascending arrow.
    virtual void setSortIndicator(int section, int flags) = 0;
    /// Alignment of a section's title (0 left, 1 centre, 2 right); nothing by default.
    virtual void setSectionAlignment(int section, int alignment);
};

} // namespace vork::gui::wx
