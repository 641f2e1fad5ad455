// Several threads at once: cursors of their own reading one channel while descriptors are published,
// and lookups in a source while channels are added and removed. Built also with ThreadSanitizer.
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_cursor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "trelliq/logdata/data_channels.h"

namespace {

// Four readers check interpolated values while one writer replaces the channel's descriptor 500
// times; neither side may disturb the other.
TEST(LogDataThreads, CursorsReadWhileDescriptorsArePublished)
{
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
    std::vector<double> values;
    // Sample i holds i × 0.5 and lies at i × 1000 µs, so the values form a straight line and the
    // right answer is known at any time between samples.
    for (int i = 0; i < 5000; ++i)
        values.push_back(double(i) * 0.5);
    source->addDoubles("x", 1000, values);
    ASSERT_TRUE(source->open("memory", nullptr));
    const zdm::LogChannelPtr channel = source->findChannel(vork::String("x"));

    std::atomic<bool> stop { false };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&, r] {
            zdm::SampleCursor cursor(channel.get(), 64);
            // The stop flag is tested after the pass, so each reader checks the whole channel at
            // least once even if the writer finishes first.
            do {
                // Steps of 997 µs against a period of 1000 µs land at changing places between
                // samples. The limit keeps every time below the last sample at 4999000 µs.
                for (std::int64_t t = r * 37; t < 4998000; t += 997) {
                    const double expected = 0.5 * double(t) / 1000.0;
                    if (std::abs(cursor.valueAt(t).toDouble() - expected) > 1e-9)
                        wrong.fetch_add(1);
                }
            } while (!stop.load());
        });
    std::thread writer([&] {
        for (int i = 1; i <= 500; ++i) {
            // The lock covers the copy, the change and the publishing, so no other writer that
            // takes it can slip in between. The change is made on a deep copy because readers may
            // still hold the published descriptor.
            zdm::LogChannelLock guard(*channel);
            zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
            copy->displayMaximum = i;
            channel->setInfo(copy);
        }
        stop.store(true);
    });
    // The writer is joined first because it sets the flag that lets the readers end.
    writer.join();
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The revision goes up by one for each setInfo, so 500 also shows that no publication was
    // lost.
    EXPECT_EQ(channel->infoRevision(), 500u);
    source->close();
}

// The base channel stays in the source throughout, so a lookup that misses it can only come from
// the list being changed at that moment.
TEST(LogDataThreads, LookupsWhileChannelsComeAndGo)
{
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
    source->addDoubles("base", 1000, { 1, 2, 3 });
    ASSERT_TRUE(source->open("memory", nullptr));
    std::atomic<bool> stop { false };
    std::atomic<int> missing { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load()) {
                if (!source->findChannel(vork::String("base")))
                    missing.fetch_add(1);
                // The lists are walked as well as the single lookup, so names are also read from
                // channels that may be leaving the source.
                zdm::LogChannelList all;
                source->appendChannels(all);
                for (const auto& c : source->allChannels())
                    c->name();
            }
        });
    // This thread does the adding and removing. It drops its own pointer each round, so an extra
    // channel lives on only where a reader still holds it.
    for (int i = 0; i < 300; ++i) {
        zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
        info->name = "extra";
        info->ownTimeBase = { 1000, -2 };
        info->sampleCount = 3;
        const zdm::LogChannelPtr extra(new zdm::NullChannel(info));
        source->addChannel(extra);
        source->removeChannel(extra);
    }
    stop.store(true);
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(missing.load(), 0);
    // The source is closed only after all readers are joined, as they use it without a check of
    // their own.
    source->close();
}

} // namespace
