// The channel descriptor: defaults, the saved definition read and written under its keys, the
// digest, the tree of parent and derived descriptors, units, CAN identifiers and the reading plan.
#include "trelliq/mathbase/log_channel_info.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "trelliq/mathbase/log_channel_base.h"
#include "vork/base/exception.h"
#include "vork/crypto/gost.h"
#include "vork/xml/archive_xml.h"

namespace {

using zdm::LogChannelInfo;
using zdm::LogChannelInfoPtr;

/// Reads a definition from the attributes and children of <d>.
LogChannelInfoPtr load(const char* xml, LogChannelInfoPtr info = nullptr)
{
    // A caller may pass its own descriptor with preset fields, to see which of them the definition
    // leaves alone. Without one, a descriptor with default values is filled.
    if (!info)
        info = LogChannelInfo::create();
    vork::ArchiveXml archive(vork::ArchiveLoad);
    archive.fromString(xml);
    if (archive.beginGroup(L"d"))
        info->exchange(archive);
    archive.endGroup();
    return info;
}

vork::String save(LogChannelInfo& info)
{
    // The writing counterpart of load: the same exchange method runs in both directions, and the
    // archive's mode decides which. The group name has to be the one load opens.
    vork::ArchiveXml archive(vork::ArchiveMode(0));
    archive.beginGroup(L"d");
    info.exchange(archive);
    archive.endGroup();
    return archive.toString(false);
}

TEST(LogChannelInfo, Defaults)
{
    const LogChannelInfoPtr a = LogChannelInfo::create();
    const LogChannelInfoPtr b = LogChannelInfo::create();
    // The whole flag word is pinned, so a change to the default of one flag shows up here even if
    // no other test reads that flag.
    EXPECT_EQ(a->flags, 0x6A54000u);
    EXPECT_EQ(a->format.typeCode, 2u);
    EXPECT_EQ(a->format.size, 2u);
    EXPECT_EQ(a->format.byteSelection, ~0ull);
    EXPECT_EQ(a->ownTimeBase.period, 0);
    EXPECT_EQ(a->ownTimeBase.raw, -2);
    EXPECT_EQ(a->sampleCount, 0);
    EXPECT_EQ(a->filterHz1, 10.0);
    EXPECT_EQ(a->filterHz2, 100.0);
    EXPECT_EQ(a->filterTaps, 51u);
    EXPECT_EQ(a->declickMaxWidth, 2u);
    EXPECT_EQ(a->resamplePeriod, 1.0);
    EXPECT_EQ(a->displayWord.load(), -1);
    EXPECT_EQ(a->caches[0], -1);
    EXPECT_FALSE(a->guid.isNil());
    // Each created descriptor gets an identifier of its own, unlike a clone, which keeps that of
    // its source.
    EXPECT_NE(a->guid, b->guid);
    EXPECT_GT(a->cacheTime, 130000000000000000ull); // after 2012 in 100 ns units since 1601
}

TEST(LogChannelInfo, ReadingTheDefinition)
{
    struct Case
    {
        const char* name;
        const char* xml;
        double minimum;
        double maximum;
        std::int32_t filter;
        bool adjustment;
    };
    // Every row starts from the range -1 to 5 and filter 3, so these numbers in the expected
    // columns mean that the definition did not touch the field. The spelling "Guassian" is the key
    // that is recognised and gives 6, while "Gaussian" gives 0 as an unknown name.
    const Case cases[] = {
        { "no range keeps the range", "<d enabled=\"0\"/>", -1, 5, 3, false },
        { "range stored ordered", "<d minimum=\"10\" maximum=\"2\"/>", 2, 10, 3, false },
        { "no adjustment group read while off", "<d is_adjustment=\"0\"><adjustment filter=\"Lowpass\"/></d>",
            -1, 5, 3, false },
        { "Lowpass", "<d is_adjustment=\"1\"><adjustment filter=\"Lowpass\"/></d>", -1, 5, 2, true },
        { "Guassian", "<d is_adjustment=\"1\"><adjustment filter=\"Guassian\"/></d>", -1, 5, 6, true },
        { "Gaussian is unknown", "<d is_adjustment=\"1\"><adjustment filter=\"Gaussian\"/></d>", -1, 5, 0,
            true },
        { "adjustment without its group", "<d is_adjustment=\"1\"/>", -1, 5, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new descriptor for each row keeps one row's values from reaching the next.
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->displayMinimum = -1;
        info->displayMaximum = 5;
        info->filterKind = 3;
        // The result can be ignored because load fills the descriptor it was given and returns
        // that same pointer.
        load(c.xml, info);
        EXPECT_EQ(info->displayMinimum, c.minimum);
        EXPECT_EQ(info->displayMaximum, c.maximum);
        EXPECT_EQ(info->filterKind, c.filter);
        EXPECT_EQ(info->hasFlag(LogChannelInfo::FlagAdjustment), c.adjustment);
    }
}

TEST(LogChannelInfo, TypedNumbersOfTheAdjustment)
{
    // The threshold comes with a type key, declick_thold_t, and the offset without one, so that
    // both ways of reading a typed number are covered.
    LogChannelInfoPtr info
        = load("<d is_adjustment=\"1\"><adjustment base=\"Speed\" offset=\"2.5\" "
               "declick_thold=\"-3\" declick_thold_t=\"130\" filter_hz1=\"4\" filter_hz2=\"40\" "
               "filter_taps=\"11\" declick=\"Declick\" declick_max_width=\"5\"/></d>");
    EXPECT_EQ(info->baseChannelName, vork::String("Speed"));
    EXPECT_EQ(info->offset.type(), 72u); // without its type key the value is a real
    EXPECT_EQ(info->offset.toDouble(), 2.5);
    EXPECT_EQ(info->declickThreshold.type(), 130u);
    EXPECT_EQ(info->declickThreshold.toDouble(), -3.0);
    EXPECT_EQ(info->filterHz1, 4.0);
    EXPECT_EQ(info->filterHz2, 40.0);
    EXPECT_EQ(info->filterTaps, 11u);
    // The kind is stored as a name and held as a number: "Declick" reads as 1.
    EXPECT_EQ(info->declickKind, 1);
    EXPECT_EQ(info->declickMaxWidth, 5u);
}

TEST(LogChannelInfo, DefinitionRoundTripsInTextAndBinaryArchives)
{
    // Values are chosen to differ from the defaults, because a field that exchange skipped would
    // otherwise still compare equal in the new descriptor.
    LogChannelInfoPtr a = LogChannelInfo::create();
    a->setFlag(LogChannelInfo::FlagEnabled, false);
    a->setFlag(LogChannelInfo::FlagResample, true);
    a->displayMinimum = -4;
    a->displayMaximum = 9.5;
    a->resamplePeriod = 20;
    a->cacheTime = 133000000000000000ull;
    // The angle bracket, ampersands and quotes are characters with a meaning in XML, so the script
    // shows whether text is protected when written and restored when read.
    a->script = "speed * 3.6 < 2 && \"x\"";
    a->canSpec = "0x123:8";
    a->comment = "two\nlines";
    a->setFlag(LogChannelInfo::FlagAdjustment, true);
    a->baseChannelName = "RPM";
    a->filterKind = LogChannelInfo::FilterGuassian;
    // The number carries its type with it: a signed 16-bit value has type 130, and this must come
    // back along with -7.
    a->offset = vork::Number::fromSigned(-7, vork::Number::S16);
    a->declickThreshold = vork::Number::fromDouble(0.25);
    a->filterTaps = 9;

    // One set of checks serves both archive kinds, so text and binary are held to the same fields.
    // It compares with the original where that is exact and with literals elsewhere.
    auto check = [&a](const LogChannelInfo& b) {
        EXPECT_EQ(b.flags, a->flags);
        EXPECT_EQ(b.displayMinimum, -4);
        EXPECT_EQ(b.displayMaximum, 9.5);
        EXPECT_EQ(b.resamplePeriod, 20);
        EXPECT_EQ(b.cacheTime, a->cacheTime);
        EXPECT_EQ(b.script, a->script);
        EXPECT_EQ(b.canSpec, a->canSpec);
        EXPECT_EQ(b.comment, a->comment);
        EXPECT_EQ(b.baseChannelName, vork::String("RPM"));
        EXPECT_EQ(b.filterKind, 6);
        EXPECT_EQ(b.offset, a->offset);
        EXPECT_EQ(b.offset.type(), 130u);
        EXPECT_EQ(b.declickThreshold, a->declickThreshold);
        EXPECT_EQ(b.filterTaps, 9u);
    };
    {
        SCOPED_TRACE("xml");
        const vork::String xml = save(*a);
        check(*load(xml.utf8_str()));
    }
    {
        SCOPED_TRACE("binary");
        std::stringstream stream;
        {
            // The writing archive lives in its own block and is destroyed before the reading one
            // is opened on the same stream.
            vork::Archive out(static_cast<std::ostream*>(&stream), vork::ArchiveMode(0));
            a->exchange(out);
        }
        vork::Archive in(static_cast<std::istream*>(&stream), vork::ArchiveLoad);
        LogChannelInfoPtr b = LogChannelInfo::create();
        b->exchange(in);
        check(*b);
    }
}

TEST(LogChannelInfo, DigestCoversTheDefinitionOnly)
{
    LogChannelInfoPtr a = LogChannelInfo::create();
    // A new descriptor's cache time differs from run to run and is part of the definition. It is
    // fixed here so that the digest can be compared with the literal text further down.
    a->cacheTime = 5;
    a->script = "a + b";
    LogChannelInfoPtr b = a->cloneDeep();
    // Sample count, name, identifier and time base are not written to the definition, so changing
    // them leaves the digest alone. The display maximum set afterwards is the "maximum" attribute,
    // and changes it.
    b->sampleCount = 1000;
    b->name = "other";
    b->guid = vork::Uuid(true);
    b->ownTimeBase.period = 1000;
    EXPECT_EQ(a->definitionDigest(), b->definitionDigest());
    b->displayMaximum = 1;
    EXPECT_NE(a->definitionDigest(), b->definitionDigest());

    // The digest is the hash of the XML text's UTF-16LE code units, written as eight words.
    const std::wstring xml
        = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
          L"<definition enabled=\"1\" auto_range=\"1\" minimum=\"0\" maximum=\"0\" resample=\"0\" "
          L"resample_ms=\"1\" cache_time=\"5\" canspec=\"\" is_adjustment=\"0\">"
          L"<script><![CDATA[a + b]]></script><comment><![CDATA[]]></comment></definition>";
    std::vector<std::uint8_t> bytes;
    // Each character gives two bytes, low byte first: 'a' (0x61) becomes 0x61, 0x00. This is
    // enough while no character lies beyond U+FFFF.
    for (wchar_t c : xml) {
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(unsigned(c) >> 8));
    }
    EXPECT_EQ(a->definitionDigest(),
        vork::String(vork::gostDigestText(vork::gostDigest(bytes.data(), bytes.size()))));

    // A character beyond U+FFFF counts as its two surrogates.
    a->script = L"\U0001F600";
    std::wstring wide = xml;
    wide.replace(wide.find(L"a + b"), 5, L"\U0001F600");
    bytes.clear();
    for (wchar_t c : wide) {
        // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00, which in low-byte-first order are the four bytes inserted. The
        // comparison relies on a wchar_t that holds the whole character.
        if (c == L'\U0001F600') {
            bytes.insert(bytes.end(), { 0x3D, 0xD8, 0x00, 0xDE });
            continue;
        }
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(unsigned(c) >> 8));
    }
    EXPECT_EQ(a->definitionDigest(),
        vork::String(vork::gostDigestText(vork::gostDigest(bytes.data(), bytes.size()))));

