// The Win32 API for the Windows target's own files. windows.h defines
// WriteConsole as a macro for WriteConsoleA or WriteConsoleW, which would
// rename platform::WriteConsole in any file that sees both, so the macro
// goes; the Win32 function is called by its W name where it is needed.
// Nothing outside src/platform/windows/ includes this header.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef WriteConsole
