#pragma once
// A full-size board scene with a level drawn as text, an event log, and helpers that place a
// shot in a cell or fly one from the launcher.
#include <string>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "levels/BoardLayout.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace boardtest {

// Rows top first, one character per column: '.' empty, a digit the type code. Rows not
// given are empty.
inline bubble::LevelLayout Level(std::vector<std::string> rows) {
  bubble::LevelLayout out(bubble::kBoardRows, std::vector<int32_t>(bubble::kBoardColumns, -1));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size() && j < out[i].size(); ++j)
      out[i][j] = rows[i][j] == '.' ? -1 : rows[i][j] - '0';
  return out;
}

struct EventLog {
  std::vector<std::string> seen;
  void Attach(bubble::BubbleShooterBase* b) {
    b->MoveMade.Add(this, std::function<void(bubble::MoveType)>([this](bubble::MoveType m) {
      seen.push_back(m == bubble::MoveType::SUCCESSFUL ? "SUCCESSFUL" : "UNSUCCESSFUL");
    }));
    b->BubblesFinished.Add(this, std::function<void()>([this] { seen.push_back("BubblesFinished"); }));
    b->GameOver.Add(this, std::function<void()>([this] { seen.push_back("GameOver"); }));
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& s : seen) n += s == what;
    return n;
  }
};

}  // namespace boardtest

class BoardPlayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Random::Seed(7);
    board = bubble::BuildBoardScene();
    log.Attach(board);
    Frames(1);  // Start: the combo effects and the burst pool exist
  }
  bool Load(std::vector<std::string> rows) { return board->CreateLevel(boardtest::Level(std::move(rows))); }
  // Snaps a shot of the given colour as if it had stopped at the centre of cell (i, j).
  void Place(int i, int j, int type) {
    bubble::Bubble* shot = board->playerBubble.get();
    board->SetBubbleType(shot, type);
    shot->transform().SetPosition(board->GetBubblePosition(i, j));
    board->SnapBubble(shot);
  }
  int Type(int i, int j) const {
    const bubble::Bubble* b = board->GetBubbleAt(i, j);
    return b ? b->BubbleType() : -99;
  }
  // Steps frames until cond holds; false if it never did within maxFrames.
  template <class Cond>
  bool RunUntil(Cond cond, int maxFrames = 600) {
    for (int k = 0; k < maxFrames; ++k) {
      if (cond()) return true;
      Frames(1);
    }
    return cond();
  }
  // Lets a placed shot play out: bursts, falls and the launcher's reload take well under
  // 2.5 s. True when the launcher is ready again (or the game has ended).
  bool Settle() {
    Frames(150);
    return board->CanShootBubble() || board->IsGameOver();
  }
  bubble::BubbleShooterBase* board = nullptr;
  boardtest::EventLog log;
};
