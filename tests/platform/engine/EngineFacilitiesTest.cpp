/*
 * Tests small engine services: key and layer names, the documents folder, local time, process
 * memory, sibling order, immediate removal, object search and the cursor's initial state. Folders
 * and time depend on environment variables, which belong to the whole process, so a scoped setter
 * changes them and puts them back. The object tests build on the shared engine fixture.
 */
#include "platform/engine/KeyCodeName.h"
#include "platform/engine/LayerNames.h"
#include "platform/engine/LocalDateTime.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/ProcessMemory.h"
#include "platform/engine/UserFolders.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace
{
/// Sets an environment variable for one scope and restores the old value afterwards.
class ScopedEnv
{
public:
    // A null value removes the variable for the scope. tzset follows the change here and in the
    // destructor, so that a new TZ takes effect for the C library's local time.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied at once, since the pointer may not survive the setenv below. An empty optional
        // records that the variable did not exist.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
        ::tzset();
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
        ::tzset();
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(KeyCodeNameTest, NamesKeysAsHintsShowThem)
{
    // The last row is a value without a name, which comes out as its decimal number.
    const struct
    {
        KeyCode key;
        const char* name;
    } cases[] = {
        {KeyCode::U, "U"},
        {KeyCode::A, "A"},
        {KeyCode::Z, "Z"},
        {KeyCode::F11, "F11"},
        {KeyCode::F12, "F12"},
        {KeyCode::F1, "F1"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Alpha1, "Alpha1"},
        {KeyCode::Space, "Space"},
        {KeyCode::LeftShift, "LeftShift"},
        {static_cast<KeyCode>(400), "400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeName(c.key), c.name) << static_cast<int>(c.key);
}

TEST(LayerNamesTest, NamesAndNumbersRoundTrip)
{
    EXPECT_EQ(LayerNames::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerNames::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerNames::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerNames::NameToLayer("transparentfx"), -1); // names are exact
    EXPECT_EQ(LayerNames::LayerToName(1), "TransparentFX");
    // A layer without a name and a number out of range give the same empty result, while an
    // unknown name gives -1 in the other direction.
    EXPECT_EQ(LayerNames::LayerToName(31), "");
    EXPECT_EQ(LayerNames::LayerToName(-1), "");
}

TEST(UserFoldersTest, DocumentsFollowTheEnvironmentAndTheRunsOverride)
{
    {
        // Removed first, because a valid setting here would win over HOME.
        ScopedEnv xdg("XDG_DOCUMENTS_DIR", nullptr);
        ScopedEnv home("HOME", "/home/driver");
        EXPECT_EQ(UserFolders::Documents(), "/home/driver/Documents");
    }
    {
        ScopedEnv xdg("XDG_DOCUMENTS_DIR", "/data/docs");
        EXPECT_EQ(UserFolders::Documents(), "/data/docs");
    }
    {
        ScopedEnv xdg("XDG_DOCUMENTS_DIR", "relative/docs"); // not absolute: ignored
        ScopedEnv home("HOME", "/home/driver");
        EXPECT_EQ(UserFolders::Documents(), "/home/driver/Documents");
    }
    Application app(true);
    // The application's own setting takes precedence over the environment; an empty path withdraws
    // it again.
    app.SetDocumentsFolder("/tmp/shots");
    EXPECT_EQ(app.DocumentsFolder(), "/tmp/shots");
    app.SetDocumentsFolder({});
    EXPECT_EQ(app.DocumentsFolder(), UserFolders::Documents());
}

TEST(LocalDateTimeTest, FollowsTheEngineClockInTheLocalZone)
{
    // The expected strings hold for UTC only, so the zone is fixed before any conversion.
    ScopedEnv tz("TZ", "UTC");
    EXPECT_EQ(LocalDateTime::FromWallMilliseconds(0).Compact(), "19700101000000");
    // One millisecond before the epoch belongs to the previous second. Cutting -1 / 1000 towards
    // zero would give 1970 instead.
    EXPECT_EQ(LocalDateTime::FromWallMilliseconds(-1).Compact(), "19691231235959");
    // 2026-12-24 21:05:09.750 UTC.
    EXPECT_EQ(LocalDateTime::FromWallMilliseconds(1'798'146'309'750).Compact(), "20261224210509");

    EngineOptions options;
    // The clock starts at 21:05:09.000 and moves 0.5 s a frame. Three frames lead to 21:05:10.500,
    // and the fraction is dropped, giving second 10.
    options.clock = std::make_unique<SimulatedClock>(0.5, 1'798'146'309'000);
    Engine engine(std::move(options));
    engine.StepFrames(3); // 1.5 s
    const LocalDateTime now = LocalDateTime::Now(engine);
    EXPECT_EQ(now.Compact(), "20261224210510");
    EXPECT_EQ(now.hour, 21);

    // Set on top of UTC and destroyed before it, so the values are restored in the right order.
    // Berlin is one hour ahead in December: 21 becomes 22.
    ScopedEnv berlin("TZ", "Europe/Berlin");
    EXPECT_EQ(LocalDateTime::Now(engine).hour, 22);
}

TEST(ProcessMemoryTest, GrowsWithMemoryTheProcessTouches)
{
    const std::uint64_t before = ProcessMemory::ResidentBytes();
    ASSERT_GT(before, 0u);
    // Filling with ones writes to the pages, which makes them resident. Of the 64 MiB touched,
    // growth of 48 MiB is enough, as part may come from memory the process already held.
    std::vector<char> block(64u << 20, 1);
    const std::uint64_t after = ProcessMemory::ResidentBytes();
    EXPECT_GE(after, before + (48u << 20));
    EXPECT_EQ(block[12345], 1);
}

class EngineObjectsTest : public testing_support::EngineTest
{
};

std::vector<std::string> Names(const std::vector<std::unique_ptr<SceneObject>>& objects)
{
    std::vector<std::string> names;
    for (const auto& o : objects)
        names.push_back(o->Name());
    return names;
}

TEST_F(EngineObjectsTest, SiblingOrderMovesChildrenAndClampsIndices)
{
    SceneObject* parent = Make("Parent");
    SceneObject* a = Make("A", parent);
    Make("B", parent);
    SceneObject* c = Make("C", parent);
    a->SetAsLastSibling();
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(a->SiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"C", "B", "A"}));
    // Clamped to the last place, which is 2 among three children.
    c->SetSiblingIndex(99);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"B", "A", "C"}));
    // The index is the place the child has after the move: C leaves B, A, C and is put back at 1,
    // giving B, C, A.
    c->SetSiblingIndex(1);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"B", "C", "A"}));

    SceneObject* root = Make("Root");
    // Objects without a parent are ordered too, among the engine's roots.
    root->SetAsFirstSibling();
    EXPECT_EQ(root->SiblingIndex(), 0);
    EXPECT_EQ(E().RootObjects().front(), root);
}

