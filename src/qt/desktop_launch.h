// How the window takes the files a Linux desktop passes it, and the icon it shows there.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace railkit::qt {

// The command line to start with, and what to tell the user about it.
struct LaunchFiles {
    QStringList Arguments;  // passed to the start-up as they are
    QString Note;           // empty, or which files were left unopened
};

// A desktop passes each file as its own argument. When several are given, the first names an
// existing file and all of them together do not, only the first is opened and Note names how
// many were left. Anything else (one argument, or the words of one path with spaces typed
// without quotes) is passed on unchanged.
LaunchFiles ChooseLaunchFiles(const QStringList& arguments);

// The program's icon: the installed theme's "railkit" (every size the desktop entry's icon has)
// when there is one, else the drawn window icon.
QIcon ProgramIcon();

}  // namespace railkit::qt
