// The look shared by every screen: colours, type sizes and spacing of the patchwork style.
#pragma once

#include "engine/core/Math.h"

namespace theme {

inline constexpr engine::Color kLinen = engine::Color::Hex(0xF4EFE6);
inline constexpr engine::Color kCard = engine::Color::Hex(0xFFFDF8);
inline constexpr engine::Color kInk = engine::Color::Hex(0x2E2A26);
inline constexpr engine::Color kInkSoft = engine::Color::Hex(0x6B645C);
inline constexpr engine::Color kAccent = engine::Color::Hex(0xD9822B);
// The accent as type: deep enough to read at 4.5 : 1 on cards and linen at any size.
inline constexpr engine::Color kAccentText = engine::Color::Hex(0xA3580D);
inline constexpr engine::Color kSuccess = engine::Color::Hex(0x3F8F5A);
// Success as small type ("New best time!"): deep enough to read at 4.5 : 1 on cards and linen.
inline constexpr engine::Color kSuccessText = engine::Color::Hex(0x327A4A);
inline constexpr engine::Color kLocked = engine::Color::Hex(0xB9B2A8);
inline constexpr engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kScrim = engine::Color::Hex(0x2E2A26, 0x8C);

inline constexpr float kTitle = 72;
inline constexpr float kHeading = 44;
inline constexpr float kButton = 34;
inline constexpr float kBody = 28;
inline constexpr float kSmall = 22;

// How far a panel rises as it fades in (and sinks as it closes).
inline constexpr float kPanelRise = 24;

inline constexpr float kMargin = 32;
inline constexpr float kTouch = 96;

}  // namespace theme
