#pragma once
// Slack for comparing times summed from float frame steps: six frames of
// 1/60 s count as the 0.1 s they are meant to be.

inline constexpr double kTimeSlack = 1e-6;
