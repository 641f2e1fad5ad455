/*
 * Places the signals of a message in two passes: first from longest to shortest, then regrouped so
 * that the short ones lead and the long ones follow. ArrangeSignals measures and asks before it
 * touches anything, so a refusal or a Cancel leaves list and offsets alone. Both passes go through
 * placeInOrder, where the order of the list decides which signal gets first choice of the free
 * bits. The offsets found by the first pass are what the groups of the second are cut from.
 */
#include "editor/msgsheet/arrange.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>

namespace editor {
namespace {

int signalLength(const VMessageSignalAd* signal)
{
    return signal->GetSignalAd().GetBitsize();
}

int largestEnd(const std::vector<VMessageSignalAd*>& signals)
{
    int largest = -1;
    for (const VMessageSignalAd* signal : signals)
        largest = std::max(largest, signal->GetEndBit());
    return largest;
}

void placeInOrder(const std::vector<VMessageSignalAd*>& order, VSgbDatabase& database)
{
    // Starts empty, so the search for a signal is handed just the signals placed before it in this
    // pass.
    std::vector<VMessageSignalAd*> placed;
    for (VMessageSignalAd* signal : order) {
        const int position = FindFreeStartBit(*signal, &placed, true, true);
        signal->SetOffset(position, database);
        placed.push_back(signal);
    }
}

void tellPastEnd(const std::string& messageName)
{
    platform::ui::messageBox(VResString(33780, messageName).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

/// The span in bytes of a group: (last index of its last - first index of its first) / 8 + 1.
int groupSpan(const std::vector<VMessageSignalAd*>& group)
{
    if (group.empty())
        return 0;
    return (group.back()->GetEndBit() - group.front()->GetLinearStartBit()) / 8 + 1;
}

} // namespace

ArrangeOutcome ArrangeSignals(std::vector<VMessageSignalAd*>& signals, VSgbDatabase& database,
    const std::string& messageName)
{
    int total = 0;
    int wordBytes = 0;
    int eightBit = 0;
    int code = 0;
    for (const VMessageSignalAd* signal : signals) {
        const int length = signalLength(signal);
        total += length;
        // Rounded up to whole 16-bit words: 12 bits count as 2 bytes, 17 bits as 4.
        if (length > 8)
            wordBytes += ((length + 15) / 16) * 2;
        if (length == 8)
            ++eightBit;
        code = std::max({ code, signal->CheckByteAligned(), signal->CheckWithinByte() });
    }
    const int end = largestEnd(signals);
    if (total > 64) {
        platform::ui::messageBox(VResString(33784, messageName).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return ArrangeOutcome::Refused;
    }
    // Asks when neither alignment check objects and the signals end in the last byte they need: 20
    // bits ending at bit 19 give 19 / 8 = 2 on both sides.
    if (code == 0 && (total - 1) / 8 >= end / 8
        && platform::ui::messageBox(VResString(33781, messageName).str(), {},
               platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION)
            != platform::ui::IDOK)
        return ArrangeOutcome::Cancelled;

    // Stable, so signals of equal length keep their order from the list.
    std::stable_sort(signals.begin(), signals.end(),
        [](const VMessageSignalAd* a, const VMessageSignalAd* b) { return signalLength(a) > signalLength(b); });
    placeInOrder(signals, database);
    if (largestEnd(signals) > 63) {
        tellPastEnd(messageName);
        return ArrangeOutcome::PastEnd;
    }

    std::stable_sort(signals.begin(), signals.end(), [](const VMessageSignalAd* a, const VMessageSignalAd* b) {
        return a->GetLinearStartBit() < b->GetLinearStartBit();
    });
    std::vector<VMessageSignalAd*> a;
    std::vector<VMessageSignalAd*> b;
    std::vector<VMessageSignalAd*> c;
    std::size_t i = 0;
    while (i < signals.size() && signals[i]->GetStartBit() < 8 * wordBytes)
        a.push_back(signals[i++]);
    while (i < signals.size() && signals[i]->GetStartBit() < 8 * (wordBytes + eightBit))
        b.push_back(signals[i++]);
    while (i < signals.size())
        c.push_back(signals[i++]);
    if ((a.empty() ? 0 : 1) + (b.empty() ? 0 : 1) + (c.empty() ? 0 : 1) <= 1)
        return ArrangeOutcome::Arranged;

    const int span = groupSpan(c);
    // An odd number of bytes in front would start the words on an odd byte. With a span of 1 and
    // two 8-bit signals the sum is 3, so one 8-bit signal goes behind the words and 2 bytes stay
    // ahead.
    if (wordBytes > 0 && (span + eightBit) % 2 == 1) {
        if (eightBit > 0 && !b.empty()) {
            a.push_back(b.back());
            b.pop_back();
        } else if (eightBit == 0) {
            // With no 8-bit signal to move, the last short ones go behind the words until the rest
            // covers fewer bytes.
            while (!c.empty() && groupSpan(c) == span) {
                a.push_back(c.back());
                c.pop_back();
            }
        }
    }
    signals.clear();
    signals.insert(signals.end(), c.begin(), c.end());
    signals.insert(signals.end(), b.begin(), b.end());
    signals.insert(signals.end(), a.begin(), a.end());
    placeInOrder(signals, database);
    if (largestEnd(signals) > 63) {
        tellPastEnd(messageName);
        return ArrangeOutcome::PastEnd;
    }
    return ArrangeOutcome::Arranged;
}

} // namespace editor
