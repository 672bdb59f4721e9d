/*
 * Holds the grid of bubbles and the launcher's two bubbles, and converts between cells and world
 * positions. Awake measures the templates, builds the grid and remembers the starting layout;
 * CreateLevel then restores that layout, fills the cells and loads the launcher. Cell bubbles are
 * made once and afterwards only change type, so an empty cell still has its Bubble, with a
 * negative type. Later shots are supplied by SetNextBubbles, whose delayed tasks set
 * canShootBubble again when the loading clip's time is over. The dump section reads the same state
 * without changing it.
 */
#include "board/BubbleShooterBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardMath.h"
#include "board/ObjectShaker.h"
#include "levels/ColorMappings.h"
#include "platform/app/Dump.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AudioManager.h"

namespace bubble {

using namespace eng;

namespace {

// Rounds to the nearest integer, halves to even, and keeps far-off or undefined values (a
// zero row height, a position at infinity) inside the int range instead of overflowing.
int32_t RoundHalfEven(float v) {
  // NaN fails both range comparisons below and would reach the integer cast, which is undefined
  // for it.
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  float r = std::nearbyint(v);
  if (r <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  // As a float the largest int rounds up to 2147483648, one more than an int holds, so equality
  // must be caught here too.
  if (r >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// Plays clip on the player and gives its length; no clip is an instant step of length 0.
float PlayClip(Animation* player, const AnimationClipPtr& clip) {
  // The length comes back even without a player, so callers' delays stay the same whether or not
  // the clip can be shown.
  if (!clip) return 0.0f;
  if (player) {
    player->SetClip(clip);
    player->Play();
  }
  return clip->length;
}

}  // namespace

BubbleShooterBase::BubbleShooterBase() {
  // {column delta, row delta}; parity 1 rows are shifted right, so their vertical neighbours
  // are in the same column and the one to the right, parity 0 rows the same and the left.
  static constexpr int32_t kOffsets[2][6][2] = {
      {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}},
      {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}},
  };
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 6; ++k)
      for (int c = 0; c < 2; ++c) neighborsoffsets[p][k][c] = kOffsets[p][k][c];
}

BubbleShooterBase::~BubbleShooterBase() = default;

void BubbleShooterBase::Awake() {
  RegisterDumpSection();
  // These sizes must be known before InitBubblesGrid, because placing each cell multiplies its
  // column by bubbleWidth.
  bubbleWidth = BoardMath::GetWidthByRenderer(bubblePrefab);
  bubbleHeight = BoardMath::GetHeightByRenderer(bubblePrefab);
  leftBoundaryWidth = BoardMath::GetWidthByBoxCollider(leftBoundary.get());
  rightBoundaryWidth = BoardMath::GetWidthByBoxCollider(rightBoundary.get());
  topBoundaryHeight = BoardMath::GetHeightByRenderer(topBoundary.get());
  audioSource = GetComponent<AudioSource>();

  InitBubblesGrid();

  auto spawnAt = [](const Ref<GameObject>& point) {
    return point ? point->transform().position() : Vec2{};
  };
  GameObject* pb = Instantiate(playerBubblePrefab, spawnAt(playerBubbleSpawnPoint), 0);
  playerBubble = pb->GetComponent<Bubble>();
  playerBubbleAnim = pb->GetComponent<Animation>();
  GameObject* nb = Instantiate(playerBubblePrefab, spawnAt(nextBubbleSpawnPoint), 0);
  nextBubble = nb->GetComponent<Bubble>();
  nextBubbleAnim = nb->GetComponent<Animation>();
  if (!playerBubble || !nextBubble) Log::Error("The launcher bubble template has no Bubble component.");

  // The starting layout, which CreateLevel puts back before each level.
  initialRows = numberOfRows;
  initialFirstBubblePosY = firstBubblePosition.y;
  initialTopBoundaryPosY = topBoundary ? topBoundary->transform().position().y : 0.0f;

  bubbleBurstFXGradients.clear();
  if (colorMappings)
    for (const ColorToBubbleType& row : colorMappings->mappings) bubbleBurstFXGradients.push_back(row.bubbleBurstFXGradient);

  objectShaker = gameObject()->AddComponent<ObjectShaker>();
}

// The effects are created ahead and switched off, ready to be reused. The list is cleared first so
// that it holds one entry for each prefab, in prefab order.
void BubbleShooterBase::Start() {
  comboFXList.clear();
  for (const Template& t : comboFXPrefabs) {
    GameObject* fx = Instantiate(t);
    fx->SetActive(false);
    comboFXList.emplace_back(fx);
  }
  if (bounceFlashPrefab.build) {
    GameObject* flash = Instantiate(bounceFlashPrefab);
    flash->SetActive(false);
    bounceFlash = flash;
  }
}

void BubbleShooterBase::SetScore(int32_t value) {
  // Stored before the event is raised, so a listener that reads the score sees the new value.
  score = value;
  ScoreChanged(value);
}

// With the first bubble at (-4, 5), width 1 and row height 0.8, column 3 of row 2 with parity 1
// lies at x = -4 + 3 + 0.5 = -0.5 and y = 5 - 1.6 = 3.4.
Vec2 BubbleShooterBase::GetBubblePosition(int32_t bubbleRow, int32_t bubbleColumn) const {
  float x = firstBubblePosition.x + bubbleWidth * static_cast<float>(bubbleColumn);
  if (RowParity(bubbleRow) == 1) x += bubbleWidth * 0.5f;
  float y = firstBubblePosition.y - rowHeight * static_cast<float>(bubbleRow);
  return {x, y};
}

// The reverse of GetBubblePosition, giving the nearest cell. With the numbers used there, (-0.4,
// 3.5) is 1.875 rows down, so row 2, and (-0.4 + 4 - 0.5) / 1 = 3.1, so column 3. The result is
// not limited to the grid: the column can be negative, and either index can be past the end.
Index2D BubbleShooterBase::GetBubbleIndex(Vec2 bubblePosition) const {
  Index2D index;
  // The absolute distance: a point above row 0 maps to the row as far below it.
  index.i = RoundHalfEven(std::fabs((bubblePosition.y - firstBubblePosition.y) / rowHeight));
  // Parity of the found row; an extreme row keeps its int value, so add in 64 bits.
  int64_t parity = (static_cast<int64_t>(index.i) + rowOffset) % 2;
  float shift = parity == 1 ? bubbleWidth * 0.5f : 0.0f;
  index.j = RoundHalfEven((bubblePosition.x - firstBubblePosition.x - shift) / bubbleWidth);
  return index;
}

// Gives at most six bubbles, fewer at the edges. Empty cells are included, since the type is not
// looked at, so a caller that wants visible bubbles must check BubbleType itself.
std::vector<Bubble*> BubbleShooterBase::GetNeighbors(const Bubble* bubble) const {
  std::vector<Bubble*> out;
  if (!bubble) return out;
  out.reserve(6);  // one allocation: the planner asks this for every bubble of every group it tries
  const int32_t parity = RowParity(bubble->IndexI) == 1 ? 1 : 0;
  for (const auto& offset : neighborsoffsets[parity]) {
    if (Bubble* b = GetBubbleAt(bubble->IndexI + offset[1], bubble->IndexJ + offset[0])) out.push_back(b);
  }
  return out;
}

void BubbleShooterBase::InitBubblesGrid() {
  if (!bubblesHolder) bubblesHolder = GameObject::Create("BubblesHolder");
  // PlaceOnCell subtracts this rest position, so it has to be taken before the first bubble is
  // placed.
  bubblesHolderRest = bubblesHolder->transform().position();
  bubbles.assign(static_cast<size_t>(std::max(0, numberOfRows)), {});
  bool missing = false;
  for (int32_t i = 0; i < numberOfRows; ++i) {
    bubbles[i].resize(static_cast<size_t>(std::max(0, numberOfColumns)));
    for (int32_t j = 0; j < numberOfColumns; ++j) {
      GameObject* obj = Instantiate(bubblePrefab, bubblesHolder.get());
      Bubble* b = obj->GetComponent<Bubble>();
      if (!b) {
        missing = true;
        // The cell keeps its null reference, and the loops over the grid skip it. The error is
        // logged once after the loop rather than for every cell.
        continue;
      }
      b->IndexI = i;
      b->IndexJ = j;
      bubbles[i][j] = b;
      PlaceOnCell(b, i, j);
    }
  }
  if (missing) Log::Error("The bubble template has no Bubble component: its cells stay empty.");
}

// Needed after the origin, the row offset or the row height changes, because bubbles do not follow
// those by themselves. The loops stop at the smaller of the current counts and the stored grid, so
// a differing row count never reads past the end.
void BubbleShooterBase::UpdateBubblePositions() {
  for (int32_t i = 0; i < numberOfRows && static_cast<size_t>(i) < bubbles.size(); ++i)
    for (size_t j = 0; j < bubbles[i].size() && static_cast<int32_t>(j) < numberOfColumns; ++j)
      if (Bubble* b = bubbles[i][j].get()) PlaceOnCell(b, i, static_cast<int32_t>(j));
}

void BubbleShooterBase::PlaceOnCell(Bubble* bubble, int32_t i, int32_t j) {
  if (!bubble) return;
  Transform& t = bubble->transform();
  const GameObject* holder = bubblesHolder.get();
  // Inside the holder the place is relative to the holder's rest position, not its present one. If
  // the holder is shifted by 0.2 at this moment, the bubble is shifted by the same 0.2 and returns
  // to its exact cell with the holder.
  if (holder && t.parent() == &holder->transform())
    t.SetLocalPosition(GetBubblePosition(i, j) - bubblesHolderRest);
  else
    t.SetPosition(GetBubblePosition(i, j));
}

// ---- Level set-up and shot supply -------------------------------------------------------

void BubbleShooterBase::SetBubbleType(Bubble* bubble, int32_t bubbleType) {
  if (!bubble) return;
  // A type without a sprite in the list is still set, with a null sprite, so the bubble keeps its
  // former picture. Negative types also come this way and hide the bubble.
  if (bubbleType >= 0 && static_cast<size_t>(bubbleType) < bubbleSprites.size())
    bubble->SetBubbleType(bubbleType, bubbleSprites[static_cast<size_t>(bubbleType)]);
  else
    bubble->SetBubbleType(bubbleType, nullptr);
}

bool BubbleShooterBase::CreateLevel(const LevelLayout* bubbleTypes) {
  if (!bubbleTypes) return false;
  // Reset first because the layout's shape is checked against it. A rejected layout changes
  // nothing else: cells, score and counters stay as they were.
  numberOfRows = initialRows;
  const LevelLayout& layout = *bubbleTypes;
  bool shapeOk = layout.size() == static_cast<size_t>(numberOfRows);
  // Every row is checked, not only the first: a short row further down would otherwise be
  // read past its end while the cells are filled.
  for (size_t i = 0; shapeOk && i < layout.size(); ++i)
    shapeOk = layout[i].size() == static_cast<size_t>(numberOfColumns);
  if (!shapeOk) {
    Log::Error("INVALID LEVEL DATA PROVIDED.");
    return false;
  }

  firstBubblePosition.y = initialFirstBubblePosY;
  if (GameObject* top = topBoundary.get()) {
    Vec2 p = top->transform().position();
    top->transform().SetPosition({p.x, initialTopBoundaryPosY});
  }
  // The origin and the row offset must both be reset before UpdateBubblePositions, which works out
  // every cell's place from them.
  rowOffset = 0;
  totalMovesCount = 0;
  unsuccessfulMovesCount = 0;
  UpdateBubblePositions();
  isGameOver = false;
  canShootBubble = true;
  SetScore(0);
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j) SetBubbleType(GetBubbleAt(i, j), layout[i][j]);
  // Comes after the cells are filled, because the launcher draws from the colours on the board;
  // earlier it would see the previous level's. In edit mode the launcher is left alone.
  if (!editMode) SetNextBubbles(true);
  return true;
}

