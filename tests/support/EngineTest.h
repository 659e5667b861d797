#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support
{

/// An engine on the simulated clock (1/60 s a frame) with settings in a temporary folder and the
/// log captured. The engine checks its own structures after every frame; a test fails when a check
/// did.
class EngineTest : public ::testing::Test
{
protected:
    EngineTest() { MakeEngine(); }
    void TearDown() override { ExpectEngineSound(); }

    /// Replaces the engine, keeping the settings file (a restart of the game).
    void MakeEngine()
    {
        ExpectEngineSound();
        m_engine.reset();
        engine::EngineOptions options;
        options.settingsFile = m_folder.Path() / "settings.json";
        options.validateEveryFrame = true;
        m_engine = std::make_unique<engine::Engine>(std::move(options));
    }

    /// Fails the test when a check after a frame found a broken link (the log names it).
    void ExpectEngineSound()
    {
        if (m_engine)
        {
            EXPECT_EQ(m_engine->ValidationFailures(), 0) << "the engine's structures broke during the test";
        }
    }

    engine::Engine& E() { return *m_engine; }
    engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr)
    {
        return m_engine->CreateObject(name, parent);
    }

    TempFolder m_folder;
    engine::LogCapture m_log;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace testing_support
