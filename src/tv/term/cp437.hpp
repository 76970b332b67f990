#pragma once
// The code page moved to the framework core (tv/text), where the dialogs use
// it for file names too; the terminal back end keeps including it from here.
#include "tv/text/cp437.hpp"