// Lists each type on the board once, in the order it is first met, row by row: cells 2, 0, -1, 2,
// 1 give 2, 0, 1.
std::vector<int32_t> BubbleShooterBase::GetRemainingColors() const {
  std::vector<int32_t> colors;
  const size_t limit = bubbleSprites.size();
  for (int32_t i = 0; i < numberOfRows; ++i) {
    for (int32_t j = 0; j < numberOfColumns; ++j) {
      // Ends the scan once there are as many colours as sprites. Without any sprites the list is
      // empty, and SetNextBubbles then loads nothing.
      if (colors.size() >= limit) return colors;
      const Bubble* b = GetBubbleAt(i, j);
      if (!b || b->BubbleType() < 0) continue;
      if (std::find(colors.begin(), colors.end(), b->BubbleType()) == colors.end()) colors.push_back(b->BubbleType());
    }
  }
  return colors;
}

// At the start of a level both bubbles get a drawn colour at once, with no animation. Otherwise
// the launcher bubble takes over the next bubble's colour and place, and the next bubble is hidden
// until a new colour is drawn for it. With no colours left on the board nothing changes, and
// canShootBubble is not set here.
void BubbleShooterBase::SetNextBubbles(bool starting) {
  // The launcher is hidden while editing: nothing may load it behind the designer's back.
  if (isGameOver || editMode) return;
  std::vector<int32_t> colors = GetRemainingColors();
  if (colors.empty()) return;
  // The picker is copied in, so the delayed draw below uses the one that was set when this call
  // was made. A pick outside the list falls back to its first colour: 5 out of 3 colours gives
  // index 0.
  auto draw = [pick = drawLauncherColour](const std::vector<int32_t>& from) {
    const int32_t n = static_cast<int32_t>(from.size());
    const int32_t k = pick ? pick(n) : Random::Range(0, n);
    return from[static_cast<size_t>(k >= 0 && k < n ? k : 0)];
  };
  if (starting) {
    SetBubbleType(playerBubble.get(), draw(colors));
    SetBubbleType(nextBubble.get(), draw(colors));
    return;
  }
  Bubble* pb = playerBubble.get();
  Bubble* nb = nextBubble.get();
  if (!pb || !nb) return;
  pb->transform().SetRotation(0);
  if (nextBubbleSpawnPoint) pb->transform().SetPosition(nextBubbleSpawnPoint->transform().position());
  // The colour is copied before the next bubble is emptied, otherwise it would be lost. Setting it
  // also switches the launcher bubble on before its clip plays.
  SetBubbleType(pb, nb->BubbleType());
  SetBubbleType(nb, -1);
  const float loadLength = PlayClip(playerBubbleAnim.get(), bubbleLoadAnim);

  Ref<BubbleShooterBase> self(this);
  // Shooting opens only when the loading time has passed and the bubble stands on its launch
  // point.
  StartTask(DelayedActionCo(loadLength, [self] {
    if (!self) return;
    if (Bubble* p = self->playerBubble.get())
      if (self->playerBubbleSpawnPoint) p->transform().SetPosition(self->playerBubbleSpawnPoint->transform().position());
    self->canShootBubble = true;
  }));
  // With a loading clip of 0.4 seconds the new next bubble appears at 0.2 and the launcher is
  // ready at 0.4. The colours are those found when the call was made, so cells changed in between
  // do not count.
  StartTask(DelayedActionCo(loadLength * 0.5f, [self, colors, draw] {
    if (!self) return;
    Bubble* n = self->nextBubble.get();
    if (!n) return;
    self->SetBubbleType(n, draw(colors));
    const float appearLength = PlayClip(self->nextBubbleAnim.get(), self->nextBubbleAppearAnim);
    self->StartTask(self->DelayedActionCo(appearLength, [self] {
      if (!self) return;
      if (Bubble* n2 = self->nextBubble.get())
        if (self->nextBubbleSpawnPoint) n2->transform().SetPosition(self->nextBubbleSpawnPoint->transform().position());
    }));
  }));
}

