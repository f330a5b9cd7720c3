#pragma once
// Every hook the platform and the framework add to the frame, in one table:
// the stage it runs in (see FrameStage in Runtime.h) and its order inside the
// stage (lower runs first; equal orders run in the order they were added).
// The orders are the contract between the services; change them here only.

namespace FrameHookOrder {

// --- Clock: before any behaviour sees the frame ----------------------------
// Finished web transfers are collected first, so this frame's Update sees them.
inline constexpr int kWebReplies = -3000;
// Archives opened in the background are handed over before anyone waits on them.
inline constexpr int kBundleOpenings = -2500;
// The window's frame timer starts before anything is measured.
inline constexpr int kWindowFrameTimer = -1000;
// The framework's clock copy, its delays and its worker-thread logs.
inline constexpr int kEngineFrame = 0;

// --- Input: the pointer reaches the UI before the colliders behind it ------
// Window events become input events.
inline constexpr int kWindowEvents = -2000;
// Pumped and injected events are applied: this frame's presses are visible.
inline constexpr int kInputApply = -1000;
// The UI event system hit-tests and dispatches pointer events.
inline constexpr int kUiEvents = 10;
// OnMouseDown on the collider under the pointer, after the UI had its turn.
inline constexpr int kColliderTaps = 20;

// --- Physics -----------------------------------------------------------------
inline constexpr int kPhysicsStep = 0;

// --- Tweens: after the stepped routines --------------------------------------
inline constexpr int kTweens = 0;
// Particles move after the tweens that may have moved their emitters.
inline constexpr int kParticles = 50;

// --- EndOfFrame: after LateUpdate and the due destroys -----------------------
inline constexpr int kAnimators = 0;
inline constexpr int kAudio = 10;
// Scene loads asked for during the frame happen once its objects are settled.
inline constexpr int kSceneLoads = 20;
// The settings store saves about a second after its first unsaved change.
inline constexpr int kSettingsAutosave = 100;

// --- Render (window only) ----------------------------------------------------
inline constexpr int kWindowRenderTimer = -1000;
// Canvas layout is brought up to date before anything is drawn.
inline constexpr int kCanvasLayout = -100;
inline constexpr int kRenderScene = 0;
// The finished frame is shown last.
inline constexpr int kWindowPresent = 1000;

}  // namespace FrameHookOrder
