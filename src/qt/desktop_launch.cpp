#include "qt/desktop_launch.h"

#include <QFileInfo>

#include "qt/artwork.h"

namespace railkit::qt {

namespace {

// The start-up takes its arguments as one path: joined by spaces, without quotes.
QString JoinedPath(const QStringList& arguments) {
    QString path = arguments.join(' ');
    path.remove('"');
    return path;
}

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

LaunchFiles ChooseLaunchFiles(const QStringList& arguments) {
    LaunchFiles launch{arguments, {}};
    if (arguments.size() < 2 || IsFile(JoinedPath(arguments)) || !IsFile(arguments.first())) {
        return launch;
    }
    launch.Arguments = QStringList{arguments.first()};
    const auto left = arguments.size() - 1;
    launch.Note = QString("Rail-Kit opens one file at a time: %1 is open, %2 other %3 not.")
                      .arg(QFileInfo(arguments.first()).fileName())
                      .arg(left)
                      .arg(left == 1 ? "file was" : "files were");
    return launch;
}

QIcon ProgramIcon() { return QIcon::fromTheme("railkit", WindowIcon()); }

}  // namespace railkit::qt
