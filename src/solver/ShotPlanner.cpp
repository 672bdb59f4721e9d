#include "solver/ShotPlanner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"

namespace bubble {

using namespace eng;

namespace {

// Coarse enough to stay fast, fine enough that every cell a shot can reach gets a few
// angles; the aimed angles fill in where a cell's window is narrow.
constexpr float kSweepStep = 1.5f;
constexpr float kLookAheadSweepStep = 200.0f;
constexpr int kLookAheadWidth = 3;
constexpr float kLookAheadWeight = 0.8f;

// Weights of the judgement, in points of a burst bubble.
constexpr float kBurstBase = 100.0f;
constexpr float kPerBurst = 10.0f;
constexpr float kPerDrop = 15.0f;
constexpr float kClearBonus = 100000.0f;
constexpr float kColourGoneBonus = 40.0f;
constexpr float kMiss = -30.0f;
constexpr float kPerSameNeighbour = 12.0f;
constexpr float kPerRowDown = 2.0f;
constexpr float kBoardComesDown = 45.0f;
constexpr float kLastFreeRow = 220.0f;
constexpr float kSecondLastFreeRow = 60.0f;
constexpr float kLoss = -1.0e6f;
constexpr float kPerBounce = 0.5f;
constexpr float kSwapGain = 1.0f;

struct Landing {
  float degrees = 0;
  int key = -1;  // row * columns + column; -1: the shot is lost in a full column
  Index2D cell;
  int bounces = 0;
};

// Cell changes made while trying shots, undone in reverse order.
class CellEdits {
 public:
  explicit CellEdits(BubbleShooterBase& board) : board_(board) {}
  ~CellEdits() { UndoTo(0); }
  CellEdits(const CellEdits&) = delete;
  CellEdits& operator=(const CellEdits&) = delete;
  void Set(Bubble* cell, int32_t type) {
    saved_.emplace_back(cell, cell->BubbleType());
    board_.SetBubbleType(cell, type);
  }
  size_t Mark() const { return saved_.size(); }
  void UndoTo(size_t mark) {
    while (saved_.size() > mark) {
      board_.SetBubbleType(saved_.back().first, saved_.back().second);
      saved_.pop_back();
    }
  }

 private:
  BubbleShooterBase& board_;
  std::vector<std::pair<Bubble*, int32_t>> saved_;
};

struct Outcome {
  float value = 0;
  int burst = 0;
  int dropped = 0;
  bool cleared = false;
};

int CountBubbles(const BubbleShooterBase& b) {
  int n = 0;
  for (int i = 0; i < b.numberOfRows; ++i)
    for (int j = 0; j < b.numberOfColumns; ++j)
      if (const Bubble* c = b.GetBubbleAt(i, j); c && c->BubbleType() >= 0) ++n;
  return n;
}

int LowestOccupiedRow(const BubbleShooterBase& b) {
  for (int i = b.numberOfRows - 1; i >= 0; --i)
    for (int j = 0; j < b.numberOfColumns; ++j)
      if (const Bubble* c = b.GetBubbleAt(i, j); c && c->BubbleType() >= 0) return i;
  return -1;
}

// Best first; shots judged the same keep the order they were tried in (by angle), so every
// device picks the same one: std::sort leaves the order of equals to the library, and the
// browser's library and the desktop's chose different shots (and daily boards).
template <class Scored>
void SortBest(std::vector<Scored>& scored) {
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& c) { return a.outcome.value > c.outcome.value; });
}

class Search {
 public:
  Search(BubbleShooterBase& board, const PlannerContext& ctx) : b_(board), ctx_(ctx), edits_(board) {}

  // Stops after each traced angle and each judged landing (see PlanSteps); the choice goes
  // into *out at the end.
  PlanSteps Run(ShotChoice* out) {
    *out = ShotChoice{};
    const Bubble* shot = b_.playerBubble.get();
    const Bubble* next = b_.nextBubble.get();
    int colour = shot ? shot->BubbleType() : -1;
    int nextColour = next ? next->BubbleType() : -1;
    if (ctx_.swapped) std::swap(colour, nextColour);
    if (colour < 0) co_return;

    std::vector<Landing> options;
    for (PlanSteps s = Options(kSweepStep, &options); s.Step();) co_yield 0;
    if (options.empty()) co_return;
    struct Scored {
      Landing landing;
      Outcome outcome;
    };
    std::vector<Scored> scored;
    for (const Landing& l : options) {
      scored.push_back({l, Judge(l, colour, ctx_.missesBeforeShift == 1)});
      co_yield 0;
    }
    SortBest(scored);

    // One shot ahead for the best few: the next bubble's colour is on show, so its best shot
    // on the board this one leaves is known too. Each is one step: the board holds the first
    // shot while the second is tried.
    if (ctx_.lookAhead && nextColour >= 0 && !scored.front().outcome.cleared) {
      const int width = std::min<int>(kLookAheadWidth, static_cast<int>(scored.size()));
      for (int k = 0; k < width; ++k) {
        Scored& s = scored[static_cast<size_t>(k)];
        if (s.outcome.value <= kLoss * 0.5f) continue;
        const size_t mark = edits_.Mark();
        Apply(s.landing, colour);
        const bool shiftNext = ctx_.missesBeforeShift == 2 || ctx_.missesBeforeShift == 1;
        float second = 0;
        bool any = false;
        std::vector<Landing> after;
        Options(kLookAheadSweepStep, &after).Finish();
        for (const Landing& l : after) {
          const float v = Judge(l, nextColour, shiftNext).value;
          if (!any || v > second) second = v;
          any = true;
        }
        edits_.UndoTo(mark);
        if (any) s.outcome.value += kLookAheadWeight * second;
        co_yield 0;
      }
      SortBest(scored);
    }

    const Scored& top = scored.front();
    ShotChoice best;
    best.found = true;
    best.degrees = top.landing.degrees;
    best.cell = top.landing.cell;
    if (top.landing.key < 0) best.cell.i = best.cell.j = -1;
    best.bounces = top.landing.bounces;
    best.burst = top.outcome.burst;
    best.dropped = top.outcome.dropped;
    best.value = top.outcome.value;
    *out = best;
  }

