#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/FrameCapture.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace
{
using Lines = std::vector<std::string>;

/// Writes every handler call into its engine's journal, and runs a 1 s routine on game time.
class Journaled : public Component
{
public:
    using LiveKind = Journaled;
    explicit Journaled(Lines& journal) : m_journal(journal) {}

protected:
    void OnCreated() override { m_journal.push_back("created"); }
    void OnEnabled() override { m_journal.push_back("enabled"); }
    void OnFirstActive() override
    {
        m_journal.push_back("first");
        StartRoutine(WaitOneSecond(m_journal));
    }
    void OnPhysicsStep() override { Once("physics"); }
    void OnFrame() override { Once("frame"); }
    void OnAfterFrame() override { Once("after"); }
    void OnDisabled() override { m_journal.push_back("disabled"); }
    void OnDestroyed() override { m_journal.push_back("destroyed"); }
    void OnQuit() override { m_journal.push_back("quit"); }

private:
    static Routine WaitOneSecond(Lines& journal)
    {
        Engine& engine = co_await RoutineEngine();
        co_await WaitSeconds(1.0);
        journal.push_back("routine at frame " + std::to_string(engine.Time().frameCount));
    }
    // Per-frame handlers are noted on the first frame only, so the journal stays short.
    void Once(const char* what)
    {
        if (GetEngine().Time().frameCount == 1)
            m_journal.push_back(what);
    }
    Lines& m_journal;
};

/// One engine of the pair, with its own clock rate, settings file and journal.
struct World
{
    World(const std::filesystem::path& folder, double step, const char* name, bool withCollider = true)
    {
        EngineOptions options;
        options.clock = std::make_unique<SimulatedClock>(step);
        options.settingsFile = folder / (std::string(name) + ".json");
        options.validateEveryFrame = true;
        engine = std::make_unique<Engine>(std::move(options));
        root = engine->CreateObject(std::string("root of ") + name);
        root->AddComponent<Journaled>(journal);
        if (withCollider)
            root->AddComponent<BoxCollider>();
    }
    /// Destroys the root after the frames run so far, then quits.
    void Finish()
    {
        engine->Destroy(root);
        engine->Step();
        engine->RunQuitHandlers();
    }
    Lines journal; // first, so that the engine's teardown can still write to it
    std::unique_ptr<Engine> engine;
    SceneObject* root = nullptr;
};

// The routine started at the first frame waits 1 s of its own engine's game time: 30 frames on
// both (a's game time runs at twice its 60 frames per second). Doubled time gives a two physics
// steps a frame.
const Lines kJournalOfA{"created", "enabled", "first", "physics", "physics", "frame", "after",
                        "routine at frame 31", "disabled", "destroyed"};
const Lines kJournalOfB{"created", "enabled", "first", "physics", "frame", "after",
                        "routine at frame 31", "disabled", "destroyed"};

class TwoEnginesTest : public ::testing::Test
{
protected:
    testing_support::TempFolder m_folder;
    LogCapture m_log;
};
} // namespace

TEST_F(TwoEnginesTest, TwoEnginesRunTheWholeLifecycleSideBySideWithoutSeeingEachOther)
{
    World a(m_folder.Path(), 1.0 / 60.0, "a");
    World b(m_folder.Path(), 1.0 / 30.0, "b"); // made last: the current engine
    ASSERT_EQ(Engine::Current(), b.engine.get());
    a.engine->Settings().SetInt("only in a", 1);
    a.engine->SetTimeScale(2.0f);

    // Frames interleaved: a runs at 60 frames per second on doubled game time, b at 30.
    for (int frame = 0; frame < 40; ++frame)
    {
        a.engine->Step();
        b.engine->Step();
    }
    a.Finish();
    b.Finish();

    EXPECT_EQ(a.journal, kJournalOfA);
    EXPECT_EQ(b.journal, kJournalOfB);

    EXPECT_EQ(a.engine->FindObject("root of b"), nullptr);
    EXPECT_EQ(b.engine->FindObject("root of a"), nullptr);
    EXPECT_FALSE(b.engine->Settings().HasKey("only in a"));
    EXPECT_FLOAT_EQ(b.engine->TimeScale(), 1.0f);
    EXPECT_EQ(a.engine->ValidationFailures(), 0);
    EXPECT_EQ(b.engine->ValidationFailures(), 0);
}

