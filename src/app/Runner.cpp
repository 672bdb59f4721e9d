#include "app/Runner.h"

#include "app/BuiltinScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "app/AssetRoot.h"
#include "app/BuildVersion.h"
#include "app/ControlScriptCommands.h"
#include "app/Monkey.h"
#include "app/RecordReplayBackend.h"
#include "content/Content.h"
#include "launcher/AutoPlayer.h"
#include "launcher/LauncherScriptCommands.h"
#include "solver/EditorRateTool.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Dump.h"
#include "platform/app/Script.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/Assets.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Files.h"
#include "solver/RatingCommand.h"

namespace bubble {
using namespace eng;

int RunGame(int argc, const char* const* argv) {
  Options o;
  std::string error;
  if (!ParseCommandLine(argc, argv, o, error)) {
    std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("%s\n", VersionText());
    return 0;
  }
  // Say what is wrong with a named file: a folder, a pipe or a broken link is not "missing".
  for (const auto& [path, what] : {std::pair{o.playFile, "the level image"}, std::pair{o.scriptFile, "the script"}}) {
    std::string wrong = path.empty() ? std::string() : files::DescribeNonFile(path);
    if (!wrong.empty()) {
      std::fprintf(stderr, "bubblecomb: %s %s %s\n", what, path.c_str(), wrong.c_str());
      return 2;
    }
  }

  // A recorded run's script names its seed and where it started; the command line still wins.
  RecordHeader recorded;
  if (!o.scriptFile.empty()) {
    std::vector<uint8_t> bytes;
    if (files::ReadAllBytes(o.scriptFile, bytes, error, Script::kMaxBytes) &&
        !RecordReplayBackend::ReadHeader(std::string(bytes.begin(), bytes.end()), recorded, error)) {
      std::fprintf(stderr, "bubblecomb: %s: %s\n", o.scriptFile.c_str(), error.c_str());
      return 2;
    }
  }
  if (recorded.present) {
    if (!o.seedSet) {
      o.seed = recorded.seed;
      o.seedSet = true;
    }
    if (o.scene.empty() && o.level == 0 && o.playFile.empty()) {
      o.scene = recorded.scene;
      o.level = recorded.level;
      o.playFile = recorded.playFile;
    }
  }

  Assets().SetRoot(FindAssetRoot(argc > 0 ? argv[0] : nullptr));
  if (!o.rateLevel.empty() || o.rateLevels) return RunRatingCommand(o);
  const unsigned long long seed =
      o.seedSet ? o.seed : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);

  // The data folder: preferences and editor levels. When it cannot be made the game still
  // runs; what it would store is kept for this run only, and the player is told.
  DataFolders folders;
  if (!ResolveDataFolders(o.dataDir, folders, error)) {
    Log::Error(error + " (nothing will be saved this run)");
  }
  // A copy of the game killed while saving may have left a temporary file behind.
  for (const std::string& f : {folders.dataPath, folders.persistentDataPath,
                               files::JoinPath(folders.persistentDataPath, "CreatedLevels")})
    if (!f.empty()) files::RemoveStaleTemporaries(f);
  Application::SetPersistentDataPath(folders.persistentDataPath);
  Application::SetDataPath(folders.dataPath);
  Application::SetExternalOpenAllowed(!o.headless);

  Engine engine;
  std::unique_ptr<Backend> backend;
  if (o.headless) {
    auto headless = std::make_unique<HeadlessBackend>(o.width ? o.width : 540, o.height ? o.height : 960);
    headless->touchScreen = recorded.present && recorded.touchScreen;  // as the recorded machine had it
    backend = std::move(headless);
  } else {
    auto sdl = std::make_unique<SdlBackend>();
    if (!sdl->Open("Bubblecomb", o.width ? o.width : 540, o.height ? o.height : 960, o.fullscreen, o.renderer,
                   error)) {
      std::fprintf(stderr, "bubblecomb: %s (try --headless)\n", error.c_str());
      return 1;
    }
    backend = std::move(sdl);
  }
  // Between the engine and the backend: records the run (--record) and reads a replay's clock.
  RecordReplayBackend tap(*backend);
  engine.SetBackend(&tap);
  // A held key or a tilted stick turns the launcher every frame: an idle window must not sleep.
  engine.AddDueSource([] { return Input::AnythingHeld() ? 0.0 : std::numeric_limits<double>::infinity(); });
  if (o.headless) {
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  } else if (auto device = CreateSdlAudioDevice(error)) {
    Audio::SetDevice(std::move(device));
  } else {
    Log::Error("no sound: " + error);
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  }

