/*
 * Checks what follows when a shot lands: which bubbles burst or fall, the score, effects, sounds,
 * buzzes and events. A test typically loads a level drawn as text, snaps a shot into a cell with
 * Place, then lets Settle run the whole sequence or steps a few frames to look at it midway.
 * Landing only starts a burst, which runs on in game time, so right after Place the shot is still
 * in the grid. The group searches are called directly on a loaded board, without a shot.
 */
#include <algorithm>

#include "board/ObjectPooler.h"
#include "platform/anim/ParticleSystem.h"
#include "board/BoardPlayFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/appinfo/Vibration.h"
#include "services/Haptics.h"
#include "services/Prefs.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

namespace {

// An active object counts as playing, so effects left on by an earlier shot must be switched off
// before this says anything about the next one. Empty references are skipped.
bool AnyComboPlaying(const BubbleShooterBase* b) {
  return std::any_of(b->comboFXList.begin(), b->comboFXList.end(),
                     [](const Ref<GameObject>& fx) { return fx && fx->activeSelf(); });
}

}  // namespace

class BoardMatchingTest : public BoardPlayTest {};

TEST_F(BoardMatchingTest, ScoreComboAndWhatFallsFollowTheGroupAndWhatHangsFromIt) {
  struct Case {
    const char* name;
    std::vector<std::string> level;
    int shotJ;  // the shot goes into row 0 with colour 0
    int score;
    bool combo;
    std::vector<std::string> after;
  };
  // A burst bubble scores 10 and a fallen one 20: three bursts with two falling give 30 + 40 = 70,
  // five bursts give 50. Both remove five bubbles and bring a combo; three alone do not.
  const Case cases[] = {
      {"three, nothing hanging", {"00.1111."}, 2, 30, false, {"...1111."}},
      // Row 1 is shifted right: (1,0) and (1,1) hang only from the three that burst.
      {"three leaving two hanging", {"00.1....", "22......"}, 2, 70, true, {"...1...."}},
      {"five alone", {"0000.1..", "........"}, 4, 50, true, {".....1.."}},
      // (1,2) also touches (0,3), so the whole chain in row 1 stays.
      {"anchored another way", {"00.1....", "2222...."}, 2, 30, false, {"...1....", "2222...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(c.level));
    for (const Ref<GameObject>& fx : board->comboFXList) fx->SetActive(false);
    Place(0, c.shotJ, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->Score(), c.score);
    EXPECT_EQ(AnyComboPlaying(board), c.combo);
    EXPECT_EQ(board->GetBubbleTypes(), Level(c.after));
    // Fallen bubbles are back in their cells, hidden and ready for reuse.
    for (int j = 0; j < kBoardColumns; ++j) {
      const Bubble* b = board->GetBubbleAt(1, j);
      EXPECT_FALSE(b->IsDropping());
      EXPECT_NEAR(b->transform().position().y, board->GetBubblePosition(1, j).y, 1e-4f);
    }
  }
}

TEST_F(BoardMatchingTest, GroupSearchStopsAtOtherColoursAndListsTheStartFirst) {
  // Row 1 is shifted right, so (1,1) meets (0,1) and (0,2). The four 0s joined are (1,1), (1,0),
  // (0,1) and (0,0).
  ASSERT_TRUE(Load({"0010....", "00......", "1......."}));
  BubbleShooterBase::Cluster group = board->FindCluster(1, 1, true, true, false);
  ASSERT_EQ(group.size(), 4u);
  EXPECT_EQ(group[0]->IndexI, 1);
  EXPECT_EQ(group[0]->IndexJ, 1);
  EXPECT_EQ(Type(0, 3), 0);  // not joined: (0,2) of colour 1 blocks the way
  for (const Bubble* b : group) EXPECT_FALSE(b->IndexI == 0 && b->IndexJ == 3);
  EXPECT_TRUE(board->FindCluster(5, 5, true, true, false).empty());  // empty start cell
  EXPECT_TRUE(board->FindCluster(-1, 0, true, true, false).empty());  // outside the grid
}

TEST_F(BoardMatchingTest, FloatingGroupsAreThoseWithNoChainToRowZero) {
  ASSERT_TRUE(Load({"01......", "2.......", "3......."}));
  EXPECT_TRUE(board->FindFloatingClusters().empty());
  // Colour plays no part here: the 2 and 3 side by side in row 3 make one group, and the 4 in row
  // 5 another, as row 4 between them is empty.
  ASSERT_TRUE(Load({"01......", "........", "........", "23......", "........", "......4."}));
  std::vector<BubbleShooterBase::Cluster> floating = board->FindFloatingClusters();
  ASSERT_EQ(floating.size(), 2u);  // in the order found: row 3 before row 5
  EXPECT_EQ(floating[0].size(), 2u);
  EXPECT_EQ(floating[0][0]->IndexI, 3);
  ASSERT_EQ(floating[1].size(), 1u);
  EXPECT_EQ(floating[1][0]->IndexI, 5);
  EXPECT_EQ(floating[1][0]->IndexJ, 6);
}

TEST_F(BoardMatchingTest, TheShotBurstsFirstThenOneBubbleEveryFiveFixedSteps) {
  ASSERT_TRUE(Load({"00.1...."}));
  const double landed = Time::time();
  Place(0, 2, 0);
  EXPECT_EQ(Type(0, 2), 0);  // the burst waits for its first two fixed steps
  std::vector<std::pair<int, double>> bursts;  // column, game time
  for (int f = 0; f < 60 && bursts.size() < 3; ++f) {
    Frames(1);
    // A column is recorded once, in the first frame that finds it empty, so the list follows the
    // order of the bursts.
    for (int j = 0; j < 3; ++j)
      if (Type(0, j) < 0 && std::none_of(bursts.begin(), bursts.end(), [j](auto& b) { return b.first == j; }))
        bursts.push_back({j, Time::time() - landed});
  }
  ASSERT_EQ(bursts.size(), 3u);
  EXPECT_EQ(bursts[0].first, 2);
  // With fixed steps of 0.02 s, two are 0.04 s and five are 0.10 s. Looking once a frame can see a
  // burst about 0.017 s late, which the tolerance allows for.
  EXPECT_NEAR(bursts[0].second, 0.04, 0.02);
  EXPECT_NEAR(bursts[1].second - bursts[0].second, 0.10, 0.02);
  EXPECT_NEAR(bursts[2].second - bursts[1].second, 0.10, 0.02);
}

TEST_F(BoardMatchingTest, BurstEffectsTakeTheBubbleColourAndGoBackToThePool) {
  ASSERT_TRUE(Load({"33.1...."}));
  Place(0, 2, 3);
  // Five frames are about 0.08 s: past the first burst at 0.04 s but before the second at 0.14 s,
  // so exactly one effect is out, at the shot's own cell.
  Frames(5);
  ObjectPooler* pool = board->bubbleBurstFXPooler.get();
  auto active = [pool] {
    return std::count_if(pool->pooledObjects.begin(), pool->pooledObjects.end(),
                         [](const Ref<GameObject>& o) { return o->activeSelf(); });
  };
  ASSERT_EQ(active(), 1);
  GameObject* fx = pool->pooledObjects[0].get();
  EXPECT_NEAR(fx->transform().position().x, board->GetBubblePosition(0, 2).x, 1e-4f);
  const Gradient& g = fx->GetComponent<ParticleSystem>()->colorOverLifetime;
  EXPECT_EQ(g.Evaluate(0.5f), board->bubbleBurstFXGradients[3].Evaluate(0.5f));
  Frames(150);  // 2.5 s: every effect has had its 2 s
  EXPECT_EQ(active(), 0);
}

TEST_F(BoardMatchingTest, AnEmptyEffectPoolCostsTheEffectOnly) {
  ObjectPooler* pool = board->bubbleBurstFXPooler.get();
  // With every pooled object in use and growth off, the pool has nothing to give, yet the group
  // must still burst and score.
  for (const Ref<GameObject>& o : pool->pooledObjects) o->SetActive(true);
  pool->shouldGrow = false;
  ASSERT_TRUE(Load({"00.1...."}));
  Place(0, 2, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(board->Score(), 30);
  EXPECT_EQ(board->GetBubbleTypes(), Level({"...1...."}));
}

TEST_F(BoardMatchingTest, TheLastBubblesFinishTheLevelOnceAfterEveryFallHasLanded) {
  ASSERT_TRUE(Load({"00......", "1......."}));
  board->bubbleDropSpeed = 4.0f;  // a slow fall, so the wait for it shows
  Place(0, 2, 0);
  int framesWhileFalling = 0;
  ASSERT_TRUE(RunUntil([&] {
    // The bursts leave (1,0) without support. Counting its falling frames proves that the event
    // waited through a fall of over half a second. The score is 3 x 10 + 20 = 50.
    if (board->GetBubbleAt(1, 0)->IsDropping()) ++framesWhileFalling;
    return log.Count("BubblesFinished") > 0;
  }));
  EXPECT_GT(framesWhileFalling, 30);
  EXPECT_FALSE(board->GetBubbleAt(1, 0)->IsDropping());
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));
  EXPECT_EQ(board->Score(), 50);
  Frames(120);
  EXPECT_EQ(log.Count("BubblesFinished"), 1);
}

TEST_F(BoardMatchingTest, ComboEffectsPreferOneThatIsNotPlaying) {
  ASSERT_GE(board->comboFXList.size(), 2u);
  for (const Ref<GameObject>& fx : board->comboFXList) fx->SetActive(true);
  board->PlayRandomComboFX();  // both busy: one is restarted, none is lost
  EXPECT_TRUE(board->comboFXList[0]->activeSelf());
  EXPECT_TRUE(board->comboFXList[1]->activeSelf());
  board->comboFXList[0]->SetActive(false);
  board->comboFXList[1]->SetActive(true);
  // Only the first effect is idle on each pass. The choice is random, so ten passes make it
  // unlikely that a pick blind to busy effects succeeds by luck.
  for (int k = 0; k < 10; ++k) {
    board->comboFXList[0]->SetActive(false);
    board->PlayRandomComboFX();
    EXPECT_TRUE(board->comboFXList[0]->activeSelf());
  }
  board->comboFXList.clear();
  board->PlayRandomComboFX();  // no effects: a log line, no crash
  EXPECT_TRUE(Log::Contains("no combo effects", false));
}

TEST_F(BoardMatchingTest, BurstsPopLandingsThudAndCombosSoundThroughTheSoundSwitch) {
  struct Case {
    const char* name;
    std::vector<std::string> level;
    int shotJ;  // the shot goes into row 0 with colour 0
    int pops;
    int lands;
    int combos;
  };
  const Case cases[] = {
      {"a miss lands", {"11.1...."}, 2, 0, 1, 0},
      {"three pop, one each", {"00.1111."}, 2, 3, 0, 0},
      {"five pop and make a combo", {"0000.1.."}, 4, 5, 0, 1},
  };
  const auto& played = Audio::device().played();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(c.level));
    // The device's list keeps growing over the cases, so its size after Load marks where this
    // case's sounds begin.
    const size_t before = played.size();
    Place(0, c.shotJ, 0);
    ASSERT_TRUE(Settle());
    std::vector<std::string> pops;
    int lands = 0, combos = 0;
    for (size_t k = before; k < played.size(); ++k) {
      // Matches names that begin with "pop", since the search may start only at position 0. They
      // are kept in order so that each can be compared with the one before.
      if (played[k].rfind("pop", 0) == 0) pops.push_back(played[k]);
      lands += played[k] == "land";
      combos += played[k] == "combo";
    }
    EXPECT_EQ(static_cast<int>(pops.size()), c.pops);
    EXPECT_EQ(lands, c.lands);
    EXPECT_EQ(combos, c.combos);
    for (size_t k = 1; k < pops.size(); ++k) EXPECT_NE(pops[k], pops[k - 1]) << "the pops vary";
  }
  // The sound switch (the listener's volume) silences them like every other effect.
  AudioListener::SetVolume(0);
  ASSERT_TRUE(Load({"00.1111."}));
  Place(0, 2, 0);
  // Four frames, about 0.07 s, reach past the first burst. A pop voice is then required, since the
  // volume loop would pass on an empty list.
  Frames(4);
  const std::vector<VoiceInfo> voices = Audio::device().Voices();
  ASSERT_TRUE(std::any_of(voices.begin(), voices.end(), [](const VoiceInfo& v) { return v.clip.rfind("pop", 0) == 0; }));
  for (const VoiceInfo& v : voices) EXPECT_EQ(v.volume, 0.0f) << v.clip;
  AudioListener::SetVolume(1);
}

