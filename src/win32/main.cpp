// NoLimitsRailkit.exe: the window of NoLimits Rail-Kit on Windows. A double-clicked track
// arrives as the one (quoted) path of the command line.
#include <windows.h>

#include "win32/application.h"
#include "win32/dpi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int showCommand) {
    railkit::win32::EnableDpiAwareness();
    railkit::win32::Application application;
    if (!application.Start(railkit::win32::CommandLineArguments(commandLine), showCommand)) {
        MessageBoxW(nullptr, L"The window could not be created.", L"NoLimits Rail-Kit",
                    MB_ICONEXCLAMATION | MB_OK);
        return 1;
    }
    return application.Run();
}
