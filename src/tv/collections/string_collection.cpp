/*
 * Orders strings by plain byte comparison, so case matters.
 */
#include "tv/collections/string_collection.hpp"

namespace tv {

int TStringCollection::Compare(const std::string& a, const std::string& b) const { return a.compare(b); }

} // namespace tv
