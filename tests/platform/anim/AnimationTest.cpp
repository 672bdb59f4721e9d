/*
 * Runs Animation components through whole engine frames and checks what their clips did to
 * transforms, sprites, widgets and event handlers. A test builds a clip, hands it to MakeAnimated,
 * calls Play and steps the engine with Frames, at 1/60 s a frame unless the test changes the
 * backend's frame time. Expected values are the elapsed time put into the clip's curves: 30 frames
 * are 0.5 s. Events reach the EventRecorder on the same object, which the tests read through
 * `recorder`.
 */
#include <memory>

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "AnimTestSupport.h"

using namespace eng;

namespace {

class AnimationTest : public EngineTest {
 protected:
  // An object with an Animation (not started) and an event recorder.
  Animation* MakeAnimated(std::shared_ptr<AnimationClip> clip, const char* name = "Panel") {
    GameObject* obj = GameObject::Create(name);
    recorder = obj->AddComponent<EventRecorder>();
    auto* a = obj->AddComponent<Animation>();
    // Off, so that the clip starts at the test's own Play call and the frame counts are exact.
    a->playAutomatically = false;
    a->AddClip(std::move(clip));
    return a;
  }
  // Belongs to the object made last: a second MakeAnimated call overwrites it.
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimationTest, EventAtTheEndFiresOnceAndTheClipStops) {
  auto clip = std::make_shared<AnimationClip>("Hide");
  // The clip is given no length, so its last event sets it: the end is at 0.1 s, where time()
  // stays although 30 frames are 0.5 s.
  clip->AddEvent(0.1f, "HideAnim_OnEnded");
  Animation* a = MakeAnimated(clip);
  ASSERT_TRUE(a->Play("Hide"));
  Frames(30);
  EXPECT_EQ(1, recorder->Count("HideAnim_OnEnded"));
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(0.1f, a->time());
}

TEST_F(AnimationTest, LongFrameJumpingPastTheEndFiresEveryEventOnceInOrder) {
  auto clip = std::make_shared<AnimationClip>("Hide");
  // Added out of time order; they must be delivered as 0, 0.05, 0.2.
  clip->AddEvent(0.2f, "HideAnim_OnEnded").AddEvent(0.0f, "PlaySwooshSound").AddEvent(0.05f, "Middle");
  Animation* a = MakeAnimated(clip);
  Frames(1);
  a->Play();
  backend->frameSeconds = 0.3;  // the next frame (capped at 1/3 s) covers the whole clip
  Frames(5);
  ASSERT_EQ(3u, recorder->heard.size());
  EXPECT_EQ("PlaySwooshSound", recorder->heard[0].name);
  EXPECT_EQ("Middle", recorder->heard[1].name);
  EXPECT_EQ("HideAnim_OnEnded", recorder->heard[2].name);
  // Equal frame numbers show that one frame delivered all three.
  EXPECT_EQ(recorder->heard[0].frame, recorder->heard[2].frame);
}

TEST_F(AnimationTest, LoopingClipFiresItsEventsOncePerLoop) {
  auto clip = std::make_shared<AnimationClip>("Pulse", 0.1f);
  clip->AddEvent(0.05f, "Beat");
  // Sits exactly on the clip's length, where the loop wraps: it must be neither lost nor fired
  // twice.
  clip->AddEvent(0.1f, "LoopEnd");
  clip->wrapLoop = true;
  Animation* a = MakeAnimated(clip);
  a->Play();
  Frames(62);  // 1.03 s: ten whole loops, clear of the eleventh beat at 1.05
  EXPECT_EQ(10, recorder->Count("Beat"));
  EXPECT_EQ(10, recorder->Count("LoopEnd"));
  EXPECT_TRUE(a->isPlaying());
  // A long frame of several loops still fires once per loop passed.
  backend->frameSeconds = 0.3;
  Frames(1);
  EXPECT_EQ(14, recorder->Count("Beat"));  // 1.05 to 1.35 in one frame of 1/3 s
}

TEST_F(AnimationTest, CurvesDriveChildPathsAndSpriteAlphaThenHoldTheEnd) {
  auto clip = std::make_shared<AnimationClip>("Slide");
  // Paths are relative to the animated object: an empty path is the object itself, a slash steps
  // down to a child.
  clip->AddPositionCurve("Body", {{0, {0, 0}}, {1, {2, 4}}});
  clip->AddCurve("Body/Face", AnimProp::ColorA, {{0, 1}, {1, 0}});
  clip->AddCurve("", AnimProp::Rotation, {{0, 0}, {1, 90}});
  clip->AddCurve("Missing/Part", AnimProp::ScaleX, {{0, 3}, {1, 3}});  // skipped quietly
  Animation* a = MakeAnimated(clip);
  GameObject* body = GameObject::Create("Body", a->gameObject());
  GameObject* face = GameObject::Create("Face", body);
  auto* sr = face->AddComponent<SpriteRenderer>();
  sr->color = Color(0.2f, 0.3f, 0.4f, 1);
  a->Play();
  // Half-way through linear curves: (0, 0) to (2, 4) gives (1, 2), alpha 1 to 0 gives 0.5, and 0
  // to 90 degrees gives 45.
  Frames(30);
  EXPECT_NEAR(1.0f, body->transform().localPosition().x, 1e-4f);
  EXPECT_NEAR(2.0f, body->transform().localPosition().y, 1e-4f);
  EXPECT_NEAR(0.5f, sr->color.a, 1e-4f);
  EXPECT_FLOAT_EQ(0.2f, sr->color.r);  // channels without a curve are left alone
  EXPECT_NEAR(45.0f, a->transform().localRotation(), 1e-3f);
  // 1.5 s in all, past the end at 1 s. Position and alpha are now compared exactly, because the
  // last key's own value must be held.
  Frames(60);
  EXPECT_EQ(Vec2(2, 4), body->transform().localPosition());
  EXPECT_EQ(0.0f, sr->color.a);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, WidgetHooksAndActiveStateAreAnimated) {
  auto clip = std::make_shared<AnimationClip>("Show");
  clip->AddCurve("Widget", AnimProp::ColorA, {{0, 0}, {0.5f, 1}});
  clip->AddCurve("Widget", AnimProp::PositionX, {{0, -100}, {0.5f, 0}});
  clip->AddCurve("Widget", AnimProp::PositionY, {{0, 7}, {0.5f, 7}});  // not claimed: the Transform
  // A number drives an on/off state here: at 0.1 s the curve reads 0.6 and the object is still
  // active, at 0 it is off.
  clip->AddCurve("Flash", AnimProp::Active, {{0, 1}, {0.25f, 0}});
  Animation* a = MakeAnimated(clip);
  GameObject* w = GameObject::Create("Widget", a->gameObject());
  auto* widget = w->AddComponent<FakeWidget>();
  GameObject* flash = GameObject::Create("Flash", a->gameObject());
  a->Play();
  Frames(6);  // 0.1 s
  // 0.1 s is a fifth of the 0.5 s curves: alpha 0.2 and x = -100 + 0.2 * 100 = -80. The widget's
  // hook took x, so the Transform's own x stays 0.
  EXPECT_NEAR(0.2f, widget->color.a, 1e-4f);
  EXPECT_NEAR(-80.0f, widget->anchoredX, 1e-3f);
  EXPECT_EQ(0.0f, w->transform().localPosition().x);
  EXPECT_EQ(7.0f, w->transform().localPosition().y);
  EXPECT_TRUE(flash->activeSelf());
  Frames(30);
  EXPECT_FALSE(flash->activeSelf());  // Find reaches inactive children: the path still resolves
  EXPECT_EQ(1.0f, widget->color.a);
}

TEST_F(AnimationTest, UnscaledTimeRunsWhilePausedAndGameTimeWaits) {
  auto clip = std::make_shared<AnimationClip>("Show");
  clip->AddCurve("", AnimProp::ScaleX, {{0, 0}, {1, 1}});
  // Both components play the same clip object, so each must keep its own clock.
  Animation* real = MakeAnimated(clip, "Real");
  real->useUnscaledTime = true;
  Animation* game = MakeAnimated(clip, "Game");
  engine->timeScale = 0;
  real->Play();
  game->Play();
  Frames(30);
  EXPECT_NEAR(0.5f, real->transform().localScale().x, 1e-4f);
  // Zero, not the default scale of 1: the clip is applied at time 0 even though no game time
  // passes.
  EXPECT_EQ(0.0f, game->transform().localScale().x);
  EXPECT_TRUE(game->isPlaying());
}

TEST_F(AnimationTest, ClipsByNameAndBadNames) {
  auto show = std::make_shared<AnimationClip>("Show", 0.35f);
  auto hide = std::make_shared<AnimationClip>("Hide");
  // The last key sets this clip's length, 0.25 s, while Show states its own.
  hide->AddScaleCurve("", {{0, 1}, {0.25f, 0}});
  Animation* a = MakeAnimated(show);
  a->AddClip(hide);
  EXPECT_EQ("Show", a->clip()->name);  // the first clip is the current one
  EXPECT_FLOAT_EQ(0.35f, a->GetClipLength("Show"));
  EXPECT_FLOAT_EQ(0.25f, a->GetClipLength("Hide"));
  EXPECT_EQ(0.0f, a->GetClipLength("Nope"));
  // A bad name returns false, logs, and leaves the current clip as it was.
  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_TRUE(Log::Contains("no clip named 'Nope'", true));
  EXPECT_EQ("Show", a->clip()->name);
  EXPECT_TRUE(a->Play("Hide"));
  EXPECT_TRUE(a->IsPlaying("Hide"));
  // Three frames are 0.05 s of 0.25 s, so a clip that ran on after Stop would still change the
  // scale.
  Frames(3);
  a->Stop();
  float frozen = a->transform().localScale().x;
  Frames(10);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(frozen, a->transform().localScale().x);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsWhenEnabled) {
  auto clip = std::make_shared<AnimationClip>("Idle");
  // The only event is at 0, so the clip has no duration, yet the event must still fire.
  clip->AddEvent(0, "PlaySwooshSound");
  engine->BeginBuild();  // as scenes are built: fields are set before OnEnable
  GameObject* obj = GameObject::Create("Auto");
  auto* rec = obj->AddComponent<EventRecorder>();
  obj->AddComponent<Animation>()->AddClip(clip);
  engine->EndBuild();
  Frames(2);
  EXPECT_EQ(1, rec->Count("PlaySwooshSound"));
  // Deactivating and reactivating the object enables the component again, which plays the clip
  // from its beginning: hence the second sound.
  obj->SetActive(false);
  obj->SetActive(true);
  Frames(2);
  EXPECT_EQ(2, rec->Count("PlaySwooshSound"));
}

}  // namespace
