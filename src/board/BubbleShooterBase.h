#pragma once
// The board: the honeycomb grid of bubbles hanging from the top wall, the two launcher
// bubbles and the rules of play. No other component owns grid state.
//
// Row 0 is the top row; rows of parity 1 ((i + rowOffset) % 2) are shifted right by half a
// bubble. Loops over the grid run over the active rows 0 .. numberOfRows - 1 only: the board
// moving down shrinks numberOfRows below the allocated rows, and CreateLevel restores it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/Index2D.h"
#include "board/MoveType.h"
#include "board/ShotContact.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Gradient.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "levels/LevelLayout.h"

namespace eng {
class JsonWriter;
}

namespace bubble {

class ObjectPooler;
class ObjectShaker;
struct ColorMappings;

class BubbleShooterBase : public eng::Component {
 public:
  using MoveMadeDelegate = std::function<void(MoveType)>;
  using BubblesFinishedDelegate = std::function<void()>;
  using GameOverDelegate = std::function<void()>;
  using PauseDelegate = std::function<void(bool isPaused)>;

  BubbleShooterBase();
  ~BubbleShooterBase() override;

  // Set with the scene (src/content/), only read here.
  eng::Ref<eng::GameObject> player;
  eng::Template playerBubblePrefab;
  eng::Template bubblePrefab;
  eng::Ref<eng::GameObject> playerBubbleSpawnPoint;
  eng::Ref<eng::GameObject> nextBubbleSpawnPoint;
  int32_t numberOfRows = 0;
  int32_t numberOfColumns = 0;
  float bubbleWidth = 0;
  float bubbleHeight = 0;
  float rowHeight = 0;
  eng::Vec2 firstBubblePosition;
  std::vector<eng::SpritePtr> bubbleSprites;
  float bubbleMoveSpeed = 0;
  float bubbleDropSpeed = 0;
  eng::Ref<eng::GameObject> leftBoundary, rightBoundary, topBoundary;
  eng::AnimationClipPtr bubbleLoadAnim;
  eng::AnimationClipPtr nextBubbleAppearAnim;
  eng::Ref<ObjectPooler> bubbleBurstFXPooler;
  std::shared_ptr<const ColorMappings> colorMappings;
  eng::SpritePtr gameOverBubbleSprite;
  int32_t scorePerBubbleBurst = 10;
  int32_t scorePerBubbleDrop = 20;
  int32_t comboThreshold = 5;
  std::vector<eng::Template> comboFXPrefabs;
  eng::AudioClipPtr shiftBubblesDownSound;
  // A pop per burst (varied among these), a soft land when a shot settles without bursting,
  // and the combo's fanfare with its effect; on the board's source, so the sound switch rules.
  std::vector<eng::AudioClipPtr> bubbleBurstSounds;
  eng::AudioClipPtr bubbleLandSound;
  eng::AudioClipPtr comboSound;
  // A shot glancing off a side wall: a soft tock, quieter than the land, and a small flash.
  eng::AudioClipPtr bounceSound;
  float bounceVolume = 0.45f;
  eng::Template bounceFlashPrefab;
  eng::Ref<eng::GameObject> bubblesHolder;
  // Where the launcher's colours come from: an index below n among the colours on the board.
  // None: the game's random numbers. A versus match deals each board from a sequence of its
  // own, so that both boards get the same colours in the same order.
  std::function<int32_t(int32_t n)> drawLauncherColour;

 private:
  std::vector<std::vector<eng::Ref<Bubble>>> bubbles;

 public:
  // Written by the board.
  eng::Ref<Bubble> playerBubble;
  eng::Ref<Bubble> nextBubble;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Animation> playerBubbleAnim, nextBubbleAnim;
  int32_t rowOffset = 0;
  float leftBoundaryWidth = 0, rightBoundaryWidth = 0;
  float topBoundaryHeight = 0;
  int32_t initialRows = 0;
  float initialFirstBubblePosY = 0;
  float initialTopBoundaryPosY = 0;
  std::vector<eng::Gradient> bubbleBurstFXGradients;
  std::vector<eng::Ref<eng::GameObject>> comboFXList;
  eng::Ref<eng::GameObject> bounceFlash;
  int32_t bubblesDropped = 0;
  // Shots left before the board comes down (or a row comes in), as the mode's rules count
  // them; -1 where no rule moves the board. The HUD's counter and the dump read it.
  int32_t shotsBeforeMove = -1;
  // What the modes write there: with the board moving on the first miss once `movesCounter`
  // has reached `movesAllowed`, the next shot may be the one from then on.
  static int32_t ShotsLeft(int32_t movesAllowed, int32_t movesCounter) {
    return movesAllowed - movesCounter > 1 ? movesAllowed - movesCounter : 1;
  }

