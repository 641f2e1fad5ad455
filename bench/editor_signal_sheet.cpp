// Opening a signal's sheet from the Signals list of a large DBC file, as a double click does (the
// list's Edit command on the selected row), until the sheet is shown and painted; against the file's
// open. The first and the last signal of the list, each once fresh and once again; then every row
// selected with Ctrl+A and a double click on the first row, both as the list's window gets them
// from the toolkit (the key, then press, release and double click), until its sheet is painted.
// Needs a display (run it under testing/with_display.sh). Processor time of the same process.
//
//   editor_signal_sheet_bench DBC [N]          N fresh processes (default 5): medians, peak memory
//   editor_signal_sheet_bench --phase DBC      one fresh run (for the above): prints its figures, and
//                                              last the elapsed time of each sheet it opened
//   editor_signal_sheet_bench --open-only DBC  only opens the file (the peak of the open alone)
#include "bench/editor_gui_main.h"
#include "bench/editor_open.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/sigsheet/signal_sheet.h"

#include "mfc/list_ctrl.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using editor::LVIS_FOCUSED;
using editor::LVIS_SELECTED;
using editor::VSgbExplBranch;

double elapsedSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The elapsed seconds of each sheet opened by openSheet, in order: beside the processor time they
/// show the waits for the display and for the processor.
std::vector<double> gSheetElapsed;

void pumpAndPaint(wxWindow& window)
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->Yield(true);
        window.Update();
    }
}

/// Ends each sheet once it is shown and painted, noting the processor time of that moment.
class SheetCloser : public wxModalDialogHook
{
public:
    SheetCloser() { Register(); }
    ~SheetCloser() override { Unregister(); }
    SheetCloser(const SheetCloser&) = delete;
    SheetCloser& operator=(const SheetCloser&) = delete;

    double shownAt = 0;
    double shownAtElapsed = 0;
    int count = 0;
    std::string title;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dialog == mActive)
            return wxID_NONE;
        mActive = dialog;
        dialog->CallAfter([this, dialog] {
            dialog->Update();
            shownAt = bench::processCpuSeconds();
            shownAtElapsed = elapsedSeconds();
            ++count;
            title = dialog->GetTitle().ToStdString();
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == mActive)
            mActive = nullptr;
    }

private:
    wxDialog* mActive = nullptr;
};

/// Processor seconds from the Edit command on the row until its sheet is painted; negative when no
/// sheet opened.
double openSheet(editor::VSgbExplListView& list, int row, SheetCloser& closer)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const int before = closer.count;
    const double start = bench::processCpuSeconds();
    const double startElapsed = elapsedSeconds();
    if (!list.Commands().IsEnabled(32775).value_or(false))
        return -1;
    list.Commands().Execute(32775);
    if (closer.count != before + 1)
        return -1;
    const double seconds = closer.shownAt - start;
    gSheetElapsed.push_back(closer.shownAtElapsed - startElapsed);
    pumpAndPaint(list);
    return seconds;
}

