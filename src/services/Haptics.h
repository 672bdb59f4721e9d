#pragma once
// Buzzes that answer the player on a phone: a short one when a group starts to burst, a long
// one on losing. Only where the device has a motor and while the Vibration switch is on.
namespace bubble::haptics {

constexpr int kBurstMs = 30;
constexpr int kLostMs = 350;

bool Offered();  // the device can vibrate: the settings show the switch
void Burst();
void Lost();

}  // namespace bubble::haptics
