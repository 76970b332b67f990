#pragma once
// The text banner shown at start-up when there is no logo picture, and the
// short wait that follows it (the logo's wait too).

#include <functional>
#include <string>

namespace kestrel {

// The banner's four lines, each ended by CR LF.
std::string BannerText();

// Waits until a key is pressed (keyPressed answers true once it read and
// discarded one) or until the seconds-of-day count has moved on by more
// than limit seconds. Crossing midnight ends the wait at once.
void WaitForKeyOrSeconds(long limit, const std::function<bool(int timeoutMs)>& keyPressed,
                         const std::function<long()>& secondsOfDay);

// Writes the banner on the terminal and waits about 3 seconds or for a key,
// which is discarded.
void ShowStartupBanner();

} // namespace kestrel
