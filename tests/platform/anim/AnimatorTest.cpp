/*
 * Checks the Animator's state rules on a panel with a show and a hide clip: which Play calls
 * restart a state, which clock it runs on, how layers are chosen and what event handlers may do.
 * SetUp makes the two clips, MakePanel builds an object around them, and the tests alternate Play
 * with Frames at 1/60 s each. The hide clip's closing event makes the recorder deactivate the `ui`
 * child, while the panel object that carries the animator stays active.
 */
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"
#include "AnimTestSupport.h"

using namespace eng;

namespace {

class AnimatorTest : public EngineTest {
 protected:
  // Runs before each test. Show overshoots to 1.1 at 0.25 s and settles at 1 at 0.35 s; hide
  // shrinks to 0 and sends its event on its very last moment, 0.25 s.
  void SetUp() override {
    EngineTest::SetUp();
    show = std::make_shared<AnimationClip>("PanelShow");
    show->AddScaleCurve("", {{0, 0}, {0.25f, 1.1f}, {0.35f, 1}});
    show->AddEvent(0, "PlaySwooshSound");
    hide = std::make_shared<AnimationClip>("PanelHide");
    hide->AddScaleCurve("", {{0, 1}, {0.25f, 0}});
    hide->AddEvent(0.25f, "HideAnim_OnEnded");
  }
  // A panel: the animator and the handlers on its object, the visible root `ui` below it.
  Animator* MakePanel(const char* name = "Panel") {
    GameObject* obj = GameObject::Create(name);
    ui = GameObject::Create("ui", obj);
    recorder = obj->AddComponent<EventRecorder>();
    // The child is switched off, not the panel itself, so the animator can go on holding the last
    // frame after the event.
    recorder->hideTarget = ui;
    auto* anim = obj->AddComponent<Animator>();
    anim->AddState(show);
    anim->AddState(hide);
    return anim;
  }
  std::shared_ptr<AnimationClip> show, hide;
  // `ui` and `recorder` point at the panel made last.
  GameObject* ui = nullptr;
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, RealTimeAnimatorRunsAtTimeScaleZeroAndGameTimeOneWaits) {
  Animator* paused = MakePanel("Pause");
  paused->updateMode = Animator::UpdateMode::UnscaledTime;
  Animator* game = MakePanel("Game");
  engine->timeScale = 0;
  paused->Play("PanelShow");
  game->Play("PanelShow");
  Frames(12);
  // 12 frames are 0.2 s, on the way from 0 to 1.1 at 0.25 s: 1.1 * 0.2 / 0.25 = 0.88.
  EXPECT_NEAR(0.2f, paused->GetCurrentState().time, 1e-4f);
  EXPECT_NEAR(0.88f, paused->transform().localScale().x, 1e-4f);
  EXPECT_EQ(0.0f, game->GetCurrentState().time);
  EXPECT_TRUE(game->IsPlaying("PanelShow"));
  // The hide clip of the pause panel ends while the game is still paused.
  paused->Play("PanelHide");
  // 0.33 s of real time, more than the 0.25 s the hide clip needs.
  Frames(20);
  // Looked up from the panel, because the `ui` field now belongs to the second panel, "Game".
  EXPECT_FALSE(paused->gameObject()->transform().Find("ui")->gameObject()->activeSelf());
}

TEST_F(AnimatorTest, PlayOfTheRunningStateKeepsItAnyOtherStartsFromTheBeginning) {
  Animator* anim = MakePanel();
  ASSERT_TRUE(anim->Play("PanelShow"));
  Frames(12);
  float before = anim->GetCurrentState().time;
  ASSERT_NEAR(0.2f, before, 1e-4f);
  anim->Play("PanelShow");
  EXPECT_EQ(before, anim->GetCurrentState().time);
  Frames(1);
  EXPECT_NEAR(before + 1 / 60.0f, anim->GetCurrentState().time, 1e-4f);
  EXPECT_EQ(1, recorder->Count("PlaySwooshSound"));  // not replayed from the start

  // A change of state shows at once: the name and the zero time are read before another frame
  // runs.
  anim->Play("PanelHide");
  EXPECT_TRUE(anim->GetCurrentState().IsName("PanelHide"));
  EXPECT_EQ(0.0f, anim->GetCurrentState().time);
  Frames(6);
  EXPECT_NEAR(0.1f, anim->GetCurrentState().time, 1e-4f);
  anim->Play("PanelShow");  // show again while hiding: the show clip starts over
  EXPECT_EQ(0.0f, anim->GetCurrentState().time);
  // Gives the event at time 0 of the restarted clip a frame to fire in.
  Frames(1);
  EXPECT_EQ(2, recorder->Count("PlaySwooshSound"));
}

TEST_F(AnimatorTest, HideEndsOnceDeactivatesTheUiAndHoldsItsLastFrame) {
  Animator* anim = MakePanel();
  anim->Play("PanelShow");
  // 0.5 s, past the 0.35 s of the show clip, so the state is finished with the scale at exactly 1.
  Frames(30);
  EXPECT_EQ(1.0f, anim->transform().localScale().x);
  EXPECT_TRUE(anim->GetCurrentState().finished);
  EXPECT_FALSE(anim->IsPlaying());
  anim->Play("PanelShow");  // a finished current state is still the current one: no replay
  Frames(5);
  EXPECT_EQ(1, recorder->Count("PlaySwooshSound"));
  anim->Play("PanelHide");
  // Four times the length of the hide clip: an event that repeated while the end is held would be
  // counted again.
  Frames(60);
  EXPECT_EQ(1, recorder->Count("HideAnim_OnEnded"));
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_EQ(0.0f, anim->transform().localScale().x);
  EXPECT_FLOAT_EQ(1.0f, anim->GetCurrentState().normalizedTime);
}

TEST_F(AnimatorTest, PlayPicksTheFirstLayerWithTheStateAndRejectsUnknownNames) {
  Animator* anim = MakePanel();
  auto blink = std::make_shared<AnimationClip>("Blink", 1.0f);
  int fx = anim->AddLayer("Effects");
  anim->AddState(blink, fx);
  // The order of the layers decides, not the order in which states are added.
  anim->AddState(show, fx);  // also on the first layer, which wins
  ASSERT_TRUE(anim->Play("Blink"));
  EXPECT_TRUE(anim->GetCurrentState(fx).IsName("Blink"));
  // An empty name means that no state runs on the layer; adding states does not start one.
  EXPECT_EQ("", anim->GetCurrentState(0).name);
  ASSERT_TRUE(anim->Play("PanelShow"));
  EXPECT_TRUE(anim->GetCurrentState(0).IsName("PanelShow"));
  EXPECT_TRUE(anim->GetCurrentState(fx).IsName("Blink"));
  // The failed call returns false, logs, and leaves the running state alone.
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(Log::Contains("no state named 'Nope'", true));
  EXPECT_TRUE(anim->GetCurrentState(0).IsName("PanelShow"));
  // A layer index that does not exist gives the empty state too.
  EXPECT_EQ("", anim->GetCurrentState(7).name);
}

}  // namespace