  bool quit = false;
  RegisterBuiltinScriptCommands(*backend, engine, quit);
  RegisterLauncherScriptCommands(*backend);
  RegisterAutoPlayScriptCommand(*backend);
  RegisterControlScriptCommands(*backend, tap);
  EditorRateTool::RegisterScriptCommands();
  GameSetup setup;
  if (!SetUpGame(o, setup, error)) {
    std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
    return setup.exitCode ? setup.exitCode : 1;
  }

  Script script;
  if (!o.scriptFile.empty() && !script.Load(o.scriptFile, error)) {
    std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
    return 2;
  }

  std::string first = o.scene.empty() ? setup.firstScene : o.scene;
  if (!engine.HasScene(first)) {
    std::fprintf(stderr, "bubblecomb: there is no scene named '%s'\n", first.c_str());
    return 2;
  }
  engine.LoadSceneNow(first);
  if (!o.recordFile.empty()) {
    RecordHeader h;
    h.seed = seed;
    h.scene = first;
    h.level = o.level;
    h.playFile = o.playFile;
    h.touchScreen = backend->HasTouchScreen();
    if (!tap.StartRecording(o.recordFile, h, error)) {
      std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
      return 2;
    }
  }

  long frames = o.frames;
  std::unique_ptr<Monkey> monkey;
  if (o.monkeySeconds > 0) {
    monkey = std::make_unique<Monkey>(*backend, seed);
    if (frames < 0) frames = o.monkeySeconds * 60;
  }
  if (o.headless && frames < 0) {
    // Run long enough for everything the command line asked for.
    frames = 300;
    for (auto& s : o.screenshots) frames = std::max(frames, s.first + 1);
    for (auto& e : script.events()) frames = std::max(frames, e.frame + 1);
  }

  size_t next = 0;
  const auto& events = script.events();
  int status = 0;
  while (!quit && !engine.quitRequested && (frames < 0 || engine.frameCount < frames)) {
    long f = engine.frameCount;
    std::vector<std::string> dumps;
    for (; next < events.size() && events[next].frame <= f; ++next) {
      const ScriptEvent& e = events[next];
      if (e.command == "dump") {
        dumps.push_back(e.args[0]);
        continue;
      }
      const Script::Handler* h = Script::FindHandler(e.command);
      std::string err;
      if (h && !(*h)(e, err)) {
        Log::Error("script: " + err);
        status = 1;
      }
    }
    if (quit) break;
    if (monkey) monkey->Act(engine);
    for (auto& s : o.screenshots)
      if (s.first == f) engine.QueueScreenshot(s.second);
    engine.Step();
    // A window whose frame changed nothing sleeps until input or the next due time. Not while
    // a script, the monkey or screenshots still have frames to reach: those count frames, not seconds.
    const bool scripted = monkey || next < events.size() ||
                          std::any_of(o.screenshots.begin(), o.screenshots.end(), [&](const auto& s) { return s.first > f; });
    if (!scripted && !backend->LastFrameChanged() && backend->WaitForInput(engine.SecondsUntilDue())) {
      engine.ResumeAfterWait();
      tap.NoteWaited();
    } else
      backend->FramePacing();
    std::string fault;
    if (monkey && engine.frameCount % 30 == 0 && !monkey->Check(engine, fault)) {
      std::fprintf(stderr, "bubblecomb: monkey (seed %llu) at frame %ld in %s: %s\nthe last actions:%s\n", seed,
                   engine.frameCount, engine.currentSceneName().c_str(), fault.c_str(), monkey->Recent().c_str());
      status = 1;
      break;
    }
    for (auto& d : dumps)
      if (!Dump::Write(d, error)) Log::Error("cannot write the dump " + d + ": " + error);
  }
  tap.FinishRecording(engine.frameCount);
  if (monkey && status == 0)
    std::printf("monkey (seed %llu): %ld frames and no fault: %s\n", seed, engine.frameCount, monkey->Summary().c_str());
  if (!o.dumpFile.empty() && !Dump::Write(o.dumpFile, error)) {
    std::fprintf(stderr, "bubblecomb: cannot write the dump %s: %s\n", o.dumpFile.c_str(), error.c_str());
    status = 1;
  }
  ShutDownGame();
  Audio::SetDevice(nullptr);
  return status;
}

}  // namespace bubble
