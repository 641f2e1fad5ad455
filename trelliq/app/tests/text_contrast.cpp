// Text contrast from the screen's pixels.
#include "trelliq/app/tests/text_contrast.h"

#include "trelliq/app/tests/program_harness.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace programtest {

namespace {

// Rates how readable a window's texts are by reading its pixels back from the screen.
// textContrasts first gathers the windows that show text, then takes one settled picture of the
// whole top window and cuts each window's rectangle out of it, so the ratios of one call belong to
// the same picture. In a cut-out the most common colour counts as the background and the colour
// farthest from it in luminance as the text. unreadableTexts filters that list against a minimum,
// while contrastRatio applies the same luminance arithmetic to two given colours.
double channelLuminance(unsigned char value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(unsigned char r, unsigned char g, unsigned char b)
{
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * channelLuminance(r) + 0.7152 * channelLuminance(g) + 0.0722 * channelLuminance(b);
}

double ratioOf(double a, double b)
{
    // The larger value goes on top, so the order of the arguments does not matter. The 0.05 keeps
    // the divisor above zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The text a window shows of its own, with the margin its frame takes; false for other windows.
bool ownText(wxWindow* w, std::string& text, int& inset)
{
    inset = 0;
    if (auto* label = dynamic_cast<wxStaticText*>(w)) {
        text = label->GetLabel().utf8_string();
    } else if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w)) {
        text = w->GetLabel().utf8_string();
    } else if (auto* button = dynamic_cast<wxAnyButton*>(w)) {
        text = button->GetLabel().utf8_string();
        inset = 4;
    } else if (auto* entry = dynamic_cast<wxTextCtrl*>(w)) {
        text = entry->GetValue().utf8_string();
        inset = 3;
    } else if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        // Tested before wxChoice because wxComboBox can derive from it; the other way round a
        // typed value would be read as a list selection.
        text = combo->GetValue().utf8_string();
        inset = 3;
    } else if (auto* choice = dynamic_cast<wxChoice*>(w)) {
        text = choice->GetStringSelection().utf8_string();
        inset = 4;
    } else {
        return false;
    }
    return text.find_first_not_of(" \t\n") != std::string::npos;
}

void collect(wxWindow* w, std::vector<std::pair<wxWindow*, std::string>>& out)
{
    // Returning here also leaves out the children of a hidden or disabled window.
    if (!w->IsShownOnScreen() || !w->IsEnabled())
        return;
    std::string text;
    int inset = 0;
    if (ownText(w, text, inset))
        out.emplace_back(w, text);
    for (wxWindow* child : w->GetChildren())
        if (!child->IsTopLevel())
            collect(child, out);
}

int insetOf(wxWindow* w)
{
    std::string text;
    int inset = 0;
    ownText(w, text, inset);
    return inset;
}

// What the screen shows of the window once it has stopped changing: the same picture three times,
// read back at least 60 ms apart (the toolkit paints on later turns of the event loop).
wxImage stableScreen(wxWindow* top)
{
    top->Raise();
    top->Refresh();
    top->Update();
    wxImage last;
    wxImage now;
    int same = 0;
    auto readAt = std::chrono::steady_clock::now();
    waitUntil([&] {
        if (std::chrono::steady_clock::now() < readAt)
            return false;
        readAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        now = vork::gui::wx::testing::grabScreen(top->GetScreenRect());
        // The sizes are compared first, since std::equal reads as many bytes from the last picture
        // as the new one has, three to a pixel.
        const bool equal = last.IsOk() && now.IsOk() && now.GetSize() == last.GetSize()
            && std::equal(now.GetData(), now.GetData() + now.GetWidth() * now.GetHeight() * 3, last.GetData());
        // Counts equal neighbours in a row, so 2 means three equal pictures; one difference starts
        // again at 0.
        same = equal ? same + 1 : 0;
        last = now;
        return same >= 2;
    }, 5000);
    return now;
}

} // namespace

double contrastRatio(const wxColour& a, const wxColour& b)
{
    return ratioOf(luminance(a.Red(), a.Green(), a.Blue()), luminance(b.Red(), b.Green(), b.Blue()));
}

double textContrast(const wxImage& image)
{
    if (!image.IsOk() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return 1;
    std::map<unsigned, int> counts;
    const unsigned char* p = image.GetData();
    const int n = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < n; ++i)
        ++counts[(unsigned(p[3 * i]) << 16) | (unsigned(p[3 * i + 1]) << 8) | p[3 * i + 2]];
    // The map is ordered by the packed colour, so with equal counts the lowest value becomes the
    // background.
    const unsigned background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const double back = luminance(background >> 16, (background >> 8) & 0xFF, background & 0xFF);
    double best = 1;
    for (const auto& [rgb, count] : counts)
        best = std::max(best, ratioOf(back, luminance(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)));
    return best;
}

std::vector<TextContrast> textContrasts(wxWindow* top)
{
    std::vector<std::pair<wxWindow*, std::string>> windows;
    collect(top, windows);
    const wxImage screen = stableScreen(top);
    const wxRect area = top->GetScreenRect();
    std::vector<TextContrast> out;
    auto measure = [&](const wxRect& onScreen, const std::string& what, int inset) {
        wxRect r = onScreen;
        r.Deflate(inset);
        r = r.Intersect(area);
        if (r.width < 3 || r.height < 3 || !screen.IsOk())
            return;
        // From screen to picture coordinates: a window at x 130 in a top window at x 100 starts at
        // column 30. The intersection above keeps the cut inside the picture.
        r.Offset(-area.GetPosition());
        out.push_back({ what, textContrast(screen.GetSubImage(r)) });
    };
    for (const auto& [w, text] : windows) {
        // a field too narrow for two characters shows no text to measure (a cut value, not a colour)
        if (w->GetClientSize().x - 2 * insetOf(w) < 2 * w->GetCharWidth())
            continue;
        measure(w->GetScreenRect(), wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" + text + "\"",
            insetOf(w));
    }
    // ownText does not know menu bars, so the bar is measured here as one piece.
    if (auto* frame = dynamic_cast<wxFrame*>(top); frame && frame->GetMenuBar() && frame->GetMenuBar()->IsShown()) {
        wxMenuBar* bar = frame->GetMenuBar();
        measure(bar->GetScreenRect(), "menu bar", 0);
    }
    return out;
}

std::string unreadableTexts(wxWindow* top, double minimum)
{
    std::string out;
    for (const TextContrast& t : textContrasts(top))
        if (t.ratio < minimum) {
            char ratio[32];
            // Rounded for the report only: 4.497 is below 4.5 and is listed as 4.50.
            std::snprintf(ratio, sizeof ratio, "%.2f", t.ratio);
            out += t.what + ": " + ratio + "\n";
        }
    return out;
}

} // namespace programtest
