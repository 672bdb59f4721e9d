#include "versus/VersusMatch.h"

#include <algorithm>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "platform/app/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bubble {

using namespace eng;

namespace {

constexpr const char* kSeatNames[] = {"player", "player2", "cpu-easy", "cpu-normal", "cpu-hard"};

// A round's sequences come from the match's seed and the round's number, so a seeded match
// repeats and each round is a new board.
uint64_t RoundSeed(uint64_t seed, int32_t round, uint64_t stream) {
  return seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(round) * 0xD1B54A32D192ED03ull + stream;
}

}  // namespace

bool ParseVersusSeat(const std::string& text, VersusSeat& out) {
  for (size_t k = 0; k < std::size(kSeatNames); ++k)
    if (text == kSeatNames[k]) {
      out = static_cast<VersusSeat>(k);
      return true;
    }
  return false;
}

const char* VersusSeatName(VersusSeat seat) { return kSeatNames[static_cast<size_t>(seat)]; }

LevelLayout VersusMatch::RoundLayout(uint64_t seed, int32_t round, int32_t rows, int32_t columns) {
  versus::AttackDice dice{RoundSeed(seed, round, 1)};
  LevelLayout level(static_cast<size_t>(std::max(0, rows)), std::vector<int32_t>(static_cast<size_t>(std::max(0, columns)), -1));
  // Colours come in small clumps: half the cells repeat the one to the left or above, which
  // leaves groups to open with on both boards alike.
  for (int32_t i = 0; i < std::min(rows, kStartRows); ++i)
    for (int32_t j = 0; j < columns; ++j) {
      int32_t c = static_cast<int32_t>(dice.Below(kStartColours));
      const uint32_t roll = dice.Below(4);
      if (roll == 0 && j > 0) c = level[i][j - 1];
      else if (roll == 1 && i > 0) c = level[i - 1][j];
      level[i][j] = c;
    }
  return level;
}

void VersusMatch::Start() {
  for (int32_t k = 0; k < 2; ++k) {
    BubbleShooterBase* board = sides[k].board.get();
    if (!board) {
      Log::Error("VersusMatch: a side has no board; the match cannot be played.");
      return;
    }
    colourDice_[k] = std::make_shared<versus::AttackDice>();
    board->drawLauncherColour = [dice = colourDice_[k]](int32_t n) {
      return static_cast<int32_t>(dice->Below(static_cast<uint32_t>(std::max(0, n))));
    };
    board->MoveMade.Add(this, std::function<void(MoveType)>([this, k](MoveType m) { OnMoveMade(k, m); }));
    board->BubblesFinished.Add(this, std::function<void()>([this, k] { OnBubblesFinished(k); }));
    board->GameOver.Add(this, std::function<void()>([this, k] { OnGameOver(k); }));
    subscribed_[k] = board;
  }
  BeginIntro();
}

void VersusMatch::OnDestroy() { Unsubscribe(); }

void VersusMatch::Unsubscribe() {
  for (Ref<BubbleShooterBase>& ref : subscribed_) {
    if (BubbleShooterBase* board = ref.get()) {
      board->MoveMade.Remove(this);
      board->BubblesFinished.Remove(this);
      board->GameOver.Remove(this);
    }
    ref = {};
  }
}

void VersusMatch::BeginIntro() {
  ++round;
  roundWinner = -1;
  phase = Phase::Intro;
  phaseEndsAt_ = Time::time() + kRoundIntro;
  // Both boards start the round afresh: whatever the last round left running stops, and the
  // same layout and colour sequence go to each.
  const LevelLayout layout = RoundLayout(seed, round, sides[0].board->initialRows, sides[0].board->numberOfColumns);
  for (int32_t k = 0; k < 2; ++k) {
    VersusSide& s = sides[k];
    BubbleShooterBase* board = s.board.get();
    board->SetEditMode(true);
    board->SetEditMode(false);
    colourDice_[k]->state = RoundSeed(seed, round, 2);
    attackDice_[k].state = RoundSeed(seed, round, 3);
    s.incoming = 0;
    s.movesCounter = 0;
    s.resolving = false;
    if (!board->CreateLevel(layout)) Log::Error("VersusMatch: the round's layout does not fit the board.");
    board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(kShotsPerDrop, 0);
    if (PlayerController* p = s.launcher.get()) p->SetEnabled(false);
  }
  RoundStarted(round);
}

void VersusMatch::StartRound() {
  phase = Phase::Playing;
  // The computer's launchers take no input; their hand fires through FireAt.
  for (VersusSide& s : sides)
    if (PlayerController* p = s.launcher.get()) p->SetEnabled(!IsCpu(s.seat));
}

float VersusMatch::PhaseSecondsLeft() const {
  if (phase == Phase::Playing) return 0;
  return static_cast<float>(std::max(0.0, phaseEndsAt_ - Time::time()));
}

