#pragma once
// An engine whose save folder is a fresh temporary folder for each test, unset again after it,
// so nothing a test saves reaches the next one or the player's own files.
#include "platform/appinfo/Application.h"
#include "platform/storage/TestTempDir.h"
#include "support/EngineFixture.h"

class SaveFolderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Application::SetPersistentDataPath(dir.path());
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Application::SetPersistentDataPath("");
  }
  bctest::TempDir dir;
};
