// Input modifier chains: reading, adding in kind order, removing, swapping, unsharing and copying.
#include "trelliq/setup/input_modifier_chain.h"

#include <gtest/gtest.h>

#include "trelliq/setup/unified_channel.h"

#include "channel_helpers.h"
#include "trelliq/setup/channel_reference.h"
#include "vork/sys/uuid.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::itemNames;
using Names = std::vector<std::string>;

// Runs the call and gives the message of the vork exception it throws, or a fixed text when it
// throws none, so one comparison covers both. An exception of another type is not caught and fails
// the test.
std::string what(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return vork::toUtf8(e.message());
    }
    return "no exception";
}

// The starting point is two outputs, with reference 1 of Owner pointing straight at Src. Modifiers
// added by the tests are linked in between, so a chain reads Owner, modifiers, Src. The document
// must stay declared above the two channels, because they are references to what it returns.
class Chains : public ::testing::Test
{
protected:
    Chains()
        : src(d.output("Src"))
        , owner(d.output("Owner"))
    {
        d.refer(*owner.item(), 1, *src.item());
    }

    // Builds a new chain object for each call. The chain itself is stored in the items'
    // references, so the object can be thrown away after use.
    InputModifierChain chain() { return InputModifierChain(owner.item(), 1); }
    // Adds one modifier in an edit of its own. The types used here are 11 for a colour gradient,
    // 12 for a filter and 16 for a scalar. The new item is named after its owner with the next
    // number, such as "Owner:Modifier.1".
    SetupItemPtr add(int type)
    {
        SetupUndoScope scope(d.setup(), vork::String("add"));
        return chain().addModifier(type);
    }
    // Finds a modifier through its name, which depends on the order of creation and not on the
    // place in the chain.
    SetupItemPtr modifier(const char* name) { return d.named(TID_OUTPUT, name); }

    ChannelDocument d;
    SetupChannel& src;
    SetupChannel& owner;
};

TEST_F(Chains, AnEmptyChainHasTheSourceAsHead)
{
    InputModifierChain c = chain();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.modifiers().empty());
    // With nothing in between, the first item after the owner and the end of the chain are the
    // same.
    EXPECT_EQ(c.head(), src.item());
    EXPECT_EQ(c.source(), src.item());
    EXPECT_EQ(c.sourceChannel().get(), &src);
    EXPECT_FALSE(c.lastModifier());
    // No modifier means that none changes the value, so the answer for an empty chain is true.
    EXPECT_TRUE(c.allModifiersPassThrough());
}

// A reference resolves through the owner's chain to its source; no item or a removed one gives none.
TEST_F(Chains, AReferenceResolvesToTheSourceWhileItsItemLives)
{
    // The filter makes the owner's direct reference point at a modifier, so resolving has to walk
    // on to reach Src.
    add(12);
    EXPECT_EQ(ChannelReference(owner.item(), 1).resolve().get(), &src);
    EXPECT_FALSE(ChannelReference(SetupItemPtr(), 1).resolve());
    // The handle is copied before the removal, so that a reference can still be built on the dead
    // item afterwards.
    SetupItemPtr item = owner.item();
    {
        SetupUndoScope scope(d.setup(), vork::String("remove"));
        item->remove();
    }
    EXPECT_FALSE(ChannelReference(item, 1).resolve());
    // without a live item every operation does nothing: no item, or one that was removed
    for (const SetupItemPtr& gone : { SetupItemPtr(), item }) {
        SCOPED_TRACE(gone ? "removed" : "none");
        ChannelReference reference(gone, 1);
        EXPECT_FALSE(reference.refreshOutput());
        EXPECT_NO_THROW(reference.repoint(vork::GuardedPtr<Channel>(&src)));
        EXPECT_NO_THROW(reference.copyChainFrom(PreModifierChain(src.item(), 1)));
        EXPECT_FALSE(reference.resolve());
    }
}

// Asking for the scalar or the colour gradient of a chain without one adds it; asking again finds it.
TEST_F(Chains, TheScalarAndTheColourGradientAreMadeWhenMissing)
{
    SetupItemPtr scalar;
    SetupItemPtr gradient;
    {
        // One scope holds both calls, because either may write to the setup. The one further down
        // is there for the same reason, although nothing should be made then.
        SetupUndoScope scope(d.setup(), vork::String("make"));
        scalar = chain().scalar();
        gradient = chain().colourGradient();
    }
    ASSERT_TRUE(scalar);
    ASSERT_TRUE(gradient);
    EXPECT_NE(scalar, gradient);
    EXPECT_EQ(chain().findScalar(), scalar);
    EXPECT_EQ(chain().findColourGradient(), gradient);
    EXPECT_EQ(modifierKindOf(*scalar), -100);
    EXPECT_EQ(chain().modifiers().size(), 2u);
    {
        SetupUndoScope scope(d.setup(), vork::String("again"));
        EXPECT_EQ(chain().scalar(), scalar);
        EXPECT_EQ(chain().colourGradient(), gradient);
    }
    // Still two: asking again returned the stored items and appended none.
    EXPECT_EQ(chain().modifiers().size(), 2u);
    EXPECT_EQ(chain().source(), src.item());
}

