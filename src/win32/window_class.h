// The window class of the program's secondary windows (large view, ride analysis, check).
#pragma once

#include <windows.h>

namespace railkit::win32 {

// Registers the class name with proc once per process: arrow cursor, the dialog background and
// the program's icon in both sizes. Does nothing when the class is registered already.
void RegisterSecondaryWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc);

}  // namespace railkit::win32