void VersusMatch::Update() {
  if (!sides[0].board || !sides[1].board) return;
  switch (phase) {
    case Phase::Intro:
      if (Time::time() >= phaseEndsAt_) StartRound();
      break;
    case Phase::Playing:
      for (int32_t k = 0; k < 2 && phase == Phase::Playing; ++k) {
        BubbleShooterBase* board = sides[k].board.get();
        // The board as it stands before a shot lands, looked at again only when some bubble
        // changed since (most frames only fly a shot or turn a launcher).
        VersusSide& s = sides[k];
        const size_t cells = static_cast<size_t>(std::max(0, board->numberOfRows * board->numberOfColumns));
        if (!s.resolving) {
          if (s.lookedAt != Bubble::TypeChanges() || s.before.size() != cells) {
            versus::Snapshot(*board, s.before);
            s.lookedAt = Bubble::TypeChanges();
          }
        } else if (board->IsGameOver() || versus::AllCleared(*board, s.clearing)) {
          Resolve(k);
        }
      }
      break;
    case Phase::RoundOver:
      if (Time::time() >= phaseEndsAt_) BeginIntro();
      break;
    case Phase::MatchOver:
      if (quitWhenOver && Time::time() >= phaseEndsAt_) Engine::Get().Quit();
      break;
  }
}

void VersusMatch::OnMoveMade(int32_t k, MoveType move) {
  if (phase != Phase::Playing) return;
  VersusSide& s = sides[k];
  BubbleShooterBase* board = s.board.get();
  // The board's pressure, as in puzzle mode: it shakes one shot before, and comes down at the
  // first miss once the count is reached.
  ++s.movesCounter;
  if (s.movesCounter == kShotsPerDrop - 1) {
    Ref<VersusMatch> self(this);
    board->ShakeBubblesUntil([self, k] { return !self || self->sides[k].movesCounter != kShotsPerDrop - 1; });
  }
  if (move == MoveType::UNSUCCESSFUL && s.movesCounter >= kShotsPerDrop) {
    s.movesCounter = 0;
    board->ShiftBubblesDown();
  }
  board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(kShotsPerDrop, s.movesCounter);
  if (phase != Phase::Playing || board->IsGameOver()) return;
  if (move == MoveType::SUCCESSFUL) {
    // The burst and its falls play out first; the incoming bubbles join once they are gone.
    s.clearing = versus::WhatTheShotTakes(*board, s.before);
    const int32_t sent = versus::BubblesSent(s.clearing.burst, s.clearing.fallen);
    s.sent += sent;
    sides[1 - k].incoming += sent;
    s.resolving = true;
    return;
  }
  ReceiveIncoming(k);
}

void VersusMatch::Resolve(int32_t k) {
  VersusSide& s = sides[k];
  s.resolving = false;
  if (!s.board->IsGameOver()) ReceiveIncoming(k);
}

void VersusMatch::ReceiveIncoming(int32_t k) {
  VersusSide& s = sides[k];
  if (s.incoming <= 0) return;
  BubbleShooterBase* board = s.board.get();
  versus::AttachIncoming(*board, s.incoming, attackDice_[k]);
  s.incoming = 0;
  board->CheckForGameOver();
}

void VersusMatch::OnBubblesFinished(int32_t k) {
  if (phase != Phase::Playing) return;
  EndRound(k);
}

void VersusMatch::OnGameOver(int32_t k) {
  if (phase != Phase::Playing) return;
  EndRound(1 - k);
}

void VersusMatch::EndRound(int32_t winnerSide) {
  roundWinner = winnerSide;
  ++sides[winnerSide].wins;
  // The launchers rest under the round's panel: no guide or landing ghost is left drawn there.
  for (VersusSide& s : sides)
    if (PlayerController* p = s.launcher.get()) {
      p->SetEnabled(false);
      if (AimController* aim = p->aimController.get()) aim->HideAim();
    }
  if (sides[winnerSide].wins >= kRoundsToWin) {
    winner = winnerSide;
    phase = Phase::MatchOver;
    phaseEndsAt_ = Time::time() + kQuitAfterMatch;
    RoundEnded(winnerSide);
    MatchEnded(winnerSide);
    return;
  }
  phase = Phase::RoundOver;
  phaseEndsAt_ = Time::time() + kBetweenRounds;
  RoundEnded(winnerSide);
}

void VersusMatch::Rematch() {
  for (VersusSide& s : sides) {
    s.wins = 0;
    s.sent = 0;
  }
  round = 0;
  winner = -1;
  // New boards, from the old seed: a seeded run still repeats.
  seed = seed * 6364136223846793005ull + 1442695040888963407ull;
  BeginIntro();
}

void VersusMatch::WriteJson(JsonWriter& w) const {
  w.BeginObject();
  w.Key("round").Int(round);
  w.Key("wins").BeginArray().Int(sides[0].wins).Int(sides[1].wins).EndArray();
  w.Key("winner");
  if (winner >= 0) w.Int(winner);
  else w.Null();
  w.Key("sent").BeginArray().Int(sides[0].sent).Int(sides[1].sent).EndArray();
  w.Key("boards").BeginArray();
  for (const VersusSide& s : sides) {
    if (const BubbleShooterBase* b = s.board.get()) BubbleShooterBase::WriteJson(w, *b);
    else w.Null();
  }
  w.EndArray();
  w.EndObject();
}

}  // namespace bubble