TEST_F(Chains, AFilterGoesBetweenOwnerAndSource)
{
    SetupItemPtr f = add(12);
    ASSERT_TRUE(f);
    EXPECT_EQ(itemNames(chain().modifiers()), (Names { "Owner:Modifier.1" }));
    // The two links of the chain: the owner now refers to the filter, and the filter took over the
    // owner's former target.
    EXPECT_EQ(owner.item()->getReference(1), f);
    EXPECT_EQ(f->getReference(1), src.item());
    EXPECT_EQ(f->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    EXPECT_EQ(f->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(f->getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0), 1);
    EXPECT_EQ(f->getReferenceId(), TID_RATE_FILTER);
    EXPECT_FALSE(chain().isEmpty());
    EXPECT_EQ(chain().source(), src.item());
    // The step in the history carries the text of the scope that was opened around the change.
    EXPECT_EQ(setuptest::lastUndoText(d.history()), "add");
}

TEST_F(Chains, ModifiersTakeThePlaceTheirKindPrescribes)
{
    add(11); // .1 colour gradient
    add(12); // .2 filter
    add(12); // .3 filter, nearer the consumer than .2
    // Modifiers are listed from the consumer to the source. The second filter went in above the
    // first, so .3 stands before .2 although it was made later.
    EXPECT_EQ(itemNames(chain().modifiers()),
        (Names { "Owner:Modifier.1", "Owner:Modifier.3", "Owner:Modifier.2" }));
    add(12); // directly below the colour gradient
    add(16); // the scalar directly above the source
    // Filter .4 goes in below the gradient and above the older filters, and the scalar .5 goes to
    // the source end, giving 1, 4, 3, 2, 5.
    EXPECT_EQ(itemNames(chain().modifiers()),
        (Names { "Owner:Modifier.1", "Owner:Modifier.4", "Owner:Modifier.3", "Owner:Modifier.2",
            "Owner:Modifier.5" }));
    // The same chain read from the other end: each list "from source" is the plain one reversed.
    // The filter lists leave out the gradient .1 and the scalar .5.
    InputModifierChain c = chain();
    EXPECT_EQ(itemNames(c.modifiersFromSource()),
        (Names { "Owner:Modifier.5", "Owner:Modifier.2", "Owner:Modifier.3", "Owner:Modifier.4",
            "Owner:Modifier.1" }));
    EXPECT_EQ(itemNames(c.filters()), (Names { "Owner:Modifier.4", "Owner:Modifier.3", "Owner:Modifier.2" }));
    EXPECT_EQ(itemNames(c.filtersFromSource()),
        (Names { "Owner:Modifier.2", "Owner:Modifier.3", "Owner:Modifier.4" }));
    // "Before" means nearer to the consumer: the modifier before .3 is .4, and the last one before
    // the filters is the gradient .1. The last modifier is the one next to the source, here the
    // scalar .5.
    EXPECT_EQ(itemNames({ c.firstFilter(), c.lastBeforeFilters(), c.lastModifier(), c.findColourGradient(),
                  c.findScalar(), c.modifierBefore(modifier("Owner:Modifier.3").get()) }),
        (Names { "Owner:Modifier.4", "Owner:Modifier.1", "Owner:Modifier.5", "Owner:Modifier.1",
            "Owner:Modifier.5", "Owner:Modifier.4" }));
    // The kind is stored in one unsigned byte and read as signed: 156 - 256 = -100, the kind
    // checked on the next line.
    EXPECT_EQ(modifier("Owner:Modifier.5")->getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0), 156);
    EXPECT_EQ(modifierKindOf(*modifier("Owner:Modifier.5")), -100);
    EXPECT_EQ(c.source(), src.item());
    {
        SetupUndoScope scope(d.setup(), vork::String("again"));
        EXPECT_EQ(c.colourGradient(), modifier("Owner:Modifier.1"));
        EXPECT_EQ(c.scalar(), modifier("Owner:Modifier.5"));
    }
    EXPECT_EQ(c.modifiers().size(), 5u);
}

