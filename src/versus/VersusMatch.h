#pragma once
// A versus match: the two boards of one scene played at once, best of three rounds. Each
// board keeps its own rules (the board's own); the match only counts each board's shots (the
// board comes down every 8, as in puzzle mode), passes what one board's shots bring down to
// the other as incoming bubbles, and ends rounds: a board that clears wins the round, a board
// whose bubble reaches the losing line loses it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/MoveType.h"
#include "levels/LevelLayout.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "versus/VersusAttack.h"

namespace eng {
class JsonWriter;
}

namespace bubble {

class BubbleShooterBase;
class PlayerController;

// Who plays a side: a person at the keys, mouse or touch (the first or the second one), or
// the computer at one of three strengths.
enum class VersusSeat { Player, Player2, CpuEasy, CpuNormal, CpuHard };
// "player", "player2", "cpu-easy", "cpu-normal", "cpu-hard".
bool ParseVersusSeat(const std::string& text, VersusSeat& out);
const char* VersusSeatName(VersusSeat seat);
inline bool IsCpu(VersusSeat s) { return s == VersusSeat::CpuEasy || s == VersusSeat::CpuNormal || s == VersusSeat::CpuHard; }

struct VersusSide {
  eng::Ref<BubbleShooterBase> board;
  eng::Ref<PlayerController> launcher;
  VersusSeat seat = VersusSeat::Player;
  int32_t wins = 0;
  int32_t sent = 0;      // bubbles this side's shots sent to the other board, this match
  int32_t incoming = 0;  // sent here, waiting for this board's next shot to land
  int32_t movesCounter = 0;
  // The board as it stood before the shot landed, and what a burst takes while it plays out.
  std::vector<int32_t> before;
  versus::ShotTakes clearing;
  bool resolving = false;
  uint64_t lookedAt = ~uint64_t{0};  // the bubbles' type changes when `before` was taken
};

class VersusMatch : public eng::Component {
 public:
  static constexpr int32_t kRoundsToWin = 2;
  static constexpr int32_t kShotsPerDrop = 8;
  static constexpr int32_t kStartRows = 5;
  static constexpr int32_t kStartColours = 5;
  static constexpr float kRoundIntro = 1.5f;     // seconds of "ROUND N" before it starts
  static constexpr float kBetweenRounds = 2.5f;  // the round's result, then the next intro
  static constexpr float kQuitAfterMatch = 2.0f;  // a headless match between computers stops then

  std::array<VersusSide, 2> sides;
  uint64_t seed = 1;
  bool quitWhenOver = false;

  enum class Phase { Intro, Playing, RoundOver, MatchOver };
  Phase phase = Phase::Intro;
  int32_t round = 0;  // 1 to 3 once the first intro began
  int32_t roundWinner = -1;
  int32_t winner = -1;  // of the match; -1 while it goes on

  // For the HUD and the panels.
  eng::Event<int32_t> RoundStarted;
  eng::Event<int32_t> RoundEnded;  // the round's winner
  eng::Event<int32_t> MatchEnded;  // the match's winner

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool Playing() const { return phase == Phase::Playing; }
  // Seconds until the current intro or result gives way; 0 while a round is played.
  float PhaseSecondsLeft() const;
  // A new match between the same sides, from round 1 (the result panel's REMATCH).
  void Rematch();
  // The dump's "versus" section.
  void WriteJson(eng::JsonWriter& w) const;

  // Round r's starting layout: the same for both boards.
  static LevelLayout RoundLayout(uint64_t seed, int32_t round, int32_t rows, int32_t columns);

 private:
  void BeginIntro();
  void StartRound();
  void EndRound(int32_t winnerSide);
  void OnMoveMade(int32_t k, MoveType move);
  void OnBubblesFinished(int32_t k);
  void OnGameOver(int32_t k);
  void Resolve(int32_t k);
  void ReceiveIncoming(int32_t k);
  void Unsubscribe();

  double phaseEndsAt_ = 0;
  std::array<versus::AttackDice, 2> attackDice_{};
  std::array<std::shared_ptr<versus::AttackDice>, 2> colourDice_{};
  std::array<eng::Ref<BubbleShooterBase>, 2> subscribed_{};
};

}  // namespace bubble