void sendMouse(wxWindow& window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

/// Processor seconds of Ctrl+A in the list (ctrlA) and from the press of the double click on the
/// first row until its sheet is painted (the result); negative when no sheet opened.
double selectAllThenDoubleClick(editor::VSgbExplListView& list, SheetCloser& closer, double& ctrlA)
{
    wxWindow& viewport = *list.viewport();
    viewport.SetFocus();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetControlDown(true);
    key.SetEventObject(&viewport);
    double start = bench::processCpuSeconds();
    viewport.GetEventHandler()->ProcessEvent(key);
    pumpAndPaint(list);
    ctrlA = bench::processCpuSeconds() - start;
    if (list.GetSelectedCount() != list.GetItemCount())
        return -1;
    const int before = closer.count;
    const wxPoint onFirstRow(40, 8);
    start = bench::processCpuSeconds();
    sendMouse(viewport, wxEVT_LEFT_DOWN, onFirstRow);
    sendMouse(viewport, wxEVT_LEFT_UP, onFirstRow);
    sendMouse(viewport, wxEVT_LEFT_DCLICK, onFirstRow);
    sendMouse(viewport, wxEVT_LEFT_UP, onFirstRow);
    if (closer.count != before + 1)
        return -1;
    const double seconds = closer.shownAt - start;
    pumpAndPaint(list);
    return seconds;
}

int phase(const std::string& path)
{
    bench::installBenchSettings();
    editor::InstallSignalSheets();
    const double openStart = bench::processCpuSeconds();
    auto document = bench::openEditorDocument(path);
    const double open = bench::processCpuSeconds() - openStart;
    if (!document) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sheet", wxPoint(0, 0), wxSize(1000, 700));
    auto* window = static_cast<editor::VSgbExplorerWindow*>(editor::CreateExplorerWindow(frame, *document));
    frame->Show();
    for (int i = 0; i < 50 && !window->IsShownOnScreen(); ++i)
        pumpAndPaint(*frame);
    frame->Layout();
    pumpAndPaint(*frame);
    editor::VSgbTreeItem signals = window->Tree().BranchItem(VSgbExplBranch::Signals);
    if (!signals)
        return 1;
    window->TreeView().Select(signals);
    pumpAndPaint(window->ListView());
    editor::VSgbExplListView& list = window->ListView();
    const int rows = list.GetItemCount();
    if (rows <= 0)
        return 1;
    SheetCloser closer;
    const double firstFresh = openSheet(list, 0, closer);
    const double firstAgain = openSheet(list, 0, closer);
    const double lastFresh = openSheet(list, rows - 1, closer);
    const double lastAgain = openSheet(list, rows - 1, closer);
    double ctrlA = 0;
    const double allSelected = selectAllThenDoubleClick(list, closer, ctrlA);
    if (firstFresh < 0 || firstAgain < 0 || lastFresh < 0 || lastAgain < 0 || allSelected < 0) {
        std::fprintf(stderr, "no sheet opened\n");
        return 1;
    }
    std::printf("open %.6f\nrows %d\nsheet %.6f %.6f %.6f %.6f\nselected %.6f %.6f\npeak %ld\n", open, rows,
        firstFresh, firstAgain, lastFresh, lastAgain, ctrlA, allSelected, bench::ownPeakKiB());
    std::printf("elapsed");
    for (double seconds : gSheetElapsed)
        std::printf(" %.6f", seconds);
    std::printf("\n");
    frame->Destroy();
    wxTheApp->Yield(true);
    return 0;
}

int compare(const char* self, const std::string& path, int rounds)
{
    std::vector<double> opens, sheets[4], openOnlyPeaks, ctrlAs, allSelected;
    long peak = 0;
    int rows = 0;
    for (int r = 0; r < rounds; ++r) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase", path });
        double open = 0;
        double s[4] = {};
        long kib = 0;
        double a = 0;
        double d = 0;
        if (std::sscanf(run.output.c_str(), "open %lf rows %d sheet %lf %lf %lf %lf selected %lf %lf peak %ld", &open,
                &rows, &s[0], &s[1], &s[2], &s[3], &a, &d, &kib)
            != 9) {
            std::fprintf(stderr, "unreadable phase output: %s\n", run.output.c_str());
            return 1;
        }
        opens.push_back(open);
        for (int i = 0; i < 4; ++i)
            sheets[i].push_back(s[i]);
        ctrlAs.push_back(a);
        allSelected.push_back(d);
        peak = std::max(peak, kib);
        openOnlyPeaks.push_back(static_cast<double>(bench::runFresh(self, { "--open-only", path }).peakKiB));
    }
    const double open = bench::median(opens);
    std::printf("%s, %d fresh processes, medians of processor time\n", path.c_str(), rounds);
    std::printf("  open of the file          %9.1f ms, %d signals listed\n", open * 1e3, rows);
    std::printf("  sheet of the first signal %9.1f ms fresh, %.1f ms again\n", bench::median(sheets[0]) * 1e3,
        bench::median(sheets[1]) * 1e3);
    std::printf("  sheet of the last signal  %9.1f ms fresh, %.1f ms again\n", bench::median(sheets[2]) * 1e3,
        bench::median(sheets[3]) * 1e3);
    std::printf("  Ctrl+A over every row     %9.1f ms; then a double click to its sheet %.1f ms\n",
        bench::median(ctrlAs) * 1e3, bench::median(allSelected) * 1e3);
    std::printf("  peak: open, list and sheets %.1f MiB, open alone %.1f MiB\n", static_cast<double>(peak) / 1024.0,
        bench::median(openOnlyPeaks) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::runEditorGuiBench(argc, argv, phase, compare); }
