// The headless document and view bases: views attached and detached, updates to all but the sender.
#include "mfc/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

class LogView : public CView
{
public:
    LogView(std::vector<std::string>& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void OnUpdate(CView*, long hint, CObject*) override { mLog.push_back(mName + std::to_string(hint)); }
    void EndOpenEdit() override
    {
        mLog.push_back(mName + " ended");
        if (removes && GetDocument())
            GetDocument()->RemoveView(*removes);
    }
    /// A view its edit's end takes off the document (an update that closes another window).
    CView* removes = nullptr;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

TEST(DocumentBase, UpdatesReachEveryViewButTheSender)
{
    std::vector<std::string> log;
    CDocument document;
    LogView a(log, "a");
    LogView b(log, "b");
    document.AddView(a);
    document.AddView(b);
    document.AddView(a);
    EXPECT_EQ(document.GetViews().size(), 2u);
    EXPECT_EQ(a.GetDocument(), &document);
    document.UpdateAllViews(nullptr, 1);
    document.UpdateAllViews(&a, 2);
    EXPECT_EQ(log, (std::vector<std::string> { "a1", "b1", "b2" }));
}

TEST(DocumentBase, ViewsAndDocumentsLetGoOfEachOther)
{
    std::vector<std::string> log;
    auto view = std::make_unique<LogView>(log, "v");
    {
        CDocument first;
        CDocument second;
        first.AddView(*view);
        second.AddView(*view);
        EXPECT_TRUE(first.GetViews().empty());
        EXPECT_EQ(view->GetDocument(), &second);
        auto gone = std::make_unique<LogView>(log, "g");
        second.AddView(*gone);
        gone.reset();
        EXPECT_EQ(second.GetViews().size(), 1u);
    }
    EXPECT_EQ(view->GetDocument(), nullptr);
}

TEST(DocumentBase, RemovingAViewDetachesItOnlyFromThatDocument)
{
    std::vector<std::string> log;
    CDocument owner;
    CDocument other;
    LogView view(log, "v");
    LogView kept(log, "k");
    owner.AddView(view);
    owner.AddView(kept);

    // A document that does not hold the view leaves it where it is.
    other.RemoveView(view);
    EXPECT_EQ(view.GetDocument(), &owner);
    EXPECT_EQ(owner.GetViews().size(), 2u);

    owner.RemoveView(view);
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_EQ(owner.GetViews(), (std::vector<CView*> { &kept }));
    EXPECT_EQ(kept.GetDocument(), &owner);
    owner.UpdateAllViews(nullptr, 3);
    EXPECT_EQ(log, (std::vector<std::string> { "k3" }));

    // Removed twice: still detached, nothing else changes.
    owner.RemoveView(view);
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_EQ(owner.GetViews().size(), 1u);
}

// The open edits end in every view in the order they came; a view taken off meanwhile is left out.
TEST(DocumentBase, OpenEditsEndInEveryViewStillThere)
{
    std::vector<std::string> log;
    CDocument document;
    LogView a(log, "a");
    LogView b(log, "b");
    LogView c(log, "c");
    for (LogView* view : { &a, &b, &c })
        document.AddView(*view);
    document.EndOpenEdits();
    EXPECT_EQ(log, (std::vector<std::string> { "a ended", "b ended", "c ended" }));
    log.clear();
    a.removes = &b;
    document.EndOpenEdits();
    EXPECT_EQ(log, (std::vector<std::string> { "a ended", "c ended" }));
    EXPECT_EQ(b.GetDocument(), nullptr);
}

TEST(DocumentBase, PathTitleAndModifiedFlag)
{
    CDocument document;
    EXPECT_FALSE(document.IsModified());
    document.SetModifiedFlag();
    EXPECT_TRUE(document.IsModified());
    document.SetPathName("/data/cars/body.dbc");
    EXPECT_EQ(document.GetPathName(), "/data/cars/body.dbc");
    EXPECT_EQ(document.GetTitle(), "body.dbc");
    EXPECT_FALSE(document.OnCmdMsg(1, 0, nullptr, nullptr));
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_FALSE(document.IsModified());
}

} // namespace
} // namespace editor
