#pragma once
// The engine's sound service: the device in use, the listener, and the per-frame step that
// pushes sources' effective volumes and pause states to the device and advances it.
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace eng {

class AudioSource;

class Audio {
 public:
  // The runner sets the real device after making the engine; it belongs to that engine and
  // goes with it. Passing null drops it (do this before shutting SDL down).
  static void SetDevice(std::unique_ptr<AudioDevice> device);
  // The device for the current engine: a SilentAudioDevice is made on first use when none
  // was set (tests, headless runs). Also installs the per-frame step and the "sounds" dump.
  static AudioDevice& device();
  // Sound files the host brought late are there: the clips handed out silent are loaded, and
  // the sources still playing one of them (the music loop) start it again where they are.
  static void ClipsArrived();
  // Readies the loaded clips that the device would decode on their first play, for about
  // `seconds` (a host's idle moment); true while some are still to do.
  static bool DecodeAhead(double seconds);

 private:
  friend class AudioSource;
  friend class AudioListener;
  static AudioDevice* existing();  // the device if there is one; never makes one
  static void Register(AudioSource* s);
  static void Unregister(AudioSource* s);
  static void Install();           // the step, the due source and the dump, once per engine
  static void Step();              // once a frame, after Update
  static void ApplyListener();     // pushes a listener change to every source at once
};

// Global listener settings, reset for every new engine.
class AudioListener {
 public:
  static float volume();            // 0..1, multiplies every source and one-shot
  static void SetVolume(float v);   // clamped to 0..1
  static bool pause();              // pauses every source that does not ignore it
  static void SetPause(bool p);
};

}  // namespace eng
