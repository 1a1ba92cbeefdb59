// Picture conversions between bitmap and JPEG files, with the image classes' default settings.
// The target is written whole or not at all (a temporary file renamed into place).
#pragma once

#include <string>

namespace zorw {

// False when the source cannot be read as a picture or the target cannot be written.
bool BmpToJpg(const std::string& source, const std::string& target);
bool JpgToBmp(const std::string& source, const std::string& target);

}  // namespace zorw
