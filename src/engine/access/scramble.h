// The rights file's scrambling: a fixed one-to-one substitution of byte values, then a fixed column
// transposition over the whole content. Both keep the length; Unscramble(Scramble(x)) == x.
#pragma once

#include <string>

namespace zorw {

std::string ScrambleRights(const std::string& plain);
std::string UnscrambleRights(const std::string& stored);

}  // namespace zorw
