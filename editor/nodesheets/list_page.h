// A relation list page: the objects related to the sheet's object in a list with Add..., Remove and
// View...; the page changes only its own list, which the sheet's apply hands to the kind's apply
// step. Add offers the objects not listed yet through the object chooser.
#pragma once

#include "editor/gui/property_sheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxButton;

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;
class VSgbListCtrlEx;
class VSgbViewDataRoot;

/// Which of the offered objects the user chose (indices into offered); an empty answer changes
/// nothing. By default "Choose Objects" (the selection dialog) asks; tests install their own.
using VSgbObjectChooser = std::function<std::vector<std::size_t>(
    wxWindow* parent, const std::vector<VSgbViewDataRoot*>& offered)>;
/// Installs the chooser of every list page; the previous one.
VSgbObjectChooser SetObjectChooser(VSgbObjectChooser chooser);
/// Asks the installed chooser.
std::vector<std::size_t> ChooseObjects(wxWindow* parent, const std::vector<VSgbViewDataRoot*>& offered);

class VSgbObjectListPage : public VSgbPropertyPage
{
public:
    enum : int { kList = 1229, kAdd = 1088, kAddAll = 1089, kRemove = 1071, kView = 1349 };
    struct Kind
    {
        unsigned templateId = 0;
        std::string caption;
        /// A row's view over an adapter of the page's kind (view context 30).
        std::function<std::unique_ptr<VSgbViewDataRoot>(VDataAdRoot&)> makeView;
        /// Every object of the kind in the database, in its order.
        std::function<std::vector<VDataAdRoot*>()> all;
        /// Two adapters stand for the same object.
        std::function<bool(const VDataAdRoot&, const VDataAdRoot&)> same;
        /// View...: shows the row's object (read-only); none: nothing happens.
        std::function<void(VDataAdRoot&)> view;
        /// Rows shown directly under an object's row (a packet's sub-signals): not items of the
        /// list, never saved; isSubRow tells their views apart. None: no such rows.
        std::function<std::vector<std::unique_ptr<VSgbViewDataRoot>>(VDataAdRoot&)> subRows;
        std::function<bool(const VSgbViewDataRoot&)> isSubRow;
        /// The list's columns the rows are sorted by when the page opens, one after the other
        /// (none: the order of the items).
        std::vector<int> sortColumns;
    };
    /// items: the related objects when the sheet opens; modifiable false keeps Add and Remove disabled;
    /// buttonsShown false hides them.
    VSgbObjectListPage(VSgbDatabaseDocument& document, Kind kind, std::vector<VDataAdRoot*> items,
        bool modifiable, bool buttonsShown = true);
    ~VSgbObjectListPage() override;

    /// The list as the last saving exchange left it (the related objects until then).
    const std::vector<VDataAdRoot*>& GetItems() const { return mItems; }
    /// Replaces the list (and the rows, once the page has its window); not marked modified.
    void SetItems(std::vector<VDataAdRoot*> items);
    /// Inserts rows for the objects, each at the row count before the first: the last one ends up
    /// first. Marks the page modified.
    void InsertItems(const std::vector<VDataAdRoot*>& objects);
    /// A second Add button (1089), "A&dd: all\nfrom one message"; before the page has its window.
    void SetAddAll(std::function<void()> action);
    void OnAddAll()
    {
        if (mAddAll)
            mAddAll();
    }
    wxButton* AddAllButton() const { return mAddAllButton; }
    template <typename Ad> std::vector<Ad*> ItemsAs() const
    {
        std::vector<Ad*> typed;
        for (VDataAdRoot* item : mItems)
            typed.push_back(static_cast<Ad*>(item));
        return typed;
    }

    /// The buttons' actions (also reached through the buttons).
    void OnAdd();
    void OnRemove();
    void OnView();
    /// Remove and View stay off while a sub row is selected without the row it stands under.
    void UpdateButtons();
    VSgbListCtrlEx* List() const { return mList; }
    wxButton* AddButton() const { return mAddButton; }
    wxButton* RemoveButton() const { return mRemoveButton; }
    wxButton* ViewButton() const { return mViewButton; }
    /// Called after Remove with the objects it took away (the node's Rx page keeps another page in line).
    void SetOnRemoved(std::function<void(const std::vector<VDataAdRoot*>&)> onRemoved)
    {
        mOnRemoved = std::move(onRemoved);
    }
    /// Called after Add with the objects it added.
    void SetOnAdded(std::function<void(const std::vector<VDataAdRoot*>&)> onAdded)
    {
        mOnAdded = std::move(onAdded);
    }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void Fill();
    void AddRow(int row, VDataAdRoot& adapter);
    void ReadRows();
    bool IsSubRow(int row) const;
    /// Takes every sub row out and puts those of the listed objects back under their rows.
    void RebuildSubRows();
    bool IsSubRowSelectedAlone() const;

    VSgbDatabaseDocument* mDocument;
    Kind mKind;
    std::vector<VDataAdRoot*> mItems;
    bool mModifiable;
    bool mButtonsShown;
    std::size_t mColumnCount = 0;
    VSgbListCtrlEx* mList = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mRemoveButton = nullptr;
    wxButton* mViewButton = nullptr;
    wxButton* mAddAllButton = nullptr;
    std::function<void()> mAddAll;
    std::function<void(const std::vector<VDataAdRoot*>&)> mOnRemoved;
    std::function<void(const std::vector<VDataAdRoot*>&)> mOnAdded;
};

} // namespace editor
