#pragma once

#include <string>
#include <string_view>

#include "common/rules.h"

namespace vemo {

/// Doubts an `average` headcount below half of the headcount at the `end` of the period.
Rule below_half(std::string_view average, std::string_view end, std::string message);
/// Doubts one above one and a half times it.
Rule above_one_and_a_half(std::string_view average, std::string_view end, std::string message);

/// An average headcount without pay, for the four kinds of employed persons.
Rules unpaid_staff_rules();
Rule unpaid_off_post_rule();

enum class LabourForm { kQan102_2, k102_1 };

/// The doubts about an annual labour form.
RuleSet plausibility_rules(LabourForm form);

}  // namespace vemo
