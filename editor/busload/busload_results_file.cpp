// The results file, line by line.
#include "editor/busload/busload_results_file.h"

#include "editor/busload/busload_computation.h"
#include "editor/strings/res_string.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <ostream>
#include <sstream>

namespace editor {

namespace {

// Writes the outcome of a timing analysis as separated text and saves it. WriteBusloadResults puts
// out the options, the loads, the phase charts, the message table, a timeline of the sendings and
// then the charts of each message; the last three all start from one sorted list of pointers into
// the results. The text is built with "\n" line ends, and SaveBusloadResults converts them to CR
// LF before the atomic save. Writing changes its input: separators and chart settings are set on
// the charts themselves.
std::string res(unsigned id) { return VResString(id).str(); }

std::string num(double value) { return FormatChartNumber(value); }

// Rounds halves up to two decimals: 34.567 becomes 3456.7, then 3457 after adding 0.5 and
// flooring, then 34.57.
double roundedHundredths(double value) { return std::floor(value * 100 + 0.5) / 100; }

// The text with each ";" replaced by the separator's first character.
std::string adjusted(std::string text, char separator)
{
    std::replace(text.begin(), text.end(), ';', separator);
    return text;
}

void writeChartBlock(std::ostream& out, VHistogramChart& chart, char separator)
{
    chart.SetSeparator(separator);
    chart.WriteTo(out);
}

void writeStatistics(std::ostream& out, const std::string& label, const VHistogramChart& chart, const std::string& s)
{
    out << label << s << num(chart.Min()) << s << num(chart.Mean()) << s << num(chart.Median()) << s
        << num(chart.Max()) << '\n';
}

void writeTitles(std::ostream& out, const std::string& s)
{
    for (int column = 0; column < GetBusloadColumnCount(); ++column)
        out << (column ? s : std::string()) << GetBusloadColumnTitle(column);
    out << '\n';
}

void writeResultLine(std::ostream& out, const VBusloadMessageResult& result, const std::string& s)
{
    // A separator goes before each column but the first, and a blank cell still gets its own, so
    // the values stay under their titles.
    for (int column = 0; column < GetBusloadColumnCount(); ++column)
        out << (column ? s : std::string()) << result.GetColumnText(column);
    out << '\n';
}

// Points into the results and their mSendings, so neither may change while the timeline is being
// written.
struct TimelineSending
{
    const VBusloadMessageResult* result;
    const VBusloadSending* sending;
};

struct TimelineInversion
{
    double start;
    std::string sender;
};

// Each row gives a sending, its end and the idle time up to the next one, followed by the senders
// of the inversions begun by then. With sendings from 2 to 3 and from 5 to 6 ms in a period of 10
// ms, the opening "--" row has idle time 2 and the two sendings have 2 and 4.
void writeTimeline(std::ostream& out, const std::vector<const VBusloadMessageResult*>& sorted, double hyperPeriodMs,
    const std::string& s)
{
    std::vector<TimelineSending> sendings;
    std::vector<TimelineInversion> inversions;
    for (const VBusloadMessageResult* result : sorted) {
        if (!result->IsConsidered())
            continue;
        for (const VBusloadSending& sending : result->mSendings)
            sendings.push_back({ result, &sending });
        // The ECU's name is preferred; the node's name stands in when there is none.
        const std::string sender = result->mSenderEcu.empty() ? result->mSenderNode : result->mSenderEcu;
        for (double start : result->mPriorityInversionStarts)
            inversions.push_back({ start, sender });
    }
    // Stable, so sendings with the same start stay in the order of the sorted list.
    std::stable_sort(sendings.begin(), sendings.end(),
        [](const TimelineSending& a, const TimelineSending& b) { return a.sending->start < b.sending->start; });
    std::stable_sort(inversions.begin(), inversions.end(),
        [](const TimelineInversion& a, const TimelineInversion& b) { return a.start < b.start; });
    // Shared by all calls of complete, so an inversion is written at most once, in the first row
    // whose end reaches its start. This needs the inversions sorted by start.
    std::size_t nextInversion = 0;
    auto complete = [&](double end, double idle) {
        out << num(end) << s << num(idle);
        while (nextInversion < inversions.size() && inversions[nextInversion].start <= end)
            out << s << inversions[nextInversion++].sender;
        out << '\n';
    };
    out << "--" << s << "--" << s << "--" << s;
    // Covers the time before the first sending, or the whole hyper period when nothing was sent.
    complete(0, sendings.empty() ? hyperPeriodMs : sendings.front().sending->start);
    for (std::size_t i = 0; i < sendings.size(); ++i) {
        const VBusloadSending& sending = *sendings[i].sending;
        out << sendings[i].result->mName << s << sendings[i].result->GetIdText() << s << num(sending.start) << s;
        const double next = i + 1 < sendings.size() ? sendings[i + 1].sending->start : hyperPeriodMs;
        complete(sending.end, next - sending.end);
    }
    out << '\n';
}

std::string resultsCrLf(const std::string& text)
{
    std::string out;
    // Room for one added character in sixteen; the string still grows if there are more line ends.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string BusloadSeparatorOfChoice(const std::string& choice) { return choice == "Tab" ? "\t" : choice; }

void WriteBusloadResults(std::ostream& out, VBusloadComputation& computation, const VBusloadOptions& options,
    const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results, const std::string& separator)
{
    const std::string& s = separator;
    // Fields are joined with the whole separator, but the charts and the adjusted headings take a
    // single character: its first, or ";" when it is empty.
    const char c = separator.empty() ? ';' : separator[0];
    const std::string ms = res(36910);
    const std::string percent = res(36954);

    out << VResString(36940).ArgInt(1).ArgInt(5) << "\n\n";
    out << res(36941) << s << context.databaseName;
    if (context.dataSourceFile != context.databaseName)
        out << s << context.dataSourceFile;
    out << '\n';
    out << res(36942) << s << context.networkName;
    if (!context.vehicleName.empty())
        out << s << res(36943) << s << context.vehicleName;
    out << '\n';
    out << res(36944) << res(36945) << s << std::to_string(options.mBaudRate) << '\n';
    // The delays are kept in µs and written in ms: 1500 becomes 1.5.
    out << res(36946) << ms << s << num(options.mSenderDelay / 1000.0) << '\n';
    out << res(36947) << ms << s << num(options.mReceiverDelay / 1000.0) << '\n';
    // A cycle time of 0 is written as a text in place of the number, and without the unit.
    if (options.mNMCycleTime != 0)
        out << res(36948) << ms << s << std::to_string(options.mNMCycleTime);
    else
        out << res(36948) << s << res(33929);
    // The scenarios continue the line of the NM cycle time, which is why that line has not been
    // ended yet.
    if (!context.scenarioNames.empty()) {
        out << s << s << res(36949);
        for (const std::string& name : context.scenarioNames)
            out << s << name;
    }
    out << '\n';
    if (options.mDefCycleTime != 0)
        out << res(36950) << ms << s << std::to_string(options.mDefCycleTime) << '\n';
    else
        out << res(36950) << s << res(33929) << '\n';
    out << (options.mSendRegPurgeable ? res(36951) : res(36952)) << "\n\n";
    out << res(36953) << percent << s << num(roundedHundredths(computation.mBusload * 100)) << s << res(36955)
        << percent << s << num(roundedHundredths(computation.mOptimisticBusload * 100)) << '\n';
    out << res(36956) << res(36957) << s << num(computation.mConsideredPeriod) << "\n\n";
    out << adjusted(res(36958), c) << '\n';
    writeStatistics(out, res(36902) + ms, computation.mIdlePhases, s);
    writeStatistics(out, res(36903) + ms, computation.mBusyPhases, s);
    out << '\n';
    writeChartBlock(out, computation.mIdlePhases, c);
    out << '\n';
    writeChartBlock(out, computation.mBusyPhases, c);
    out << '\n';
    VJointHistogramChart joint(computation.mBusyPhases, computation.mIdlePhases, res(36903) + " & " + res(36902),
        true, 1.0, 25);
    writeChartBlock(out, joint, c);
    out << '\n';
    // With mSendRegPurgeable set, the inversion chart is left out whatever its count.
    if (options.mSendRegPurgeable) {
        out << res(36905) << '\n' << res(36959) << "\n\n\n\n\n";
    } else if (computation.mPriorityInversions.Count() > 0) {
        writeChartBlock(out, computation.mPriorityInversions, c);
        out << '\n';
    } else {
        out << res(36905) << '\n' << res(36960) << "\n\n\n\n\n";
    }

    std::vector<const VBusloadMessageResult*> sorted;
    // These pointers are used down to the end of the function, so results must not be resized
    // meanwhile.
    for (const VBusloadMessageResult& result : results)
        sorted.push_back(&result);
    SortBusloadResults(sorted);
    out << res(36961) << '\n';
    writeTitles(out, s);
    bool excludedBlock = false;
    for (const VBusloadMessageResult* result : sorted) {
        // One flag is enough because the sort puts the excluded results after the considered ones.
        if (!result->IsConsidered() && !excludedBlock) {
            excludedBlock = true;
            out << '\n' << res(36962) << '\n';
            writeTitles(out, s);
        }
        writeResultLine(out, *result, s);
    }
    out << '\n' << adjusted(res(36963), c) << '\n';
    // The hyper period is kept in seconds, while the timeline works in ms.
    writeTimeline(out, sorted, computation.mHyperPeriod * 1000, s);
    out << res(33121) << ' ' << res(36964) << '\n';
    for (const VBusloadMessageResult* entry : sorted) {
        if (!entry->IsConsidered())
            continue;
        // The pointers are const only for the sort; the objects belong to the caller's non-const
        // vector, so they may be changed.
        VBusloadMessageResult& result = const_cast<VBusloadMessageResult&>(*entry);
        out << '\n';
        // Set before writing, so the block comes out with these baskets. The inversion chart below
        // keeps its own settings.
        result.mTxDelayChart.SetResolution(1.0);
        result.mTxDelayChart.SetBasketCount(10);
        result.mTxDelayChart.SetFromData(false);
        writeChartBlock(out, result.mTxDelayChart, c);
        if (result.mPriorityInversionChart.Count() > 0)
            writeChartBlock(out, result.mPriorityInversionChart, c);
    }
    out << '\n';
}

bool SaveBusloadResults(const std::filesystem::path& path, VBusloadComputation& computation,
    const VBusloadOptions& options, const VBusloadReportContext& context, std::vector<VBusloadMessageResult>& results,
    const std::string& separator)
{
    std::ostringstream text;
    // Keeps the user's locale from changing decimal points or grouping digits in numbers streamed
    // directly.
    text.imbue(std::locale::classic());
    WriteBusloadResults(text, computation, options, context, results, separator);
    // The save answers with an error, so a true value means failure. An empty path counts as a
    // failure without an attempt to save.
    if (path.empty() || platform::files::trySaveFileAtomically(path, resultsCrLf(text.str()))) {
        platform::ui::messageBox(res(36965), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace editor
