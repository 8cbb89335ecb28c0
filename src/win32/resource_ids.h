// Resource ids of NoLimitsRailkit.exe, shared by the .rc script and the code.
#pragma once

// The program's icon: the lowest icon id, which Explorer and the association show.
#define IDI_RAILKIT 1
