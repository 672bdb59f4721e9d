#include "app/Runner.h"

#include "app/BuiltinScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/BuildVersion.h"
#include "app/CommandLine.h"
#include "app/ControlScriptCommands.h"
#include "app/FirstScreen.h"
#include "app/GameScriptCommands.h"
#include "app/Monkey.h"
#include "app/RecordReplayBackend.h"
#include "content/Content.h"
#include "launcher/AutoPlayer.h"
#include "launcher/LauncherScriptCommands.h"
#include "editor/EditorRateTool.h"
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
#include "platform/sdl/SdlTextMeasurer.h"
#include "platform/storage/Assets.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "rating/DailyPuzzle.h"
#include "services/Prefs.h"
#include "services/ProgressBackup.h"
#include "rating/RatingCommand.h"

namespace bubble {
using namespace eng;

namespace {

// --export-progress / --import-progress: the store in the data folder, no game.
int RunProgressFileCommand(const Options& o, const DataFolders& folders) {
  KeyValueStore store;
  std::string error, message;
  // A store that could not be had from the file lives in memory: exporting it would write
  // nothing true, importing into it would keep nothing.
  if (folders.persistentDataPath.empty()) error = "there is no data folder";
  else store.Open(files::JoinPath(folders.persistentDataPath, Prefs::kStoreFileName), error);
  if (!store.IsPersistent()) {
    std::fprintf(stderr, "bubblecomb: the preferences cannot be opened: %s\n", error.c_str());
    return 1;
  }
  bool ok = o.exportProgress.empty() ? ProgressBackup::ImportFromFile(store, o.importProgress, message)
                                     : ProgressBackup::ExportToFile(store, o.exportProgress, message);
  // An import is only done once it is in the file: writes still waiting for a busy file when
  // the store closes are lost, and the player must hear so.
  if (!store.Close() && ok) {
    ok = false;
    message = "The progress was not imported: " + store.TakeNotice() + ".";
  }
  std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "bubblecomb: ", message.c_str());
  return ok ? 0 : 1;
}

}  // namespace

namespace {

constexpr int kGoOn = -1;  // a step's answer when the game goes on starting

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "bubblecomb: %s\n", message.c_str());
  return code;
}

// The command line read, --help and --version answered, and the files it names checked.
int ReadCommandLine(int argc, const char* const* argv, Options& o) {
  std::string error;
  if (!ParseCommandLine(argc, argv, o, error)) return Fail(2, error);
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
    if (!wrong.empty()) return Fail(2, std::string(what) + " " + path + " " + wrong);
  }
  return kGoOn;
}

// A recorded run's script names its seed and where it started; the command line still wins.
int TakeRecordedStart(Options& o, RecordHeader& recorded) {
  if (!o.scriptFile.empty()) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (files::ReadAllBytes(o.scriptFile, bytes, error, Script::kMaxBytes) &&
        !RecordReplayBackend::ReadHeader(std::string(bytes.begin(), bytes.end()), recorded, error))
      return Fail(2, o.scriptFile + ": " + error);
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
      if (o.versus.empty()) o.versus = recorded.versus;
    }
    // The day it was played: a daily puzzle replays that day's board (checked when read).
    std::string why;
    if (!o.dateSet && !recorded.date.empty() && levelgen::DailyDate::Parse(recorded.date, o.date, why))
      o.dateSet = true;
  }
  return kGoOn;
}

unsigned long long SeedRandom(const Options& o) {
  const unsigned long long seed =
      o.seedSet ? o.seed : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  return seed;
}

// The data folder: preferences and editor levels. When it cannot be made the game still runs;
// what it would store is kept for this run only, and the player is told.
DataFolders OpenDataFolders(const Options& o) {
  DataFolders folders;
  std::string error;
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
  return folders;
}