    // U+FFFF is still one code unit.
    a->script = L"\uFFFF";
    // This is the largest value that needs no surrogates, so it catches a limit that is off by
    // one: the expected bytes are just 0xFF, 0xFF.
    std::wstring last = xml;
    last.replace(last.find(L"a + b"), 5, L"\uFFFF");
    bytes.clear();
    for (wchar_t c : last) {
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(unsigned(c) >> 8));
    }
    EXPECT_EQ(a->definitionDigest(),
        vork::String(vork::gostDigestText(vork::gostDigest(bytes.data(), bytes.size()))));
}

TEST(LogChannelInfo, TreeOfParentsAndChildren)
{
    LogChannelInfoPtr top = LogChannelInfo::create();
    LogChannelInfoPtr middle = LogChannelInfo::create();
    LogChannelInfoPtr leaf = LogChannelInfo::create();
    // The count and format are set before the children are attached, so the leaf's values below
    // can only have come down from the top by way of the middle descriptor.
    top->sampleCount = 40;
    top->format.size = 4;
    top->format.typeCode = 132;
    ASSERT_TRUE(top->appendChild(middle));
    ASSERT_TRUE(middle->appendChild(leaf));
    EXPECT_EQ(leaf->sampleCount, 40); // the shape follows the new parent
    EXPECT_EQ(leaf->format.typeCode, 132u);

    EXPECT_EQ(leaf->parent(), middle);
    EXPECT_EQ(leaf->root(), top);
    // topChild gives the ancestor directly below the top, and a descriptor in that place gives
    // itself. The top also returns itself, whereas its root() is null, so callers must handle the
    // two differently.
    EXPECT_EQ(leaf->topChild(), middle);
    EXPECT_EQ(middle->topChild(), middle);
    EXPECT_EQ(top->topChild(), top);
    EXPECT_EQ(top->root(), nullptr);
    EXPECT_EQ(leaf->parentGuid(), middle->guid);
    EXPECT_TRUE(top->isAncestorOf(leaf.get()));
    EXPECT_FALSE(leaf->isAncestorOf(top.get()));
    EXPECT_EQ(leaf->valueSize(), 4u);

    // Root flags are the top info's, for the top itself too.
    top->setFlag(LogChannelInfo::FlagRoot10, true);
    // The flag is set on the leaf's own word, but rootFlag9 reads the top's, so it stays false.
    leaf->setFlag(LogChannelInfo::FlagRoot9, true);
    EXPECT_TRUE(leaf->rootFlag10());
    EXPECT_FALSE(leaf->rootFlag9());
    EXPECT_TRUE(top->rootFlag10());
    EXPECT_FALSE(top->rootFlag11());

    // No cycles: a descendant or the info itself is refused silently.
    top->setParent(leaf);
    EXPECT_EQ(top->parent(), nullptr);
    middle->setParent(middle);
    EXPECT_EQ(middle->parent(), top);
    // appendChild reports the refused cycle through its result, while setParent leaves the old
    // link in place without a sign.
    EXPECT_FALSE(leaf->appendChild(top));

    // The count is handed down through all levels, not just to the direct child.
    top->setSampleCount(7);
    EXPECT_EQ(middle->sampleCount, 7);
    EXPECT_EQ(leaf->sampleCount, 7);

    // This object lives on the stack and no shared pointer owns it, so asking it for a shared
    // pointer to itself throws. Descriptors used in a tree have to come from create().
    LogChannelInfo bare;
    EXPECT_THROW(bare.topChild(), std::bad_weak_ptr);
}

