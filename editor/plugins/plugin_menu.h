// Menus as data: items with command ids and texts, separators and submenus, built by the editor's
// logic and shown by the window layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbMenu;

struct VSgbMenuItem
{
    int id = 0; ///< 0 for a separator or a submenu
    std::string text;
    bool separator = false;
    std::shared_ptr<VSgbMenu> submenu;
};

class VSgbMenu
{
public:
    void AppendItem(int id, const std::string& text) { mItems.push_back({ id, text, false, nullptr }); }
    void AppendSeparator() { mItems.push_back({ 0, {}, true, nullptr }); }
    /// Appends a submenu and returns it.
    VSgbMenu& AppendSubmenu(const std::string& text)
    {
        mItems.push_back({ 0, text, false, std::make_shared<VSgbMenu>() });
        return *mItems.back().submenu;
    }
    void RemoveItem(std::size_t position) { mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(position)); }

    const std::vector<VSgbMenuItem>& Items() const { return mItems; }
    std::size_t ItemCount() const { return mItems.size(); }
    /// The id of the first item; -1 for an empty menu.
    int FirstItemId() const { return mItems.empty() ? -1 : mItems.front().id; }

private:
    std::vector<VSgbMenuItem> mItems;
};

} // namespace editor