// The engine on the window or the headless frame, with the tap between them: it records the
// run (--record), reads a replay's clock and queues the scripts' input.
int OpenDisplay(GameRun& run, const RecordHeader& recorded) {
  const Options& o = run.options;
  // Made only now: a rating command runs engines of its own, one at a time.
  run.engine = std::make_unique<Engine>();
  if (o.headless) {
    auto headless = std::make_unique<HeadlessBackend>(o.width ? o.width : 540, o.height ? o.height : 960);
    headless->touchScreen = recorded.present && recorded.touchScreen;  // as the recorded machine had it
    run.backend = std::move(headless);
  } else {
    auto sdl = std::make_unique<SdlBackend>();
    std::string error;
    if (!sdl->Open("Bubblecomb", o.width ? o.width : 540, o.height ? o.height : 960, o.fullscreen, o.renderer,
                   error))
      return Fail(1, error + " (try --headless)");
    run.backend = std::move(sdl);
  }
  if (run.firstScreenInParts) run.backend = std::make_unique<FirstScreen>(std::move(run.backend), run.firstScreenShown);
  run.tap = std::make_unique<RecordReplayBackend>(*run.backend);
  run.engine->SetBackend(run.tap.get());
  // A held key or a tilted stick turns the launcher every frame: an idle window must not sleep.
  run.engine->AddDueSource([] { return Input::AnythingHeld() ? 0.0 : std::numeric_limits<double>::infinity(); });
  return kGoOn;
}

void OpenSound(bool headless) {
  std::string error;
  if (headless) {
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  } else if (auto device = CreateSdlAudioDevice(error)) {
    Audio::SetDevice(std::move(device));
  } else {
    Log::Error("no sound: " + error);
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  }
}

// The game's scenes, script commands and the script itself; `first` is the scene to start in.
int SetUpContent(GameRun& run, GameSetup& setup, std::string& first) {
  const Options& o = run.options;
  PlayerModel autoplayer;
  PlayerModel::ParseKind(o.player, autoplayer.kind);
  autoplayer.aimError = static_cast<float>(o.aimError);
  RegisterGameScriptCommands(*run.engine, run.quit, *run.tap, autoplayer, run.seed);
  std::string error;
  GameStart start = StartOf(o);
  start.seed = run.seed;  // also when the clock chose it
  start.dailySearch = MakeDailySearch;
  if (!SetUpGame(start, setup, error)) return Fail(setup.exitCode ? setup.exitCode : 1, error);
  if (!o.scriptFile.empty() && !run.script.Load(o.scriptFile, error)) return Fail(2, error);
  first = o.scene.empty() ? setup.firstScene : o.scene;
  if (!run.engine->HasScene(first)) return Fail(2, "there is no scene named '" + first + "'");
  return kGoOn;
}

// The first scene loaded, and the record started from it.
int StartFirstScene(GameRun& run, const std::string& first) {
  const Options& o = run.options;
  run.engine->LoadSceneNow(first);
  if (o.recordFile.empty()) return kGoOn;
  RecordHeader h;
  h.seed = run.seed;
  h.scene = first;
  h.level = o.level;
  h.playFile = o.playFile;
  h.versus = o.versus;
  h.date = levelgen::DailyDate::Today().Text();
  h.touchScreen = run.backend->HasTouchScreen();
  std::string error;
  if (!run.tap->StartRecording(o.recordFile, h, error)) return Fail(2, error);
  return kGoOn;
}

// How many frames the run lasts (-1: until the player quits), and the monkey if asked for.
void PlanFrames(GameRun& run, bool runsUntilQuit) {
  const Options& o = run.options;
  long& frames = run.frames;
  frames = o.frames;
  if (o.monkeySeconds > 0) {
    run.monkey = std::make_unique<Monkey>(run.tap->input(), run.seed);
    if (frames < 0) frames = o.monkeySeconds * 60;
  }
  // A match between computers ends itself; an hour of game time is the most it may take.
  if (o.headless && frames < 0 && runsUntilQuit) frames = 60L * 60 * 60;
  if (o.headless && frames < 0) {
    // Run long enough for everything the command line asked for.
    frames = 300;
    for (auto& s : o.screenshots) frames = std::max(frames, s.first + 1);
    for (auto& e : run.script.events()) frames = std::max(frames, e.frame + 1);
  }
}

}  // namespace

void KeepCommandLine(int argc, const char* const* argv, GameRun& run) {
  run.args.assign(argv, argv + std::max(argc, 0));
  run.startStep = 0;
}