 private:
  // Every distinct cell a shot can take now, with the angle that takes it most surely: the
  // middle of the widest run of tried angles that all end there.
  // A step per traced angle; the landings go into *out.
  PlanSteps Options(float step, std::vector<Landing>* out) {
    std::vector<float> angles;
    for (float a = -ctx_.maxAngle; a <= ctx_.maxAngle + 1e-4f; a += step) angles.push_back(a);
    AddAimedAngles(angles);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end(), [](float x, float y) { return std::fabs(x - y) < 1e-3f; }),
                 angles.end());

    std::vector<Landing> flown;
    flown.reserve(angles.size());
    for (float a : angles) {
      Landing l;
      l.degrees = a;
      if (Fly(a, l)) flown.push_back(l);
      co_yield 0;
    }

    struct Run {
      size_t from = 0, to = 0;
    };
    std::vector<std::pair<int, Run>> widest;  // per cell key
    for (size_t k = 0; k < flown.size();) {
      size_t e = k;
      while (e + 1 < flown.size() && flown[e + 1].key == flown[k].key && flown[e + 1].bounces == flown[k].bounces) ++e;
      if (ctx_.maxBounces >= 0 && flown[k].bounces > ctx_.maxBounces) {
        k = e + 1;
        continue;
      }
      auto it = std::find_if(widest.begin(), widest.end(), [&](const auto& w) { return w.first == flown[k].key; });
      if (it == widest.end()) widest.push_back({flown[k].key, {k, e}});
      else if (e - k > it->second.to - it->second.from) it->second = {k, e};
      k = e + 1;
    }
    out->clear();
    for (const auto& [key, run] : widest) {
      Landing l = flown[(run.from + run.to) / 2];
      // An even run has two middles: halfway between them is surer than either.
      if ((run.to - run.from) % 2 == 1) {
        Landing other;
        other.degrees = 0.5f * (flown[(run.from + run.to) / 2].degrees + flown[(run.from + run.to) / 2 + 1].degrees);
        if (Fly(other.degrees, other) && other.key == key && other.bounces == l.bounces) l = other;
      }
      out->push_back(l);
    }
  }

  // The shot at this angle, traced by the board's own flight: the cell it takes (or none
  // when it is lost in a full column) and how often it turns off a wall.
  bool Fly(float degrees, Landing& l) const {
    const std::vector<Vec2> path = b_.TraceShot(ctx_.launcher, Vec2{0, 1}.Rotated(degrees));
    if (path.size() < 2) return false;
    l.degrees = degrees;
    l.bounces = static_cast<int>(path.size()) - 2;
    l.key = -1;
    if (b_.ChooseSnapCell(path.back(), l.cell)) l.key = l.cell.i * b_.numberOfColumns + l.cell.j;
    return true;
  }

  // Straight at every cell a shot could settle in, and at its mirror images behind each wall.
  void AddAimedAngles(std::vector<float>& angles) const {
    const float r = b_.bubbleWidth * 0.5f;
    const GameObject* left = b_.leftBoundary.get();
    const GameObject* right = b_.rightBoundary.get();
    const float leftLine = left ? left->transform().position().x + b_.leftBoundaryWidth * 0.5f + r : -1e9f;
    const float rightLine = right ? right->transform().position().x - b_.rightBoundaryWidth * 0.5f - r : 1e9f;
    const Vec2 from = ctx_.launcher;
    auto add = [&](float tx, float ty) {
      const float dx = tx - from.x, dy = ty - from.y;
      if (dy <= 0) return;
      const float a = std::atan2(-dx, dy) * kRad2Deg;
      if (std::fabs(a) <= ctx_.maxAngle) angles.push_back(a);
    };
    for (int i = 0; i < b_.numberOfRows - 1; ++i)
      for (int j = 0; j < b_.numberOfColumns; ++j) {
        const Bubble* c = b_.GetBubbleAt(i, j);
        if (!c || c->BubbleType() >= 0 || !Attached(i, j)) continue;
        const Vec2 t = b_.GetBubblePosition(i, j);
        add(t.x, t.y);
        if (left) add(2 * leftLine - t.x, t.y);
        if (right) add(2 * rightLine - t.x, t.y);
      }
  }

  bool Attached(int i, int j) const {
    if (i == 0) return true;
    const Bubble* c = b_.GetBubbleAt(i, j);
    for (const Bubble* n : b_.GetNeighbors(c))
      if (n->BubbleType() >= 0) return true;
    return false;
  }

  // How good a shot of this colour that takes this cell is, tried on the board and undone.
  Outcome Judge(const Landing& l, int colour, bool missBringsBoardDown) {
    Outcome o;
    if (l.key < 0) {
      o.value = kMiss + (missBringsBoardDown ? -kBoardComesDown : 0);
      return o;
    }
    const int losingLine = b_.numberOfRows - 1;
    if (l.cell.i >= losingLine) {
      o.value = kLoss;
      return o;
    }
    Bubble* cell = b_.GetBubbleAt(l.cell.i, l.cell.j);
    const size_t mark = edits_.Mark();
    const std::vector<int32_t> coloursBefore = b_.GetRemainingColors();
    edits_.Set(cell, colour);
    const BubbleShooterBase::Cluster group = b_.FindCluster(l.cell.i, l.cell.j, true, true, false);
    if (group.size() >= 3) {
      o.burst = static_cast<int>(group.size());
      for (Bubble* m : group) edits_.Set(m, -1);
      for (const auto& falling : b_.FloatingClustersWithout(group))
        for (Bubble* m : falling) {
          edits_.Set(m, -1);
          ++o.dropped;
        }
      o.value = kBurstBase + kPerBurst * static_cast<float>(o.burst) + kPerDrop * static_cast<float>(o.dropped);
      const int left = CountBubbles(b_);
      if (left == 0) {
        o.cleared = true;
        o.value += kClearBonus;
      } else {
        const size_t gone = coloursBefore.size() - std::min(coloursBefore.size(), b_.GetRemainingColors().size());
        o.value += kColourGoneBonus * static_cast<float>(gone);
      }
    } else {
      o.value = kMiss + kPerSameNeighbour * static_cast<float>(group.size() - 1) - kPerRowDown * static_cast<float>(l.cell.i);
      int free = losingLine - LowestOccupiedRow(b_);
      if (missBringsBoardDown) {
        o.value -= kBoardComesDown;
        free -= 1;
      }
      if (free <= 0) o.value = kLoss * 0.5f;
      else if (free == 1) o.value -= kLastFreeRow;
      else if (free == 2) o.value -= kSecondLastFreeRow;
    }
    o.value -= kPerBounce * static_cast<float>(l.bounces);
    edits_.UndoTo(mark);
    return o;
  }

  // Leaves the board as the shot would: its bubble placed, its burst and falls gone.
  void Apply(const Landing& l, int colour) {
    if (l.key < 0) return;
    Bubble* cell = b_.GetBubbleAt(l.cell.i, l.cell.j);
    edits_.Set(cell, colour);
    const BubbleShooterBase::Cluster group = b_.FindCluster(l.cell.i, l.cell.j, true, true, false);
    if (group.size() < 3) return;
    for (const auto& falling : b_.FloatingClustersWithout(group))
      for (Bubble* m : falling) edits_.Set(m, -1);
    for (Bubble* m : group) edits_.Set(m, -1);
  }

  BubbleShooterBase& b_;
  const PlannerContext& ctx_;
  CellEdits edits_;
};

}  // namespace

ShotChoice ShotPlanner::Choose(BubbleShooterBase& board, const PlannerContext& context) {
  ShotChoice choice;
  ChooseSteps(&board, context, &choice).Finish();
  return choice;
}

PlanSteps ShotPlanner::ChooseSteps(BubbleShooterBase* board, PlannerContext context, ShotChoice* out) {
  ShotChoice kept;
  {
    Search search(*board, context);
    for (PlanSteps s = search.Run(&kept); s.Step();) co_yield 0;
  }
  *out = kept;
  const Bubble* ready = board->playerBubble.get();
  const Bubble* next = board->nextBubble.get();
  if (!context.allowSwap || context.swapped || !ready || !next || next->BubbleType() < 0 ||
      next->BubbleType() == ready->BubbleType())
    co_return;
  PlannerContext other = context;
  other.swapped = true;
  ShotChoice swapped;
  {
    Search search(*board, other);
    for (PlanSteps s = search.Run(&swapped); s.Step();) co_yield 0;
  }
  // A swap costs the player a tap: only a better shot is worth it.
  if (!swapped.found || (kept.found && swapped.value <= kept.value + kSwapGain)) co_return;
  swapped.swap = true;
  *out = swapped;
}

}  // namespace bubble
