#pragma once
// The product's name as the text logo spells it: capitals with one blank
// between the letters, split over two lines drawn in two colours.

namespace kestrel {

inline constexpr const char* kLogoFirstPart = "K E S T";
inline constexpr const char* kLogoSecondPart = "R E L";

} // namespace kestrel