TEST_F(TwoEnginesTest, EachEngineHasItsOwnServicesAndKindLists)
{
    World a(m_folder.Path(), 1.0 / 60.0, "a");
    World b(m_folder.Path(), 1.0 / 60.0, "b");
    a.engine->Step();
    b.engine->Step();

    PhysicsSystem* physicsA = PhysicsSystem::Find(*a.engine);
    PhysicsSystem* physicsB = PhysicsSystem::Find(*b.engine);
    ASSERT_NE(physicsA, nullptr);
    ASSERT_NE(physicsB, nullptr);
    EXPECT_NE(physicsA, physicsB);
    EXPECT_EQ(physicsA->ColliderCount(), 1);
    EXPECT_EQ(physicsB->ColliderCount(), 1);

    FrameCapture::Of(*a.engine).CaptureScreen(m_folder.Path() / "a.png");
    EXPECT_EQ(FrameCapture::Of(*a.engine).PendingCount(), 1u);
    EXPECT_EQ(FrameCapture::Of(*b.engine).PendingCount(), 0u);

    EXPECT_EQ(a.engine->Live<Journaled>().ToVector(),
              std::vector<Journaled*>{a.root->GetComponent<Journaled>()});
    EXPECT_EQ(b.engine->Live<Journaled>().ToVector(),
              std::vector<Journaled*>{b.root->GetComponent<Journaled>()});

    // Destroying one engine leaves the other running; the current one is the last made still there.
    b.engine.reset();
    EXPECT_EQ(Engine::Current(), a.engine.get());
    a.engine->StepFrames(3);
    EXPECT_EQ(PhysicsSystem::Find(*a.engine)->ColliderCount(), 1);
}

TEST_F(TwoEnginesTest, TwoEnginesOnTwoThreadsRunTheirLifecyclesAtTheSameTime)
{
    // Each thread makes its engine and many objects (the process-wide handle table grows under
    // both at once) and runs the whole table; the current engine is each thread's own.
    struct Outcome
    {
        Lines journal;
        bool ownEngineCurrent = false;
        bool refsResolve = false;
        int validationFailures = -1;
    };
    auto run = [&](double step, float timeScale, const char* name, Outcome& out)
    {
        World world(m_folder.Path(), step, name, /*withCollider*/ false);
        world.engine->SetTimeScale(timeScale);
        out.ownEngineCurrent = Engine::Current() == world.engine.get();
        std::vector<Ref<SceneObject>> many;
        for (int i = 0; i < 20'000; ++i)
            many.emplace_back(world.engine->CreateObject("extra"));
        for (int frame = 0; frame < 40; ++frame)
            world.engine->Step();
        out.refsResolve = std::all_of(many.begin(), many.end(), [](const auto& r) { return bool(r); });
        world.Finish();
        out.journal = world.journal;
        out.validationFailures = world.engine->ValidationFailures();
    };
    Outcome a, b;
    std::thread threadA(run, 1.0 / 60.0, 2.0f, "a", std::ref(a));
    std::thread threadB(run, 1.0 / 30.0, 1.0f, "b", std::ref(b));
    threadA.join();
    threadB.join();

    // Without colliders no physics system is made; the physics pass runs all the same.
    EXPECT_EQ(a.journal, kJournalOfA);
    EXPECT_EQ(b.journal, kJournalOfB);
    for (const Outcome* o : {&a, &b})
    {
        EXPECT_TRUE(o->ownEngineCurrent);
        EXPECT_TRUE(o->refsResolve);
        EXPECT_EQ(o->validationFailures, 0);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}
