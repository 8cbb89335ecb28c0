// The menu bar of the main window.
#include <QMenu>
#include <QMenuBar>

#include "shell/internet_links.h"
#include "shell/main_window.h"
#include "shell/ui_fonts.h"

namespace railkit::shell {

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* AddEntry(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(UiFont());

    QMenu* file = AddMenu(bar, "mnuF", "File");
    connect(AddEntry(file, "mnuOpen", "Open..."), &QAction::triggered, this,
            [this] { OpenDocument(""); });
    saveAs_ = AddEntry(file, "mnuSaveAs", "Save As...");
    connect(saveAs_, &QAction::triggered, this, [this] { SaveDocumentAs(); });
    file->addSeparator()->setObjectName("mnuF1");
    // Exit closes the window through the close request, so unsaved changes are asked about.
    connect(AddEntry(file, "mnuExit", "Exit"), &QAction::triggered, this, [this] { close(); });

    trackMenu_ = AddMenu(bar, "mnuT", "Track");
    struct PageEntry {
        const char* Name;
        const char* Caption;
        int Page;
    };
    constexpr PageEntry kTrackEntries[] = {{"mnuTOverview", "Overview", 1},
                                           {"mnuTRemove", "Remove Data", 2},
                                           {"mnuTMove", "Move", 3},
                                           {"mnuTScale", "Scale", 4},
                                           {"mnuTRotate", "Rotate", 5},
                                           {"mnuTMirror", "Mirror", 6},
                                           {"mnuTTunnel", "Tunnel Test", 7},
                                           {"mnuTShuttle", "Shuttle Maker", 8},
                                           {"mnuTBackwards", "Backwards Rebuilder", 9},
                                           {"mnuTSmoother", "Node Smoother", 14},
                                           {"mnuT3dsRenamer", "3DS Renamer", 15}};
    for (const PageEntry& entry : kTrackEntries) {
        const int page = entry.Page;
        connect(AddEntry(trackMenu_, entry.Name, entry.Caption), &QAction::triggered, this,
                [this, page] { ShowTab(page); });
    }

    elementMenu_ = AddMenu(bar, "mnuE", "Element");
    connect(AddEntry(elementMenu_, "mnuEReverse", "Reverse"), &QAction::triggered, this,
            [this] { ShowTab(10); });
    connect(AddEntry(elementMenu_, "mnuERotate", "Rotate"), &QAction::triggered, this,
            [this] { ShowTab(11); });

    QMenu* noLimits = AddMenu(bar, "mnuNL", "NoLimits");
    envOrganizer_ = AddEntry(noLimits, "mnuNLEnvOrganizer", "Environment Organizer");
    connect(envOrganizer_, &QAction::triggered, this, [this] { ShowTab(12); });
    fileAssoc_ = AddEntry(noLimits, "mnuNLFileAssoc", "File Association");
    connect(fileAssoc_, &QAction::triggered, this, [this] { ShowTab(13); });

    QMenu* info = AddMenu(bar, "mnuH", "Info");
    QMenu* internet = info->addMenu("Internet");
    internet->setObjectName("mnuHI");
    for (const InternetLink& link : kInternetLinks) {
        if (std::string_view(link.Caption) == "-") {
            internet->addSeparator()->setObjectName(link.Name);
            continue;
        }
        const std::string address = link.Address;
        connect(AddEntry(internet, link.Name, link.Caption), &QAction::triggered, this,
                [this, address] { services_.Dialogs->OpenUrl(address); });
    }
    info->addSeparator()->setObjectName("mnuH1");
    connect(AddEntry(info, "mnuHAbout", "About..."), &QAction::triggered, this,
            [this] { ShowTab(0); });
}

}  // namespace railkit::shell
