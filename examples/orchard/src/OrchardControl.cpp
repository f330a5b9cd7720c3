/*
 * Logs that the game is ready and turns the counters raised by Orchard::Drop and Apple::Update
 * into the round's score line.
 */
#include "src/OrchardControl.h"

#include "framework/log/Log.h"
#include "platform/core/ClassRegistry.h"

void OrchardControl::OnAppInit() { QV::Log::Info("orchard: the trees are ready"); }

std::string OrchardControl::Summary() const {
  return "orchard: caught " + std::to_string(caught) + " of " + std::to_string(spawned) + " apples";
}

void OrchardControl::Report() const { QV::Log::Info("{0} ({1} missed)", Summary(), missed); }

PLATFORM_CLASS(OrchardControl, "OrchardControl", Control)