// Both arguments are taken by value, so they live in the task itself across the wait, after the
// caller's own copies are gone.
Task BubbleShooterBase::DelayedActionCo(float delay, std::function<void()> postAction) {
  co_await WaitForSeconds{delay};
  if (postAction) postAction();
}

// Cells without a Bubble read as -1, like empty ones. The result has the shape CreateLevel accepts
// as long as the row count is still the starting one.
LevelLayout BubbleShooterBase::GetBubbleTypes() const {
  LevelLayout out(static_cast<size_t>(std::max(0, numberOfRows)));
  for (int32_t i = 0; i < numberOfRows; ++i) {
    out[i].resize(static_cast<size_t>(std::max(0, numberOfColumns)), -1);
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (const Bubble* b = GetBubbleAt(i, j)) out[i][j] = b->BubbleType();
  }
  return out;
}

// Asking for -1 counts the empty cells, but not those that have no Bubble at all.
int32_t BubbleShooterBase::GetNumberOfBubblesOfType(int32_t bubbleType) const {
  int32_t count = 0;
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (const Bubble* b = GetBubbleAt(i, j); b && b->BubbleType() == bubbleType) ++count;
  return count;
}

// Looked up from the type, not read from the renderer; null when the launcher is empty or its type
// has no sprite.
SpritePtr BubbleShooterBase::PlayerBubbleSprite() const {
  const Bubble* pb = playerBubble.get();
  if (!pb || pb->BubbleType() < 0 || static_cast<size_t>(pb->BubbleType()) >= bubbleSprites.size()) return nullptr;
  return bubbleSprites[static_cast<size_t>(pb->BubbleType())];
}

