// Internal helpers of the platform layer: case folding of Windows-1250 names as Windows compares
// them, and the conversion between system names (Windows-1250) and host names (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace zorw::platform_detail {

// The upper-case form of a Windows-1250 byte (ASCII and the Central European letters).
char FoldChar(char c);
std::string FoldText(std::string_view text);
bool SameFolded(std::string_view a, std::string_view b);

// A system name as stored on the host (UTF-8), and a host name as the system sees it.
std::string HostName(std::string_view system_name);
std::string SystemName(std::string_view host_name);

}  // namespace zorw::platform_detail