 private:
  bool canShootBubble = false;
  bool isGamePaused = false;
  bool isGameOver = false;

 public:
  bool editMode = false;
  eng::Ref<ObjectShaker> objectShaker;
  // [parity][k] = {column delta, row delta}, parity of (row + rowOffset).
  int32_t neighborsoffsets[2][6][2];

 private:
  int32_t totalMovesCount = 0;
  int32_t unsuccessfulMovesCount = 0;
  int32_t score = 0;

 public:
  eng::Event<MoveType> MoveMade;
  eng::Event<> BubblesFinished;
  eng::Event<> GameOver;
  eng::Event<bool> GamePaused;
  // For the HUD: the score changed, and the end of a game has played out (the sounds, the
  // falls) so its panel is due: the win panel (true) or the game-over panel.
  eng::Event<int32_t> ScoreChanged;
  eng::Event<bool> EndPanelDue;

  // Read-only views.
  const std::vector<std::vector<eng::Ref<Bubble>>>& Bubbles() const { return bubbles; }
  eng::SpritePtr PlayerBubbleSprite() const;
  // The sprite of the bubble the next shot will fire: the ready one, or while the board is
  // busy (a flight, a burst, a reload) the one on its way up.
  eng::SpritePtr ReadyBubbleSprite() const;
  // The board will reload: the game goes on and colours are left to shoot at.
  bool HasShotsToCome() const;
  bool CanShootBubble() const { return canShootBubble; }
  bool IsGamePaused() const { return isGamePaused; }
  bool IsGameOver() const { return isGameOver; }
  int32_t TotalBubbles() const { return numberOfRows * numberOfColumns; }
  int32_t TotalMovesCount() const { return totalMovesCount; }
  int32_t UnsuccessfulMovesCount() const { return unsuccessfulMovesCount; }
  int32_t Score() const { return score; }
  // Stores the score and tells the HUD (ScoreChanged).
  void SetScore(int32_t value);

  void Awake() override;
  void Start() override;

  // Grid geometry.
  Index2D GetBubbleIndex(eng::Vec2 bubblePosition) const;
  Bubble* GetBubbleAt(int32_t i, int32_t j) const {  // inline: every search of the board asks it per cell
    if (i < 0 || j < 0 || i >= numberOfRows || j >= numberOfColumns) return nullptr;
    if (static_cast<size_t>(i) >= bubbles.size() || static_cast<size_t>(j) >= bubbles[i].size()) return nullptr;
    return bubbles[i][j].get();
  }

  // Level set-up and shot supply.
  bool CreateLevel(const LevelLayout* bubbleTypes);
  bool CreateLevel(const LevelLayout& bubbleTypes) { return CreateLevel(&bubbleTypes); }
  void SetBubbleType(Bubble* bubble, int32_t bubbleType);
  LevelLayout GetBubbleTypes() const;
  int32_t GetNumberOfBubblesOfType(int32_t bubbleType) const;

  // Pause freezes everything that runs on game time; real-time waits go on.
  void PauseGame(bool pauseMusic);
  void ResumeGame(bool resumeMusic);

  // Exposed for the board's own rules and their tests.
  eng::Vec2 GetBubblePosition(int32_t bubbleRow, int32_t bubbleColumn) const;
  std::vector<Bubble*> GetNeighbors(const Bubble* bubble) const;
  std::vector<int32_t> GetRemainingColors() const;
  void SetNextBubbles(bool starting);
  eng::Task DelayedActionCo(float delay, std::function<void()> postAction);
  void InitBubblesGrid();
  void UpdateBubblePositions();
  // Puts a grid bubble on the place of cell (i, j). The bubbles hang from the holder, which
  // the warning shake moves: the place is given in the holder's frame at rest, so a bubble
  // placed while the board shakes shakes along and sits exactly on its cell afterwards.
  void PlaceOnCell(Bubble* bubble, int32_t i, int32_t j);