int StartGameStep(GameRun& run) {
  Options& o = run.options;
  std::vector<const char*> argv;
  for (const std::string& a : run.args) argv.push_back(a.c_str());
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
  // Each step is a few tens of milliseconds on a slow phone at most; the costly ones (the
  // preference file, the window, the first scene) have steps of their own.
  switch (run.startStep++) {
    case 0: {
      if (int code = ReadCommandLine(argc, argv.data(), o); code != kGoOn) return code;
      if (int code = TakeRecordedStart(o, run.recorded); code != kGoOn) return code;
      Assets().SetRoot(FindAssetRoot(argc > 0 ? argv[0] : nullptr));
      if (!o.rateLevel.empty() || o.rateLevels) return RunRatingCommand(RatingOf(o));
      run.seed = SeedRandom(o);
      const DataFolders folders = OpenDataFolders(o);
      if (o.dateSet) levelgen::DailyDate::FixToday(o.date);
      if (!o.exportProgress.empty() || !o.importProgress.empty()) return RunProgressFileCommand(o, folders);
      return kStartGoesOn;
    }
    case 1:
      KeyValueStore::WarmUp(0);
      return kStartGoesOn;
    case 2:
      KeyValueStore::WarmUp(1);
      return kStartGoesOn;
    case 3:
      // The preference file, opened now rather than while the first scene is made.
      Prefs::OpenStoreAhead(Application::persistentDataPath());
      return kStartGoesOn;
    case 4:
      // The fonts found and checked (the window's renderer looks for the same ones).
      if (!o.headless) SdlTextMeasurer::Shared();
      return kStartGoesOn;
    case 5:
      if (int code = OpenDisplay(run, run.recorded); code != kGoOn) return code;
      return kStartGoesOn;
    case 6:
      OpenSound(o.headless);
      return kStartGoesOn;
    case 7: {
      GameSetup setup;
      if (int code = SetUpContent(run, setup, run.firstScene); code != kGoOn) return code;
      run.runsUntilQuit = setup.runsUntilQuit;
      return kStartGoesOn;
    }
    default:
      if (int code = StartFirstScene(run, run.firstScene); code != kGoOn) return code;
      PlanFrames(run, run.runsUntilQuit);
      return kGoOn;
  }
}

int StartGame(int argc, const char* const* argv, GameRun& run) {
  KeepCommandLine(argc, argv, run);
  int code = kStartGoesOn;
  while (code == kStartGoesOn) code = StartGameStep(run);
  return code;
}

namespace {
// What drifts or breathes by a pixel at a time (the menu's logo) looks the same at a few frames a
// second: while every change moves or resizes things by no more than this many output pixels a
// second, and the player has sent nothing for a while, frames come at most every
// kSlowFrameSeconds; anything faster, anything else changing, or any input brings back the
// full rate (a player at play keeps it).
constexpr double kSlowFrameSeconds = 0.1;
constexpr double kSlowPixelsPerSecond = 20;
constexpr double kSlowAfterInputSeconds = 2;

void NoteChangeSpeed(GameRun& run, int step, double now) {
  // A first change after a still while is as fast as its step over one slow frame.
  const double since = std::min(now - run.lastChangeAt, kSlowFrameSeconds);
  const double lastInput = run.tap->lastEventAt();  // on the backend's own clock
  run.slowChanges = step >= 0 && step <= kSlowPixelsPerSecond * since &&
                    (lastInput < 0 || run.backend->NowSeconds() - lastInput >= kSlowAfterInputSeconds);
  run.lastChangeAt = now;
}
}  // namespace