TEST_F(BoardMatchingTest, AGroupBuzzesOnceAsItStartsToBurstAndLosingBuzzesLong) {
  GameObject::Create("Prefs")->AddComponent<Prefs>();  // Vibration on, as a fresh install has it
  std::vector<int> buzzes;
  Vibration::SetMotor([&buzzes](int ms) { buzzes.push_back(ms); });
  // Declared after buzzes and so destroyed before it, which keeps the motor from calling into a
  // vector that is gone. The destructor also runs when an ASSERT leaves the test early.
  struct Unplug {
    ~Unplug() { Vibration::SetMotor(nullptr); }
  } unplug;
  const struct {
    const char* name;
    std::vector<std::string> level;
    int shotJ;
    std::vector<int> want;
  } cases[] = {
      {"a miss", {"11.1...."}, 2, {}},
      {"five burst", {"0000.1.."}, 4, {haptics::kBurstMs}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buzzes.clear();
    ASSERT_TRUE(Load(c.level));
    Place(0, c.shotJ, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(buzzes, c.want);
  }
  buzzes.clear();
  ASSERT_TRUE(Load({"0.......", "........", "........", "........", "........", "........", "........",
                    "........", "........", "........", "........", "1......."}));
  // The level has a bubble in the twelfth and last row, which loses the game, and the check itself
  // gives the long buzz.
  EXPECT_TRUE(board->CheckForGameOver());
  EXPECT_EQ(buzzes, std::vector<int>{haptics::kLostMs});
}