namespace {

// A dialog's handlers: one swaps clips from inside an event, the other removes the dialog.
class DialogHandler : public Component {
 public:
  // Both pointers must be set before the first event arrives, since OnMessage uses them directly.
  Animator* anim = nullptr;
  std::vector<std::string>* heard = nullptr;  // outlives the dialog
  bool OnMessage(std::string_view name) override {
    heard->emplace_back(name);
    // Called while the animator is still delivering the events of the current clip, so the running
    // state changes under that loop.
    if (name == "Swap") anim->Play("PanelHide");
    if (name == "HideAnim_OnEnded") Destroy(gameObject());
    return true;
  }
};

TEST_F(AnimatorTest, HandlersMaySwitchStatesOrDestroyTheObjectMidEvents) {
  auto shown = std::make_shared<AnimationClip>("Shown");
  // Swap and Late fall on the same moment, so one frame reaches both.
  shown->AddEvent(0.1f, "Swap").AddEvent(0.1f, "Late");  // Late belongs to the run Swap ended
  GameObject* dialog = GameObject::Create("Dialog");
  auto* handler = dialog->AddComponent<DialogHandler>();
  std::vector<std::string> heard;
  handler->heard = &heard;
  handler->anim = dialog->AddComponent<Animator>();
  handler->anim->AddState(shown);
  handler->anim->AddState(hide);
  // Tells whether the object still exists after the clip has destroyed it; the plain pointer could
  // not.
  Ref<GameObject> ref(dialog);
  handler->anim->Play("Shown");
  // Enough for 0.1 s of Shown plus 0.25 s of PanelHide, whose event destroys the dialog.
  Frames(60);
  ASSERT_FALSE(ref);
  EXPECT_EQ((std::vector<std::string>{"Swap", "HideAnim_OnEnded"}), heard);
}

}  // namespace
