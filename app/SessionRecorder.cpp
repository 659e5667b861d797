/*
 * Turns a played session into scenario text that grows in memory and reaches the disk only at the
 * end. Begin must run before the first frame, AfterFrame once after each frame and Finish last,
 * because the text is laid down in call order. Frames without recorded input are only counted, and
 * the count becomes a single wait when an eventful frame or the end comes. The closing
 * expectations are read from the live game.
 */
#include "app/SessionRecorder.h"

#include "app/StoredValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/MenuManager.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iomanip>

namespace app
{
namespace
{
/// The game's stored settings keys; a session starts from, and ends with, their values.
constexpr std::array<const char*, 3> kSettingKeys{"levelAt", "ControlManager", "FirstTime"};
// An entry's index is also its bit in the held mask of AfterFrame.
constexpr std::array<std::pair<engine::MouseButton, const char*>, 3> kButtons{
    {{engine::MouseButton::Left, "left"}, {engine::MouseButton::Right, "right"}, {engine::MouseButton::Middle, "middle"}}};

std::string Position(float x, float y)
{
    std::ostringstream text;
    // The classic locale keeps a decimal point and adds no digit grouping, whatever the global
    // locale is.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(1) << x << ' ' << y;
    return text.str();
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}
} // namespace

SessionRecorder::SessionRecorder(std::filesystem::path file) : m_file(std::move(file))
{
    m_text.imbue(std::locale::classic());
}

void SessionRecorder::Begin(engine::Engine& game, std::uint32_t seed)
{
    m_text << "# A recorded session: play it with\n"
           << "#   ridgehaul --headless --seed " << seed << " --scenario " << m_file.filename().string() << "\n"
           << "# Each input event is fed on the frame it reached the game.\n\n"
           << "# The stored settings the session started from.\n";
    // Absent keys are deleted explicitly, so a replay does not start with a value left over in its
    // store.
    for (const char* key : kSettingKeys)
    {
        if (const auto value = StoredValue::Read(game.Settings(), key))
            m_text << "setting set " << Quoted(key) << ' ' << StoredValue::Describe(*value) << '\n';
        else
            m_text << "setting delete " << Quoted(key) << '\n';
    }
    m_text << "\n# The session.\n";
}

// Writes the counted idle frames as one wait and restarts the count; with none counted it writes
// nothing.
void SessionRecorder::FlushWait()
{
    if (m_idleFrames > 0)
        m_text << "wait " << m_idleFrames << " frames\n";
    m_idleFrames = 0;
}

void SessionRecorder::AfterFrame(engine::Engine& game)
{
    const engine::Input& input = game.GetInput();
    std::ostringstream events;
    events.imbue(std::locale::classic());
    const engine::Vector2 mouse = input.MousePosition();
    const bool moved = mouse.x != m_mouseX || mouse.y != m_mouseY;
    unsigned held = 0;
    for (std::size_t i = 0; i < kButtons.size(); ++i)
    {
        const auto [button, name] = kButtons[i];
        if (input.GetMouseButtonDown(button))
            events << "input mouse " << name << " down at " << Position(mouse.x, mouse.y) << '\n';
        if (input.GetMouseButtonUp(button))
            events << "input mouse " << name << " up at " << Position(mouse.x, mouse.y) << '\n';
        if (input.GetMouseButton(button))
            held |= 1u << i;
    }
    // Moves matter while a button is held (a drag on the steering wheel); others only hover.
    if (moved && held != 0 && events.tellp() == 0)
        events << "input mouse at " << Position(mouse.x, mouse.y) << '\n';
    for (engine::KeyCode key : input.KeysDown())
        events << "input key " << static_cast<int>(key) << " down\n";
    for (engine::KeyCode key : input.KeysUp())
        events << "input key " << static_cast<int>(key) << " up\n";
    // Updated on unrecorded frames too, so a move is measured from the previous frame, not from
    // the last one written.
    m_mouseX = mouse.x;
    m_mouseY = mouse.y;

    if (events.tellp() > 0)
    {
        // The idle wait goes first so the events land on their own frame: five quiet frames and
        // then key 27 give "wait 5 frames", "input key 27 down", "wait 1 frames". The last wait
        // runs the frame itself, since input steps only feed events.
        FlushWait();
        m_text << events.str();
        m_text << "wait 1 frames\n";
    }
    else
        ++m_idleFrames;
}

bool SessionRecorder::Finish(engine::Engine& game)
{
    // Trailing quiet frames must be replayed before the expectations are checked.
    FlushWait();
    m_text << "\n# Where the session ended.\n";
    const engine::SceneHandle scene = game.Scenes().ActiveScene();
    if (scene.IsValid())
        m_text << "expect scene " << Quoted(scene.Name()) << '\n';
    const auto* manager = Quillmar::UI::MenuManager::Instance();
    const std::vector<std::string> stack = manager ? manager->StackNames() : std::vector<std::string>{};
    m_text << "expect stack";
    if (stack.empty())
        m_text << " none";
    for (const std::string& name : stack)
        m_text << ' ' << Quoted(name);
    m_text << '\n';
    // Three decimals round by at most 0.0005, inside the 0.001 an equal comparison allows:
    // 87.65432 is written as 87.654. Without a truck or its fuel module the line is left out.
    if (engine::SceneObject* truck = game.FindWithTag("Vehicle"))
        if (const auto* fuel = truck->GetComponent<engine::vehicle::FuelModule>())
            m_text << "expect fuel " << std::fixed << std::setprecision(3) << fuel->amount() << '\n';
    for (const char* key : kSettingKeys)
    {
        if (const auto value = StoredValue::Read(game.Settings(), key))
            m_text << "expect setting " << Quoted(key) << ' ' << StoredValue::Describe(*value) << '\n';
        else
            m_text << "expect setting " << Quoted(key) << " absent\n";
    }

    std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
    out << m_text.str();
    // Closing flushes the buffer, so the one test below catches a late write error as well as a
    // failed open.
    out.close();
    if (!out)
    {
        engine::Log::Error("Could not write the recorded session to " + m_file.string());
        return false;
    }
    engine::Log::Info("Recorded the session into " + m_file.string());
    return true;
}

} // namespace app