TEST(LogChannelInfo, CloneDeepCopiesChildrenUnderTheClone)
{
    LogChannelInfoPtr a = LogChannelInfo::create();
    LogChannelInfoPtr c1 = LogChannelInfo::create();
    LogChannelInfoPtr c2 = LogChannelInfo::create();
    c1->name = "one";
    c2->name = "two";
    a->appendChild(c1);
    a->appendChild(c2);
    // Values other than -1 are set so that the reset in the clone can be seen.
    a->caches = { 1, 2, 3 };
    LogChannelInfoPtr clone = a->cloneDeep();
    ASSERT_EQ(clone->children().size(), 2u);
    EXPECT_NE(clone->children()[0], c1);
    EXPECT_EQ(clone->children()[0]->name, vork::String("one"));
    EXPECT_EQ(clone->children()[1]->name, vork::String("two"));
    EXPECT_EQ(clone->children()[0]->parent(), clone);
    EXPECT_EQ(clone->children()[1]->parent(), clone);
    // A clone stands for the same channel as its source, so the identifier is kept even though the
    // object and its children are new.
    EXPECT_EQ(clone->guid, a->guid);
    EXPECT_EQ(clone->caches, (std::array<std::int32_t, 3> { -1, -1, -1 })) << "every cache is cleared";
    EXPECT_TRUE(a->cloneWithoutChildren()->children().empty());
    EXPECT_TRUE(a->cloneBare()->children().empty());

    a->removeChildAt(0);
    ASSERT_EQ(a->children().size(), 1u);
    EXPECT_EQ(a->children()[0], c2);
    // An index past the end is ignored, so callers need not check it first.
    a->removeChildAt(5);
    EXPECT_EQ(a->children().size(), 1u);
    a->removeChildAt(1); // the count itself is past the end too
    ASSERT_EQ(a->children().size(), 1u);
    EXPECT_EQ(a->children()[0], c2);

    // A destroyed parent unlinks its children.
    a.reset();
    EXPECT_EQ(c2->parent(), nullptr);
}

