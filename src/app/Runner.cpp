#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AssetRoot.h"
#include "app/BuildVersion.h"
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

namespace {

// The scripted input path: events go to the backend and reach the game as real input.
void RegisterBuiltinCommands(Backend& backend, Engine& engine, bool& quit) {
  auto pos = [](const ScriptEvent& e, size_t i, Vec2& out, std::string& err) {
    char* end1 = nullptr;
    char* end2 = nullptr;
    out.x = std::strtof(e.args[i].c_str(), &end1);
    out.y = std::strtof(e.args[i + 1].c_str(), &end2);
    if (*end1 || *end2) {
      err = "line " + std::to_string(e.line) + ": positions are numbers";
      return false;
    }
    return true;
  };
  auto id = [](const ScriptEvent& e, size_t i, int& out, std::string& err) {
    long v = 0;
    if (!ParseLong(e.args[i], v) || v < 0 || v > 1000) {
      err = "line " + std::to_string(e.line) + ": '" + e.args[i] + "' is not a finger or button number";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  };
  Script::RegisterCommand("touch", 4, 4, [&backend, pos, id](const ScriptEvent& e, std::string& err) {
    InputEvent ev;
    const std::string& phase = e.args[0];
    if (phase == "down") ev.type = InputEvent::Type::TouchDown;
    else if (phase == "move") ev.type = InputEvent::Type::TouchMove;
    else if (phase == "up") ev.type = InputEvent::Type::TouchUp;
    else if (phase == "cancel") ev.type = InputEvent::Type::TouchCancel;
    else { err = "line " + std::to_string(e.line) + ": touch takes down, move, up or cancel"; return false; }
    if (!id(e, 1, ev.id, err) || !pos(e, 2, ev.pos, err)) return false;
    backend.Inject(ev);
    return true;
  });
  Script::RegisterCommand("mouse", 3, 4, [&backend, pos, id](const ScriptEvent& e, std::string& err) {
    InputEvent ev;
    const std::string& what = e.args[0];
    if (what == "move") {
      if (e.args.size() != 3) { err = "line " + std::to_string(e.line) + ": mouse move X Y"; return false; }
      ev.type = InputEvent::Type::MouseMove;
      if (!pos(e, 1, ev.pos, err)) return false;
    } else if (what == "down" || what == "up") {
      if (e.args.size() != 4) { err = "line " + std::to_string(e.line) + ": mouse down|up BUTTON X Y"; return false; }
      ev.type = what == "down" ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      if (!id(e, 1, ev.id, err) || !pos(e, 2, ev.pos, err)) return false;
    } else {
      err = "line " + std::to_string(e.line) + ": mouse takes down, up or move";
      return false;
    }
    backend.Inject(ev);
    return true;
  });
  Script::RegisterCommand("wheel", 1, 1, [&backend](const ScriptEvent& e, std::string&) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseWheel;
    ev.wheel = std::strtof(e.args[0].c_str(), nullptr);
    backend.Inject(ev);
    return true;
  });
  auto keyCmd = [&backend, &engine](bool down, bool up) {
    return [&backend, &engine, down, up](const ScriptEvent& e, std::string& err) {
      Key k = Input::KeyFromName(e.args[0]);
      if (k == Key::Unknown) { err = "line " + std::to_string(e.line) + ": unknown key '" + e.args[0] + "'"; return false; }
      InputEvent ev;
      ev.key = k;
      if (down) { ev.type = InputEvent::Type::KeyDown; backend.Inject(ev); }
      if (up) { ev.type = InputEvent::Type::KeyUp; if (down) backend.InjectAt(engine.frameCount + 1, ev); else backend.Inject(ev); }
      return true;
    };
  };
  Script::RegisterCommand("key", 1, 1, keyCmd(true, true));
  Script::RegisterCommand("keydown", 1, 1, keyCmd(true, false));
  Script::RegisterCommand("keyup", 1, 1, keyCmd(false, true));
  Script::RegisterCommand("text", 0, 1000, [&backend](const ScriptEvent& e, std::string&) {
    InputEvent ev;
    ev.type = InputEvent::Type::Text;
    ev.text = e.rest;
    backend.Inject(ev);
    return true;
  });
  Script::RegisterCommand("click", 1, 1, [&backend, &engine](const ScriptEvent& e, std::string& err) {
    Vec2 p;
    auto& locate = Script::ClickLocator();
    if (!locate || !locate(e.args[0], p)) {
      err = "line " + std::to_string(e.line) + ": no active UI element named '" + e.args[0] + "' to click";
      return false;
    }
    InputEvent ev;
    ev.type = InputEvent::Type::MouseMove;
    ev.pos = p;
    backend.Inject(ev);
    ev.type = InputEvent::Type::MouseDown;
    backend.Inject(ev);
    ev.type = InputEvent::Type::MouseUp;
    backend.InjectAt(engine.frameCount + 1, ev);
    return true;
  });
  Script::RegisterCommand("screenshot", 1, 1, [&engine](const ScriptEvent& e, std::string&) {
    engine.QueueScreenshot(e.args[0]);
    return true;
  });
  Script::RegisterCommand("dump", 1, 1, [](const ScriptEvent&, std::string&) { return true; });  // after the frame
  Script::RegisterCommand("quit", 0, 0, [&quit](const ScriptEvent&, std::string&) {
    quit = true;
    return true;
  });
}

}  // namespace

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
  if (!o.playFile.empty() && !files::FileExists(o.playFile)) {
    std::fprintf(stderr, "bubblecomb: the level image %s does not exist\n", o.playFile.c_str());
    return 2;
  }
  if (!o.scriptFile.empty() && !files::FileExists(o.scriptFile)) {
    std::fprintf(stderr, "bubblecomb: the script %s does not exist\n", o.scriptFile.c_str());
    return 2;
  }

  Assets().SetRoot(FindAssetRoot(argc > 0 ? argv[0] : nullptr));
  if (!o.rateLevel.empty() || o.rateLevels) return RunRatingCommand(o);
  Random::Seed(o.seedSet ? o.seed
                         : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));

  // The data folder: preferences and editor levels. When it cannot be made the game still
  // runs; what it would store is kept for this run only, and the player is told.
  DataFolders folders;
  if (!ResolveDataFolders(o.dataDir, folders, error)) {
    Log::Error(error + " (nothing will be saved this run)");
  }
  Application::SetPersistentDataPath(folders.persistentDataPath);
  Application::SetDataPath(folders.dataPath);
  Application::SetExternalOpenAllowed(!o.headless);

  Engine engine;
  std::unique_ptr<Backend> backend;
  if (o.headless) {
    backend = std::make_unique<HeadlessBackend>(o.width ? o.width : 540, o.height ? o.height : 960);
  } else {
    auto sdl = std::make_unique<SdlBackend>();
    if (!sdl->Open("Bubblecomb", o.width ? o.width : 540, o.height ? o.height : 960, o.fullscreen, error)) {
      std::fprintf(stderr, "bubblecomb: %s (try --headless)\n", error.c_str());
      return 1;
    }
    backend = std::move(sdl);
  }
  engine.SetBackend(backend.get());
  if (o.headless) {
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  } else if (auto device = CreateSdlAudioDevice(error)) {
    Audio::SetDevice(std::move(device));
  } else {
    Log::Error("no sound: " + error);
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
  }

  bool quit = false;
  RegisterBuiltinCommands(*backend, engine, quit);
  RegisterLauncherScriptCommands(*backend);
  RegisterAutoPlayScriptCommand(*backend);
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

  long frames = o.frames;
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
    for (auto& s : o.screenshots)
      if (s.first == f) engine.QueueScreenshot(s.second);
    engine.Step();
    backend->FramePacing();
    for (auto& d : dumps)
      if (!Dump::Write(d, error)) Log::Error("cannot write the dump " + d + ": " + error);
  }
  if (!o.dumpFile.empty() && !Dump::Write(o.dumpFile, error)) {
    std::fprintf(stderr, "bubblecomb: cannot write the dump %s: %s\n", o.dumpFile.c_str(), error.c_str());
    status = 1;
  }
  ShutDownGame();
  Audio::SetDevice(nullptr);
  return status;
}

}  // namespace bubble
