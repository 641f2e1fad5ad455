// The explorer's lists of a large DBC file against the file's open: the tree's branches (and the
// first network, node and message) shown one after another in the list pane until painted, each
// once fresh and once again warm, then a message and a signal renamed while the Messages and the
// Signals list are shown, until the list is painted again. Needs a display (run it under
// testing/with_display.sh). Both sides are processor time of the same process.
//
//   editor_explorer_lists_bench DBC [N]          N fresh processes (default 5): medians, peak memory
//   editor_explorer_lists_bench --phase DBC      one fresh run (for the above): prints its figures
//   editor_explorer_lists_bench --open-only DBC  only opens the file (the peak of the open alone)
#include "bench/editor_gui_main.h"
#include "bench/editor_open.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using editor::VSgbExplBranch;

// One line of the result table. The numbers arrive in two passes: fresh and rows when the item is
// first shown, warm only after every item has been shown once. Times are processor seconds.
struct Shown
{
    std::string name;
    double fresh = 0;
    double warm = 0;
    int rows = 0;
};

// Update paints only what is already invalid, so a caller that wants a full repaint calls Refresh
// first. Several rounds are run because events handled in one can queue others or invalidate the
// window again.
void pumpAndPaint(wxWindow& window)
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->Yield(true);
        window.Update();
    }
}

/// Processor seconds from selecting the tree item until the list is painted.
double showItem(editor::VSgbExplorerWindow& window, editor::VSgbTreeItem item)
{
    const double start = bench::processCpuSeconds();
    window.TreeView().Select(item);
    // Invalidates the whole list, so the Update calls that follow have something to paint even if
    // the selection left the list as it was.
    window.ListView().Refresh();
    pumpAndPaint(window.ListView());
    return bench::processCpuSeconds() - start;
}

// Null when the tree has no item for the branch; phase leaves such an entry out. The branch stays
// expanded afterwards.
editor::VSgbTreeItem firstChild(editor::VSgbExplorerWindow& window, VSgbExplBranch branch)
{
    editor::VSgbTreeItem parent = window.Tree().BranchItem(branch);
    if (!parent)
        return nullptr;
    window.TreeView().Expand(parent, true);
    return window.TreeView().FirstChild(parent);
}

// Standard output is written only at the very end, so a run that returns 1 gives compare no
// figures to read.
int phase(const std::string& path)
{
    // Done before the clock starts, so the settings are not charged to the open.
    bench::installBenchSettings();
    const double openStart = bench::processCpuSeconds();
    auto document = bench::openEditorDocument(path);
    const double open = bench::processCpuSeconds() - openStart;
    if (!document) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    // The frame owns the explorer window as its parent, hence the plain pointers; Destroy at the
    // end disposes of both.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(0, 0), wxSize(1000, 700));
    auto* window = static_cast<editor::VSgbExplorerWindow*>(editor::CreateExplorerWindow(frame, *document));
    frame->Show();
    // Painting has to be part of the figures, so this waits for the window to be on screen, but
    // for 50 rounds at most; after that the run goes on regardless.
    for (int i = 0; i < 50 && !window->IsShownOnScreen(); ++i)
        pumpAndPaint(*frame);
    frame->Layout();
    // Gets the first painting of the frame out of the way, so that it does not count towards the
    // first list.
    pumpAndPaint(*frame);

    std::vector<std::pair<std::string, editor::VSgbTreeItem>> items;
    const std::pair<const char*, VSgbExplBranch> branches[]
        = { { "Networks", VSgbExplBranch::Networks }, { "Nodes", VSgbExplBranch::Nodes },
              { "Messages", VSgbExplBranch::Messages }, { "Signals", VSgbExplBranch::Signals } };
    for (const auto& [name, branch] : branches)
        if (editor::VSgbTreeItem item = window->Tree().BranchItem(branch))
            items.emplace_back(name, item);
    // Expanding the branches happens here, outside the clock, and is therefore in none of the list
    // times.
    for (const auto& [name, branch] : { std::pair { "a network", VSgbExplBranch::Networks },
             std::pair { "a node", VSgbExplBranch::Nodes }, std::pair { "a message", VSgbExplBranch::Messages } })
        if (editor::VSgbTreeItem item = firstChild(*window, branch))
            items.emplace_back(name, item);
    std::vector<Shown> shown;
    for (const auto& [name, item] : items) {
        Shown s;
        s.name = name;
        s.fresh = showItem(*window, item);
        s.rows = window->ListView().GetItemCount();
        shown.push_back(s);
    }
    // A second pass over all items rather than a repeat right after each one: with two or more
    // items, every selection then really changes the list. Both vectors have the same order, so
    // one index serves both.
    for (std::size_t i = 0; i < items.size(); ++i)
        shown[i].warm = showItem(*window, items[i].second);

    // A rename while the list of its kind is shown; the list follows the document's update.
    editor::VSgbDatabase& database = document->GetDatabase();
    // The first edit after the tree is built also gives every item its selected picture.
    double messageEdit = 0;
    // A messageEdit of 0 means that nothing has been measured yet: the first rename goes there,
    // the second here. Without messages both stay 0 and are still printed.
    double messageEditAgain = 0;
    double signalEdit = 0;
    double signalEditAgain = 0;
    if (editor::VSgbTreeItem messages = window->Tree().BranchItem(VSgbExplBranch::Messages);
        messages && !database.GetMessageList().empty()) {
        // The warm pass left another item selected; the time of this switch is dropped.
        showItem(*window, messages);
        for (const char* name : { "Renamed_message", "Renamed_again" }) {
            editor::VSgbViewMessage view(*database.GetMessageList().front(), *document, 30);
            // Building the view is left out; the clock covers the rename and the repaint it
            // causes.
            const double start = bench::processCpuSeconds();
            if (view.SetName(name, true, nullptr).Type() >= 120)
                return 1;
            // No Refresh here, unlike showItem: only what the update itself invalidated is
            // painted.
            pumpAndPaint(window->ListView());
            (messageEdit == 0 ? messageEdit : messageEditAgain) = bench::processCpuSeconds() - start;
        }
    }
    // Runs after the message renames, so when those took place the one-time cost of the first edit
    // is in messageEdit and not in signalEdit.
    if (editor::VSgbTreeItem signals = window->Tree().BranchItem(VSgbExplBranch::Signals);
        signals && !database.GetSignalList().empty()) {
        showItem(*window, signals);
        for (const char* name : { "Renamed_signal", "Renamed_signal_again" }) {
            editor::VSgbViewSignal view(*database.GetSignalList().front(), *document, 30);
            const double start = bench::processCpuSeconds();
            if (view.SetName(name, true, nullptr).Type() >= 120)
                return 1;
            pumpAndPaint(window->ListView());
            (signalEdit == 0 ? signalEdit : signalEditAgain) = bench::processCpuSeconds() - start;
        }
    }
    std::printf("open %.6f\n", open);
    // The bar separates the fields because names contain spaces, as in "list a
    // network|12|0.250000|0.100000". compare parses these lines, so both formats must change
    // together.
    for (const Shown& s : shown)
        std::printf("list %s|%d|%.6f|%.6f\n", s.name.c_str(), s.rows, s.fresh, s.warm);
    std::printf("edit message %.6f %.6f\nedit signal %.6f %.6f\npeak %ld\n", messageEdit, messageEditAgain,
        signalEdit, signalEditAgain, bench::ownPeakKiB());
    // Destroying a frame only queues its deletion; the Yield lets that be handled while the
    // document is still alive.
    frame->Destroy();
    wxTheApp->Yield(true);
    return 0;
}