TEST(LogChannelInfo, TimeBaseAndSourceFollowTheMathAncestor)
{
    LogChannelInfoPtr top = LogChannelInfo::create();
    LogChannelInfoPtr math = LogChannelInfo::create();
    LogChannelInfoPtr leaf = LogChannelInfo::create();
    // Three different periods show whose time base is returned. The nearest descriptor with the
    // math flag supplies it, starting with the leaf itself, and the top does when none has the
    // flag.
    top->ownTimeBase = { 1000, -2 };
    math->ownTimeBase = { 20000, 20 };
    leaf->ownTimeBase = { 5, -2 };
    top->appendChild(math);
    math->appendChild(leaf);
    EXPECT_EQ(leaf->timeBase().period, 1000); // no math flag anywhere: the top's
    EXPECT_EQ(leaf->sourceInfo(), nullptr);
    // a math ancestor above a plain parent
    top->setFlag(LogChannelInfo::FlagMath, true);
    EXPECT_EQ(leaf->sourceInfo(), top);
    top->setFlag(LogChannelInfo::FlagMath, false);
    math->setFlag(LogChannelInfo::FlagMath, true);
    EXPECT_EQ(leaf->timeBase().period, 20000);
    EXPECT_EQ(leaf->timeBase().raw, 20);
    EXPECT_EQ(leaf->sourceInfo(), math);
    EXPECT_TRUE(leaf->hasSourceAncestor());
    leaf->setFlag(LogChannelInfo::FlagMath, true);
    EXPECT_EQ(leaf->timeBase().period, 5);
    EXPECT_TRUE(leaf->hasFixedRate());
    // A period of -1 is the variable-rate marker, so the leaf no longer counts as having a fixed
    // rate in microseconds.
    leaf->ownTimeBase.period = -1;
    EXPECT_TRUE(leaf->hasUnknownRate());
}

