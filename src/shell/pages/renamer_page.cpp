#include "shell/pages/renamer_page.h"

#include <QSignalBlocker>

#include "common/ansi_text.h"
#include "shell/page_widgets.h"
#include "shell/ui_fonts.h"
#include "tools/page_rules.h"
#include "tools/track/renamer_3ds.h"

namespace railkit::shell {

namespace {

constexpr const char* kHelp =
    "    3DS Renamer only renames the 3DS Object filename in the track file itself.  It does not "
    "rename the file on your hard drive.  You can rename an object to point into a subfolder of "
    "the NoLimits Object folder, however this will make the object useless to the Track Editor "
    "because the Track Editor does not look within subfolders.  If you wish to rename objects to "
    "subfolders, do so with caution.";

QString Shown(const std::string& ansi) { return QString::fromStdString(common::AnsiToUtf8(ansi)); }

}  // namespace

RenamerPage::RenamerPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    list_ = Place<QComboBox>(this, "cmbTDSRenamer", 16, 16, 113, 21);
    list_->setFont(UiFont());
    current_ = MakeLabel(this, "lblTDSRenamer", "", 140, 20, 349, 13);
    name_ = Place<QLineEdit>(this, "txtTDSRenamer", 16, 48, 345, 21);
    name_->setFont(UiFont());
    button_ = MakeButton(this, "btnTDSRenamer", "Rename", 368, 47, 97, 23);
    allOfSameName_ = MakeCheckBox(this, "chkTDSRenamer", "Rename all objects of same name.", 16, 78,
                                  300, 17, true);
    MakeHelpLabel(this, "Label22", kHelp, 16, 108, 473, 80);

    connect(list_, &QComboBox::currentIndexChanged, this, &RenamerPage::ObjectSelected);
    connect(button_, &QPushButton::clicked, this, &RenamerPage::Rename);
    // Enter in the text box renames as the button does.
    connect(name_, &QLineEdit::returnPressed, this, &RenamerPage::Rename);
}

void RenamerPage::ObjectSelected(int index) {
    const track::TrackRecord& track = Context().Doc().Track;
    if (index < 0 || index >= track.ObjectCount || index >= static_cast<int>(track.Objects.size()))
        return;
    const QString name = Shown(track.Objects[static_cast<std::size_t>(index)].FileName);
    name_->setText(name);
    current_->setText(name);
}

void RenamerPage::Rename() {
    const std::string newName = common::Utf8ToAnsi(name_->text().toStdString());
    const int index = list_->currentIndex();
    if (!tools::RenameNameAccepted(newName) || index < 0) return;
    track::TrackRecord& track = Context().Doc().Track;
    if (!tools::RenameObject(track, index, newName, allOfSameName_->checkState() != Qt::Unchecked))
        return;
    current_->setText(Shown(track.Objects[static_cast<std::size_t>(index)].FileName));
    TrackChanged();
}

void RenamerPage::Refresh() {
    const track::TrackRecord& track = Context().Doc().Track;
    {
        const QSignalBlocker blocker(list_);
        list_->clear();
    }
    const bool enabled = tools::RenamerEnabled(track);
    for (QWidget* control :
         {static_cast<QWidget*>(list_), static_cast<QWidget*>(name_),
          static_cast<QWidget*>(allOfSameName_), static_cast<QWidget*>(button_)}) {
        control->setEnabled(enabled);
    }
    if (!enabled) return;
    const std::size_t count =
        std::min(static_cast<std::size_t>(track.ObjectCount), track.Objects.size());
    {
        const QSignalBlocker blocker(list_);
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) {
            entries << QString::fromStdString(tools::RenamerEntry(static_cast<std::int32_t>(i)));
        }
        list_->addItems(entries);  // one insertion into the list's model
        list_->setCurrentIndex(0);
    }
    ObjectSelected(0);
}

}  // namespace railkit::shell