// ---- Events and pause -------------------------------------------------------------------

void BubbleShooterBase::PauseGame(bool pauseMusic) {
  // The scale and the flag are set before the event, so listeners already find the game paused.
  // Pauses are not counted: a single ResumeGame ends them, however many calls came before.
  Time::SetTimeScale(0);
  isGamePaused = true;
  if (pauseMusic)
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseBGMusic();
  GamePaused(true);
}

void BubbleShooterBase::ResumeGame(bool resumeMusic) {
  Time::SetTimeScale(1);
  isGamePaused = false;
  if (resumeMusic)
    if (AudioManager* audio = AudioManager::Instance()) audio->ResumeBGMusic();
  GamePaused(false);
}

// ---- State dump -------------------------------------------------------------------------

void BubbleShooterBase::RegisterDumpSection() {
  // The section is added once and captures no board. It looks for one each time a dump is written,
  // so it follows scene changes and writes null when there is none.
  if (!Engine::Get().FirstTime<struct BoardDumpInstalled>()) return;
  Dump::AddSection("board", [](JsonWriter& w) {
    if (const BubbleShooterBase* b = Engine::Get().FindObjectOfType<BubbleShooterBase>()) WriteJson(w, *b);
    else w.Null();
  });
}

void BubbleShooterBase::WriteJson(JsonWriter& w, const BubbleShooterBase& b) {
  auto code = [](const Ref<Bubble>& bubble) { return bubble ? bubble->BubbleType() : -1; };
  w.BeginObject();
  w.Key("numberOfRows").Int(b.numberOfRows);
  w.Key("numberOfColumns").Int(b.numberOfColumns);
  w.Key("rowOffset").Int(b.rowOffset);
  w.Key("cells").BeginArray();
  for (const auto& row : b.GetBubbleTypes()) {
    w.BeginArray();
    for (int32_t c : row) w.Int(c);
    w.EndArray();
  }
  w.EndArray();
  w.Key("score").Int(b.score);
  w.Key("isGameOver").Bool(b.isGameOver);
  w.Key("isGamePaused").Bool(b.isGamePaused);
  w.Key("canShootBubble").Bool(b.canShootBubble);
  w.Key("totalMoves").Int(b.totalMovesCount);
  w.Key("unsuccessfulMoves").Int(b.unsuccessfulMovesCount);
  w.Key("playerBubble").Int(code(b.playerBubble));
  w.Key("nextBubble").Int(code(b.nextBubble));
  w.Key("launcherBubbles").BeginArray().Int(code(b.playerBubble)).Int(code(b.nextBubble)).EndArray();
  w.Key("shotsBeforeMove").Int(b.shotsBeforeMove);
  w.Key("firstBubblePosition").BeginArray().Number(b.firstBubblePosition.x).Number(b.firstBubblePosition.y).EndArray();
  w.Key("bubbleWidth").Number(b.bubbleWidth);
  w.Key("rowHeight").Number(b.rowHeight);
  // The wall's inner face, half its width from its centre: a left wall at x = -5 with width 1 and
  // side 1 gives -4.5. The right wall uses side -1, and a missing wall gives 0.
  auto innerX = [](const Ref<GameObject>& wall, float width, float side) {
    return wall ? wall->transform().position().x + side * width * 0.5f : 0.0f;
  };
  float topY = 0;
  // The lower edge of the top boundary, taking its position as the centre.
  if (b.topBoundary) topY = b.topBoundary->transform().position().y - b.topBoundaryHeight * 0.5f;
  w.Key("walls").BeginArray()
      .Number(innerX(b.leftBoundary, b.leftBoundaryWidth, 1))
      .Number(innerX(b.rightBoundary, b.rightBoundaryWidth, -1))
      .Number(topY)
      .EndArray();
  w.EndObject();
}

}  // namespace bubble
