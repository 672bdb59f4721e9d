/*
 * Builds one JSON object describing the current engine: fixed fields first, then its log lines and
 * live objects, then whatever sections were added. Sections are kept per engine through Local, so
 * adding, removing and building act on whichever engine is current. Write builds the text and
 * saves it with a final newline.
 */
#include "platform/app/Dump.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace eng {
namespace {
// Each engine dumps its own game: the sections its components installed.
struct Sections_ {
  std::map<std::string, Dump::Section> sections;
};
std::map<std::string, Dump::Section>& Sections() { return Engine::Get().Local<Sections_>().sections; }
}  // namespace

// Adding under a key already in use replaces the earlier section.
void Dump::AddSection(const std::string& key, Section fn) { Sections()[key] = std::move(fn); }
void Dump::RemoveSection(const std::string& key) { Sections().erase(key); }

std::string Dump::Build() {
  Engine& e = Engine::Get();
  JsonWriter w;
  w.BeginObject();
  w.Key("frame").Int(e.frameCount);
  w.Key("scene").String(e.currentSceneName());
  w.Key("timeScale").Number(e.timeScale);
  w.Key("time").Number(e.gameTime);
  w.Key("log").BeginArray();
  for (const auto& l : Log::Lines()) {
    // Engine number 0 marks lines shown in every dump: with serial 2, lines tagged 0 or 2 stay and
    // 3 is skipped.
    if (l.engine != 0 && l.engine != e.serial()) continue;
    w.BeginObject();
    w.Key("text").String(l.text);
    w.Key("error").Bool(l.error);
    w.EndObject();
  }
  w.EndArray();
  w.Key("objects").BeginArray();
  for (const auto& o : e.objects()) {
    if (o->destroyed()) continue;
    w.BeginObject();
    w.Key("name").String(o->name);
    w.Key("active").Bool(o->activeInHierarchy());
    Vec2 p = o->transform().position();
    w.Key("position").BeginArray().Number(p.x).Number(p.y).EndArray();
    w.EndObject();
  }
  w.EndArray();
  // Sections come out in key order; each must write exactly one value to keep the JSON well
  // formed.
  for (auto& [key, fn] : Sections()) {
    w.Key(key);
    fn(w);
  }
  w.EndObject();
  return w.str();
}

bool Dump::Write(const std::string& path, std::string& error) {
  std::string s = Build();
  s += '\n';
  return files::WriteAllBytes(path, s.data(), s.size(), error);
}

}  // namespace eng
