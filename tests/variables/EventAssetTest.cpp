// Event assets and their listener components, VEvent's one-shot listeners and the enumeration
// event's per-value callbacks.

#include "variables/EventAsset.h"
#include "variables/VEvent.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Mirelo::VariableAsset;

namespace {

// Listeners are built through a template on the headless engine, so they register and leave
// through the component's own life cycle and not by direct calls. All of them add to the one
// counter, heard.
class EventAssetTest : public ::testing::Test {
protected:
    // A listener on its own object, listening to `asset` and counting in `heard`.
    EventAssetListener& Listener(std::shared_ptr<EventAsset> heardAsset) {
        // The asset is captured by value, so the template holds its own reference, and null can be
        // passed to build a listener without an asset.
        engine::Template t{"listener", [this, heardAsset](engine::SceneObject& root) {
                               auto& l = root.AddComponent<EventAssetListener>();
                               l.eventAsset = heardAsset;
                               l.listenerEvent.Add([this] { ++heard; });
                           }};
        // The engine owns the component. The reference is good only until its object is destroyed.
        return *headless.engine().Instantiate(t).GetComponent<EventAssetListener>();
    }
    engine::Headless headless;
    std::shared_ptr<EventAsset> asset = std::make_shared<EventAsset>("level.won");
    int heard = 0;
};

// The listener registered itself when it was instantiated, so the explicit AddListener must not
// add it again. Plain callbacks are keyed by address: two Adds with the same key still give one
// call for each raise.
TEST_F(EventAssetTest, AnEnabledListenerHearsEachRaiseOnce) {
    EventAssetListener& listener = Listener(asset);
    asset->AddListener(listener);
    int actions = 0;
    asset->Add(&actions, [&actions] { ++actions; });
    asset->Add(&actions, [&actions] { ++actions; });
    asset->Raise();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(asset->listenerCount(), 1u);
    asset->Remove(&actions);
    asset->Raise();
    EXPECT_EQ(actions, 1);
}

// Disabling takes the listener off the asset and enabling puts it back, so only the second raise
// is heard.
TEST_F(EventAssetTest, ADisabledOrDestroyedListenerLeaves) {
    EventAssetListener& listener = Listener(asset);
    listener.SetEnabled(false);
    asset->Raise();
    EXPECT_EQ(heard, 0);
    listener.SetEnabled(true);
    asset->Raise();
    EXPECT_EQ(heard, 1);
    headless.engine().Destroy(&listener.gameObject());
    // The destruction is checked after a frame has run. The listener reference must not be used
    // from here on.
    headless.Frame();
    EXPECT_EQ(asset->listenerCount(), 0u);
    asset->Raise();
    EXPECT_EQ(heard, 1);
}

// The missing asset is reported while the listener is being made. The missing listenerEvent shows
// only at the raise, in a line that carries the asset's name.
TEST_F(EventAssetTest, AListenerWithoutAnAssetOrAnEventSaysSo) {
    engine::ScopedLogCapture log;
    Listener(nullptr);
    EXPECT_EQ(log->Count("eventAsset should not be null !"), 1u);
    engine::Template bare{"bare", [this](engine::SceneObject& root) {
                              root.AddComponent<EventAssetListener>().eventAsset = asset;
                          }};
    headless.engine().Instantiate(bare);
    asset->Raise();
    EXPECT_EQ(log->Count("level.won", true), 1u);
}

TEST(VEvent, AOneShotListenerGoesAfterTheNextTrigger) {
    VEvent event("tap");
    int always = 0, once = 0;
    event.AddListener(&always, [&always] { ++always; });
    // The last argument makes the listener one-shot: it hears the first trigger and is gone by the
    // second.
    event.AddListener(
        &once, [&once] { ++once; }, true);
    event.Trigger();
    event.Trigger();
    EXPECT_EQ(always, 2);
    EXPECT_EQ(once, 1);
    // The list of listeners waiting to be removed must be emptied too, not only skipped.
    EXPECT_TRUE(event.listRemove.empty());
    event.RemoveListener(&always);
    event.Trigger();
    EXPECT_EQ(always, 2);
}

// The value 3 is stored without a call. The callback reads event.data and sees 4, so the data is
// written before the listeners run.
TEST(VEvent, DataCanBeSetWithOrWithoutATrigger) {
    VEventT<int> event("score");
    std::vector<int> seen;
    event.AddListener(&seen, [&] { seen.push_back(event.data); });
    event.SetData(3, false);
    event.SetData(4, true);
    EXPECT_EQ(seen, std::vector<int>{4});
}

// Only the address of key matters, not its value. The complete callback is added twice under that
// key but runs once. The general listener comes first although it was added last, and Error, which
// has no callback of its own, reaches only that one.
TEST(VEvent, AnEnumerationEventCallsTheCurrentValuesCallbacks) {
    VEnumEventT<LoaderState> event("loader");
    std::vector<std::string> calls;
    const int key = 0;
    event.AddListener(
        &key, LoaderState::Start, [&] { calls.push_back("start"); }, LoaderState::Complete,
        [&] { calls.push_back("complete"); });
    event.AddListener(LoaderState::Complete, &key, [&] { calls.push_back("complete"); });
    event.AddListener(&calls, [&] { calls.push_back("any"); });
    event.SetData(LoaderState::Complete, true);
    event.SetData(LoaderState::Error, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"any", "complete", "any"}));
    calls.clear();
    // One call can drop the key's callbacks for several values, and the general listener stays.
    event.RemoveListener(&key, LoaderState::Start, LoaderState::Complete);
    event.SetData(LoaderState::Start, true);
    EXPECT_EQ(calls, std::vector<std::string>{"any"});
}

} // namespace
