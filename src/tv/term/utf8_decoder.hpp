#pragma once
// The decoder moved to the framework core (tv/text), where file names are
// decoded too; the terminal back end keeps including it from here.
#include "tv/text/utf8_decoder.hpp"
