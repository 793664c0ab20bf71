#pragma once

// The logo shown over the window for the first 2.4 seconds of a run.

#include <cstdint>
#include <optional>

namespace tavorline {

struct EditorApp;

inline constexpr float kSplashDuration = 2.4f;
inline constexpr float kSplashFadeIn = 0.25f;
inline constexpr float kSplashFadeOutStart = 1.9f;
inline constexpr float kSplashWidth = 330.0f;
inline constexpr float kSplashHeight = 220.0f;
inline constexpr double kSplashRepaintDelay = 0.016;

// The splash's alpha byte `elapsed` seconds after its start; nothing once it is over.
std::optional<std::uint8_t> splash_alpha(float elapsed);

// One frame of the splash: dismissal by a click or Escape, its clock and its drawing.
void splash_overlay(EditorApp& app);

}  // namespace tavorline