class Counting : public Component
{
public:
    explicit Counting(std::vector<std::string>& journal) : m_journal(journal) {}

protected:
    void OnDisabled() override { m_journal.push_back("disabled"); }
    void OnDestroyed() override { m_journal.push_back("destroyed"); }
    void OnFrame() override { m_journal.push_back("frame"); }

private:
    // The journal lives in the test body, which ends before the fixture's engine does, so the
    // component has to be gone by then. The immediate removal sees to that.
    std::vector<std::string>& m_journal;
};

TEST_F(EngineObjectsTest, ImmediateComponentRemovalRunsItsHandlersInsideTheCall)
{
    std::vector<std::string> journal;
    SceneObject* object = Make("Holder");
    auto* component = object->AddComponent<Counting>(journal);
    // Lets the component take part in a frame first; the journal is then cleared, so what follows
    // comes from the removal alone.
    E().Step();
    journal.clear();
    const Ref<Counting> ref(component);
    E().DestroyImmediate(component);
    EXPECT_EQ(journal, (std::vector<std::string>{"disabled", "destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Counting>(), nullptr);
    E().StepFrames(2);
    EXPECT_EQ(journal.size(), 2u); // never called again
}

class Marker : public Component
{
};

TEST_F(EngineObjectsTest, SearchesSeeInactiveObjectsTheEngineFindsPassOver)
{
    SceneObject* hidden = Make("Hidden Panel");
    SceneObject* child = Make("Text Layout", hidden);
    child->AddComponent<Marker>();
    // The child's own active flag is untouched. It is inactive through its parent, and that is
    // enough for the engine's finds to skip it.
    hidden->SetActive(false);
    EXPECT_EQ(E().FindObject("Text Layout"), nullptr);
    EXPECT_EQ(ObjectSearch::FindByName(E(), "Text Layout"), child);
    EXPECT_EQ(ObjectSearch::FindByName(E(), "Nothing"), nullptr);
    EXPECT_EQ(E().FindComponent<Marker>(), nullptr);
    EXPECT_NE(ObjectSearch::FindComponent<Marker>(E()), nullptr);
    EXPECT_EQ(ObjectSearch::FindComponents<Marker>(E()).size(), 1u);
}

TEST_F(EngineObjectsTest, CursorStartsFreeAndVisible)
{
    const CursorState& cursor = E().GetInput().Cursor();
    EXPECT_EQ(cursor.lockState, CursorLockMode::None);
    EXPECT_TRUE(cursor.visible);
}

} // namespace
