#pragma once
// The file-name operations of the platform.
#include <string>
#include <string_view>

// The name's part after its last folder separator: '/' here, and also
// backslash and colon in a Windows build.
std::string_view BareFileName(std::string_view Path);

// Only the 26 ASCII capitals change; every other byte stays as it is.
std::string LowerCaseAscii(std::string_view Text);
