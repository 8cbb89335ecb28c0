#include "qt/qt_settings.h"

namespace railkit::qt {
namespace {

QString Key(const std::string& key) { return "Files/" + QString::fromStdString(key); }

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, "railkit", "railkit") {}

QtSettingsStore::QtSettingsStore(const QString& fileName)
    : settings_(fileName, QSettings::IniFormat) {}

std::optional<std::string> QtSettingsStore::Read(const std::string& key) const {
    const QVariant value = settings_.value(Key(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::Write(const std::string& key, const std::string& value) {
    settings_.setValue(Key(key), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string& key) { settings_.remove(Key(key)); }

}  // namespace railkit::qt
