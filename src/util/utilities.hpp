#pragma once
// The string and number utilities that every part of the program uses.

#include "util/file_exists.hpp"
#include "util/letter_case.hpp"
#include "util/min_max.hpp"
#include "util/number_text.hpp"
#include "util/seconds_of_day.hpp"