bool RunFrame(GameRun& run) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  Monkey* monkey = run.monkey.get();
  if (run.quit || engine.quitRequested || (run.frames >= 0 && engine.frameCount >= run.frames)) return false;
  long f = engine.frameCount;
  const auto& events = run.script.events();
  std::vector<std::string> dumps;
  for (; run.nextEvent < events.size() && events[run.nextEvent].frame <= f; ++run.nextEvent) {
    const ScriptEvent& e = events[run.nextEvent];
    if (e.command == "dump") {
      dumps.push_back(e.args[0]);
      continue;
    }
    const Script::Handler* h = Script::FindHandler(e.command);
    std::string err;
    if (h && !(*h)(e, err)) {
      Log::Error("script: " + err);
      run.status = 1;
    }
  }
  if (run.quit) return false;
  if (monkey) monkey->Act(engine);
  for (auto& s : o.screenshots)
    if (s.first == f) engine.QueueScreenshot(s.second, true);
  engine.Step();
  // A window whose frame changed nothing sleeps until input or the next due time. Not while
  // a script, the monkey or screenshots still have frames to reach: those count frames, not seconds.
  // Where the host paces the frames (the browser calls each one itself) the sleep is the host
  // calling none until then, and there is no pacing of our own.
  const bool scripted = monkey || run.nextEvent < events.size() ||
                        std::any_of(o.screenshots.begin(), o.screenshots.end(), [&](const auto& s) { return s.first > f; });
  Backend& backend = *run.backend;
  if (!engine.quitRequested) {  // a closed window goes at once
    // Animations whose frames land on the same pixels (a slow drift moves a pixel every few
    // frames) need not run 60 times a second: after each frame that changed nothing, the next
    // comes a frame later, up to 20 a second, and any frame that changes something or any
    // input brings back the full rate.
    const bool changed = backend.LastFrameChanged();
    run.quietFrames = changed ? 0 : std::min(run.quietFrames + 1, 3);
    if (changed) NoteChangeSpeed(run, backend.LastFrameStep(), engine.realTime);
    double animationWait = run.quietFrames / 60.0;
    if (run.slowChanges) animationWait = std::max(animationWait, kSlowFrameSeconds);
    // After a change the next frame comes within a slow frame's time whatever is due: game
    // code may watch the clock in Update rather than wait on it.
    double wait = engine.SecondsUntilDue(animationWait);
    if (changed) wait = std::min(wait, kSlowFrameSeconds);
    if (!scripted && (!changed || run.slowChanges) && backend.WaitForInput(wait)) {
      engine.ResumeAfterWait();
      run.tap->NoteWaited();
    } else if (!run.pacedByHost) {
      backend.FramePacing();
    }
  }
  std::string fault;
  if (monkey && engine.frameCount % Monkey::kCheckEveryFrames == 0 && !monkey->Check(engine, fault)) {
    std::fprintf(stderr, "bubblecomb: monkey (seed %llu) at frame %ld in %s: %s\nthe last actions:%s\n", run.seed,
                 engine.frameCount, engine.currentSceneName().c_str(), fault.c_str(), monkey->Recent().c_str());
    run.status = 1;
    return false;
  }
  std::string error;
  for (auto& d : dumps) {
    if (Dump::Write(d, error)) continue;
    Log::Error("cannot write the dump " + d + ": " + error);
    run.status = 1;  // as a failed --dump: the run did not give what it was asked for
  }
  return true;
}

int FinishGame(GameRun& run) {
  std::string error;
  Engine& engine = *run.engine;
  if (!run.tap->FinishRecording(engine.frameCount, error)) {
    std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
    run.status = 1;
  }
  if (run.monkey && run.status == 0)
    std::printf("monkey (seed %llu): %ld frames and no fault: %s\n", run.seed, engine.frameCount,
                run.monkey->Summary().c_str());
  if (!run.options.dumpFile.empty() && !Dump::Write(run.options.dumpFile, error)) {
    std::fprintf(stderr, "bubblecomb: cannot write the dump %s: %s\n", run.options.dumpFile.c_str(), error.c_str());
    run.status = 1;
  }
  if (engine.failedScreenshots > 0) run.status = 1;  // each was said in the log as it failed
  ShutDownGame();
  // The window goes first: closing the sound device waits for its last buffers to play out.
  engine.SetBackend(nullptr);
  run.monkey.reset();
  run.tap.reset();
  run.backend.reset();
  Audio::SetDevice(nullptr);
  return run.status;
}

int RunGame(int argc, const char* const* argv) {
  auto run = std::make_unique<GameRun>();
  int code = StartGame(argc, argv, *run);
  if (code >= 0) return code;
  while (RunFrame(*run)) {
  }
  return FinishGame(*run);
}

}  // namespace bubble
