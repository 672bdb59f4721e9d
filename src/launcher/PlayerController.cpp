#include "launcher/PlayerController.h"

#include <cmath>

#include "board/BoardMath.h"
#include "board/BubbleShooterBase.h"
#include "launcher/AimController.h"
#include "launcher/LandingPreview.h"
#include "platform/app/Dump.h"
#include "platform/core/Engine.h"
#include "platform/input/Actions.h"
#include "platform/render/Camera.h"
#include "platform/render/Surface.h"
#include "platform/ui/EventSystem.h"
#include "ui/GameUI.h"

namespace bubble {

using namespace eng;

void PlayerController::Awake() {
  // A scene with two boards gives each launcher its own; one with one lets it find it.
  if (!bubbleShooterBase) bubbleShooterBase = engine().FindObjectOfType<BubbleShooterBase>();
  playerAnim = GetComponent<Animation>();
  playerAudio = GetComponent<AudioSource>();
  RegisterDumpSection();
}

bool PlayerController::EndPanelShown() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!hud || hud->bubbleShooterBase.get() != board) {
    hud = {};
    for (Component* c : Engine::Get().ObjectsOfType<GameUI>(true))
      if (auto* h = static_cast<GameUI*>(c); h->bubbleShooterBase.get() == board) {
        hud = h;
        break;
      }
  }
  return hud && hud->EndPanelShown();
}

void PlayerController::Update() {
  // A launcher made before its board (or after the board was replaced) finds it when it is there.
  if (!bubbleShooterBase) bubbleShooterBase = engine().FindObjectOfType<BubbleShooterBase>();
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || board->IsGameOver()) return;
  // Under a win or game-over panel the game has ended: nothing aims at the pointer there.
  if (EndPanelShown()) {
    if (AimController* aim = aimController.get()) aim->ClearAimSegments();
    hasKeptShot = false;
    return;
  }
  if (board->IsGamePaused()) {
    if (AimController* aim = aimController.get()) aim->ClearAimSegments();
    hasKeptShot = false;
    return;
  }
  // While the board is busy (a flight, a burst, falls, the reload) the player aims for the
  // bubble that will be ready; once nothing more will come (a cleared board) the launcher rests.
  const bool ready = board->CanShootBubble();
  if (!ready && !board->HasShotsToCome()) {
    hasKeptShot = false;
    return;
  }
  if (ready && FireKeptShot()) return;
  if (Actions::SwapDown(hand)) Swap();
  if (!SteerAndHover()) return;
  if (hasKeptShot) ShowGuide();  // the board changes under a kept aim: its guide follows
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (!TakesTouch(touch)) continue;
    if (touch.phase == TouchPhase::Began && TapsNextBubble(touch)) {
      Swap();
      swapFinger = touch.fingerId;
      continue;
    }
    // The rest of a swapping tap is the swap's: it neither aims nor fires.
    if (touch.fingerId == swapFinger) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) swapFinger = -1;
      continue;
    }
    // A finger on the pause button (or any other control) is the UI's, never a shot; a drag
    // that ends there does not fire, but the guide it drew goes with it.
    if (EventSystem::IsPointerOverGameObject(touch.fingerId)) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) DropGuideOf(touch.fingerId);
      continue;
    }
    switch (touch.phase) {
      case TouchPhase::Began:
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Aim(touch);
        break;
      case TouchPhase::Ended:
        Release();
        guideFinger = -1;
        break;
      case TouchPhase::Canceled:
        DropGuideOf(touch.fingerId);
        break;
    }
    // Firing hands the shot to the board; the remaining touches wait for the reload.
    if (ready && !board->CanShootBubble()) break;
  }
}

bool PlayerController::TakesTouch(const Touch& touch) const {
  if (hand == Actions::Hand::Both) return true;
  const bool mouse = !Input::touchSupported() && touch.fingerId == 0;
  if (mouse) return hand == Actions::Hand::Left;
  const bool leftHalf = touch.position.x < Surface::Width() * 0.5f;
  return leftHalf == (hand == Actions::Hand::Left);
}