int compare(const char* self, const std::string& path, int rounds)
{
    std::vector<double> opens, messageEdits, signalEdits, messageAgain, signalAgain, openOnlyPeaks;
    std::map<std::string, std::vector<double>> fresh, warm;
    std::map<std::string, int> rows;
    // The maps sort by name, which would put Messages before Networks; this keeps the order in
    // which phase showed the lists.
    std::vector<std::string> order;
    long peak = 0;
    for (int r = 0; r < rounds; ++r) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase", path });
        char line[512];
        const char* at = run.output.c_str();
        while (*at) {
            const char* end = std::strchr(at, '\n');
            const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
            const std::string text(at, std::min(length, sizeof line - 1));
            // Advances by the full length even if the copy was cut to 511 characters. The newline
            // is skipped only if there is one, so a last line without it ends on the terminator.
            at += length + (end ? 1 : 0);
            double value = 0;
            long kib = 0;
            int count = 0;
            double w = 0;
            // Room for the 127 characters the list pattern accepts, plus the terminator.
            char name[128] = {};
            if (std::sscanf(text.c_str(), "open %lf", &value) == 1) {
                opens.push_back(value);
            } else if (std::sscanf(text.c_str(), "edit message %lf %lf", &value, &w) == 2) {
                messageEdits.push_back(value);
                messageAgain.push_back(w);
            } else if (std::sscanf(text.c_str(), "edit signal %lf %lf", &value, &w) == 2) {
                signalEdits.push_back(value);
                signalAgain.push_back(w);
            } else if (std::sscanf(text.c_str(), "peak %ld", &kib) == 1) {
                peak = std::max(peak, kib);
            } else if (std::sscanf(text.c_str(), "list %127[^|]|%d|%lf|%lf", name, &count, &value, &w) == 4) {
                // Must come before the push below, since fresh[name] creates the entry.
                if (!fresh.count(name))
                    order.push_back(name);
                fresh[name].push_back(value);
                warm[name].push_back(w);
                rows[name] = count;
            }
        }
        // A process's peak never falls, so the open alone needs a process of its own.
        openOnlyPeaks.push_back(static_cast<double>(bench::runFresh(self, { "--open-only", path }).peakKiB));
    }
    const double open = bench::median(opens);
    std::printf("%s, %d fresh processes, medians of processor time\n", path.c_str(), rounds);
    std::printf("  open of the file          %9.1f ms\n", open * 1e3);
    for (const std::string& name : order) {
        // With an open of 0.4 s, a fresh time of 0.1 s prints as 100.0 ms (0.250x open); an open
        // of 0 prints the ratio as 0.
        const double f = bench::median(fresh[name]);
        const double w = bench::median(warm[name]);
        std::printf("  list %-12s %7d rows  fresh %8.1f ms (%.3fx open)  warm %8.1f ms (%.3fx open)\n",
            name.c_str(), rows[name], f * 1e3, open > 0 ? f / open : 0, w * 1e3, open > 0 ? w / open : 0);
    }
    std::printf("  rename of a message       %9.1f ms first, %.1f ms again\n",
        bench::median(messageEdits) * 1e3, bench::median(messageAgain) * 1e3);
    std::printf("  rename of a signal        %9.1f ms first, %.1f ms again\n",
        bench::median(signalEdits) * 1e3, bench::median(signalAgain) * 1e3);
    // The first figure is the largest peak of all rounds, the second the median: open-only peaks
    // of 100, 110 and 130 MiB would give 110.
    std::printf("  peak: open and lists %.1f MiB, open alone %.1f MiB\n", static_cast<double>(peak) / 1024.0,
        bench::median(openOnlyPeaks) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::runEditorGuiBench(argc, argv, phase, compare); }