// Removing one modifier from anywhere in the chain links its neighbours to each other.
TEST_F(Chains, RemovingAModifierLinksItsNeighbours)
{
    // as built: 1 colour gradient, 4 3 2 filters, 5 scalar, from the consumer to the source
    struct Case
    {
        int removed;
        std::vector<int> left;
    };
    // The cases take out the head, each of the three filters and the modifier next to the source,
    // so relinking is tried at both ends and in the middle.
    const Case cases[] = {
        { 1, { 4, 3, 2, 5 } },
        { 4, { 1, 3, 2, 5 } },
        { 3, { 1, 4, 2, 5 } },
        { 2, { 1, 4, 3, 5 } },
        { 5, { 1, 4, 3, 2 } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case builds its own chain on a new channel, User1 to User5, so no case depends on
        // what an earlier one removed.
        const std::string name = "User" + std::to_string(++n);
        SetupChannel& user = d.output(name.c_str());
        d.refer(*user.item(), 1, *src.item());
        const auto of = [&](int k) { return name + ":Modifier." + std::to_string(k); };
        {
            SetupUndoScope scope(d.setup(), vork::String("add"));
            // Creation order gives the numbers: the gradient is .1, the filters .2 to .4 and the
            // scalar .5. Their places in the chain are then 1, 4, 3, 2, 5.
            for (int type : { 11, 12, 12, 12, 16 })
                InputModifierChain(user.item(), 1).addModifier(type);
        }
        {
            SetupUndoScope scope(d.setup(), vork::String("remove"));
            ASSERT_TRUE(InputModifierChain(user.item(), 1).removeModifier(modifier(of(c.removed).c_str()).get()));
        }
        Names expected;
        for (int k : c.left)
            expected.push_back(of(k));
        InputModifierChain after(user.item(), 1);
        EXPECT_EQ(itemNames(after.modifiers()), expected);
        EXPECT_EQ(after.source(), src.item());
        // Matters most when the scalar .5 is removed: filter .2 then becomes the last modifier and
        // has to be linked to the source itself.
        EXPECT_EQ(after.modifiers().back()->getReference(1), src.item());
    }
}

TEST_F(Chains, RemovingTheScalarRelinksTheChain)
{
    add(11); // gradient .1
    add(12); // A .2
    add(12); // B .3
    add(16); // scalar .4
    EXPECT_EQ(itemNames(chain().modifiersFromSource()),
        (Names { "Owner:Modifier.4", "Owner:Modifier.2", "Owner:Modifier.3", "Owner:Modifier.1" }));
    // The handle is fetched while the name can still be found, so that isValid can be asked after
    // the removal.
    SetupItemPtr scalar = modifier("Owner:Modifier.4");
    {
        SetupUndoScope scope(d.setup(), vork::String("remove"));
        chain().removeScalar();
    }
    EXPECT_FALSE(scalar->isValid());
    EXPECT_EQ(itemNames(chain().modifiersFromSource()),
        (Names { "Owner:Modifier.2", "Owner:Modifier.3", "Owner:Modifier.1" }));
    // Filter .2 stood directly above the scalar and now takes over the scalar's link to Src.
    EXPECT_EQ(modifier("Owner:Modifier.2")->getReference(1), src.item());
    {
        SetupUndoScope scope(d.setup(), vork::String("remove gradient"));
        chain().removeColourGradient();
    }
    EXPECT_EQ(itemNames(chain().modifiers()), (Names { "Owner:Modifier.3", "Owner:Modifier.2" }));
    // The gradient was the head, so this time it is the owner's reference that has to move, to
    // filter .3.
    EXPECT_EQ(owner.item()->getReference(1), modifier("Owner:Modifier.3"));
}

TEST_F(Chains, SwappingNeighbours)
{
    add(12); // A .1
    add(12); // B .2
    EXPECT_EQ(itemNames(chain().modifiersFromSource()), (Names { "Owner:Modifier.1", "Owner:Modifier.2" }));
    {
        SetupUndoScope scope(d.setup(), vork::String("swap"));
        // Positions count from the source: 0 is the modifier next to it. These two are the whole
        // chain, so the swap has to rewrite the owner's reference, the link between them and the
        // link to the source.
        chain().swapItems(0, 1);
    }
    EXPECT_EQ(itemNames(chain().modifiersFromSource()), (Names { "Owner:Modifier.2", "Owner:Modifier.1" }));
    EXPECT_EQ(owner.item()->getReference(1), modifier("Owner:Modifier.1"));
    EXPECT_EQ(modifier("Owner:Modifier.2")->getReference(1), src.item());
    EXPECT_EQ(what([&] { chain().swapItems(0, 5); }), "InputModifierChain::swapItems invalid indices");
    // The third filter makes 0 and 2 valid positions that are not neighbours. That is refused with
    // a message of its own, different from the one for positions outside the chain.
    add(12);
    EXPECT_EQ(what([&] { chain().swapItems(0, 2); }), "InputModifierChain::swapItems unhandled case");
    EXPECT_EQ(what([&] { chain().swapItems(-1, 0); }), "InputModifierChain::swapItems invalid indices");
}

TEST_F(Chains, SwapsTakeTheTwoNeighboursInEitherOrderUpToTheLast)
{
    add(12); // .1
    add(12); // .2
    add(12); // .3
    // The rows build on each other, starting from 1, 2, 3. Swapping 1 and 0 gives 2, 1, 3; then 1
    // and 2 gives 2, 3, 1; then 2 and 1 gives 2, 1, 3; then 0 and 1 restores 1, 2, 3. Reordering
    // the rows breaks the expected lists.
    const struct Case
    {
        int a, b;
        Names order; // from the source to the head
    } cases[] = {
        { 1, 0, { "Owner:Modifier.2", "Owner:Modifier.1", "Owner:Modifier.3" } },
        { 1, 2, { "Owner:Modifier.2", "Owner:Modifier.3", "Owner:Modifier.1" } },
        { 2, 1, { "Owner:Modifier.2", "Owner:Modifier.1", "Owner:Modifier.3" } },
        { 0, 1, { "Owner:Modifier.1", "Owner:Modifier.2", "Owner:Modifier.3" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        {
            SetupUndoScope scope(d.setup(), vork::String("swap"));
            EXPECT_EQ(what([&] { chain().swapItems(c.a, c.b); }), "no exception");
        }
        EXPECT_EQ(itemNames(chain().modifiersFromSource()), c.order);
        // Checks the two outer links as well: the first in the list must refer to Src, and the
        // owner must refer to the last.
        EXPECT_EQ(modifier(c.order.front().c_str())->getReference(1), src.item());
        EXPECT_EQ(owner.item()->getReference(1), modifier(c.order.back().c_str()));
    }
    // Three modifiers have the positions 0 to 2. Each pair holds one valid position and one just
    // outside, 3 or -1, on either side, so both arguments must be checked.
    for (const std::pair<int, int>& pair : std::vector<std::pair<int, int>> { { 2, 3 }, { 3, 2 }, { 0, -1 }, { -1, 0 } }) {
        SCOPED_TRACE(testing::Message() << pair.first << " with " << pair.second);
        EXPECT_EQ(what([&] { chain().swapItems(pair.first, pair.second); }),
            "InputModifierChain::swapItems invalid indices");
    }
    // The refused swaps must not have moved anything.
    EXPECT_EQ(itemNames(chain().modifiersFromSource()),
        (Names { "Owner:Modifier.1", "Owner:Modifier.2", "Owner:Modifier.3" }));
}

TEST_F(Chains, RemovingTheOnlyModifierOfAChainWithoutSource)
{
    {
        SetupUndoScope scope(d.setup(), vork::String("no source"));
        // Takes the reference away altogether, so the chain begins with neither a modifier nor a
        // source.
        owner.item()->removeReference(1);
    }
    SetupItemPtr f = add(12);
    EXPECT_EQ(owner.item()->getReference(1), f);
    // With no source to pass on, the filter gets no reference entry at all, not one with an empty
    // target.
    EXPECT_FALSE(f->findReferenceEntry(1));
    // a second modifier of a chain without source goes below the last one
    SetupItemPtr s = add(16);
    EXPECT_EQ(itemNames(chain().modifiers()), (Names { "Owner:Modifier.1", "Owner:Modifier.2" }));
    EXPECT_EQ(f->getReference(1), s);
    {
        SetupUndoScope scope(d.setup(), vork::String("remove"));
        EXPECT_TRUE(chain().removeModifier(s.get()));
        EXPECT_TRUE(chain().removeModifier(f.get()));
        // Src is not a modifier of this chain. Removal reports that with false and does not throw,
        // and Src stays untouched.
        EXPECT_FALSE(chain().removeModifier(src.item().get()));
    }
    // The last removal had no target to hand back to the owner, so the owner ends without a
    // reference entry, as it began.
    EXPECT_FALSE(owner.item()->findReferenceEntry(1));
    EXPECT_FALSE(f->isValid());
}

TEST_F(Chains, SameFiltersIgnoresNamesAndUuidsOnly)
{
    SetupChannel& other = d.output("Other");
    d.refer(*other.item(), 1, *src.item());
    // This chain object is kept through the whole test. It reads the items anew with each
    // comparison, so later changes to the copy show up through it.
    InputModifierChain theirs(other.item(), 1);
    SetupItemPtr mine = add(12);
    SetupItemPtr copy;
    {
        SetupUndoScope scope(d.setup(), vork::String("theirs"));
        copy = theirs.addModifier(12);
        // Both filters get a new UUID here and already differ in name, so the comparison below
        // holds only if neither counts.
        mine->setUuid(vork::Uuid(true));
        copy->setUuid(vork::Uuid(true));
    }
    EXPECT_NE(mine->name(), copy->name());
    EXPECT_TRUE(chain().sameFilters(theirs));
    EXPECT_TRUE(chain().sameFilters(chain()));
    {
        SetupUndoScope scope(d.setup(), vork::String("rate"));
        // The rate is stored on the item behind reference 65 and not on the filter, so the
        // comparison has to look into what a filter refers to.
        copy->getReference(65)->insertValueT<double>(VID_FILTER_RATE, 5.0);
    }
    EXPECT_FALSE(chain().sameFilters(theirs)); // their sensors differ
    {
        SetupUndoScope scope(d.setup(), vork::String("rate"));
        mine->getReference(65)->insertValueT<double>(VID_FILTER_RATE, 5.0);
    }
    // Giving the other filter the same rate makes them equal again: it is the content of the two
    // sensors that counts, not that they are separate items.
    EXPECT_TRUE(chain().sameFilters(theirs));
    {
        SetupUndoScope scope(d.setup(), vork::String("comment"));
        // A value on the filter itself does count, even a comment.
        mine->insertUtf16(VID_COMMENT, vork::String("x"));
    }
    EXPECT_FALSE(chain().sameFilters(theirs));
}

TEST_F(Chains, PreModifierChainsAreEqualWhenBothAreEmptyOrTheirFiltersAgree)
{
    // Built without an item, this is what counts as empty. The chain called mine is not empty in
    // that sense, although Owner has no modifier yet.
    const PreModifierChain none;
    const PreModifierChain mine(owner.item(), 1);
    const PreModifierChain again(owner.item(), 1);
    // The table holds references to the three chains above, not copies. The mixed pair appears in
    // both orders because the result must not depend on which side is empty.
    const struct
    {
        const char* name;
        const PreModifierChain& a;
        const PreModifierChain& b;
        bool equal;
    } cases[] = {
        { "both empty", none, none, true },
        { "empty and a chain", none, mine, false },
        { "a chain and empty", mine, none, false },
        { "the same chain", mine, again, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST_F(Chains, UnsharingTheChainsOfACopiedGauge)
{
    SetupItemPtr panel;
    SetupItemPtr g1;
    {
        SetupUndoScope scope(d.setup(), vork::String("gauge"));
        panel = d.setup().rootItem()->appendChild(TID_GROUP);
        // A gauge keeps its chain under reference 66, not 1. The chain class takes the key as an
        // argument, so the same code serves both.
        g1 = panel->appendChild(TID_GAUGE);
        g1->insertUtf16(VID_NAME, vork::String("G1"));
        // The source goes in before the modifier, so the filter ends up between the gauge and Src.
        g1->setReference(66, src.item().get());
        InputModifierChain(g1, 66).addModifier(12);
    }
    SetupItemPtr filter = g1->getReference(66);
    EXPECT_EQ(filter->name(), vork::String("G1:Modifier.1"));
    SetupItemPtr g2;
    {
        SetupUndoScope scope(d.setup(), vork::String("copy"));
        // Duplicating copies the reference as it stands: the new gauge points at the filter of the
        // old one, and a change to that filter would affect both.
        g2 = g1->duplicate(vork::String("G2"));
    }
    EXPECT_EQ(g2->getReference(66), filter); // the copy shares the filter
    {
        SetupUndoScope scope(d.setup(), vork::String("unshare"));
        // True means that at least one chain was given its own copy; the repeat at the end gives
        // false, because nothing is shared any more.
        EXPECT_TRUE(unshareReferencedChains(*g2));
    }
    SetupItemPtr own = g2->getReference(66);
    ASSERT_TRUE(own);
    EXPECT_NE(own, filter);
    // The copy is named after its new owner, and numbering starts at 1 again for that name.
    EXPECT_EQ(own->name(), vork::String("G2:Modifier.1"));
    EXPECT_EQ(own->getReference(1), src.item());
    // The first gauge keeps the original filter; the copy went to the gauge that asked.
    EXPECT_EQ(g1->getReference(66), filter);
    EXPECT_FALSE(unshareReferencedChains(*g2));
}

TEST_F(Chains, CopyingFiltersFromAnotherChain)
{
    SetupChannel& src2 = d.output("Src2");
    SetupChannel& other = d.output("Other");
    d.refer(*other.item(), 1, *src2.item());
    // The second filter goes in above the first, so this chain will read .2, .1 from the consumer.
    // The copies have to keep that order, not the order of the names.
    InputModifierChain theirs(other.item(), 1);
    SetupItemPtr old = add(12); // Owner:Modifier.1
    {
        SetupUndoScope scope(d.setup(), vork::String("theirs"));
        theirs.addModifier(12); // Other:Modifier.1
        theirs.addModifier(12); // Other:Modifier.2
    }
    {
        SetupUndoScope scope(d.setup(), vork::String("copy filters"));
        chain().copyFiltersFrom(theirs);
    }
    // The own filter is replaced, not kept beside the copies.
    EXPECT_FALSE(old->isValid());
    // the copies were named while the old filter still held "Owner:Modifier.1"
    EXPECT_EQ(itemNames(chain().modifiers()), (Names { "Owner:Modifier.2", "Owner:Modifier.3" }));
    // Only the filters are taken over: this chain still ends at Src and the other one at Src2.
    EXPECT_EQ(chain().source(), src.item());
    EXPECT_EQ(itemNames(theirs.modifiers()), (Names { "Other:Modifier.2", "Other:Modifier.1" }));
    EXPECT_EQ(theirs.source(), src2.item());
    EXPECT_TRUE(chain().sameFilters(theirs));
}

// A reference repointed keeps its filters and takes the new source; an empty channel takes the
// reference away; nothing happens through a removed item.
TEST_F(Chains, RepointingAReference)
{
    SetupChannel& other = d.output("Other");
    SetupItemPtr f = add(12);
    ChannelReference ref(owner.item(), 1);
    {
        SetupUndoScope scope(d.setup(), vork::String("repoint"));
        ref.repoint(vork::GuardedPtr<Channel>(&other));
    }
    EXPECT_EQ(ref.resolve().get(), &other);
    // The filter stays at the head; the new channel is written at the far end of the chain, into
    // the filter's own reference.
    EXPECT_EQ(chain().head(), f);
    EXPECT_EQ(f->getReference(1), other.item());
    {
        SetupUndoScope scope(d.setup(), vork::String("none"));
        // An empty channel removes the owner's reference itself and so detaches the filter too.
        // This differs from setting an empty source on the chain, which keeps the modifiers.
        ref.repoint(vork::GuardedPtr<Channel>());
    }
    EXPECT_FALSE(owner.item()->getReference(1));
    EXPECT_FALSE(ref.resolve());
    // A plain output is stored as itself, and an empty channel stays empty.
    EXPECT_EQ(ChannelReference::storedChannel(vork::GuardedPtr<Channel>(&other)).get(), &other);
    EXPECT_FALSE(ChannelReference::storedChannel(vork::GuardedPtr<Channel>()));

    // Keeps the dead item at hand, as the references built on it below must do nothing and not
    // throw.
    SetupItemPtr item = owner.item();
    {
        SetupUndoScope scope(d.setup(), vork::String("remove"));
        item->remove();
    }
    ChannelReference gone(item, 1);
    gone.repoint(vork::GuardedPtr<Channel>(&src));
    gone.copyChainFrom(PreModifierChain(other.item(), 1));
    EXPECT_FALSE(gone.refreshOutput());
    EXPECT_FALSE(gone.resolve());
}

// Copying a chain gives the reference private copies of the other chain's filters; a null chain
// changes nothing.
TEST_F(Chains, AReferenceCopiesAnotherChainsFilters)
{
    SetupChannel& src2 = d.output("Src2");
    SetupChannel& other = d.output("Other");
    d.refer(*other.item(), 1, *src2.item());
    {
        SetupUndoScope scope(d.setup(), vork::String("theirs"));
        InputModifierChain(other.item(), 1).addModifier(12);
    }
    SetupItemPtr mine = add(16); // a scalar the null chain must leave alone
    ChannelReference ref(owner.item(), 1);
    {
        SetupUndoScope scope(d.setup(), vork::String("null"));
        ref.copyChainFrom(PreModifierChain());
    }
    // The very same item is still in place, so the null chain neither removed nor rebuilt the
    // scalar.
    EXPECT_EQ(chain().modifiers(), std::vector<SetupItemPtr> { mine });
    // One chain has a filter and the other has none, so they differ; copying the filters is what
    // makes them equal below.
    EXPECT_FALSE(PreModifierChain(owner.item(), 1) == PreModifierChain(other.item(), 1));
    {
        SetupUndoScope scope(d.setup(), vork::String("copy"));
        ref.copyChainFrom(PreModifierChain(other.item(), 1));
    }
    EXPECT_EQ(chain().filters().size(), 1u);
    EXPECT_TRUE(PreModifierChain(owner.item(), 1) == PreModifierChain(other.item(), 1));
    // Equal content must not mean a shared item: each chain has to end in a modifier of its own.
    EXPECT_NE(chain().lastModifier(), InputModifierChain(other.item(), 1).lastModifier());
    EXPECT_EQ(chain().source(), src.item());    {
        SetupUndoScope scope(d.setup(), vork::String("null again"));
        ref.copyChainFrom(PreModifierChain());
    }
    EXPECT_EQ(chain().filters().size(), 1u) << "a null chain leaves the filters there are";
}

// A reference straight to another output's modifier shares it: refreshing gives the chain a copy of
// its own. A reference to anything but an output, or without a target, is left alone.
TEST_F(Chains, RefreshingAReferenceToASharedModifier)
{
    SetupItemPtr f = add(12);
    SetupChannel& second = d.output("Second");
    // Points the second channel directly at the filter in Owner's chain, so both channels now run
    // through one item.
    d.refer(*second.item(), 1, *f);
    ChannelReference ref(second.item(), 1);
    {
        SetupUndoScope scope(d.setup(), vork::String("refresh"));
        EXPECT_TRUE(ref.refreshOutput());
    }
    SetupItemPtr own = second.item()->getReference(1);
    ASSERT_TRUE(own);
    // The second channel got a copy that leads to the same source, while Owner keeps the original.
    EXPECT_NE(own, f);
    EXPECT_EQ(own->getReference(1), src.item());
    EXPECT_EQ(owner.item()->getReference(1), f);
    {
        SetupUndoScope scope(d.setup(), vork::String("again"));
        // The copy belongs to this channel alone, so a second refresh finds nothing to do.
        EXPECT_FALSE(ref.refreshOutput());
    }
    SetupItemPtr gauge;
    {
        SetupUndoScope scope(d.setup(), vork::String("gauge"));
        gauge = d.setup().rootItem()->appendChild(TID_GAUGE);
        gauge->insertUtf16(VID_NAME, vork::String("G"));
        // The gauge refers to itself, which gives the reference a live target that is not an
        // output. Key 2 was not set and covers the case of no target.
        gauge->setReference(1, gauge.get());
        EXPECT_FALSE(ChannelReference(gauge, 1).refreshOutput()); // the target is no output
        EXPECT_FALSE(ChannelReference(gauge, 2).refreshOutput()); // no target
    }
}

// A target that carries a modifier's kind but is no output is no modifier to unshare, however many
// refer to it.
TEST_F(Chains, RefreshingLeavesASharedTargetThatIsNoOutput)
{
    SetupChannel& first = d.output("First");
    SetupChannel& second = d.output("Second");
    SetupItemPtr shared;
    {
        SetupUndoScope scope(d.setup(), vork::String("scalar"));
        shared = d.setup().rootItem()->appendChild(TID_SCALAR);
        shared->insertUtf16(VID_NAME, vork::String("Shared"));
        // The kind makes this item look like a modifier, but it is stored as a scalar and not as
        // an output. The type has to be checked as well as the kind.
        shared->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, 2);
    }
    d.refer(*first.item(), 1, *shared);
    // A second user is needed: with one reference the item would not be shared, and the refresh
    // would have no reason to copy it anyway.
    d.refer(*second.item(), 1, *shared);
    {
        SetupUndoScope scope(d.setup(), vork::String("refresh"));
        EXPECT_FALSE(ChannelReference(second.item(), 1).refreshOutput());
    }
    EXPECT_EQ(second.item()->getReference(1), shared);
    EXPECT_EQ(first.item()->getReference(1), shared);
}

TEST_F(Chains, ClearDeletesEveryModifier)
{
    add(11);
    add(12);
    add(16);
    {
        SetupUndoScope scope(d.setup(), vork::String("clear"));
        chain().clear();
    }
    EXPECT_TRUE(chain().isEmpty());
    // With the modifiers gone, the owner has to refer directly to Src again and not to a removed
    // item.
    EXPECT_EQ(owner.item()->getReference(1), src.item());
    EXPECT_FALSE(modifier("Owner:Modifier.2"));
}

TEST_F(Chains, PassThroughOfTheModifiers)
{
    SetupItemPtr f = add(12); // a rate filter changes values
    EXPECT_FALSE(chain().allModifiersPassThrough());
    {
        SetupUndoScope scope(d.setup(), vork::String("minimum"));
        SetupItemPtr minimum = d.top().appendChild(TID_MIN);
        minimum->insertUtf16(VID_NAME, vork::String("Min of Src"));
        // Whether a filter passes values through depends on the item behind its reference 65. With
        // a minimum there in place of the rate filter, the same modifier counts as passing
        // through.
        f->setReference(65, minimum.get());
    }
    EXPECT_TRUE(chain().allModifiersPassThrough());
}

// The walk from the owner goes along each modifier's first reference and stops at the first one
// that does not pass values through.
TEST_F(Chains, TheFirstModifierThatIsNotPlain)
{
    add(12);
    add(12);
    SetupItemPtr first = owner.item()->getReference(1);
    ASSERT_TRUE(first);
    SetupItemPtr second = first->getReference(1);
    // Makes sure that the chain is exactly two filters long, so that first and second below are
    // the whole walk.
    ASSERT_TRUE(second && second != src.item());
    ASSERT_EQ(second->getReference(1), src.item());
    // Turns one modifier into a passing one by giving it a minimum as reference 65. Each call is
    // an edit of its own, so the walk can be checked between the calls.
    auto passThrough = [&](const SetupItemPtr& modifier, const char* name) {
        SetupUndoScope scope(d.setup(), vork::String("minimum"));
        SetupItemPtr minimum = d.top().appendChild(TID_MIN);
        minimum->insertUtf16(VID_NAME, vork::String(name));
        modifier->setReference(65, minimum.get());
    };
    // Neither filter passes values yet, so the one nearest the owner is reported. Once it passes,
    // the walk reaches the second, and after that it finds none and gives an empty result.
    EXPECT_EQ(UnifiedChannel::firstSourceFailingPlainTest(owner.item().get()), first);
    passThrough(first, "Min one");
    EXPECT_EQ(UnifiedChannel::firstSourceFailingPlainTest(owner.item().get()), second);
    passThrough(second, "Min two");
    EXPECT_FALSE(UnifiedChannel::firstSourceFailingPlainTest(owner.item().get()));
    EXPECT_FALSE(UnifiedChannel::firstSourceFailingPlainTest(nullptr));
}

TEST_F(Chains, SettingTheSource)
{
    SetupChannel& other = d.output("Other");
    SetupItemPtr f = add(12);
    {
        SetupUndoScope scope(d.setup(), vork::String("source"));
        // The source is written at the end of the chain, so it is the filter's reference that
        // changes and not the owner's.
        chain().setSource(other.item().get());
    }
    EXPECT_EQ(f->getReference(1), other.item());
    {
        SetupUndoScope scope(d.setup(), vork::String("no source"));
        chain().setSourceChannel(vork::GuardedPtr<Channel>());
    }
    // The source is gone while the filter is still the head, so a chain can hold modifiers without
    // having a source.
    EXPECT_FALSE(chain().source());
    EXPECT_EQ(chain().head(), f);
}

// Removing a modifier from a chain that another channel shares takes it from this chain only: this
// channel keeps a copy of the rest, the other channel its chain as it was.
TEST_F(Chains, RemovingFromASharedChainLeavesTheOtherChannelsChain)
{
    add(12);
    add(12);
    const std::vector<SetupItemPtr> before = chain().modifiers();
    ASSERT_EQ(before.size(), 2u);
    SetupChannel& other = d.output("Other");
    // Pointing the other channel at the head shares the whole chain, since everything after the
    // head is reached through it.
    d.refer(*other.item(), 1, *chain().head());
    ASSERT_EQ(InputModifierChain(other.item(), 1).modifiers(), before);
    // Position 0 is the head and 1 the modifier next to the source, so both ends of the shared
    // chain are tried.
    for (std::size_t removed = 0; removed < 2; ++removed) {
        SCOPED_TRACE(removed);
        {
            SetupUndoScope scope(d.setup(), vork::String("remove"));
            chain().unshareAndRemove(before[removed].get());
        }
        const std::vector<SetupItemPtr> left = chain().modifiers();
        ASSERT_EQ(left.size(), 1u);
        // The modifier that is left must be a copy. Were it one of the two originals, later
        // changes to it would reach the other channel as well.
        EXPECT_NE(left[0], before[0]);
        EXPECT_NE(left[0], before[1]);
        EXPECT_EQ(chain().source(), src.item());
        EXPECT_EQ(InputModifierChain(other.item(), 1).modifiers(), before);
        // A single undo must bring back the shared chain. It also restores the starting point for
        // the second round, which removes the other modifier.
        d.history().undo();
        EXPECT_EQ(chain().modifiers(), before);
    }
}

TEST_F(Chains, ALoopingStoreEndsTheWalks)
{
    SetupItemPtr a = add(12);
    SetupItemPtr b = add(12);
    {
        SetupUndoScope scope(d.setup(), vork::String("loop"));
        // The second filter b stands above a and already refers to it, so this closes a ring and
        // cuts the way to Src.
        a->setReference(1, b.get());
    }
    // The walk ends when it meets an item for the second time, so each filter is listed once. The
    // ring never reaches anything but modifiers, hence no source.
    EXPECT_EQ(chain().modifiers().size(), 2u);
    EXPECT_FALSE(chain().source());
    // Stays open to the end of the test, because unsharing writes new items.
    SetupUndoScope scope(d.setup(), vork::String("unshare"));
    // both are shared in the loop: copies A' -> B' are put in front, and the walk stops at A
    EXPECT_TRUE(chain().unshare());
    // Two copies and the two originals behind them.
    EXPECT_EQ(chain().modifiers().size(), 4u);
}

TEST_F(Chains, Errors)
{
    // A chain without an item answers questions quietly, with no head and as empty, but throws
    // from the calls that would have to write to the item.
    InputModifierChain none;
    EXPECT_EQ(what([&] { none.setup(); }), "InputModifierChain::setup(): Invalid item");
    EXPECT_EQ(
        what([&] { none.addNewChannel(12, nullptr); }), "InputModifierChain::addNewChannel: invalid item");
    EXPECT_FALSE(none.head());
    EXPECT_TRUE(none.isEmpty());
    // Here a modifier that is not in the chain is an error, whereas removeModifier answers the
    // same mistake with false.
    EXPECT_EQ(
        what([&] { chain().unshareAndRemove(src.item().get()); }), "Modifier does not appear in chain.");
}

} // namespace