void PlayerController::DropGuideOf(int fingerId) {
  if (fingerId != guideFinger) return;
  if (AimController* aim = aimController.get()) aim->ClearAimSegments();
  guideFinger = -1;
}

float PlayerController::RawAngleTowards(Vec2 worldPoint) const {
  Vec2 d = worldPoint - transform().position();
  return BoardMath::RadToDeg(std::atan2(d.y, d.x)) - 90.0f;
}

void PlayerController::Aim(const Touch& touch) {
  if (!Camera::main()) return;  // no view of the board to aim in
  if (!frameSkipped) {
    PlayAnim(cannonPressAnim);
    frameSkipped = true;
  }
  // A finger takes over from keys; the desktop mouse goes back to hovering once it lifts.
  const bool mouse = !Input::touchSupported() && Input::GetMouseButton(0) && touch.fingerId == 0;
  if (touch.phase == TouchPhase::Began) {
    aimSource = mouse ? AimSource::Hover : AimSource::None;
    hasKeptShot = false;  // aiming anew replaces a kept shot
  }
  guideFinger = touch.fingerId;
  // The mouse below the launcher (held or not) is on its way to the bottom of the window, not
  // aiming: the launcher stays as it was, and a release there does not fire. A finger there
  // still turns it to the nearer bound.
  if (mouse && BelowLauncher(touch.position)) {
    if (AimController* aim = aimController.get()) aim->ClearAimSegments();
    canShoot = false;
    return;
  }
  AimAt(touch.position);
}

bool PlayerController::BelowLauncher(Vec2 screenPoint) const {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const float a = RawAngleTowards(cam->ScreenToWorldPoint(screenPoint));
  return a < -90.0f;  // the lower half-plane gives -270 to -90
}

void PlayerController::AimAt(Vec2 screenPoint) {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const float a = RawAngleTowards(cam->ScreenToWorldPoint(screenPoint));
  transform().SetRotation(BoardMath::ClampAngle(a, -maxPlayerRotation, maxPlayerRotation));
  AimController* aim = aimController.get();
  ShowGuide();
  if (a < -maxPlayerRotation || a > maxPlayerRotation) {
    if (aim) aim->ClearAimSegments();
    canShoot = false;
  } else {
    canShoot = true;
  }
}

void PlayerController::ShowGuide() {
  AimController* aim = aimController.get();
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!aim || !board) return;
  aim->ShowAim(*board, board->ReadyBubbleSprite());
  if (LandingPreview* preview = aim->landingPreview.get()) preview->Show(*board, board->ReadyBubbleSprite());
}

void PlayerController::Release() {
  if (canShoot) {
    FireOrKeep();
  } else {
    PlayAnim(cannonReleaseAnim);
  }
  frameSkipped = false;
}

void PlayerController::Fire() {
  PlayAnim(cannonFireAnim);
  if (AudioSource* src = playerAudio.get(); src && shootSound) {
    src->clip = shootSound;
    src->Play();
  }
  bubbleShooterBase->ShootBubble();
  if (AimController* aim = aimController.get()) aim->ClearAimSegments();
  canShoot = false;
}

void PlayerController::PlayAnim(const AnimationClipPtr& clip) {
  Animation* anim = playerAnim.get();
  if (!anim || !clip) return;
  anim->SetClip(clip);
  anim->Play();
}

void PlayerController::RegisterDumpSection() {
  if (!Engine::Get().FirstTime<struct LauncherDumpInstalled>()) return;
  Dump::AddSection("launcher", [](JsonWriter& w) {
    PlayerController* p = Engine::Get().FindObjectOfType<PlayerController>();
    if (!p) {
      w.Null();
      return;
    }
    Vec2 at = p->transform().position();
    w.BeginObject();
    w.Key("position").BeginArray().Number(at.x).Number(at.y).EndArray();
    w.Key("rotation").Number(p->transform().rotation());
    w.EndObject();
  });
}

}  // namespace bubble
