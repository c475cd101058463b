// SPDX-License-Identifier: GPL-3.0-or-later
// Text is UTF-8 in the model and UTF-16 at the system; nothing is lost either way.
#pragma once

#include <string>
#include <string_view>

namespace drommelby::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace drommelby::win32