TEST(LogChannelInfo, OwningChannelReplacesTheParentLink)
{
    LogChannelInfoPtr parent = LogChannelInfo::create();
    parent->name = "first";
    LogChannelInfoPtr child = LogChannelInfo::create();
    parent->appendChild(child);

    LogChannelInfoPtr stranger = LogChannelInfo::create();
    // One channel holds an unrelated descriptor and the other the child's real parent. Only the
    // second may become the child's owner.
    vork::RCPtr<zdm::LogChannelBase> wrong(new zdm::LogChannelBase(stranger, nullptr));
    vork::RCPtr<zdm::LogChannelBase> right(new zdm::LogChannelBase(parent, nullptr));
    try {
        child->fixupOwningChannel(wrong.get());
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String("Invalid source channel fixup"));
    }
    LogChannelInfoPtr orphan = LogChannelInfo::create();
    try {
        // The channel is valid here, but the descriptor has no parent that the channel could
        // replace, so the call fails with a different message.
        orphan->fixupOwningChannel(right.get());
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String("Invalid source info in channel fixup routine"));
    }
    EXPECT_EQ(child->owningChannel(), nullptr);

    child->fixupOwningChannel(right.get());
    // The new descriptor is a copy that keeps the identifier and differs in name. The channel is
    // locked while it is published.
    LogChannelInfoPtr next = parent->cloneDeep();
    next->name = "second";
    right->lock();
    right->setInfo(next);
    right->unlock();
    // After the fixup the parent is looked up through the channel, so the child sees the newly
    // published descriptor without being linked again.
    EXPECT_EQ(child->parent()->name, vork::String("second"));
    child->detach();
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(LogChannelInfo, Units)
{
    const zdm::UnitReference kpa { "kPa", "pressure" };
    const zdm::UnitReference bar { "bar", "pressure" };
    LogChannelInfoPtr info = LogChannelInfo::create();
    // Units set this way become the override and leave the base units alone, which is why
    // setBaseUnits below can clear them again.
    EXPECT_TRUE(info->setUnitsIfUnset(kpa));
    EXPECT_EQ(info->units(), kpa);
    EXPECT_EQ(info->overrideUnits(), kpa);
    EXPECT_FALSE(info->setUnitsIfUnset(bar)); // already set

    EXPECT_TRUE(info->setBaseUnits(bar)); // clears the override
    EXPECT_EQ(info->units(), bar);
    EXPECT_TRUE(info->overrideUnits().isEmpty());
    EXPECT_FALSE(info->setBaseUnits(bar));
    // A "unitless" quantity without a key is stored as no units at all. The call still returns
    // true, because "bar" was replaced.
    EXPECT_TRUE(info->setBaseUnits(zdm::UnitReference { "", "unitless" }));
    EXPECT_TRUE(info->baseUnits().isEmpty());
    EXPECT_FALSE(info->setUnitsIfUnset(zdm::UnitReference()));

    // Base units of a key or a quantity alone are set units too.
    for (const zdm::UnitReference& base : { zdm::UnitReference { "rpm", "" }, zdm::UnitReference { "", "speed" } }) {
        SCOPED_TRACE(base.text().utf8_string());
        LogChannelInfoPtr other = LogChannelInfo::create();
        EXPECT_TRUE(other->setBaseUnits(base));
        EXPECT_FALSE(other->setUnitsIfUnset(kpa));
        EXPECT_EQ(other->units(), base);
    }
}

