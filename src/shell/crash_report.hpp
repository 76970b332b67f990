#pragma once
// The report printed when the program dies of a fatal signal or an uncaught
// exception, on a terminal that has been given back first.

#include <string>

namespace kestrel {

// The report's text (with the terminal sequences that place and colour it).
std::string CrashReportText(int code);

// Arms the report for fatal signals and std::terminate.
void InstallCrashReport();

// The exit code after an uncaught exception (the classic run-time error 217).
inline constexpr int kUncaughtExceptionCode = 217;

} // namespace kestrel