  // Shot flight and snapping. ShootBubble ignores a request while the shot is flying; the
  // caller checks CanShootBubble first.
  void ShootBubble();
  eng::Task ShootBubbleCo();
  // Exchanges the ready and the next bubble, with a short crossing of the two. Only a
  // launcher standing ready swaps (not in flight, not while reloading); false when refused.
  // The player, the solver and the person model all swap through this.
  bool SwapLauncherBubbles();
  void SnapBubble(Bubble* bubbleToSnap);
  // The flight's grid test at one point: does a shot there touch any occupied cell?
  bool HitsGridBubble(eng::Vec2 at) const;
  // The exact first contact of a shot moving from `at` along the unit vector `dir` within
  // `maxDistance`: the side walls and the top wall where the shot's edge reaches them, a grid
  // bubble where the centres are one bubbleWidth apart (cells from the grid formula).
  ShotContact NextShotContact(eng::Vec2 at, eng::Vec2 dir, float maxDistance) const;
  // The whole path of a shot fired from `from` along `dir` on the board as it stands: the
  // start, each wall bounce, and the point where it stops. Empty when it never stops. The aim
  // guide and the landing ghost draw this path.
  std::vector<eng::Vec2> TraceShot(eng::Vec2 from, eng::Vec2 dir) const;
  // The cell a shot stopped at `at` goes into: the nearest cell of the active grid, or the
  // first free one below it in its column. False when that column is full (the shot is lost).
  bool ChooseSnapCell(eng::Vec2 at, Index2D& cell) const;

  // Matching, removal and falling. A group lists its bubbles in the order the search
  // accepted them, the start cell first.
  using Cluster = std::vector<Bubble*>;
  Cluster FindCluster(int32_t i, int32_t j, bool matchType, bool reset, bool skipRemoved);
  std::vector<Cluster> FindFloatingClusters();
  // What a burst of `group` brings down: the groups left hanging with the group counted as
  // gone already (the group's cells are marked removed).
  std::vector<Cluster> FloatingClustersWithout(const Cluster& group);
  void ResetProcessed();
  void ResetRemoved();
  eng::Task RemoveCluster(Cluster cluster, int32_t fixedFramesInterval);
  // Fixed steps to wait before popping member k of a group of groupSize.
  static int32_t BurstWait(size_t k, size_t groupSize, int32_t fixedFramesInterval);
  void DropBubble(Bubble* bubble, float speedScale = 1.0f);
  void PlayRandomComboFX();

  // Board pressure and the end of a game.
  void ShiftBubblesDown();
  void AddBubblesAtTop();
  bool CheckForGameOver();
  void KillAllBubbles();
  void DropAllBubbles();
  void ShakeBubblesUntil(std::function<bool()> until);
  void SetEditMode(bool on);

  // The board as the dump's "board" section shows it.
  static void WriteJson(eng::JsonWriter& w, const BubbleShooterBase& b);

 private:
  int32_t RowParity(int32_t row) const { return (row + rowOffset) % 2; }
  eng::Vec2 bubblesHolderRest;  // where the holder stands when no shake moves it
  void PlayBoardSound(const eng::AudioClipPtr& clip, float volume = 1.0f);
  eng::Task SwapAnimCo();
  // A shot leaving mid-swap puts both bubbles on their places first.
  void SettleSwap();
  uint64_t swapTask = 0;
  void OnShotBounced(eng::Vec2 at);
  // A different pop from the last one. Its own little sequence, not the game's random
  // numbers: the sounds must not change which colours a seeded game deals.
  void PlayBurstSound();
  uint32_t burstSoundState = 0x9e3779b9u;
  int32_t lastBurstSound = -1;
  void RegisterDumpSection();
  // Moves the shot `travel` along its heading, bouncing off the side walls on the way; true
  // when it has landed (it is snapped already).
  bool FlyShot(Bubble* shot, float travel);
  // Entering edit mode ends the game being played: every task of the board, the shake, and
  // the pieces put back where a fresh level has them.
  void StopPlay();
};

}  // namespace bubble