TEST(LogChannelInfo, CanIdentifier)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->canIdRegister = 0x2345;
    // A standard identifier is the register shifted right by 5: 0x2345 >> 5 is 0x11A. An extended
    // one is shifted by 3, giving 0x468, and is marked by bit 29 in the result.
    EXPECT_EQ(info->canId(), 0x11Au);
    info->setFlag(LogChannelInfo::FlagExtendedCanId, true);
    EXPECT_EQ(info->canId(), 0x468u | (1u << 29));
}

TEST(LogChannelInfo, SupportedKindsFromTheRoot)
{
    struct Case
    {
        int sourceKind;
        int kind;
        bool supported;
    };
    const Case cases[] = { { 1, 25, true }, { 1, 31, true }, { 4, 28, false }, { 4, 12, true },
        { 5, 21, false }, { 1, 12, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LogChannelInfoPtr top = LogChannelInfo::create();
        LogChannelInfoPtr child = LogChannelInfo::create();
        top->sourceKind = c.sourceKind;
        top->appendChild(child);
        // The child's own source kind is never set, so equal answers from child and top show that
        // the top's kind decides.
        EXPECT_EQ(child->supportsKind(c.kind), c.supported);
        EXPECT_EQ(top->supportsKind(c.kind), c.supported);
    }
}

TEST(LogChannelInfo, AvailabilityFollowsTheParent)
{
    LogChannelInfoPtr top = LogChannelInfo::create();
    LogChannelInfoPtr child = LogChannelInfo::create();
    top->appendChild(child);
    top->setFlag(LogChannelInfo::FlagAvailable, true);
    child->updateFlag0();
    EXPECT_TRUE(child->hasFlag(LogChannelInfo::FlagAvailable));
    child->setFlag(LogChannelInfo::FlagMath, true);
    // The flag is not kept up to date by itself. After the math flag is set, it has to be computed
    // again before it turns false, although the parent is still available.
    child->updateFlag0();
    EXPECT_FALSE(child->hasFlag(LogChannelInfo::FlagAvailable));
}

TEST(LogChannelInfo, ReadingPlan)
{
    LogChannelInfoPtr top = LogChannelInfo::create();
    zdm::SampleFormat plan;
    // A default descriptor is a plain 16-bit value that needs no extraction, so the step list
    // stays empty. The second type code, 72, is the real number type.
    top->readingPlan(plan);
    EXPECT_EQ(plan.typeCode, 2);
    EXPECT_EQ(plan.secondTypeCode, 72);
    EXPECT_EQ(plan.bitCount, 16u);
    EXPECT_TRUE(plan.steps.empty());

    // Big-endian 16 bits: one step that swaps the two bytes.
    top->format.byteOrder = 2;
    top->readingPlan(plan);
    ASSERT_EQ(plan.steps.size(), 1u);
    // Selection bytes 0 and 1 are exchanged, and the 0xFF bytes above them clear the rest of the
    // word. The step count of one also shows that filling a used plan again does not add to its
    // old steps.
    EXPECT_EQ(plan.steps[0].byteSelection, 0xFFFFFFFFFFFF0001ull);
    EXPECT_EQ(zdm::applyExtractSteps(plan, 0x1234), 0x3412u);

    // A child takes bits 4-11 of its parent's value, signed, delivered as its own type.
    LogChannelInfoPtr child = LogChannelInfo::create();
    top->appendChild(child);
    child->format.bitLength = 8;
    child->format.startBit = 4;
    child->format.valueClass = 2;
    child->setFlag(LogChannelInfo::FlagDoubleValues, false);
    child->readingPlan(plan);
    // The parent's swap runs first and the child's field step second, since the child's bit
    // positions refer to the parent's value after the swap.
    ASSERT_EQ(plan.steps.size(), 2u);
    EXPECT_EQ(plan.bitCount, 8u);
    EXPECT_EQ(plan.valueClass, 2u);
    EXPECT_EQ(plan.typeCode, 0);
    EXPECT_EQ(plan.secondTypeCode, 2);
    // Bits 4-11 of 0x0F80 are 0xF8. Bit 7 of that is the sign bit, so the value extends to -8.
    EXPECT_EQ(zdm::applyExtractSteps(plan, 0x800F), std::uint64_t(-8)); // 0x0F80 after the swap
}

TEST(LogChannelInfo, SourceTextPairIsSetOnce)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    EXPECT_TRUE(info->setSourceTextPair("a", "b"));
    EXPECT_FALSE(info->setSourceTextPair("a", "b"));
    // A different pair is refused as well, and the first one stays in place.
    EXPECT_FALSE(info->setSourceTextPair("c", "d"));
    EXPECT_EQ(info->sourceTexts()[2], vork::String("a"));
    EXPECT_EQ(info->sourceTexts()[3], vork::String("b"));
    // A pair with one empty text is still a pair to set.
    for (const auto& [first, second] : { std::pair { "", "b" }, std::pair { "a", "" } }) {
        LogChannelInfoPtr half = LogChannelInfo::create();
        EXPECT_TRUE(half->setSourceTextPair(first, second)) << first << "/" << second;
        EXPECT_EQ(half->sourceTexts()[2], vork::String(first));
        EXPECT_EQ(half->sourceTexts()[3], vork::String(second));
    }

    LogChannelInfoPtr top = LogChannelInfo::create();
    top->setSourceText(0, "from the top");
    LogChannelInfoPtr child = LogChannelInfo::create();
    top->appendChild(child);
    // The child has no text of its own yet and shows the top's. Its own text takes precedence once
    // set.
    EXPECT_EQ(child->sourceText(), vork::String("from the top"));
    child->setSourceText(0, "own");
    EXPECT_EQ(child->sourceText(), vork::String("own"));
}

