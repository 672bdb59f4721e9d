#pragma once
// The phone's vibration motor through the page (navigator.vibrate): installed as the engine's
// motor where the browser has it on a touch screen (desktop browsers have the call but no motor).
namespace eng::web {

void InstallVibration();

}  // namespace eng::web
