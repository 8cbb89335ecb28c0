#include "shell/pages/overview_page.h"

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "shell/page_widgets.h"
#include "shell/ui_fonts.h"
#include "tools/overview/overview.h"

namespace railkit::shell {

OverviewPage::OverviewPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    text_ = Place<QPlainTextEdit>(this, "txtOverview", 4, 4, 497, 401);
    text_->setFont(FixedFont());
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void OverviewPage::Refresh() {
    Document& doc = Context().Doc();
    // The report is single-byte text; the separators come from the user's locale.
    common::NumberSeparators separators = Context().Separators();
    separators.Grouping = common::Utf8ToAnsi(separators.Grouping);
    separators.Decimal = common::Utf8ToAnsi(separators.Decimal);
    const std::string report =
        tools::BuildOverview(doc.Track, common::Utf8ToAnsi(doc.DocumentPath),
                             common::FileSize(doc.DocumentPath), doc.TrackCurve, separators);
    report_ = QString::fromStdString(common::AnsiToUtf8(report));
    report_.replace("\r\n", "\n");
    reportShown_ = false;
    if (isVisible()) ShowReport();
}

void OverviewPage::showEvent(QShowEvent* event) {
    ShowReport();
    ToolPage::showEvent(event);
}

void OverviewPage::ShowReport() {
    if (reportShown_) return;
    text_->setPlainText(report_);
    reportShown_ = true;
}

}  // namespace railkit::shell