TEST(LogChannelInfo, FormatterFromTheFormatText)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->buildFormatter();
    // An empty format text leaves no formatter, so code that uses it has to expect null.
    EXPECT_EQ(info->formatter, nullptr);
    info->formatText = "##.#";
    info->buildFormatter();
    ASSERT_NE(info->formatter, nullptr);
}

TEST(LogChannelInfo, ChannelUnitConversion)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->setBaseUnits(zdm::UnitReference { "C", "temperature" });
    vork::RCPtr<zdm::LogChannelBase> channel(new zdm::LogChannelBase(info, nullptr));
    zdm::ChannelUnitConversion conversion(channel.get());
    EXPECT_EQ(conversion.channelUnits(), info->units());
    conversion.update(zdm::UnitReference { "F", "temperature" });
    // Fahrenheit is Celsius times 1.8 plus 32, so 100 becomes 212.
    EXPECT_DOUBLE_EQ(conversion.scale(), 1.8);
    EXPECT_DOUBLE_EQ(conversion.offset(), 32);
    // Metres cannot be reached from a temperature, so the previous conversion stays in force
    // instead of being reset to a scale of 1.
    conversion.update(zdm::UnitReference { "m", "distance" }); // other quantity: unchanged
    EXPECT_DOUBLE_EQ(conversion.scale(), 1.8);
}

} // namespace
